// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/png.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace varn {

bool WriteIndexedPng(int width, int height, std::span<const std::uint8_t> pixels,
                     const std::array<Rgb, 16>& palette, const std::string& path) {
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return false;
  }
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * width);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0;
}

bool WritePagePng(const Page& page, const std::string& path) {
  return WriteIndexedPng(
      Page::kWidth, Page::kHeight,
      std::span<const std::uint8_t>(page.Pixels(), std::size_t{Page::kWidth} * Page::kHeight),
      page.Palette(), path);
}

}  // namespace varn
