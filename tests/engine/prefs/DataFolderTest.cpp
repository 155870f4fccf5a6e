// Whether a folder can hold the saved progress, asked before anything runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/prefs/DataFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(DataFolder, AFolderIsMadeAndCheckedAndAFileOrAPathThroughOneIsNot) {
  const fs::path root = fs::temp_directory_path() / ("ringside-datafolder-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  std::ofstream(root / "file") << "x";
  // The first folder has two missing levels, so the check has to create parents as well. The last
  // two rows differ in where the regular file stands: as the folder itself, or as a parent that
  // can hold nothing.
  struct Case {
    fs::path folder;
    const char* reason;  // a part of it, or "" when usable
  } cases[] = {
      {root / "new" / "deeper", ""},
      {root, ""},
      {root / "file", "is a file, not a folder"},
      {root / "file" / "under", "cannot be made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    const auto why = engine::whyUnusableDataFolder(c.folder.string());
    if (*c.reason == '\0') {
      EXPECT_FALSE(why) << *why;
      EXPECT_TRUE(fs::is_directory(c.folder));
      // root still holds "file" and the folder made by the first row, so only the other usable
      // folder can be expected to be empty.
      EXPECT_TRUE(fs::is_empty(c.folder) || c.folder == root);  // the probe is gone
    } else {
      // Asserted, since the lines below dereference the reason.
      ASSERT_TRUE(why);
      EXPECT_NE(why->find(c.reason), std::string::npos) << *why;
      EXPECT_NE(why->find(c.folder.string()), std::string::npos) << *why;
    }
  }
  if (::geteuid() != 0) {  // root writes anywhere
    fs::create_directories(root / "locked");
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // created in it.
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const auto why = engine::whyUnusableDataFolder((root / "locked").string());
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("cannot be written"), std::string::npos) << *why;
    fs::permissions(root / "locked", fs::perms::owner_all);
  }
  fs::remove_all(root);
}

}  // namespace
