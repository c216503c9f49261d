// The LibreOffice converter: a real DOC round trip when LibreOffice is installed, and the
// messages of a missing, failing or hanging converter (with stand-in programs).
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "DocTestSupport.h"
#include "document/FileCommands.h"
#include "document/LibreOfficeConverter.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"

namespace {

using doc::LibreOfficeConverter;

class ConverterTest : public doc_test::DocTest {
 protected:
  // An executable shell script standing in for soffice.
  std::wstring Script(const std::wstring& name, const std::string& body) {
    WriteBytes(name, "#!/bin/sh\n" + body + "\n");
    ::chmod(platform::WideToUtf8(Path(name)).c_str(), 0755);
    return Path(name);
  }
};

TEST_F(ConverterTest, DocFileConvertsToRtfAndBack) {
  LibreOfficeConverter converter;
  if (!converter.Available()) GTEST_SKIP() << "LibreOffice is not installed";
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0 Claim one: a v\\u233?lo "
      "\\u20013?\\u25991?.\\par}";
  client_.UseDocConverter(&converter);
  ASSERT_TRUE(converter.FromRtf(rtf, Path(L"patent.doc")));
  EXPECT_EQ(ReadBytes(L"patent.doc").substr(0, 4), "\xD0\xCF\x11\xE0");  // an OLE2 Word file

  const std::wstring converted = doc::ConvertDocToRtf(Path(L"patent.doc"));
  client_.UseDocConverter(nullptr);
  ASSERT_EQ(converted, Path(L"patent.rtf"));
  ASSERT_TRUE(Doc().OnOpenDocument(converted));
  EXPECT_NE(Doc().Text().Text().find(L"Claim one: a vélo 中文."), std::wstring::npos);
  EXPECT_TRUE(ui_.Texts().empty());
}

// Chinese text in a DOCX keeps its own size and East Asian font through the round trip the
// program makes of every Word file: LibreOffice writes them as \dbch\afs and \dbch\af, and
// the DOCX written back holds them again (here 10.5 pt in another font than the Latin text's).
TEST_F(ConverterTest, ChineseTextKeepsItsSizeAndFontThroughAWordRoundTrip) {
  LibreOfficeConverter converter;
  if (!converter.Available()) GTEST_SKIP() << "LibreOffice is not installed";
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}"
      "{\\f1\\fnil\\fcharset134 Noto Sans CJK SC;}}"
      "\\pard\\plain\\f0\\fs24{\\loch\\f0\\fs21 1. }"
      "{\\loch\\f0\\fs24\\dbch\\af1\\afs21\\dbch \\u19968?\\u31181?\\u30005?\\u27744?\\u21253?}"
      "{\\loch\\f0\\fs24  2.5 mm}\\par}";
  client_.UseDocConverter(&converter);
  ASSERT_TRUE(converter.FromRtf(rtf, Path(L"claim.docx")));
  const auto expectKept = [&](const wchar_t* pass) {
    const rt::Document& text = Doc().Text().Doc();
    const rt::Pos chinese = static_cast<rt::Pos>(text.Text().find(L"一种电池包"));
    ASSERT_GE(chinese, 0) << pass;
    EXPECT_EQ(text.FormatAt(chinese).height, 210) << pass;
    EXPECT_EQ(text.FormatAt(chinese).face, L"Noto Sans CJK SC") << pass;
    const rt::Pos latin = static_cast<rt::Pos>(text.Text().find(L"2.5 mm"));
    ASSERT_GE(latin, 0) << pass;
    EXPECT_EQ(text.FormatAt(latin).height, 240) << pass;
    EXPECT_EQ(text.FormatAt(latin).face, L"Liberation Serif") << pass;
  };
  ASSERT_TRUE(Doc().OnOpenDocument(doc::ConvertDocToRtf(Path(L"claim.docx"))));
  expectKept(L"read from the DOCX");
  ASSERT_TRUE(Doc().OnSaveDocument(Path(L"claim-again.docx")));
  ASSERT_TRUE(Doc().OnOpenDocument(doc::ConvertDocToRtf(Path(L"claim-again.docx"))));
  expectKept(L"read from the DOCX the program wrote");
  client_.UseDocConverter(nullptr);
  EXPECT_TRUE(ui_.Texts().empty());
}

