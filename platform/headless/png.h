// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/page.h"

namespace varn {
// Writes `pixels` (row by row, one colour index each) as an indexed PNG in `palette`. False on
// failure.
bool WriteIndexedPng(int width, int height, std::span<const std::uint8_t> pixels,
                     const std::array<Rgb, 16>& palette, const std::string& path);
// Writes the page as a 640 x 480 indexed PNG in its current palette. False on failure.
bool WritePagePng(const Page& page, const std::string& path);
}  // namespace varn
