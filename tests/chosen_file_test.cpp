// SPDX-License-Identifier: GPL-3.0-or-later
// A chosen file told apart by its content: which file it is, or why it is neither, with the line
// or the reading fault that says where.
#include "formats/chosen_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/lines.h"
#include "formats/results_file.h"
#include "formats/saved_draw_record.h"
#include "tests/results_builder.h"

namespace varn::formats {
namespace {

using Kind = ChosenFileKind;

std::string ResultsBytes() {
  return FormatResults(test::BuildResults(
      {{"Anna", "Bernd", "Carla", "Dora", "Emil"}, 1, false, false, {"1=", "0+"}, {}}));
}

std::string SavedBytes(const std::vector<std::string>& names) {
  SavedDrawRecord list;
  list.ParticipantCount = static_cast<int>(names.size());
  list.RoundCount = 3;
  list.Names = names;
  return FormatSavedDraw(list);
}

TEST(ChosenFile, ToldApartByContent) {
  const std::string results = ResultsBytes();
  const std::string cut = results.substr(0, results.rfind("ENDE"));
  const std::string saved = SavedBytes({"Anna", "Bernd", "Carla"});
  // A saved list padded with empty lines up to the most a load reads, and one byte over it.
  std::string padded = saved;
  padded.resize(kSavedDrawReadLimit, '\n');
  const auto list_fault = [](ReadFault::Kind kind, int line, int count, int wanted) {
    return ReadFault{kind, line, count, wanted};
  };
  struct Case {
    const char* what;
    std::string bytes;
    ChosenFileSort sort;
  };
  const std::vector<Case> cases = {
      {"a results file", results, {Kind::kResults, 0, {}}},
      {"a results file after a byte order mark", "\xEF\xBB\xBF" + results, {Kind::kResults, 0, {}}},
      {"two lines of a results file",
       "VARN ERGEBNISSE\nTEILNEHMER 3\n",
       {Kind::kResultsUnreadable, 3, {}}},
      {"a results file cut short",
       cut,
       {Kind::kResultsUnreadable,
        static_cast<int>(std::count(cut.begin(), cut.end(), '\n')) + 1,
        {}}},
      {"more after the first line's words",
       "VARN ERGEBNISSE 2\r\n",
       {Kind::kResultsUnreadable, 1, {}}},
      {"an oversized results file",
       results + std::string(kResultsReadLimit, 'x'),
       {Kind::kResultsTooLarge, 0, {}}},
      {"the first line after anything but the mark",
       " VARN ERGEBNISSE\r\n",
       {Kind::kNeither, 0, list_fault(ReadFault::Kind::kNumberLine, 1, 0, 0)}},
      {"a saved list", saved, {Kind::kSavedDraw, 0, {}}},
      {"a saved list of no names", "0 0 53 30 1\r\n", {Kind::kSavedDraw, 0, {}}},
      {"a saved list as long as a load reads", padded, {Kind::kSavedDraw, 0, {}}},
      {"a byte more", padded + "\n", {Kind::kTooLargeForList, 0, {}}},
      {"a saved list with a name missing",
       saved.substr(0, saved.rfind("Carla")),
       {Kind::kNeither, 0, list_fault(ReadFault::Kind::kMissingNames, 3, 2, 3)}},
      {"a saved list of 16",
       "16 15 53 30 1\r\n",
       {Kind::kNeither, 0, list_fault(ReadFault::Kind::kCount, 1, 16, 0)}},
      {"a name column off the screen",
       "3 3 81 30 1\r\nA\r\nB\r\nC\r\n",
       {Kind::kNeither, 0, list_fault(ReadFault::Kind::kColumn, 1, 81, 0)}},
      {"nothing", "", {Kind::kNeither, 0, list_fault(ReadFault::Kind::kNumberLine, 1, 0, 0)}},
  };
  for (const Case& c : cases) {
    const ChosenFileSort got = SortChosenFile(c.bytes);
    EXPECT_EQ(got.kind, c.sort.kind) << c.what;
    EXPECT_EQ(got.line, c.sort.line) << c.what;
    EXPECT_EQ(got.list_fault.kind, c.sort.list_fault.kind) << c.what;
    EXPECT_EQ(got.list_fault.line, c.sort.list_fault.line) << c.what;
    EXPECT_EQ(got.list_fault.count, c.sort.list_fault.count) << c.what;
    EXPECT_EQ(got.list_fault.wanted, c.sort.list_fault.wanted) << c.what;
  }
}

TEST(ChosenFile, TakenOnlyAsTheFileItIs) {
  EXPECT_EQ(TakenAs(Kind::kResults), kResultsFileName);
  EXPECT_EQ(TakenAs(Kind::kSavedDraw), kSavedDrawFileName);
  for (const Kind refused :
       {Kind::kResultsTooLarge, Kind::kResultsUnreadable, Kind::kTooLargeForList, Kind::kNeither}) {
    EXPECT_EQ(TakenAs(refused), "") << static_cast<int>(refused);
  }
}

}  // namespace
}  // namespace varn::formats