TEST_F(ConverterTest, MissingConverterIsReported) {
  LibreOfficeConverter converter(L"/nonexistent/soffice");
  WriteBytes(L"a.docx", "PK");
  EXPECT_FALSE(converter.ToRtf(Path(L"a.docx")));
  EXPECT_FALSE(converter.FromRtf("{\\rtf1 x}", Path(L"b.docx")));
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{LibreOfficeConverter::MissingMessage(Path(L"a.docx")),
                                                    LibreOfficeConverter::MissingMessage(Path(L"b.docx"))}));
  EXPECT_FALSE(platform::FileExists(Path(L"b.docx")));
}

TEST_F(ConverterTest, FailingAndHangingConvertersAreReported) {
  WriteBytes(L"a.doc", "x");
  LibreOfficeConverter failing(Script(L"fail.sh", "exit 3"));
  EXPECT_FALSE(failing.ToRtf(Path(L"a.doc")));
  // Exit 0 without output counts as a failure too.
  LibreOfficeConverter silent(Script(L"quiet.sh", "exit 0"));
  EXPECT_FALSE(silent.ToRtf(Path(L"a.doc")));
  LibreOfficeConverter hanging(Script(L"hang.sh", "sleep 30"), 1);
  EXPECT_FALSE(hanging.ToRtf(Path(L"a.doc")));
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{
                             LibreOfficeConverter::FailedMessage(Path(L"a.doc")),
                             LibreOfficeConverter::FailedMessage(Path(L"a.doc")),
                             LibreOfficeConverter::TimeoutMessage(Path(L"a.doc"), 1)}));
}

TEST_F(ConverterTest, ConverterGetsItsOwnProfileAndOutputFolders) {
  // The stand-in notes its arguments and writes an RTF where it was told to.
  const std::wstring args = Path(L"args.txt");
  LibreOfficeConverter converter(Script(
      L"note.sh", "for a in \"$@\"; do echo \"$a\"; done > '" + platform::WideToUtf8(args) +
                      "'\nwhile [ \"$1\" != --outdir ]; do shift; done\n"
                      "printf '{\\\\rtf1 ok}' > \"$2/out.rtf\""));
  WriteBytes(L"in put.docx", "PK");
  const auto rtf = converter.ToRtf(Path(L"in put.docx"));
  ASSERT_TRUE(rtf) << ReadBytes(L"args.txt");
  EXPECT_EQ(*rtf, "{\\rtf1 ok}");
  const std::string noted = ReadBytes(L"args.txt");
  EXPECT_NE(noted.find("-env:UserInstallation=file://"), std::string::npos);
  EXPECT_NE(noted.find("--headless\n"), std::string::npos);
  EXPECT_NE(noted.find("--convert-to\nrtf:Rich Text Format\n"), std::string::npos);
  EXPECT_NE(noted.find(platform::WideToUtf8(Path(L"in put.docx")) + "\n"), std::string::npos);
}

// A program killed while LibreOffice converts leaves the work folder with the document in it;
// the next start takes it away.
TEST_F(ConverterTest, TheFolderOfAConversionWhoseProgramWasKilledIsSwept) {
  std::filesystem::create_directories(platform::NativePath(Path(L"tmp")));
  platform_test::ScopedEnv tmp("TMPDIR", platform::WideToUtf8(Path(L"tmp")));
  const std::string fifo = platform::WideToUtf8(Path(L"started"));
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The slow stand-in tells its process and output folder, then works on until it is killed.
  const std::wstring slow = Script(L"slow.sh",
                                   "while [ \"$1\" != --outdir ]; do shift; done\n"
                                   "echo \"$$ $2\" > '" + fifo + "'\nexec sleep 600");
  WriteBytes(L"claims.docx", "PK");
  const pid_t program = ::fork();
  if (program == 0) {
    LibreOfficeConverter(slow).ToRtf(Path(L"claims.docx"));
    ::_exit(0);
  }
  std::string started;
  {
    std::ifstream in(fifo);
    std::getline(in, started);
  }
  ::kill(program, SIGKILL);
  ::waitpid(program, nullptr, 0);
  const size_t space = started.find(' ');
  ASSERT_NE(space, std::string::npos) << started;
  ::kill(static_cast<pid_t>(std::atol(started.c_str())), SIGKILL);
  const std::wstring work = platform::FolderOf(platform::Utf8ToWide(started.substr(space + 1)));
  ASSERT_TRUE(platform::FolderExists(work));
  EXPECT_EQ(platform::FileNameOf(work).rfind(L"velumir-convert-", 0), 0u);

  EXPECT_EQ(platform::RemoveStaleWorkFolders(platform::kConversionFolderPrefix), 1);
  EXPECT_FALSE(platform::FolderExists(work));
  EXPECT_TRUE(platform::ListFolder(Path(L"tmp")).empty());
}

