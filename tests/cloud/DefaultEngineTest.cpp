/*
 * Sends translation requests through fake plug-ins copied under the engines' file names, and
 * checks what reached the plug-in and what came back in the request. TheSettings().defaultEngine
 * selects the engine, so a test installs the matching file and sets the code before calling
 * TranslateWithEnginePlugin. Script fixes the plug-in's behaviour before the call, and Seen tells
 * afterwards which export, text, languages, configuration block and prompt slots it received.
 * TranslateWithF2Library takes another route, with a library of its own and no engine code.
 */
#include "cloud/DefaultEngine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cloud/EngineCredentials.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "FakePlugin.h"
#include "platform/Paths.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"

namespace {

namespace keys = common::settings::keys;
using cloud::CloudRequest;
using cloud_test::FakePlugin;
using Slots = std::map<int, std::string>;

// The prompt texts as the engines must receive them.
const std::string kTerms = "sensor = 传感器, ";
// The term list is embedded exactly as the caller passes it, with its trailing comma and space, so
// kTerms must stay equal to the wide literal the first test hands over.
const std::string kChineseTerms = "参照下列术语（" + kTerms + "), ";
const std::string kChineseInstruction =
    "严格按照专利翻译要求（真实于原文、准确表达、术语前后一致、不要多译少译），我只要译文（不需要你做其它解释）！";
const std::string kChineseNewTerms = "\n\n 如你发现句中有新的专业术语请在译文后用{>原文 = 译文<}形式将其列出。";
// This text carries a request for new terms of its own. It therefore reaches HSDS too, an engine
// that never gets the separate request in slot 9.
const std::string kEnglishTerms =
    "Refering to the following terms (" + kTerms +
    ") and list new noun technical terms in the form of {>souce = target<} after the translation "
    "text if you found, ";
const std::string kEnglishInstruction =
    "Strictly follow the patent translation requirements (faithful to the original text, accurate "
    "expression, no omitting and adding any information, and ensuring consistent terminology "
    "throughout), ";
// The two leading line breaks belong to the expected text in slot 9. GPT40 gets the request
// appended to its terms in slot 5 without them, hence the substr(2) in the table below.
const std::string kEnglishNewTerms =
    "\n\n Please list new noun technical terms in the form of {>souce = target<} after the "
    "translation text.";

// A program folder with its plug-ins and config.ini, credentials in a config folder of its own.
class DefaultEngineTest : public testing::Test {
 protected:
  // The default engine is shared by the whole process, so it is cleared before and after each
  // test. Plug-ins and config.ini are looked up in the program folder, which must be the scratch
  // one.
  void SetUp() override {
    common::SetProgramFolder(folder_.Wide());
    common::TheSettings().defaultEngine.clear();
  }
  void TearDown() override {
    common::TheSettings().defaultEngine.clear();
    common::SetProgramFolder(L"");
  }
  // An English sentence to Chinese, long enough for the new-term request.
  static CloudRequest Sentence(std::wstring text = L"The sensor measures the pressure.") {
    CloudRequest request;
    request.source = 0;
    request.target = 1;
    request.purpose = 1;
    request.text = std::move(text);
    return request;
  }
  FakePlugin Install(const std::string& soName, const char* built = FAKE_ENGINE) {
    return FakePlugin(folder_.Path(), soName, built);
  }
  // Only slots that were set enter the map. A slot holding an empty text therefore differs from
  // one left null, and comparing maps also catches slots that should not be there.
  static Slots Given(const cloud_test::SeenCall& seen) {
    Slots slots;
    for (int i = 0; i < 10; ++i)
      if (seen.prompts[i]) slots[i] = *seen.prompts[i];
    return slots;
  }

