#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ProgramFolderSeed.h"
#include "platform/PlatformTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An installed tree's files (share/velumir, lib/velumir) and a user's program folder.
class ProgramFolderSeedTest : public testing::Test {
 protected:
  fs::path Root() const { return scratch_.Path(); }
  fs::path Data() const { return Root() / "share"; }
  fs::path Plugins() const { return Root() / "lib"; }
  fs::path Folder() const { return Root() / "user" / "velumir"; }
  app::SeedSources Sources() const {
    return {scratch_.Wide(L"share"), scratch_.Wide(L"lib")};
  }
  std::vector<std::wstring> Seed() const {
    return app::SeedProgramFolder(scratch_.Wide(L"user/velumir"), Sources());
  }

  // A file with its content, aged by the given time.
  static void Put(const fs::path& path, const std::string& text, std::chrono::hours age = 0h) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    fs::last_write_time(path, fs::last_write_time(path) - age);
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : "<missing>";
  }

  platform_test::ScratchFolder scratch_;
};

TEST_F(ProgramFolderSeedTest, AnEmptyFolderGetsEveryFileAndTheirTimes) {
  Put(Data() / "home" / "KXtrans.APS", "aps", 48h);
  Put(Data() / "home" / "sub" / "nested.txt", "nested");
  Put(Data() / "engkx.bnd", "eng");
  Put(Data() / "chnkx.bnd", "chn");
  Put(Data() / "KnowledgeLibs" / "CC-CEDICT.txt", "note");
  Put(Data() / "KnowledgeLibs" / "kb" / "kb.idx", "idx");
  Put(Data() / "KnowledgeLibs" / "kb" / "kb.Bnd", "bnd");
  Put(Plugins() / "MarbeckDS.so", "plugin");
  Put(Plugins() / "Velumir", "the program");

  EXPECT_TRUE(Seed().empty());
  const std::pair<fs::path, std::string> expected[] = {
      {"KXtrans.APS", "aps"},
      {"sub/nested.txt", "nested"},
      {"engkx.bnd", "eng"},
      {"chnkx.bnd", "chn"},
      {"KnowledgeLibs/CC-CEDICT.txt", "note"},
      {"KnowledgeLibs/kb/kb.idx", "idx"},
      {"KnowledgeLibs/kb/kb.Bnd", "bnd"},
      {"MarbeckDS.so", "plugin"},
      {"data.tc", ""},
  };
  for (const auto& [file, text] : expected) EXPECT_EQ(Read(Folder() / file), text) << file;
  EXPECT_FALSE(fs::exists(Folder() / "Velumir"));
  EXPECT_FALSE(fs::exists(Folder() / "home"));
  EXPECT_EQ(fs::last_write_time(Folder() / "KXtrans.APS"),
            fs::last_write_time(Data() / "home" / "KXtrans.APS"));
}

// Each kind of file against a copy in the folder that is older or newer than the shipped one.
TEST_F(ProgramFolderSeedTest, OnlyFilesThatHoldNothingOfTheUsersGiveWayToNewerOnes) {
  struct Case {
    fs::path shipped;    // below the tree
    fs::path inFolder;   // below the program folder
    bool newerReplaces;  // a shipped file newer than the folder's replaces it
  };
  const Case cases[] = {
      {"share/home/KXtrans.APS", "KXtrans.APS", false},
      {"share/engkx.bnd", "engkx.bnd", true},
      {"share/KnowledgeLibs/kb/kb.Bnd", "KnowledgeLibs/kb/kb.Bnd", true},
      {"share/KnowledgeLibs/kb/FreeDict.txt", "KnowledgeLibs/kb/FreeDict.txt", true},
      {"share/KnowledgeLibs/kb/kb.Usr", "KnowledgeLibs/kb/kb.Usr", false},
      {"share/KnowledgeLibs/kb/kb.idx", "KnowledgeLibs/kb/kb.idx", false},
      {"share/KnowledgeLibs/CC-CEDICT.txt", "KnowledgeLibs/CC-CEDICT.txt", false},
      {"lib/MarbeckDS.so", "MarbeckDS.so", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inFolder.string());
    // The folder's copy is older: only the kinds the build alone writes are replaced.
    Put(Root() / c.shipped, "shipped", 24h);
    Put(Folder() / c.inFolder, "user's", 48h);
    EXPECT_TRUE(Seed().empty());
    EXPECT_EQ(Read(Folder() / c.inFolder), c.newerReplaces ? "shipped" : "user's");
    // The folder's copy is newer (an update the program downloaded, an edit): it stays.
    Put(Folder() / c.inFolder, "newer", 0h);
    EXPECT_TRUE(Seed().empty());
    EXPECT_EQ(Read(Folder() / c.inFolder), "newer");
  }
}

TEST_F(ProgramFolderSeedTest, ACopyReplacedOnceIsNotReplacedAgainByTheSameFile) {
  Put(Plugins() / "MarbeckDS.so", "v1", 48h);
  EXPECT_TRUE(Seed().empty());
  // A later install brings a file built after the first one, though before the first copy was
  // made: it replaces the copy, which kept the time of its source.
  Put(Plugins() / "MarbeckDS.so", "v2", 24h);
  EXPECT_TRUE(Seed().empty());
  EXPECT_EQ(Read(Folder() / "MarbeckDS.so"), "v2");
  const auto copied = fs::last_write_time(Folder() / "MarbeckDS.so");
  EXPECT_TRUE(Seed().empty());
  EXPECT_EQ(fs::last_write_time(Folder() / "MarbeckDS.so"), copied);
}

TEST_F(ProgramFolderSeedTest, AnExistingDatabaseAndLinksOfTheUserStay) {
  Put(Folder() / "data.tc", "the user's database");
  Put(Data() / "engkx.bnd", "eng");
  Put(Root() / "elsewhere.bnd", "the user's own list", 48h);
  fs::create_symlink(Root() / "elsewhere.bnd", Folder() / "engkx.bnd");
  Put(Data() / "home" / "KXtrans.APS", "aps");
  fs::create_symlink(Root() / "nowhere", Folder() / "KXtrans.APS");
  EXPECT_TRUE(Seed().empty());
  EXPECT_EQ(Read(Folder() / "data.tc"), "the user's database");
  // A link the user made is followed: a newer list replaces what it names, a link to nothing
  // is left as it is.
  EXPECT_TRUE(fs::is_symlink(Folder() / "engkx.bnd"));
  EXPECT_EQ(Read(Root() / "elsewhere.bnd"), "eng");
  EXPECT_TRUE(fs::is_symlink(Folder() / "KXtrans.APS"));
  EXPECT_FALSE(fs::exists(Root() / "nowhere"));
}

TEST_F(ProgramFolderSeedTest, WhatCannotBePutInPlaceIsNamed) {
  Put(Data() / "engkx.bnd", "eng");
  Put(Data() / "KnowledgeLibs" / "kb" / "kb.idx", "idx");
  // A file where the knowledge-base folder belongs.
  Put(Folder() / "KnowledgeLibs" / "kb", "in the way");
  const std::vector<std::wstring> failures = Seed();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], scratch_.Wide(L"user/velumir/KnowledgeLibs/kb/kb.idx"));
  EXPECT_EQ(Read(Folder() / "engkx.bnd"), "eng");

  // The folder itself cannot be made.
  Put(Root() / "blocked", "a file");
  EXPECT_EQ(app::SeedProgramFolder(scratch_.Wide(L"blocked/velumir"), Sources()),
            std::vector<std::wstring>{scratch_.Wide(L"blocked/velumir")});
}

}  // namespace
