#include "platform/page.h"

#include <gtest/gtest.h>

namespace varn {
namespace {

TEST(Page, SetAndReadPixelIgnoresOffPage) {
  Page page;
  page.SetPixel(0, 0, 3);
  page.SetPixel(639, 479, 12);
  page.SetPixel(-1, 5, 9);
  page.SetPixel(640, 5, 9);
  page.SetPixel(5, 480, 9);
  EXPECT_EQ(page.Pixel(0, 0), 3);
  EXPECT_EQ(page.Pixel(639, 479), 12);
  EXPECT_EQ(page.Pixel(-1, 5), 0);
  int nines = 0;
  for (int y = 0; y < Page::kHeight; ++y)
    for (int x = 0; x < Page::kWidth; ++x) nines += page.Pixel(x, y) == 9;
  EXPECT_EQ(nines, 0);
}

}  // namespace
}  // namespace varn
