// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and the order of the main loop's steps, through the headless backend.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "main/program.h"
#include "platform/keys.h"
#include "tests/test_support.h"

namespace varn {
namespace {

// Feeds scripted input through the headless platform and checks what the program state, the page
// or the working directory holds afterwards. Tests that look between passes build platform and
// Program themselves, call StartUp once and then MainLoopPass for each pass; the others give a
// whole script to test::RunScript and inspect the finished run. Tests that click at 250, 450 or
// write LOGO.EXE hold a ScratchDir while they run. Parse dereferences the result of ParseScript
// directly, so a script passed to it has to be well formed.
std::vector<ScriptCommand> Parse(std::string_view text) {
  return *ParseScript(text);
}

TEST(StartUp, RunsInAnEmptyDirectoryOutsideTheBuildTree) {
  namespace fs = std::filesystem;
  const fs::path here = fs::canonical(fs::current_path());
  // Both sides are canonical paths, since a symbolic link would make two spellings of one
  // directory compare unequal.
  EXPECT_NE(here, fs::canonical(fs::path(VARN_HEADLESS).parent_path()));
  EXPECT_NE(here, fs::canonical(VARN_SOURCE_DIR));
  EXPECT_TRUE(fs::is_empty(here)) << here;
}

// The key waiting at start-up is consumed unused; the rest arrive one per pass.
TEST(StartUp, TheKeyWaitingAtStartUpIsConsumedTheRestArriveOnePerPass) {
  struct Pass {
    std::string last_key;
    int current_round;
  };
  struct Case {
    const char* script;
    std::vector<Pass> passes;
  };
  // In the first script start-up swallows "a", pass 1 gets "9" and CurrentRound falls from 1 to 0,
  // pass 2 gets Delete and it returns to 1, and pass 3 finds no key, so LastKey is empty.
  const Case cases[] = {
      {"key a\nkey 9\nkey Delete\nstep 100\n",
       {{"9", 0} /* "9" with no participants */, {kKeyDelete, 1}, {"", 1}}},
      {"key 9\nstep 100\n", {{"", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    HeadlessPlatform platform(Parse(c.script));
    Program program(platform);
    StartUp(program);
    EXPECT_EQ(program.state.CurrentRound, 1);
    EXPECT_EQ(program.state.ParticipantTable[30], "SPIELFREI");
    for (std::size_t i = 0; i < c.passes.size(); ++i) {
      MainLoopPass(program);
      EXPECT_EQ(program.state.LastKey, c.passes[i].last_key) << "pass " << i + 1;
      EXPECT_EQ(program.state.CurrentRound, c.passes[i].current_round) << "pass " << i + 1;
    }
  }
}

TEST(MainLoop, TheFirstPassSeesNoPreviousStatus) {
  HeadlessPlatform platform(Parse("step\nmouse 400 200\npress right\nstep 100\n"));
  Program program(platform);
  StartUp(program);
  MainLoopPass(program);
  // Pass 1 already takes the right button, as the latch of 10 shows, but the pointer flag rests on
  // the status of the pass before and so turns 1 only in pass 2.
  EXPECT_EQ(program.state.PointerOverPairingArea, 0);
  EXPECT_EQ(program.state.RightButtonLatch, 10);
  MainLoopPass(program);
  EXPECT_EQ(program.state.PointerOverPairingArea, 1);
}

TEST(MainLoop, KeyIsHandledBeforeTheClickOfTheSamePass) {
  test::ScratchDir dir;
  // F1 asks for the key-functions page, the click in the same pass for the draw: the click wins
  // because it comes second.
  auto run = test::RunScript("step\nmouse 250 450\npress left\nkey F1\nstep\n");
  // 1 stands for the draw; F1 alone leaves 2, as the last test here shows.
  EXPECT_EQ(run.state().PairingAreaContent, 1);
  EXPECT_EQ(run.state().HelpOverlayFlag, 0);
}

TEST(MainLoop, EscEndsThePassBeforeTheClickIsLookedAt) {
  test::ScratchDir dir;
  auto run = test::RunScript("step\nmouse 250 450\npress left\nkey Esc\nstep\nstep 5\n");
  EXPECT_EQ(run.state().PairingAreaContent, 0);
  EXPECT_FALSE(std::filesystem::exists("VARN.PXR"));
  EXPECT_EQ(run.platform->stops(), 1);
}

TEST(MainLoop, TheClockFollowsTheTimeOfDay) {
  auto run =
      test::RunScript("step\nclock 09:05:07\nstep 2\nshot /dev/null\nclock 10:11:12\nstep\n");
  // The time changes after the screenshot, so 10:11:12 can only come from a redraw in the last
  // step.
  EXPECT_EQ(test::TextAt(run.page(), 2, 72, 8), "10:11:12");
  EXPECT_TRUE(test::BandedAs(run.page(), 2, 72, 8, 15, 15, 15));
}

TEST(MainLoop, NamesAreRecountedEveryPass) {
  HeadlessPlatform platform(Parse("step 100\n"));
  Program program(platform);
  StartUp(program);
  program.state.ParticipantTable[1] = "A";
  program.state.ParticipantTable[2] = "B";
  program.state.ParticipantTable[3] = "C";
  MainLoopPass(program);
  EXPECT_EQ(program.state.ParticipantCount, 3);
  // In a round robin an odd number of players needs as many rounds as players, since one sits out
  // each time: 3 names, 3 rounds.
  EXPECT_EQ(program.state.RoundCount, 3);
}

TEST(StartUp, RunsLogoExeFirstAndWaitsForIt) {
  test::ScratchDir dir;
  // The splash records what it found and finishes only after a while: the program must wait.
  test::WriteFile(
      "LOGO.EXE",
      "#!/bin/sh\nls | grep -v seen.txt > seen.txt\nsleep 0.3\necho done > finished.txt\n");
  ::chmod("LOGO.EXE", 0755);
  test::RunScript("step\nclick 250 450\nstep\n");  // AUSLOSUNG writes VARN.PXR
  // The shell may open seen.txt before ls runs, so the script filters that name out. LOGO.EXE
  // standing alone shows that VARN.PXR had not been written yet.
  EXPECT_EQ(test::ReadFile("seen.txt"), "LOGO.EXE\n");
  EXPECT_EQ(test::ReadFile("finished.txt"), "done\n");
  EXPECT_TRUE(std::filesystem::exists("VARN.PXR"));
}

TEST(StartUp, GoesOnWithoutLogoExeOrWithOneThatCannotRun) {
  test::ScratchDir dir;
  // Start-up consumes the 5, which leaves F1 for a pass of the loop.
  auto run = test::RunScript("key 5\nstep\nkey F1\nstep\n");
  EXPECT_EQ(run.state().PairingAreaContent, 2);
  test::WriteFile("LOGO.EXE", "not a program");  // not executable
  auto again = test::RunScript("step\nkey F1\nstep\n");
  EXPECT_EQ(again.state().PairingAreaContent, 2);
}

}  // namespace
}  // namespace varn
