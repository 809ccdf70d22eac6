// SPDX-License-Identifier: GPL-3.0-or-later
// Writes into a folder that a backend keeps elsewhere (the browser's storage): every write is
// followed by storing the folder, and a replacing write whose store fails is undone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "tests/test_support.h"

namespace varn {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

int stores = 0;
bool store_succeeds = true;

bool CountingStore() {
  ++stores;
  return store_succeeds;
}

// The store for the life of the object; none afterwards.
class StoreInstalled {
 public:
  explicit StoreInstalled(bool succeeds) {
    stores = 0;
    store_succeeds = succeeds;
    SetFolderStore(CountingStore);
  }
  ~StoreInstalled() { SetFolderStore(nullptr); }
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
    StoreInstalled store(c.store_succeeds);

    EXPECT_EQ(WriteFileReplacing("SAVE.PXR", "new"), c.want_ok);

    EXPECT_EQ(stores, 1);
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
  StoreInstalled store(true);
  EXPECT_FALSE(WriteFileReplacing("SAVE.PXR", "new"));
  EXPECT_FALSE(WriteFileReplacing("SAVE.PXR", "new", Durability::kCached));
  EXPECT_EQ(stores, 0);
}

TEST(FolderStore, ACachedWriteIsStoredButStandsInTheFolderAnyway) {
  for (const bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds ? "stored" : "not stored");
    ScratchDir dir;
    StoreInstalled store(succeeds);
    EXPECT_TRUE(WriteFileReplacing("HAND.PXR", "lines", Durability::kCached));
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(ReadFile("HAND.PXR"), "lines");
  }
}

TEST(FolderStore, WithoutAStoreWritesAreLocalOnly) {
  ScratchDir dir;
  stores = 0;
  EXPECT_TRUE(WriteFileReplacing("SAVE.PXR", "new"));
  EXPECT_TRUE(WriteFileReplacing("HAND.PXR", "new", Durability::kCached));
  EXPECT_EQ(stores, 0);
}

}  // namespace
}  // namespace varn
