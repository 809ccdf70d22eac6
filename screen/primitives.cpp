// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/primitives.h"

namespace varn::screen {
namespace {
// The colour texts are printed in before they are recoloured; no picture uses it otherwise.
constexpr int kWorkingColour = 4;
}  // namespace

void BevelPanel(Page& page, int x1, int y1, int x2, int y2, int colour) {
  page.Line(x1, y1, x1, y2 - 1, 15);
  page.Line(x1, y1, x2 - 1, y1, 15);
  page.Line(x1 + 1, y2, x2, y2, 8);
  page.Line(x2, y1 + 1, x2, y2, 8);
  page.SetPixel(x1, y2, 7);
  page.SetPixel(x2, y1, 7);
  page.FillRectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1, colour);
}

void BandedText(Page& page, std::string_view text, int row, int column, int top, int middle,
                int bottom) {
  // Entry 4 is made a near-black red while the text stands in it, so the unbanded text never shows.
  page.SetPaletteEntry(kWorkingColour, 7, 0, 0);
  page.SetTextColour(kWorkingColour);
  page.Locate(row, column);
  page.Print(text, false);
  const int x0 = 8 * (column - 1);
  const int y0 = 8 * (row - 1);
  const int x_end = x0 + 8 * static_cast<int>(text.size());
  for (int x = x0; x < x_end; ++x) {
    for (int k = 0; k < 8; ++k) {
      if (page.Pixel(x, y0 + k) != kWorkingColour) continue;
      page.SetPixel(x, y0 + k, k < 2 ? top : (k < 5 ? middle : bottom));
    }
  }
  page.RestorePalette();
  page.SetTextColour(15);
}

void ClippedBandedText(Page& page, std::string_view text, int row, int column, int last_column,
                       int top, int middle, int bottom) {
  if (column < 1) {
    const long long hidden = 1 - static_cast<long long>(column);
    if (hidden >= static_cast<long long>(text.size())) return;
    text.remove_prefix(static_cast<std::size_t>(hidden));
    column = 1;
  }
  if (column > last_column) return;
  text = text.substr(0, static_cast<std::size_t>(last_column - column + 1));
  BandedText(page, text, row, column, top, middle, bottom);
}

}  // namespace varn::screen
