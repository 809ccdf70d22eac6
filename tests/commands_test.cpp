// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard commands, mouse regions, the help overlay, the right button and name entry, driven
// through headless scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_support.h"

namespace varn {
namespace {

using test::RunScript;
using test::TextAt;

// Script lines that type `names` into list rows 1, 2, ... (one click, the text, Enter).
std::string EnterNames(const std::vector<std::string>& names, int first_row = 1) {
  std::string script;
  for (std::size_t i = 0; i < names.size(); ++i) {
    script += "click 100 " + std::to_string(72 + 24 * (first_row - 1 + static_cast<int>(i))) +
              "\ntype " + names[i] + "\nkey Enter\nstep\n";
  }
  return script;
}

std::string Names(int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(std::string(1, static_cast<char>('A' + i)));
  return EnterNames(names);
}

std::string RoundLabel(const test::ScriptRun& run) {
  return TextAt(run.page(), 6, 38, 10);
}

TEST(KeyTable, RoundKeysAndTheirEdges) {
  struct Case {
    const char* what;
    int names;
    std::string keys;  // script lines after the names
    int round;
    std::string label;
  } cases[] = {
      {"plus at RoundCount", 3, "key 3\nstep\nkey +\nstep\n", 3, "RUNDE: 3  "},
      {"minus at 1", 3, "key -\nstep\n", 1, "RUNDE: 1  "},
      {"plus then minus", 5, "key +\nstep\nkey +\nstep\nkey -\nstep\n", 2, "RUNDE: 2  "},
      {"plus with no rounds", 0, "key +\nstep\n", 1, "RUNDE: 1  "},
      {"minus after NEU", 3, "key 3\nstep\nclick 160 15\nkey -\nstep\n", 2, "RUNDE: 2  "},
      {"digit 3 with 3 names", 3, "key 3\nstep\n", 3, "RUNDE: 3  "},
      {"digit 2 with 2 names", 2, "key 2\nstep\n", 1, "RUNDE: 1  "},
      {"digit 5 past RoundCount", 3, "key 2\nstep\nkey 5\nstep\n", 3, "RUNDE: 2  "},
      {"digit 9 with no names", 0, "key 9\nstep\n", 0, "RUNDE: 1  "},
      {"digit 3 with no names", 0, "key 3\nstep\n", 1, "RUNDE: 1  "},
      {"plus after digit 9 with no names", 0, "key 9\nstep\nkey +\nstep\n", 0, "RUNDE: 1  "},
      {"digit 7 with 7 names", 7, "key 7\nstep\n", 7, "RUNDE: 7  "},
      {"Delete resets the round", 5, "key 4\nstep\nkey Delete\nstep\n", 1, "RUNDE: 1  "},
  };
  for (const Case& c : cases) {
    test::ScratchDir dir;
    const auto run = RunScript("step\n" + Names(c.names) + c.keys);
    EXPECT_EQ(run.state().CurrentRound, c.round) << c.what;
    EXPECT_EQ(RoundLabel(run), c.label) << c.what;
  }
}

TEST(KeyTable, EnterShowsTheDrawOnlyWithThreeOrMoreNames) {
  test::ScratchDir dir;
  auto two = RunScript("step\n" + Names(2) + "key Enter\nstep\n");
  EXPECT_EQ(two.state().PairingAreaContent, 0);
  EXPECT_FALSE(std::filesystem::exists("VARN.PXR"));

  auto three = RunScript("step\n" + Names(3) + "key Enter\nstep\n");
  EXPECT_EQ(three.state().PairingAreaContent, 1);
  EXPECT_TRUE(std::filesystem::exists("VARN.PXR"));
  EXPECT_EQ(TextAt(three.page(), 10, 30, 2), "A ");
  EXPECT_EQ(TextAt(three.page(), 10, 53, 11), "- SPIELFREI");
}

TEST(KeyTable, EnterMovesThePointerOnlyFromThePairingArea) {
  for (auto [x, y, want_x, want_y] : {std::array{400, 200, 16, 35}, {100, 200, 100, 200}}) {
    test::ScratchDir dir;
    const std::string at = "mouse " + std::to_string(x) + " " + std::to_string(y) + "\n";
    auto run = RunScript("step\n" + Names(3) + at + "step\nkey Enter\nstep\nstep\n");
    EXPECT_EQ(run.program->mouse.MouseX, want_x) << x;
    EXPECT_EQ(run.program->mouse.MouseY, want_y) << x;
  }
}

TEST(KeyTable, CursorKeysSelectTheSystem) {
  test::ScratchDir dir;
  auto run = RunScript("step\nkey Down\nstep\n");
  EXPECT_EQ(run.state().PairingSystem, 2);
  EXPECT_EQ(run.page().Pixel(312, 458), 2);
  EXPECT_EQ(run.page().Pixel(312, 435), 0);
  EXPECT_EQ(run.page().Pixel(316, 435), 15);  // the ring stays
  auto back = RunScript("step\nkey Down\nstep\nkey Up\nstep\nkey Up\nstep\n");
  EXPECT_EQ(back.state().PairingSystem, 1);
  EXPECT_EQ(back.page().Pixel(312, 435), 2);
  EXPECT_EQ(back.page().Pixel(313, 436), 2);
  EXPECT_EQ(back.page().Pixel(312, 458), 0);
  EXPECT_EQ(back.page().Pixel(312, 454), 15);
}

TEST(MouseRegions, ListRowsOpenFromTheTopDown) {
  struct Case {
    const char* what;
    int names;
    int x, y;    // the click
    bool opens;  // whether typing "Z" then lands in a slot
    int slot;
  } cases[] = {
      {"row 1 always", 0, 100, 70, true, 1},
      {"row 4 under three names", 3, 100, 61 + 72, true, 4},
      {"row 6 under three names", 3, 100, 61 + 120, false, 6},
      {"left edge x 5 belongs to row 1", 0, 5, 70, true, 1},
      {"right edge x 205 belongs to row 1", 0, 205, 70, true, 1},
      {"x 206 is outside", 0, 206, 70, false, 1},
      {"top edge y 60", 0, 100, 60, false, 1},
      {"separator y 84", 1, 100, 84, false, 2},
      {"first pixel of row 2 y 85", 1, 100, 85, true, 2},
      {"bottom edge y 420", 14, 100, 420, false, 15},
      {"last pixel of row 15 y 419", 14, 100, 419, true, 15},
  };
  for (const Case& c : cases) {
    test::ScratchDir dir;
    const std::string click = "click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
    auto run = RunScript("step\n" + Names(c.names) + click + "type Z\nkey Enter\nstep 2\n");
    const std::string& name = run.state().ParticipantTable[c.slot];
    EXPECT_EQ(name.find('Z') != std::string::npos, c.opens) << c.what << ": " << name;
  }
}

TEST(MouseRegions, AuslosungWithFewerThanThreeNamesWritesTheFileAndDrawsNothing) {
  test::ScratchDir dir;
  auto run = RunScript("step\n" + Names(2) + "key F1\nstep\nclick 250 450\nstep\n");
  EXPECT_EQ(run.state().PairingAreaContent, 1);
  EXPECT_TRUE(std::filesystem::exists("VARN.PXR"));
  EXPECT_TRUE(test::AllOfColour(run.page(), 221, 61, 615, 419, 0));
}

TEST(MouseRegions, SystemLabelsExitPictureAndNeu) {
  test::ScratchDir dir;
  auto slide = RunScript("step\nclick 330 460\nstep\n");
  EXPECT_EQ(slide.state().PairingSystem, 2);
  auto round = RunScript("step\nclick 330 460\nstep\nclick 414 432\nstep\n");
  EXPECT_EQ(round.state().PairingSystem, 1);
  auto outside = RunScript("step\nclick 330 440\nstep\n");  // between the two labels
  EXPECT_EQ(outside.state().PairingSystem, 1);

  auto exit = RunScript("step\nclick 600 470\nstep 50\n");
  EXPECT_EQ(exit.platform->stops(), 1);

  auto neu = RunScript("step\n" + Names(4) + "key 3\nstep\nclick 160 15\nstep\n");
  EXPECT_EQ(neu.state().ParticipantCount, 0);
  EXPECT_EQ(neu.state().CurrentRound, 3);
  EXPECT_EQ(neu.state().ParticipantTable[30], "SPIELFREI");
  EXPECT_EQ(TextAt(neu.page(), 10, 3, 2), "  ");
  EXPECT_EQ(TextAt(neu.page(), 56, 8, 14), "TEILNEHMER: 0 ");
}

TEST(MouseRegions, HoldingTheButtonRepeatsTheAction) {
  test::ScratchDir dir;
  // Held on AUSLOSUNG, the draw is shown again on every pass: the Down key given meanwhile
  // switches the system, and the next pass's draw is the slide system's.
  auto run = RunScript("step\n" + Names(3) + "mouse 250 450\npress left\nstep 2\nkey Down\n" +
                       "step 2\nrelease left\nstep\n");
  EXPECT_EQ(run.state().PairingSystem, 2);
  // Slide system, 3 participants, round 1: board 2 is C against the bye.
  EXPECT_EQ(TextAt(run.page(), 12, 30, 2), "C ");
  EXPECT_EQ(TextAt(run.page(), 12, 53, 11), "- SPIELFREI");
}

struct OverlayCase {
  const char* what;
  std::string script;  // after three names and the setup
  int flag, content, round;
  int row;           // a text row of the pairing area to look at
  std::string text;  // what it shows at column 29
};

TEST(HelpOverlay, StateMachine) {
  const std::string title = "mouse 300 15\nstep\n";
  const std::string below = "mouse 300 200\nstep\n";
  const std::string beside = "mouse 400 15\nstep\n";
  const std::string help = "Systeme:";
  const std::string keys = "Tastenfunktionen:";
  const OverlayCase cases[] = {
      {"title shows the help page", title, 10, 0, 1, 22, help},
      {"content 0 restores blank and round 1", "key 2\nstep\n" + title + below, 0, 0, 1, 22,
       "        "},
      {"content 0 beside the title", "key 2\nstep\n" + title + beside, 0, 0, 1, 22, "        "},
      {"content 1 draws afresh", "key Enter\nstep\n" + title + below, 0, 1, 1, 10, " A "},
      {"content 2 needs y 29", "key F1\nstep\n" + title + beside, 10, 2, 1, 22, help},
      {"content 2 comes back below", "key F1\nstep\n" + title + beside + below, 0, 2, 1, 20, keys},
      {"HILFE then title shows no help", "click 200 15\nstep\n" + title, 10, 2, 1, 20, keys},
      {"HILFE, below, then title", "click 200 15\nstep\n" + below + title, 10, 2, 1, 22, help},
      // With the pointer still on the title, the page comes back in the same pass.
      {"F1 with the pointer on the title", title + "key F1\nstep\n", 10, 2, 1, 22, help},
      {"F1 beside the title", title + beside + "key F1\nstep\n", 0, 2, 1, 20, keys},
      {"Delete beside the title", "key 3\nstep\n" + title + "mouse 400 15\nkey Delete\nstep\n", 0,
       0, 1, 22, "        "},
      {"rows y 0 and 1 above the title do nothing", "mouse 300 1\nstep\n", 0, 0, 1, 22, "        "},
  };
  for (const OverlayCase& c : cases) {
    test::ScratchDir dir;
    auto run = RunScript("step\n" + Names(3) + c.script);
    EXPECT_EQ(run.state().HelpOverlayFlag, c.flag) << c.what;
    EXPECT_EQ(run.state().PairingAreaContent, c.content) << c.what;
    EXPECT_EQ(run.state().CurrentRound, c.round) << c.what;
    EXPECT_EQ(TextAt(run.page(), c.row, 29, static_cast<int>(c.text.size())), c.text) << c.what;
  }
}

TEST(RightButton, OneStepPerPressAfterTheRelease) {
  struct Case {
    const char* what;
    int names;
    std::string script;
    int round;
    int latch;
  } cases[] = {
      {"one press", 5, "press right\nstep\nrelease right\nstep 2\n", 2, 0},
      {"held over many passes", 5, "press right\nstep 6\nrelease right\nstep 3\n", 2, 0},
      {"still held", 5, "press right\nstep 6\n", 1, 10},
      {"two presses", 5,
       "press right\nstep\nrelease right\nstep\npress right\nstep\n"
       "release right\nstep 2\n",
       3, 0},
      {"steps onto the last round", 5, "key 4\nstep\npress right\nstep\nrelease right\nstep 2\n", 5,
       0},
      {"wraps past the last round", 5, "key 5\nstep\npress right\nstep\nrelease right\nstep 2\n", 1,
       0},
      {"no rounds", 0, "key 9\nstep\npress right\nstep\nrelease right\nstep 2\n", 1, 0},
      {"both buttons", 5, "press left\npress right\nstep\nrelease right\nrelease left\nstep 2\n", 1,
       0},
  };
  for (const Case& c : cases) {
    test::ScratchDir dir;
    auto run = RunScript("step\n" + Names(c.names) + "mouse 450 300\nstep\n" + c.script);
    EXPECT_EQ(run.state().CurrentRound, c.round) << c.what;
    EXPECT_EQ(run.state().RightButtonLatch, c.latch) << c.what;
    if (c.latch == 0) {
      EXPECT_EQ(RoundLabel(run), "RUNDE: " + std::to_string(c.round) + "  ") << c.what;
    }
  }
}

TEST(NameEntry, KeysAndTheirFilters) {
  struct Case {
    const char* what;
    std::string keys;  // script lines typed into row 1
    std::string name;
  } cases[] = {
      {"typed as typed", "type anna Berg\nkey Enter\n", "anna Berg"},
      {"22 characters at most", "type abcdefghijklmnopqrstuvwxyz\nkey Enter\n",
       "abcdefghijklmnopqrstuv"},
      {"backspace removes the 22nd", "type abcdefghijklmnopqrstuvwxyz\nkey Backspace\nkey Enter\n",
       "abcdefghijklmnopqrstu"},
      {"backspace on empty", "key Backspace\nkey Backspace\ntype x\nkey Enter\n", "x"},
      {"esc keeps", "type ab\nkey Esc\n", "ab"},
      {"umlaut and extended keys ignored",
       "type a\nkey \\x84\nkey Up\nkey F1\nkey Delete\nkey Tab\nkey \\x7f\ntype b\nkey Enter\n",
       "ab"},
      {"a blank is a name", "key Space\nkey Enter\n", " "},
  };
  for (const Case& c : cases) {
    test::ScratchDir dir;
    auto run = RunScript("step\nclick 100 70\n" + c.keys + "step 2\n");
    EXPECT_EQ(run.state().ParticipantTable[1], c.name) << c.what;
    EXPECT_EQ(TextAt(run.page(), 10, 3, static_cast<int>(c.name.size()) + 1), c.name + " ")
        << c.what;
  }
}

TEST(NameEntry, TrailingBlanksGoAtTheStartLeadingBlanksStay) {
  test::ScratchDir dir;
  auto run = RunScript(
      "step\nclick 100 70\ntype  Bob  \nkey Enter\nstep\n"
      "click 100 70\nkey Enter\nstep 2\n");
  EXPECT_EQ(run.state().ParticipantTable[1], " Bob");
}

TEST(NameEntry, BackspaceDrawsTheCursorAndABlank) {
  test::ScratchDir dir;
  auto run = RunScript("step\nclick 100 70\ntype abc\nkey Backspace\nstep\n");
  EXPECT_EQ(TextAt(run.page(), 10, 3, 4), "ab_ ");
}

TEST(NameEntry, TheClockRunsWhileItWaits) {
  test::ScratchDir dir;
  auto run = RunScript("step\nclick 100 70\nstep\nclock 08:30:00\nstep\n");
  EXPECT_EQ(TextAt(run.page(), 2, 72, 8), "08:30:00");
  EXPECT_EQ(TextAt(run.page(), 10, 3, 1), "_");
}

TEST(NameEntry, EmptyingANameLeavesAGapThatTheDrawSkips) {
  test::ScratchDir dir;
  auto run = RunScript("step\n" + Names(4) +
                       "click 100 120\nkey Backspace\nkey Enter\nstep\nkey Enter\nstep\n");
  EXPECT_EQ(run.state().ParticipantTable[3], "");
  EXPECT_EQ(run.state().ParticipantTable[4], "D");
  EXPECT_EQ(run.state().ParticipantCount, 3);
  // Round system, 3 participants, round 1: A against the bye, B against D.
  EXPECT_EQ(TextAt(run.page(), 10, 30, 2), "A ");
  EXPECT_EQ(TextAt(run.page(), 12, 30, 2), "B ");
  EXPECT_EQ(TextAt(run.page(), 12, 53, 4), "- D ");
  EXPECT_EQ(TextAt(run.page(), 56, 8, 14), "TEILNEHMER: 3 ");
}

}  // namespace
}  // namespace varn
