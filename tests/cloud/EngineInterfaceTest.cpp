/*
 * Checks the pieces around an engine call: the messages for error codes, the text form of one or
 * more engine answers, and the loading of plug-ins by file name. The first two are plain functions
 * without state. The loader resolves names against the program folder, which the fixture points at
 * a scratch folder, and an EnginePlugin must have loaded a library before Bind can find its
 * exports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/EngineAbi.h"
#include "cloud/EngineErrors.h"
#include "cloud/EngineLoader.h"
#include "common/Globals.h"
#include "FakePlugin.h"
#include "platform/PlatformTestSupport.h"

namespace {

using cloud::EngineAnswerPart;
using Form = cloud::EngineAnswerPart::Form;

TEST(EngineErrorsTest, MessagesComeFromTheTableAndUnknownCodesAreUndefined) {
  struct Case {
    std::int32_t code;
    const wchar_t* message;
  };
  // A number close to known codes is not enough: 8502 has a message and 8500 has none. 9002 and
  // 9010 occur in answer parts but have no entry here.
  const Case cases[] = {
      {8000, L"WSA 错误"},
      {8130, L"关闭套接字失败（包知非法套接字等）"},
      {8300, L"解析服务器数据错误"},
      {8502, L"解析服务器数据错误"},
      {8500, L"未定义的错误"},
      {8604, L"网络(收或发)超时"},
      {8900, L"服务器响应错误"},
      {9002, L"未定义的错误"},
      {9010, L"未定义的错误"},
      {1234, L"未定义的错误"},
      {-1, L"未定义的错误"},
      {0xFFFF, L"未定义的错误"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(cloud::GetHttpErrorMessage(c.code), c.message);
  }
  EXPECT_EQ(std::size(cloud::HttpErrorTable), 24u);
  // The last of the 24 entries carries 0xFFFF, so new codes belong before it.
  EXPECT_EQ(std::end(cloud::HttpErrorTable)[-1].code, 0xFFFF);
}

TEST(EngineErrorsTest, AnswerPartsTakeTheirFourForms) {
  struct Case {
    EngineAnswerPart part;
    std::string text;
  };
  // A success shows no code. A line mismatch ends in err:9010 although the part itself carries
  // 9000. A part that cannot be paid for replaces its text by the number of characters still
  // affordable, here 120. A failure adds the table's message for its code in brackets.
  const Case cases[] = {
      {{Form::Success, "澄澜F1", "译文", 9000, 0}, "澄澜F1=msg:译文"},
      {{Form::LineMismatch, "A", "one\r\ntwo", 9000, 0}, "A=msg:one\r\ntwo;err:9010"},
      {{Form::CannotPay, "B", "", 9002, 120}, "B=msg:余额不足,最大可翻译120字符;err:9002"},
      {{Form::Failure, "C", "quota", 8604, 0}, "C=msg:quota;err:8604(网络(收或发)超时)"},
      {{Form::Failure, "D", "", -1, 0}, "D=msg:;err:-1(未定义的错误)"},
  };
  for (const Case& c : cases) EXPECT_EQ(cloud::FormatEngineAnswerPart(c.part), c.text);
}

TEST(EngineErrorsTest, JoinedPartsEndWithoutSeparatorUnlessTheLastCannotPay) {
  // A part that cannot be paid for in the middle gets one separator like its neighbours, not two.
  const std::vector<EngineAnswerPart> middleCannotPay = {
      {Form::Success, "A", "a", 9000, 0},
      {Form::CannotPay, "B", "", 9002, 7},
      {Form::Success, "C", "c", 9000, 0}};
  EXPECT_EQ(cloud::JoinEngineAnswerParts(middleCannotPay),
            "A=msg:a|||B=msg:余额不足,最大可翻译7字符;err:9002|||C=msg:c");
  // As the last part it keeps the separator behind it, so a reader that splits at ||| gets an
  // empty piece at the end.
  const std::vector<EngineAnswerPart> lastCannotPay = {{Form::Success, "A", "a", 9000, 0},
                                                       {Form::CannotPay, "B", "", 9002, 0}};
  EXPECT_EQ(cloud::JoinEngineAnswerParts(lastCannotPay),
            "A=msg:a|||B=msg:余额不足,最大可翻译0字符;err:9002|||");
  EXPECT_EQ(cloud::JoinEngineAnswerParts({}), "");
}

class EngineLoaderTest : public testing::Test {
 protected:
  void SetUp() override { common::SetProgramFolder(folder_.Wide()); }
  void TearDown() override { common::SetProgramFolder(L""); }
  platform_test::ScratchFolder folder_;
};

TEST_F(EngineLoaderTest, OnlyPlainNamesInTheProgramFolderAreLoadable) {
  struct Case {
    const wchar_t* name;
    const wchar_t* file;  // nullptr: not loadable
  };
  // The .dll ending is accepted in any case and replaced by .so, but .so itself must be in lower
  // case. A name also needs something before the ending and may not begin with a dot.
  const Case cases[] = {
      {L"MarbeckDS.dll", L"MarbeckDS.so"},
      {L"Orlin_40.DLL", L"Orlin_40.so"},
      {L"plain.so", L"plain.so"},
      {L"引擎.dll", L"引擎.so"},
      // Only library names: nothing else of the program folder may be loaded or written.
      {L"dll", nullptr},
      {L".so", nullptr},
      {L".dll", nullptr},
      {L".hidden.so", nullptr},
      {L"config.ini", nullptr},
      {L"data.tc", nullptr},
      {L"logcat.log", nullptr},
      {L"Velumir", nullptr},
      {L"x.so.1", nullptr},
      {L"x.SO", nullptr},
      {L"a:b.so", nullptr},
      {L"line\nbreak.so", nullptr},
      {L"", nullptr},
      {L"sub/MarbeckDS.dll", nullptr},
      {L"sub\\MarbeckDS.dll", nullptr},
      {L"..", nullptr},
      {L"..MarbeckDS.dll", nullptr},
      {L"/usr/lib/x.so", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.name));
    const auto path = cloud::PluginPath(c.name);
    if (!c.file) {
      EXPECT_FALSE(path);
      // Load must refuse the same names by itself, since callers can reach it without asking
      // PluginPath first.
      EXPECT_FALSE(cloud::EnginePlugin().Load(c.name));
    } else {
      ASSERT_TRUE(path);
      // No plug-in is installed in this test, so a path is given for an acceptable name whether or
      // not the file exists.
      EXPECT_EQ(*path, folder_.Wide(c.file));
    }
  }
}

TEST_F(EngineLoaderTest, BindsExportsByExactNameAndReportsWhatIsMissing) {
  cloud_test::FakePlugin fake(folder_.Path(), "Tolvane.so");
  cloud::EnginePlugin plugin;
  ASSERT_TRUE(plugin.Load(L"Tolvane.dll")) << plugin.Error();
  EXPECT_NE(plugin.Bind<EngineTranslateProc>("EnterDLL_TranslateF2"), nullptr);
  // Export names are matched exactly, and a wrong spelling gives null instead of an error.
  EXPECT_EQ(plugin.Bind<EngineTranslateProc>("enterdll_translatef2"), nullptr);
  auto version = plugin.Bind<EngineVersionProc>("Translate_GetVersion");
  // Stops the test here, because the pointer is called below and a null one would crash the whole
  // run.
  ASSERT_NE(version, nullptr);
  char buffer[ENGINE_ANSWER_SIZE_VERSION] = {};
  EXPECT_EQ(version(buffer), ENGINE_CODE_SUCCESS);
  EXPECT_STREQ(buffer, "v1.0.0");

  // A fresh object, so the error text can only come from this failed load; Zandel.so was never
  // installed.
  cloud::EnginePlugin missing;
  EXPECT_FALSE(missing.Load(L"Zandel.dll"));
  EXPECT_FALSE(missing.Error().empty());
}

}  // namespace
