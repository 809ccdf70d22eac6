#pragma once
#include <string>

#include "platform/page.h"

namespace varn {
// Writes the page as a 640 x 480 indexed PNG in its current palette. False on failure.
bool WritePagePng(const Page& page, const std::string& path);
}  // namespace varn
