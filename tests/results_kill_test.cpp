// SPDX-License-Identifier: GPL-3.0-or-later
// The results file survives the program being killed in the middle of a write: a child process
// rewrites ERGEBNIS.PXR again and again, alternating between two sets of results, and is killed
// at an arbitrary moment; the file left behind is always one of the two, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "files/results_store.h"
#include "formats/results_file.h"
#include "tests/test_support.h"
#include "tournament/results.h"

namespace varn {
namespace {

// Fifteen long names with every board of round `filled_rounds` and before it entered, so that
// the two files differ in length and content.
tournament::Results Fifteen(int filled_rounds, tournament::Result result) {
  std::vector<std::string> names;
  for (int k = 1; k <= 15; ++k) {
    names.push_back("Teilnehmerin Nummer " + std::to_string(k) + std::string(200, 'x'));
  }
  tournament::Results results = tournament::NewResults(names, 1);
  for (int r = 1; r <= filled_rounds; ++r) {
    for (int b = 1; b <= 7; ++b) {
      EXPECT_FALSE(tournament::SetResult(results, r, b, result, tournament::Date{2026, 12, r}));
    }
  }
  return results;
}

TEST(ResultsFile, AKillDuringAWriteLeavesOneWholeFile) {
  test::ScratchDir dir;
  const tournament::Results first = Fifteen(3, tournament::Result::kDraw);
  const tournament::Results second = Fifteen(12, tournament::Result::kWhiteWins);
  const std::string first_bytes = formats::FormatResults(first);
  const std::string second_bytes = formats::FormatResults(second);
  ASSERT_TRUE(StoreResults(first));

  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delay_us(0, 4000);
  for (int trial = 0; trial < 40; ++trial) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) StoreResults(i % 2 == 0 ? second : first);
    }
    usleep(static_cast<useconds_t>(delay_us(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial;

    const std::string bytes = test::ReadFile(formats::kResultsFileName);
    ASSERT_TRUE(bytes == first_bytes || bytes == second_bytes)
        << "trial " << trial << ": a torn file of " << bytes.size() << " bytes";
    const StoredResults stored = LoadStoredResults();
    ASSERT_TRUE(static_cast<bool>(stored)) << "trial " << trial;
  }
}

}  // namespace
}  // namespace varn
