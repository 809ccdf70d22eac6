// SPDX-License-Identifier: GPL-3.0-or-later
// Writes into a folder that a backend keeps elsewhere (the browser's storage), handed to every
// file operation: every write is followed by storing the folder, and a replacing write whose
// store fails is undone; without a storage nothing is stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/test_support.h"

namespace varn {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

// A storage that counts its stores and takes them or not; the folder is always there.
class CountingStorage : public FolderStorage {
 public:
  explicit CountingStorage(bool succeeds) : succeeds_(succeeds) {}
  void AwaitFolder() override { ++waits; }
  bool StoreFolder() override {
    ++stores;
    return succeeds_;
  }
  int stores = 0;
  int waits = 0;

 private:
  bool succeeds_;
};

TEST(FolderStore, AReplacingWriteStandsOnlyWhenTheFolderWasStored) {
  struct Case {
    const char* what;
    bool old_file;
    bool store_succeeds;
    bool want_ok;
    const char* want_content;  // nullptr: no file
  } cases[] = {
      {"stored over an old file", true, true, true, "new"},
      {"stored as a new file", false, true, true, "new"},
      {"not stored: the old file comes back", true, false, false, "old"},
      {"not stored: the new file goes again", false, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    if (c.old_file) WriteFile("SAVE.PXR", "old");
    CountingStorage storage(c.store_succeeds);

    EXPECT_EQ(WriteFileReplacing("SAVE.PXR", "new", Durability::kFlushed, &storage), c.want_ok);

    EXPECT_EQ(storage.stores, 1);
    EXPECT_EQ(storage.waits, 1) << "the write waited for the folder first";
    if (c.want_content) {
      EXPECT_EQ(ReadFile("SAVE.PXR"), c.want_content);
    } else {
      EXPECT_FALSE(std::filesystem::exists("SAVE.PXR"));
    }
    EXPECT_FALSE(std::filesystem::exists("SAVE.PXR.tmp"));
  }
}

TEST(FolderStore, AWriteThatFailsInTheFolderIsNotStored) {
  ScratchDir dir;
  std::filesystem::create_directory("SAVE.PXR");
  CountingStorage storage(true);
  EXPECT_FALSE(WriteFileReplacing("SAVE.PXR", "new", Durability::kFlushed, &storage));
  EXPECT_FALSE(WriteFileReplacing("SAVE.PXR", "new", Durability::kCached, &storage));
  EXPECT_EQ(storage.stores, 0);
}

TEST(FolderStore, ACachedWriteIsStoredButStandsInTheFolderAnyway) {
  for (const bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds ? "stored" : "not stored");
    ScratchDir dir;
    CountingStorage storage(succeeds);
    EXPECT_TRUE(WriteFileReplacing("HAND.PXR", "lines", Durability::kCached, &storage));
    EXPECT_EQ(storage.stores, 1);
    EXPECT_EQ(ReadFile("HAND.PXR"), "lines");
  }
}

// The program hands every file operation the platform's storage: the backup chain's moves are
// stored (and undone when the store fails), and reads wait for the folder too.
TEST(FolderStore, BackupsAreStoredAndReadsWaitForTheFolder) {
  for (const bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds ? "stored" : "not stored");
    ScratchDir dir;
    CountingStorage storage(succeeds);
    const std::vector<std::string> chain = {"B0", "B1"};
    WriteFile("B0", "older");
    EXPECT_EQ(AddBackup(chain, std::string("newest"), nullptr, &storage),
              succeeds ? ChainOutcome::kKept : ChainOutcome::kFailed);
    EXPECT_EQ(storage.stores, 1);
    EXPECT_EQ(ReadFile("B0"), succeeds ? "newest" : "older");
    EXPECT_EQ(std::filesystem::exists("B1"), succeeds);
    const int waits = storage.waits;
    EXPECT_TRUE(ReadFolderFile("B0", 100, &storage));
    EXPECT_EQ(storage.waits, waits + 1);
  }
}

}  // namespace
}  // namespace varn
