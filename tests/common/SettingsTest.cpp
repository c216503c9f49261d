/*
 * Checks reading and writing of settings, mostly by walking the table that AllKeys returns and
 * choosing the calls by a key's form. The fixture gives the process its own program folder and a
 * translation direction, because both decide where a value is stored. Keys with the store Given
 * take an explicit path, and the others find their file through the program folder. Several tests
 * go past the settings functions to the raw file or the profile functions, to pin the stored form
 * as well as the value read back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>

#include "common/Direction.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Profile.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace {

using common::settings::Form;
using common::settings::Key;
using common::settings::Store;
namespace keys = common::settings::keys;
namespace settings = common::settings;

// A program folder of its own, and a direction so that [SP]/[NSP] have a key.
class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    common::SetProgramFolder(dir.Wide());
    common::SetDirection(common::Direction::FromCode(L"12"));
  }
  // Folder and direction are global to the process, so both are cleared here; otherwise a later
  // test would start with this test's values.
  void TearDown() override {
    common::SetProgramFolder(L"");
    common::SetDirection({});
  }
  // The file a Given key is tested in.
  std::wstring GivenPath() const { return dir.Wide(L"store.vlp"); }
  // An empty path leaves the choice of file to the key's own store.
  std::wstring PathFor(const Key& key) const {
    return key.store == Store::Given ? GivenPath() : std::wstring();
  }
  // Uses KeyName instead of key.name because the name can depend on the current direction, as it
  // does for the delimiter lists.
  std::wstring KeyLabel(const Key& key) const {
    return std::wstring(key.section) + L"/" + settings::KeyName(key);
  }

  platform_test::ScratchFolder dir;
};

bool IsText(const Key& key) { return key.form == Form::Text; }
// OneZero keys count as numeric, so the round trip below stores 37 in them too and expects it back
// unchanged.
bool IsNumeric(const Key& key) { return key.form == Form::Number || key.form == Form::OneZero; }

// Switch keys go through ReadText here, so it is their stored default text that is compared. The
// last check makes sure that reading defaults does not create config.ini.
TEST_F(SettingsTest, EveryKeyGivesItsDefaultWhenTheFileIsMissing) {
  for (const Key* key : settings::AllKeys()) {
    SCOPED_TRACE(platform::WideToUtf8(KeyLabel(*key)));
    if (IsNumeric(*key)) {
      EXPECT_EQ(settings::ReadNumber(*key, PathFor(*key)), key->defaultNumber);
    } else {
      EXPECT_EQ(settings::ReadText(*key, PathFor(*key)), key->defaultText);
    }
  }
  EXPECT_FALSE(platform::FileExists(common::ConfigFilePath()));
}

TEST_F(SettingsTest, EveryKeyRoundTripsAndTextIsCutToItsBuffer) {
  for (const Key* key : settings::AllKeys()) {
    SCOPED_TRACE(platform::WideToUtf8(KeyLabel(*key)));
    std::wstring path = PathFor(*key);
    if (IsNumeric(*key)) {
      ASSERT_TRUE(settings::WriteNumber(*key, 37, path));
      EXPECT_EQ(settings::ReadNumber(*key, path), 37);
    } else if (IsText(*key)) {
      // Five characters more than the buffer size are written, and one less than the size comes
      // back, as in a buffer with a terminator: with a size of 10, 15 go in and 9 return.
      std::wstring longValue(key->bufferSize + 5, L'字');
      ASSERT_TRUE(settings::WriteText(*key, longValue, path));
      EXPECT_EQ(settings::ReadText(*key, path), longValue.substr(0, key->bufferSize - 1));
    } else {
      // Both states are written, so a reader that merely returned the default would fail on one of
      // them.
      ASSERT_TRUE(settings::WriteSwitch(*key, true, path));
      EXPECT_TRUE(settings::ReadSwitch(*key, path));
      ASSERT_TRUE(settings::WriteSwitch(*key, false, path));
      EXPECT_FALSE(settings::ReadSwitch(*key, path));
    }
  }
}

TEST_F(SettingsTest, ConfigIniHasItsSeventeenSectionsAndSeventyFourKeys) {
  // Sets count distinct entries, so two Key objects with the same section and name add one to the
  // total.
  std::set<std::wstring> sections, names;
  for (const Key* key : settings::AllKeys()) {
    if (key->store != Store::Config) continue;
    sections.insert(std::wstring(key->section));
    names.insert(std::wstring(key->section) + L"/" + std::wstring(key->name));
  }
  EXPECT_EQ(sections.size(), 17u);
  EXPECT_EQ(names.size(), 76u);  // [CLOUDS] CaFile, CredentialKey, ServerUrl, IpEchoUrl, JobTimeout, PluginSignKey; [USER] VerifyCode
}

// Each row looks for the exact text in the file, because the on and off words differ from key to
// key: YES/NO, Yes/No and 1/0.
TEST_F(SettingsTest, SwitchesAreWrittenInTheirOwnFormAndReadExactly) {
  struct Row {
    const Key& key;
    const char* on;
    const char* off;
  };
  for (const Row& r :
       {Row{keys::Qc, "QC=YES", "QC=NO"}, Row{keys::ImeDigits, "DIGITS=Yes", "DIGITS=No"},
        Row{keys::TmPlus, "TM+=1", "TM+=0"}}) {
    std::string bytes;
    ASSERT_TRUE(settings::WriteSwitch(r.key, true));
    ASSERT_TRUE(platform::ReadFileBytes(common::ConfigFilePath(), bytes));
    EXPECT_NE(bytes.find(r.on), std::string::npos);
    ASSERT_TRUE(settings::WriteSwitch(r.key, false));
    ASSERT_TRUE(platform::ReadFileBytes(common::ConfigFilePath(), bytes));
    EXPECT_NE(bytes.find(r.off), std::string::npos);
  }
  // "yes" is not "YES": the readers compare the stored form exactly.
  ASSERT_TRUE(settings::WriteText(keys::Qc, L"yes"));
  EXPECT_FALSE(settings::ReadSwitch(keys::Qc));
  // The exact comparison does not hold for this key: "2x" counts as on.
  ASSERT_TRUE(settings::WriteText(keys::TmPlus, L"2x"));
  EXPECT_TRUE(settings::ReadSwitch(keys::TmPlus));
}

// Two Key objects can name the same stored entry and differ in their defaults. With nothing stored
// the font size reads as 12 or 10 depending on the key; after 14 is written through one, the other
// gives 14 as well.
TEST_F(SettingsTest, KeysWithTwoReadersShareOneValue) {
  EXPECT_EQ(settings::ReadNumber(keys::InterPartFontSize), 12);
  EXPECT_EQ(settings::ReadNumber(keys::InterPartFontSizeRibbon), 10);
  EXPECT_FALSE(settings::ReadSwitch(keys::F2));
  EXPECT_TRUE(settings::ReadSwitch(keys::F2DialogInitial));
  ASSERT_TRUE(settings::WriteNumber(keys::InterPartFontSize, 14));
  EXPECT_EQ(settings::ReadNumber(keys::InterPartFontSizeRibbon), 14);
}

// The entry name follows the source language: the list written under direction "21" is found in
// [SP] under "2", and the list for "12" stays as it was. Without a direction there is no entry
// name, so the read gives an empty text and the write fails.
TEST_F(SettingsTest, DelimiterListsAreKeptPerSourceLanguage) {
  ASSERT_TRUE(settings::WriteText(keys::SentenceDelimiters, L"|.|?"));
  common::SetDirection(common::Direction::FromCode(L"21"));
  EXPECT_EQ(settings::ReadText(keys::SentenceDelimiters), L"");
  ASSERT_TRUE(settings::WriteText(keys::SentenceDelimiters, L"|。"));
  common::SetDirection(common::Direction::FromCode(L"12"));
  EXPECT_EQ(settings::ReadText(keys::SentenceDelimiters), L"|.|?");
  EXPECT_EQ(platform::ReadProfileString(L"SP", L"2", L"", 1001, common::ConfigFilePath()), L"|。");

  common::SetDirection({});
  EXPECT_EQ(settings::ReadText(keys::NonDelimiters), L"");
  EXPECT_FALSE(settings::WriteText(keys::NonDelimiters, L"|x"));
}

// The 25 characters written come back as the first 20. The file checks show that this value goes
// to F2Api.ini and leaves config.ini uncreated.
TEST_F(SettingsTest, TheDefaultEngineComesFromF2ApiIni) {
  EXPECT_EQ(settings::ReadF2ApiType(), L"");
  ASSERT_TRUE(settings::WriteF2ApiType(L"DEEPSEEK-ENGINE-CODE-LONG"));
  EXPECT_EQ(settings::ReadF2ApiType(), L"DEEPSEEK-ENGINE-CODE");  // 20 characters
  EXPECT_TRUE(platform::FileExists(dir.Wide(L"F2Api.ini")));
  EXPECT_FALSE(platform::FileExists(common::ConfigFilePath()));
}

// Without a path the write fails and the read falls back to 0. The file is then seeded with a bare
// UTF-16LE mark, so the later encoding check proves that a write keeps the form the file already
// has.
TEST_F(SettingsTest, KeysOfANamedFileNeedThePath) {
  EXPECT_FALSE(settings::WriteNumber(keys::LastPos, 5));
  EXPECT_EQ(settings::ReadNumber(keys::LastPos), 0);
  ASSERT_TRUE(platform::WriteFileAtomic(GivenPath(), "\xFF\xFE"));
  ASSERT_TRUE(settings::WriteNumber(keys::LastPos, 4711, GivenPath()));
  EXPECT_EQ(settings::ReadNumber(keys::LastPos, GivenPath()), 4711);
  platform::ProfileFile file;
  ASSERT_TRUE(file.Load(GivenPath()));
  EXPECT_EQ(file.Encoding(), platform::ProfileEncoding::Utf16Le);
}

// The second value bypasses the settings functions, so a reader that cached 85 would fail here.
TEST_F(SettingsTest, ReadersSeeWhatWasWrittenByHandInTheMeantime) {
  ASSERT_TRUE(settings::WriteText(keys::MatchRate, L"85"));
  ASSERT_TRUE(platform::WriteProfileString(L"rqx60", L"matchrate", L"70", common::ConfigFilePath()));
  EXPECT_EQ(settings::ReadText(keys::MatchRate), L"70");
}

// A config.ini that cannot be written is told, once for a run of failures, naming the file and
// the system's reason; the file keeps what it held. Files of a project are their callers' to
// report.
TEST_F(SettingsTest, AFailedWriteOfConfigIniIsToldOnce) {
  platform::ScopedRecordingUi ui;
  ASSERT_TRUE(settings::WriteText(keys::MatchRate, L"85"));
  std::string before;
  ASSERT_TRUE(platform::ReadFileBytes(common::ConfigFilePath(), before));
  // Built with an empty reason, the message serves as the prefix that the reported text must start
  // with; the reason is looked for separately.
  const std::wstring start = settings::UnwrittenSettingsMessage(common::ConfigFilePath(), L"");
  struct Case {
    const char* name;
    bool configIsFolder;  // else the disk is full
    const wchar_t* reason;
  } cases[] = {
      {"disk full", false, L"File too large"},
      {"config.ini is a folder", true, L"it is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    {
      // The optional keeps the size limit alive just for this block, so it is lifted before the
      // file is read, restored or written again below.
      std::optional<platform_test::ScopedFileSizeLimit> full;
      if (c.configIsFolder) {
        ASSERT_TRUE(platform::RemoveFile(common::ConfigFilePath()));
        ASSERT_TRUE(platform::CreateFolders(common::ConfigFilePath()));
      } else {
        full.emplace(8);
        ASSERT_TRUE(full->Ok());
      }
      EXPECT_FALSE(settings::WriteText(keys::MatchRate, L"70"));
      EXPECT_FALSE(settings::WriteSwitch(keys::Qc, true));
      // The result is not checked because it differs by case: the 8-byte limit applies to this
      // file too, while the folder case leaves it writable. Either way it must not add a second
      // message.
      settings::WriteNumber(keys::LastPos, 4, GivenPath());
    }
    ASSERT_EQ(ui.Texts().size(), 1u);
    const std::wstring told = ui.Texts()[0];
    EXPECT_TRUE(told.starts_with(start)) << platform::WideToUtf8(told);
    EXPECT_NE(told.find(c.reason), std::wstring::npos) << platform::WideToUtf8(told);
    if (c.configIsFolder) {
      // The folder has to go before the saved bytes can be put back as a regular file; the write
      // that closes the loop depends on it.
      std::filesystem::remove(platform::NativePath(common::ConfigFilePath()));
      ASSERT_TRUE(platform::WriteFileAtomic(common::ConfigFilePath(), before));
    } else {
      std::string after;
      ASSERT_TRUE(platform::ReadFileBytes(common::ConfigFilePath(), after));
      EXPECT_EQ(after, before);
    }
    // A write that succeeds ends the run: the next failure is told again.
    ASSERT_TRUE(settings::WriteText(keys::MatchRate, L"85"));
  }
}

}  // namespace
