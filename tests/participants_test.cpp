// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge from the state record to the model numbers the participants as the draw does: the
// same names the pairing screen reads back from the hand-off file the draw writes.
#include "state/participants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/handoff.h"
#include "formats/participants_read.h"
#include "tests/test_support.h"

namespace varn {
namespace {

TEST(ParticipantsOf, AsTheDrawNumbersThem) {
  struct Case {
    const char* what;
    std::vector<std::string> slots;  // "" an empty slot
    std::vector<std::string> want;
  } cases[] = {
      {"three", {"Anna", "Bert", "Cleo"}, {"Anna", "Bert", "Cleo"}},
      {"a gap closes up", {"Anna", "", "Cleo", "", "Dora"}, {"Anna", "Cleo", "Dora"}},
      {"the name 0 and umlauts",
       {"0", "J\x81rgen", "\x99zil", " x "},
       {"0", "J\x81rgen", "\x99zil", " x "}},
      {"a carriage return inside", {"A\rB", "C\r", "D"}, {"A\rB", "C\r", "D"}},
      {"fifteen",
       {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o"},
       {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o"}},
      {"the last slot alone", {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "o"}, {"o"}},
  };
  for (const Case& c : cases) {
    TournamentState state = test::StateWith(c.slots);
    EXPECT_EQ(ParticipantsOf(state), c.want) << c.what;
    if (c.want.size() < 3) continue;
    // The draw's own road: the hand-off bytes, read back as the pairing screen reads them.
    const auto read = formats::ReadParticipants(HandoffBytes(state));
    ASSERT_TRUE(read) << c.what;
    EXPECT_EQ(read->names, c.want) << c.what;
  }
}

}  // namespace
}  // namespace varn
