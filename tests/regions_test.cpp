// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's click and hover regions and the pairing-area test, edge by edge: one pixel
// inside and one outside each edge. A probe inside a region must do exactly what a click (or a
// rest) at the region's centre does; a probe outside must not.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "main/commands.h"
#include "tests/test_support.h"

namespace varn {
namespace {

// Everything a mouse dispatch may change: the state, the page, the files, the end.
struct Outcome {
  TournamentState state;
  std::vector<std::uint8_t> pixels;
  std::string handoff;
  std::string saved;
  bool ended = false;
  bool operator==(const Outcome&) const = default;
};

struct Setup {
  int names = 4;
  int pairing_system = 1;
  int content = 0;  // PairingAreaContent
  int overlay = 0;  // HelpOverlayFlag
};

std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back("Name" + std::to_string(i + 1));
  return names;
}

// One mouse dispatch at (x, y) with `buttons` on the main screen after start-up, the state set
// up as `setup` says. A name entry it opens ends with Enter at once.
Outcome Dispatch(const Setup& setup, int buttons, int x, int y) {
  test::ScratchDir dir;
  HeadlessPlatform platform(*ParseScript("step\nkey Enter\nstep 1000\n"));
  Program program(platform);
  StartUp(program);
  program.state = test::StateWith(Names(setup.names));
  program.state.PairingSystem = setup.pairing_system;
  program.state.PairingAreaContent = setup.content;
  program.state.HelpOverlayFlag = setup.overlay;
  program.mouse.MouseButtons = static_cast<std::int16_t>(buttons);
  program.mouse.MouseX = static_cast<std::int16_t>(x);
  program.mouse.MouseY = static_cast<std::int16_t>(y);
  Outcome outcome;
  try {
    DispatchMouse(program);
  } catch (const ProgramEnd&) {
    outcome.ended = true;
  }
  outcome.state = program.state;
  const Page& page = platform.GetPage();
  outcome.pixels.assign(page.Pixels(), page.Pixels() + Page::kWidth * Page::kHeight);
  outcome.handoff = test::ReadFile("VARN.PXR");
  outcome.saved = test::ReadFile("SAVEVARN.PXR");
  return outcome;
}

// Which probes a row makes: inside and outside each of the left, right, top and bottom edges.
enum Probe : unsigned {
  kInLeft = 1,
  kInRight = 2,
  kInTop = 4,
  kInBottom = 8,
  kOutLeft = 16,
  kOutRight = 32,
  kOutTop = 64,
  kOutBottom = 128,
  kInside = 15,
  kOutside = 240,
  kAll = 255,
};

struct RegionRow {
  std::string what;
  int buttons;  // 1 a left click, 0 the pointer resting
  Setup setup;  // a state in which the region's action shows
  int x1, y1, x2, y2;
  unsigned probes = kAll;
};

std::vector<RegionRow> Regions() {
  std::vector<RegionRow> rows = {
      {"AUSLOSUNG", 1, {}, 220, 434, 298, 462},
      {"exit picture", 1, {}, 584, 430, 610, 475},
      {"DATEI LADEN", 1, {}, 3, 3, 50, 28},
      {"DATEI SPEICHERN", 1, {}, 60, 3, 138, 28},
      {"NEU", 1, {}, 148, 3, 177, 28},
      {"HILFE", 1, {}, 187, 3, 233, 28},
      {"RUNDENSYSTEM label", 1, {4, 2}, 320, 432, 414, 438},
      {"RUTSCHSYSTEM label", 1, {4, 1}, 320, 456, 414, 462},
      {"title panel", 0, {4, 1, 0, 0}, 286, 2, 344, 28},
      {"below the top bar", 0, {4, 1, 2, 10}, 0, 29, 639, 479},
      // Over the bar an overlay gives way to a blank or drawn area, not to the key-functions
      // page, so the bar's bottom edge shows only against that page.
      {"top bar left of the title", 0, {4, 1, 0, 10}, 0, 0, 285, 28, kInside | kOutRight},
      {"top bar left, bottom edge", 0, {4, 1, 2, 10}, 0, 0, 285, 28, kOutBottom},
      {"top bar right of the title", 0, {4, 1, 0, 10}, 345, 0, 639, 28, kInside | kOutLeft},
      {"top bar right, bottom edge", 0, {4, 1, 2, 10}, 345, 0, 639, 28, kOutBottom},
  };
  for (int k = 1; k <= 15; ++k) {
    rows.push_back(
        {"list row " + std::to_string(k), 1, {15}, 5, 61 + 24 * (k - 1), 205, 83 + 24 * (k - 1)});
  }
  return rows;
}

struct Point {
  unsigned probe;
  int x, y;
};

std::vector<Point> Probes(int x1, int y1, int x2, int y2) {
  const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  return {{kInLeft, x1, my},     {kInRight, x2, my},      {kInTop, mx, y1},
          {kInBottom, mx, y2},   {kOutLeft, x1 - 1, my},  {kOutRight, x2 + 1, my},
          {kOutTop, mx, y1 - 1}, {kOutBottom, mx, y2 + 1}};
}

bool OnPage(int x, int y) {
  return x >= 0 && x < Page::kWidth && y >= 0 && y < Page::kHeight;
}

const char* ProbeName(unsigned probe) {
  switch (probe) {
    case kInLeft:
      return "inside the left edge";
    case kInRight:
      return "inside the right edge";
    case kInTop:
      return "inside the top edge";
    case kInBottom:
      return "inside the bottom edge";
    case kOutLeft:
      return "outside the left edge";
    case kOutRight:
      return "outside the right edge";
    case kOutTop:
      return "outside the top edge";
    default:
      return "outside the bottom edge";
  }
}

TEST(RegionEdges, OnePixelInsideAndOutsideEveryEdge) {
  for (const RegionRow& row : Regions()) {
    const Outcome centre =
        Dispatch(row.setup, row.buttons, (row.x1 + row.x2) / 2, (row.y1 + row.y2) / 2);
    for (const Point& p : Probes(row.x1, row.y1, row.x2, row.y2)) {
      if (!(row.probes & p.probe) || !OnPage(p.x, p.y)) continue;
      const bool inside = (p.probe & kInside) != 0;
      const bool same = Dispatch(row.setup, row.buttons, p.x, p.y) == centre;
      EXPECT_EQ(same, inside) << row.what << ", " << ProbeName(p.probe) << " (" << p.x << ", "
                              << p.y << ")";
    }
  }
}

// The pairing-area test of a pass looks at the pointer position of the previous pass.
TEST(RegionEdges, PairingAreaTest) {
  const auto over = [](int x, int y) {
    test::ScratchDir dir;
    HeadlessPlatform platform(*ParseScript("step\nstep 1000\n"));
    Program program(platform);
    StartUp(program);
    program.mouse.MouseX = static_cast<std::int16_t>(x);
    program.mouse.MouseY = static_cast<std::int16_t>(y);
    MainLoopPass(program);
    return program.state.PointerOverPairingArea;
  };
  for (const Point& p : Probes(211, 46, 615, 419)) {
    EXPECT_EQ(over(p.x, p.y), (p.probe & kInside) ? 1 : 0)
        << ProbeName(p.probe) << " (" << p.x << ", " << p.y << ")";
  }
}

}  // namespace
}  // namespace varn
