/*
 * Follows a document from file to model and back: telling RTF from plain text, loading, saving in
 * either form and reporting failures. The fixture supplies a scratch folder, a fixed code page
 * setting and a recording UI, whose ui_.shown collects the messages meant for the user. Failing
 * cases compare those messages, and the loading and saving tests that succeed require that there
 * are none. Tests without the fixture work on strings and names alone.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "RtfTestSupport.h"
#include "platform/File.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/RtfFile.h"
#include "richtext/RtfWriter.h"

using namespace rt;

namespace {

class RtfFileTest : public ::testing::Test {
 protected:
  // Both helpers use EXPECT because gtest's ASSERT macros do not compile in a function that
  // returns a value.
  std::wstring Write(const std::wstring& name, std::string_view bytes) {
    const std::wstring path = folder_.Wide(name);
    EXPECT_TRUE(platform::WriteFileAtomic(path, bytes));
    return path;
  }
  std::string Bytes(const std::wstring& path) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadFileBytes(path, bytes));
    return bytes;
  }

  // The tests below expect particular code page bytes, such as C4 E3 for 你, so a setting from the
  // environment must not change them.
  platform_test::ScopedEnv codePage_{"VELUMIR_CODEPAGE", std::nullopt};
  platform_test::ScratchFolder folder_;
  platform::ScopedRecordingUi ui_;
};

}  // namespace

TEST(RtfText, TellsRtfFromPlainText) {
  struct Case {
    std::wstring text;
    bool rtf;
  };
  const Case cases[] = {
      {L"{\\rtf", false},  // exactly the five characters
      {L"{\\rtf1", true},
      {L" {\\rtf1 x}", false},
      {L"{\\RTF1 x}", false},
      {L"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsRtfText(c.text), c.rtf) << rtftest::Escaped(c.text);
    // The wide and the UTF-8 form must give the same answer.
    EXPECT_EQ(IsRtfText(platform::WideToUtf8(c.text)), c.rtf) << rtftest::Escaped(c.text);
  }
  // A file start needs only the five characters, whereas a string of exactly those five counts as
  // plain text above.
  EXPECT_TRUE(IsRtfFileStart("{\\rtf"));
  EXPECT_FALSE(IsRtfFileStart("{\\rt"));
}

TEST(RtfText, ReadsRtfOrPlainText) {
  EXPECT_EQ(ReadRtfOrText(L"{\\rtf1 {\\b 한}x\\par}").Text(), L"한x");
  // Fragment mode keeps the closing \par as \r; the default mode in the line above drops it.
  EXPECT_EQ(ReadRtfOrText(L"{\\rtf1 x\\par}", RtfReader::Mode::Fragment).Text(), L"x\r");
  EXPECT_EQ(ReadRtfOrText(L"{\\rtf").Text(), L"{\\rtf");
  EXPECT_EQ(ReadRtfOrText(L"a\r\nb").Text(), L"a\rb");
}

TEST_F(RtfFileTest, LoadsRtfByItsFirstFiveBytesAndEverythingElseAsText) {
  const auto rtf = LoadDocumentFile(Write(L"a.rtf", rtftest::Fixture("gbk.rtf")));
  ASSERT_TRUE(rtf);
  EXPECT_EQ(rtf->Text(), L"中文ABC，测试");
  // Five bytes are enough to be read as RTF. The group is never closed, yet loading succeeds with
  // an empty text; the four bytes below come back as text.
  const auto five = LoadDocumentFile(Write(L"five.rtf", "{\\rtf"));
  ASSERT_TRUE(five);
  EXPECT_EQ(five->Text(), L"");
  const auto shortText = LoadDocumentFile(Write(L"short.txt", "{\\rt"));
  ASSERT_TRUE(shortText);
  EXPECT_EQ(shortText->Text(), L"{\\rt");
  const auto gbk = LoadDocumentFile(Write(L"gbk.txt", "\xC4\xE3\r\n\xBA\xC3"));
  ASSERT_TRUE(gbk);
  // Decoding by the code page comes with line end conversion: CR LF turns into the single mark \r.
  EXPECT_EQ(gbk->Text(), L"你\r好");
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(RtfFileTest, RefusesPathsThatNameNoFile) {
  for (const std::wstring& path : {folder_.Wide(L"missing.rtf"), folder_.Wide(), std::wstring()}) {
    // Without this, messages of the previous path would still be in the list that is compared
    // whole.
    ui_.Clear();
    EXPECT_FALSE(LoadDocumentFile(path));
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"文件名不正确。"});
    EXPECT_EQ(ui_.shown[0].buttons, platform::Buttons::Ok);
  }
}

TEST_F(RtfFileTest, ReportsAFileThatCannotBeOpened) {
  // A socket is there but cannot be read, whoever runs the test.
  const std::string path = (folder_.Path() / "socket").string();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // sun_path is a fixed array, and the copy below includes the closing NUL, so the length must be
  // strictly smaller than its size.
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  // Binding creates the socket's entry in the folder; nothing has to listen on it.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  EXPECT_FALSE(LoadDocumentFile(platform::Utf8ToWide(path)));
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"打开文档失败。"});
  ::close(fd);
}

TEST_F(RtfFileTest, SavesRtfOrTextAndReplacesTheOldFile) {
  const Document d = ReadRtfDocument(rtftest::Fixture("protected.rtf"));
  const std::wstring path = Write(L"out.rtf", "old content");
  ASSERT_TRUE(SaveDocumentFile(path, d, true));
  EXPECT_EQ(Bytes(path), WriteRtf(d));
  // The flag decides the format, not the name: the same .rtf path now receives plain text.
  ASSERT_TRUE(SaveDocumentFile(path, d, false));
  // Every character fits the code page, so the text is saved in it without a UTF-8 mark.
  EXPECT_EQ(Bytes(path), "{0>Source text.<}95{>\xD2\xEB\xCE\xC4\xA1\xA3<0} Next added and gone.");
  // Contents beginning "{0>" are not RTF, so the file loads as text in spite of its name.
  const auto back = LoadDocumentFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Text(), d.Text());
  EXPECT_TRUE(ui_.shown.empty());
}

// The message names what could not be written and the system's reason on the lines after it.
TEST_F(RtfFileTest, ReportsAFailedSaveAndLeavesWhatWasThere) {
  const Document d = ReadRtfOrText(L"text");
  struct Case {
    std::wstring path;
    bool asRtf;
    std::wstring named;  // part of the path the message names
  };
  const Case cases[] = {
      {folder_.Wide(L"no-such-folder/out.rtf"), true, L"no-such-folder"},
      {folder_.Wide(), false, folder_.Wide()},  // a folder stands there
      {L"", true, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.path));
    ui_.Clear();
    EXPECT_FALSE(SaveDocumentFile(c.path, d, c.asRtf));
    // Has to stop the test on failure, since shown[0] is read next.
    ASSERT_EQ(ui_.shown.size(), 1u);
    const std::wstring& said = ui_.shown[0].text;
    EXPECT_TRUE(said.starts_with(L"保存文档失败。\n")) << platform::WideToUtf8(said);
    EXPECT_GT(said.size(), std::wstring_view(L"保存文档失败。\n").size()) << "a reason follows";
    EXPECT_NE(said.find(c.named), std::wstring::npos) << platform::WideToUtf8(said);
  }
  // The failed save onto the folder's own path must not have replaced or removed it.
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Path()));
}

TEST(RtfFileNames, TheFormatOfAWorkingFileFollowsTheEndOfItsName) {
  struct Case {
    std::wstring_view path;
    FileFormat format;
  };
  // Only the last dot of the last path component counts, in either letter case: "/a/b.rtf.txt"
  // ends in .txt and is Plain, and so is "/a/.rtf", where nothing precedes the dot.
  const Case cases[] = {
      {L"/a/b_Bil.rtf", FileFormat::Rtf},    {L"/a/b_Bil.RtF", FileFormat::Rtf},
      {L"/a/b_Bil.doc", FileFormat::Word},   {L"/a/b_Bil.DOCX", FileFormat::Word},
      {L"/a/b_Bil.txt", FileFormat::Plain},  {L"/a/b_Bil", FileFormat::Plain},
      {L"/a.rtf/b_Bil.txt", FileFormat::Plain}, {L"/a/b.rtf.txt", FileFormat::Plain},
      {L"/a/.rtf", FileFormat::Plain},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileFormatOfName(c.path), c.format) << platform::WideToUtf8(c.path);
}
