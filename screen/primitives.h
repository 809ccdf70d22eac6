// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two drawing primitives every picture of the program is built from.
#include <string_view>

#include "platform/page.h"

namespace varn::screen {

// A panel with a one-pixel raised bevel: white left and top edges, dark grey bottom and right
// edges, light grey corner pixels at (x1, y2) and (x2, y1), and the interior filled with `colour`.
void BevelPanel(Page& page, int x1, int y1, int x2, int y2, int colour);

// Prints `text` at (row, column) and recolours its glyph pixels in three bands: cell pixel rows
// 0-1 `top`, 2-4 `middle`, 5-7 `bottom`. Cell backgrounds become colour 0. Afterwards the text
// colour is 15, the palette the default one and the cursor behind the last character.
void BandedText(Page& page, std::string_view text, int row, int column, int top, int middle,
                int bottom);

// BandedText for the part of `text` that falls on columns 1..`last_column`: a name that may be
// long, or a column that came from a file. What lies outside is dropped, never printed
// anywhere else.
void ClippedBandedText(Page& page, std::string_view text, int row, int column, int last_column,
                       int top, int middle, int bottom);

}  // namespace varn::screen
