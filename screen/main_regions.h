// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main screen's mouse regions, beside the panels of screen/main_screen.cpp they lie on. Not
// every region is its panel: a button's click region is a few pixels inside or beside its
// bevel, as the program has always had them. All bounds are inclusive.

namespace varn::screen {

struct Region {
  int x1, y1, x2, y2;
  constexpr bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Left-click regions.
inline constexpr Region kAuslosungButton{220, 434, 298, 462};
inline constexpr Region kExitPicture{584, 430, 610, 475};
inline constexpr Region kLoadButton{3, 3, 50, 28};
inline constexpr Region kSaveButton{60, 3, 138, 28};
inline constexpr Region kNewButton{148, 3, 177, 28};
inline constexpr Region kHelpButton{187, 3, 233, 28};
inline constexpr Region kRoundSystemLabel{320, 432, 414, 438};
inline constexpr Region kSlideSystemLabel{320, 456, 414, 462};

// List row k (1..15) lies between the separator lines; the lines themselves belong to no row.
constexpr Region ListRow(int k) {
  return {5, 61 + 24 * (k - 1), 205, 83 + 24 * (k - 1)};
}

// Hover regions: the title panel shows the help page, the rest takes an overlay away again.
inline constexpr Region kTitlePanel{286, 2, 344, 28};
inline constexpr Region kBelowTopBar{0, 29, 639, 479};
inline constexpr Region kTopBarLeft{0, 0, 285, 28};
inline constexpr Region kTopBarRight{345, 0, 639, 28};

// Where a pointer counts as over the pairing area (a draw by Enter moves it away): wider and
// taller than the area's panel, (220, 60) to (616, 420).
inline constexpr Region kPointerOverPairingArea{211, 46, 615, 419};

}  // namespace varn::screen