// A fresh profile would make LibreOffice run its graphics self-test before every conversion; the
// converter's profile tells it that the installed version has run before.
TEST_F(ConverterTest, TheProfileNamesTheVersionOfTheInstallationBehindTheProgram) {
  struct Case {
    const char* name;
    const char* bootstraprc;  // nullptr: none beside the program
    const char* expected;     // the version in the profile; nullptr: no settings written
  };
  const Case cases[] = {
      {"distribution", "[Bootstrap]\nInstallMode=<installmode>\nProductKey=LibreOffice 7.4\n",
       "7.4"},
      {"first line, three parts", "ProductKey=LibreOffice 24.2.1\r\nUserInstallation=x\r\n",
       "24.2"},
      {"last line without its end", "[Bootstrap]\nProductKey=LibreOffice 25.8", "25.8"},
      {"no bootstraprc", nullptr, nullptr},
      {"no product key", "[Bootstrap]\nInstallMode=<installmode>\n", nullptr},
      {"no version", "[Bootstrap]\nProductKey=LibreOffice\n", nullptr},
      {"markup in the key", "[Bootstrap]\nProductKey=LibreOffice 7.4<x>\n", nullptr},
      {"a major version only", "[Bootstrap]\nProductKey=LibreOffice 7\n", nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stand-in installation: program/soffice notes the profile's settings and writes an RTF;
    // the converter is given a link to it, as /usr/bin/soffice is one.
    const std::wstring install = Path(L"lo" + std::to_wstring(++n));
    std::filesystem::create_directories(platform::NativePath(install + L"/program"));
    std::filesystem::create_directories(platform::NativePath(install + L"/bin"));
    const std::wstring seen = install + L"/seen.txt";
    const std::wstring soffice = Script(
        L"lo" + std::to_wstring(n) + L"/program/soffice",
        "profile=$(echo \"$1\" | sed 's|^-env:UserInstallation=file://||')\n"
        "cat \"$profile/user/registrymodifications.xcu\" > '" + platform::WideToUtf8(seen) +
            "' 2>/dev/null || echo none > '" + platform::WideToUtf8(seen) + "'\n"
            "while [ \"$1\" != --outdir ]; do shift; done\n"
            "printf '{\\\\rtf1 ok}' > \"$2/out.rtf\"");
    if (c.bootstraprc) WriteBytes(L"lo" + std::to_wstring(n) + L"/program/bootstraprc",
                                  c.bootstraprc);
    std::filesystem::create_symlink(platform::NativePath(soffice),
                                    platform::NativePath(install + L"/bin/soffice"));
    LibreOfficeConverter converter(install + L"/bin/soffice");
    WriteBytes(L"a.docx", "PK");
    ASSERT_TRUE(converter.ToRtf(Path(L"a.docx")));
    std::string settings;
    ASSERT_TRUE(platform::ReadFileBytes(seen, settings));
    if (!c.expected) {
      EXPECT_EQ(settings, "none\n");
      continue;
    }
    EXPECT_NE(settings.find("<item oor:path=\"/org.openoffice.Setup/Product\"><prop "
                            "oor:name=\"ooSetupLastVersion\" oor:op=\"fuse\"><value>" +
                            std::string(c.expected) + "</value></prop></item>"),
              std::string::npos)
        << settings;
  }
  EXPECT_TRUE(ui_.Texts().empty());
}

}  // namespace