  platform_test::ScratchFolder folder_;
  // Its initialiser uses folder_, and members are built in the order of declaration, so this has
  // to stay below folder_. It keeps the credentials file out of the real user's configuration.
  platform_test::ScopedEnv configHome_{"XDG_CONFIG_HOME", (folder_.Path() / "config").string()};
  platform::ScopedRecordingUi ui_;
};

TEST_F(DefaultEngineTest, EachEngineCodeGetsItsFileKeyModelPriceAndSlots) {
  struct Case {
    const wchar_t* code;
    const char* so;
    // Whether the plug-in gets a configuration block at all. Without one, key and model are
    // expected empty and the price 0.
    bool block;
    const char* key;
    const char* model;
    double price;
    Slots slots;
  };
  // Slots 0, 1 and 4 belong to the Chinese texts and 5, 6 and 9 to their English counterparts,
  // five places further on. GPT35 is the exception: its slot 6 depends on the source language.
  const Slots termsAndInstructions = {
      {0, kChineseTerms}, {1, kChineseInstruction}, {5, kEnglishTerms}, {6, kEnglishInstruction}};
  const Slots all = {{0, kChineseTerms}, {1, kChineseInstruction}, {4, kChineseNewTerms},
                     {5, kEnglishTerms}, {6, kEnglishInstruction}, {9, kEnglishNewTerms}};
  const Case cases[] = {
      {L"HSDS", "MarbeckDS.so", true, "key-HSDS", "deepseek-v3-250324", 0.5, termsAndInstructions},
      {L"HSDB", "MarbeckDoubao.so", true, "key-HSDB", "doubao-1-5-pro-32k-250115", 0.5,
       termsAndInstructions},
      {L"DSAPI", "Tolvane.so", true, "key-DSAPI", "", 0.5, all},
      {L"VLF1", "VelumirF1.so", true, "key-VLF1", "deepseek-v3-250324", 0.5, termsAndInstructions},
      {L"VLGAI", "VelumirGAI.so", true, "key-VLGAI", "", 1.0, all},
      {L"GPT40", "Orlin_40.so", true, "key-GPT40", "", 0.5,
       {{0, kChineseTerms}, {1, kChineseInstruction}, {5, kEnglishTerms + kEnglishNewTerms.substr(2)},
        {6, kEnglishInstruction}}},
      // An English source: the Chinese instruction in slot 6 as well.
      {L"GPT35", "Orlin_35.so", true, "key-GPT35", "", 0.5,
       {{1, kChineseInstruction}, {6, kChineseInstruction}}},
      {L"GGAPI", "Fenwarp.so", true, "key-GGAPI", "", 0.5, {}},
      {L"GGWEB", "Kivastra.so", false, "", "", 0, {}},
      {L"XNIU", "Pallory.so", true, "key-XNIU", "", 0.5, {}},
      {L"MCYF", "Quenmoor.so", false, "", "", 0, {}},
      {L"DEEPL", "Zandel.so", false, "", "", 0, {}},
  };
  // With the switch on, differences in slots 4 and 9 come from the engine alone.
  ASSERT_TRUE(common::settings::WriteNumber(keys::TermNewAgi, 1));
  // Keys are stored for engines without a block as well, so their empty key shows that it was not
  // passed on, not that there was none.
  for (const Case& c : cases) ASSERT_TRUE(cloud::WriteEngineKey(c.code, L"key-" + std::wstring(c.code)));

  for (const Case& c : cases) {
    SCOPED_TRACE(c.so);
    const FakePlugin fake = Install(c.so);
    common::TheSettings().defaultEngine = c.code;
    CloudRequest request = Sentence();
    ASSERT_EQ(cloud::TranslateWithEnginePlugin(request, L"sensor = 传感器, "), 0);
    EXPECT_EQ(request.answer, L"fake answer");
    const cloud_test::SeenCall seen = fake.Seen();
    ASSERT_TRUE(seen.called);
    EXPECT_EQ(seen.exportName, "EnterDLL_TranslateF2");
    EXPECT_EQ(seen.text, "The sensor measures the pressure.");
    EXPECT_EQ(seen.src, 1);
    // The request's target 1 becomes engine number 2.
    EXPECT_EQ(seen.dst, 2);
    EXPECT_EQ(seen.config, c.block);
    EXPECT_EQ(seen.key, c.key);
    EXPECT_EQ(seen.model, c.model);
    EXPECT_EQ(seen.price, c.price);
    EXPECT_EQ(Given(seen), c.slots);
  }
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(DefaultEngineTest, SlotsFollowLanguageTermsAndNewTermCondition) {
  struct Case {
    const char* name;
    const wchar_t* code;
    std::int32_t source;
    const wchar_t* terms;
    int termNewAgi;
    std::wstring text;
    std::int16_t purpose;
    Slots slots;
  };
  // Thirteen characters, enough for the new-term request; the case with nine characters gets none.
  const std::wstring longText = L"传感器测量压力的大小和方向";
  // Slots 0 and 5 normally appear only when there are terms. GPT40 still sets slot 5 to an empty
  // text when neither terms nor a request go into it, and GPT35 sends no terms even though it is
  // given "x".
  const Case cases[] = {
      {"GPT35 Chinese source", L"GPT35", 1, L"x", 1, longText, 1,
       {{1, kChineseInstruction}, {6, kEnglishInstruction}}},
      {"GPT40 without terms or request keeps an empty slot 5", L"GPT40", 1, L"", 0, longText, 1,
       {{1, kChineseInstruction}, {5, ""}, {6, kEnglishInstruction}}},
      {"HSDS never asks for new terms", L"HSDS", 0, L"", 1, longText, 1,
       {{1, kChineseInstruction}, {6, kEnglishInstruction}}},
      {"DSAPI asks for new terms", L"DSAPI", 0, L"", 1, longText, 1,
       {{1, kChineseInstruction}, {4, kChineseNewTerms}, {6, kEnglishInstruction}, {9, kEnglishNewTerms}}},
      {"nine characters are too short", L"DSAPI", 0, L"", 1, L"123456789", 1,
       {{1, kChineseInstruction}, {6, kEnglishInstruction}}},
      {"a reference translation gets no request", L"DSAPI", 0, L"", 1, longText, 1300,
       {{1, kChineseInstruction}, {6, kEnglishInstruction}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(common::settings::WriteNumber(keys::TermNewAgi, c.termNewAgi));
    // The engine table names a .dll, so the copy is made from its stem plus .so. The lookup result
    // is dereferenced unchecked, which requires every code in the cases to be a known engine.
    const FakePlugin fake = Install(platform::WideToUtf8(platform::StemOf(
                                        cloud::FindDefaultEngine(c.code)->file)) + ".so");
    common::TheSettings().defaultEngine = c.code;
    CloudRequest request = Sentence(c.text);
    request.source = c.source;
    request.purpose = c.purpose;
    ASSERT_EQ(cloud::TranslateWithEnginePlugin(request, c.terms), 0);
    EXPECT_EQ(Given(fake.Seen()), c.slots);
  }
}

TEST_F(DefaultEngineTest, LanguageValuesBecomeEngineNumbers) {
  struct Case {
    wchar_t codeChar;
    std::int32_t number;
  };
  // Languages are stored as the distance of a code character from '1'. 'A' lies 16 above it but is
  // number 10, because the seven characters between '9' and 'A' are skipped; 'U' gives 36 and
  // becomes 30.
  const Case cases[] = {{L'1', 1}, {L'2', 2}, {L'9', 9}, {L'A', 10}, {L'U', 30}, {L'Y', 34}};
  for (const Case& c : cases) EXPECT_EQ(cloud::EngineLanguageNumber(c.codeChar - L'1'), c.number);

  const FakePlugin fake = Install("Tolvane.so");
  common::TheSettings().defaultEngine = L"DSAPI";
  CloudRequest request = Sentence();
  request.source = L'U' - L'1';
  request.target = L'Y' - L'1';
  ASSERT_EQ(cloud::TranslateWithEnginePlugin(request, L""), 0);
  const auto seen = fake.Seen();
  EXPECT_EQ(seen.src, 30);
  EXPECT_EQ(seen.dst, 34);
  EXPECT_EQ(request.source, L'U' - L'1');  // the request keeps its own values
}

TEST_F(DefaultEngineTest, FailuresGiveMinusOneWithTheirMessages) {
  struct Case {
    const char* name;
    const wchar_t* code;
    const char* install;  // file name of the copy, nullptr for none
    const char* built;
    const char* script;
    std::wstring text;
    // Separates failures found before the plug-in is entered from those that happen inside it.
    bool called;
    std::vector<std::wstring> messages;
  };
  // Engine codes are case-sensitive, so "hsds" is unknown. A missing plug-in is reported but a
  // missing export is not, and whether an exception is reported depends on the engine: HSDS stays
  // quiet while GGAPI shows a message.
  const Case cases[] = {
      {"only question marks", L"HSDS", "MarbeckDS.so", FAKE_ENGINE, "{}", L"???", false, {}},
      {"empty engine code", L"", "MarbeckDS.so", FAKE_ENGINE, "{}", L"Sentence text.", false, {}},
      {"unknown engine code", L"hsds", "MarbeckDS.so", FAKE_ENGINE, "{}", L"Sentence text.", false,
       {}},
      {"missing plug-in", L"HSDS", nullptr, FAKE_ENGINE, "{}", L"Sentence text.", false,
       {L"Load Corvapis.dll Fail!"}},
      {"missing export", L"HSDS", "MarbeckDS.so", FAKE_ENGINE_BARE, "{}", L"Sentence text.", false,
       {}},
      {"exception, quiet engine", L"HSDS", "MarbeckDS.so", FAKE_ENGINE, R"({"throw":true})",
       L"Sentence text.", true, {}},
      {"exception, reporting engine", L"GGAPI", "Fenwarp.so", FAKE_ENGINE, R"({"throw":true})",
       L"Sentence text.", true, {L"F2 errors"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder lives for the whole test, so messages of the previous case must go first.
    ui_.Clear();
    std::optional<FakePlugin> fake;
    if (c.install) {
      fake.emplace(folder_.Path(), c.install, c.built);
      fake->Script(c.script);
    }
    common::TheSettings().defaultEngine = c.code;
    CloudRequest request = Sentence(c.text);
    // A recognisable earlier answer shows that a failing call does not touch it.
    request.answer = L"previous";
    EXPECT_EQ(cloud::TranslateWithEnginePlugin(request, L""), -1);
    EXPECT_EQ(request.answer, L"previous");
    EXPECT_EQ(ui_.Texts(), c.messages);
    if (fake) {
      EXPECT_EQ(fake->Seen().called, c.called);
      // The copy has to go before the next round, or the missing plug-in case would still find the
      // file of the case before it.
      std::filesystem::remove(fake->Path());
    }
  }
}

TEST_F(DefaultEngineTest, PluginCodeComesBackAndTheAnswerStays) {
  const FakePlugin fake = Install("MarbeckDS.so");
  fake.Script(R"({"code":8604,"answer":"timed out"})");
  common::TheSettings().defaultEngine = L"HSDS";
  CloudRequest request = Sentence();
  request.answer = L"previous";
  // The plug-in's own code is handed through unchanged, unlike the -1 for failures on this side.
  // Its text "timed out" is dropped and no message is shown.
  EXPECT_EQ(cloud::TranslateWithEnginePlugin(request, L""), 8604);
  EXPECT_EQ(request.answer, L"previous");
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(DefaultEngineTest, AnswersArriveWholeWithoutEscapedZeroWidthSpaces) {
  struct Case {
    const char* name;
    const char* script;
    std::wstring answer;
  };
  const Case cases[] = {
      {"escaped and real zero-width spaces", R"({"answer":"two\\u200bwords\u200bkept"})",
       L"twowords\u200bkept"},
      {"a full-size answer", R"({"answer":"译","repeat":1365})", std::wstring(1365, L'译')},
      {"an empty answer", R"({"answer":""})", L""},
  };
  const FakePlugin fake = Install("MarbeckDS.so");
  common::TheSettings().defaultEngine = L"HSDS";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.Script(c.script);
    CloudRequest request = Sentence();
    ASSERT_EQ(cloud::TranslateWithEnginePlugin(request, L""), 0);
    EXPECT_EQ(request.answer, c.answer);
  }
}

TEST_F(DefaultEngineTest, MarkedTextGoesOutOnlyWithTermConsistencyAndMarkers) {
  struct Case {
    bool f2Term;
    const wchar_t* markers;
    const char* sent;
  };
  // The marked text needs both the switch and markers; if either is lacking, the plain text is
  // sent.
  const Case cases[] = {{true, L"1", "The [1] measures."}, {true, L"", "The sensor measures."},
                        {false, L"1", "The sensor measures."}};
  const FakePlugin fake = Install("MarbeckDS.so");
  common::TheSettings().defaultEngine = L"HSDS";
  for (const Case& c : cases) {
    ASSERT_TRUE(common::settings::WriteSwitch(keys::F2Term, c.f2Term));
    CloudRequest request = Sentence(L"The sensor measures.");
    request.text2 = L"The [1] measures.";
    request.termMarkers = c.markers;
    ASSERT_EQ(cloud::TranslateWithEnginePlugin(request, L""), 0);
    EXPECT_EQ(fake.Seen().text, c.sent);
  }
  // This request brings no marked text and no markers, and the switch is still off from the last
  // case. The call then fills text2 with a copy of the text.
  CloudRequest request = Sentence(L"The sensor measures.");
  ASSERT_EQ(cloud::TranslateWithEnginePlugin(request, L""), 0);
  EXPECT_EQ(request.text2, request.text);
}

TEST_F(DefaultEngineTest, WordRoadCallsMerrowinWithoutBlock) {
  CloudRequest request = Sentence(L"pressure sensor");
  // No library has been installed yet, so this first call covers the load failure.
  EXPECT_EQ(cloud::TranslateWithF2Library(request), -1);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"Load Merrowin.dll Fail!"});

  const FakePlugin fake = Install("Merrowin.so");
  // 3413 characters of three bytes make 10239 bytes, far more than the 4095 tried with the engine
  // plug-ins, so this route needs a larger answer buffer.
  fake.Script(R"({"answer":"压","repeat":3413})");
  ASSERT_EQ(cloud::TranslateWithF2Library(request), 0);
  EXPECT_EQ(request.answer, std::wstring(3413, L'压'));  // 10239 bytes
  const auto seen = fake.Seen();
  // This route uses the export without the F2 suffix, which gets no configuration block.
  EXPECT_EQ(seen.exportName, "EnterDLL_Translate");
  EXPECT_FALSE(seen.config);
  EXPECT_EQ(seen.src, 1);
  EXPECT_EQ(seen.dst, 2);

  // The load message from the start of the test is still recorded and would spoil the comparison
  // below.
  ui_.Clear();
  fake.Script(R"({"throw":true})");
  EXPECT_EQ(cloud::TranslateWithF2Library(request), -1);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"F2 errors"});
}

TEST_F(DefaultEngineTest, EngineKeysLiveInAPrivateCredentialsFile) {
  // A key that was never written reads as empty, and the credentials file need not exist for that.
  EXPECT_EQ(cloud::ReadEngineKey(L"HSDS"), L"");
  ASSERT_TRUE(cloud::WriteEngineKey(L"HSDS", L"0a1b2c3d-secret"));
  ASSERT_TRUE(cloud::WriteEngineKey(L"GPT40", L"sk-other"));
  EXPECT_EQ(cloud::ReadEngineKey(L"HSDS"), L"0a1b2c3d-secret");
  EXPECT_EQ(cloud::ReadEngineKey(L"GPT40"), L"sk-other");
  EXPECT_EQ(cloud::CredentialsPath(),
            platform::Utf8ToWide((folder_.Path() / "config/velumir/credentials.ini").string()));
  // Writing the first key creates both the folder and the file, and other users must be able to
  // read neither.
  struct stat file{}, folder{};
  ASSERT_EQ(::stat(platform::NativePath(cloud::CredentialsPath()).c_str(), &file), 0);
  ASSERT_EQ(::stat((folder_.Path() / "config/velumir").c_str(), &folder), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  // Keys must not end up in config.ini in the program folder; no write here may even create that
  // file.
  EXPECT_FALSE(platform::FileExists(common::ConfigFilePath()));
}

}  // namespace
