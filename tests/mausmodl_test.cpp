// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse module: its guard before the reset, and the position it sets.
#include "mausmodl/mausmodl.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "tests/test_support.h"

namespace varn {
namespace {

// Exercises the mouse module on a headless platform: MouseStatus before MouseInit has to print its
// message and throw ProgramEnd, and after MouseInit a position that was set has to be what the
// next MouseStatus reports.
std::vector<ScriptCommand> Parse(std::string_view text) {
  return *ParseScript(text);
}

TEST(MouseDriver, GuardEndsTheProgramBeforeInit) {
  HeadlessPlatform platform(Parse("step 100\n"));
  MouseDriver mouse(platform);
  platform.GetPage().Locate(5, 1);
  EXPECT_THROW(MouseStatus(mouse), ProgramEnd);
  EXPECT_EQ(test::TextAt(platform.GetPage(), 5, 1, 52),
            "FEHLER: Maschinenprogramm nicht eingelesen! Abbruch!");
  // The message ends with a line feed, which takes the cursor from row 5 to row 6.
  EXPECT_EQ(platform.GetPage().CursorRow(), 6);
  EXPECT_EQ(platform.stops(), 0);  // the pointer was never read
}

TEST(MouseDriver, SetPositionIsReportedByTheNextStatus) {
  HeadlessPlatform platform(Parse("mouse 300 300\npress left\nstep 100\n"));
  MouseDriver mouse(platform);
  MouseInit(mouse);
  MouseSetPosition(mouse, 16, 35);
  MouseStatus(mouse);
  // The position set replaces the script's 300, 300, while the scripted left button still reads as
  // 1.
  EXPECT_EQ(mouse.MouseX, 16);
  EXPECT_EQ(mouse.MouseY, 35);
  EXPECT_EQ(mouse.MouseButtons, 1);
  MouseShow(mouse, 0);
  EXPECT_FALSE(platform.pointer_visible());
  MouseShow(mouse, 1);
  EXPECT_TRUE(platform.pointer_visible());
}

}  // namespace
}  // namespace varn
