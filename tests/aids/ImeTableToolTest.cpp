// The tool that makes the starter tables from the rime dictionaries.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <string>

#include "aids/ImePhraseTable.h"
#include "aids/ImeTableBuilder.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Utf.h"

namespace {

const std::string kTool = VELUMIR_BUILD_DIR "/aids/tools/velumir_imetables";
const std::string kRime = VELUMIR_FIXTURES "/aids/rime";

// Runs the tool; its exit code and what it printed.
int RunTool(const std::string& source, const std::string& output, std::string& printed) {
  std::string command = "'" + kTool + "' '" + source + "' '" + output + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  printed.clear();
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) printed += buffer;
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ImeTableTool, FixtureDictionariesGiveTheseFiles) {
  // 中 D6D0, 重 D6D8, 国 B9FA in GBK. The non-GBK pinyin entry and the z-code wubi entry are
  // skipped; 重's readings and the words of a key go by weight; a character's wubi code is its
  // full (longest) one.
  const std::map<std::wstring, std::string> expected = {
      {L"quanpin.hzi", "\xD6\xD0\r\n\xD6\xD8\r\n"},
      {L"quanpin.pin", "zhong\r\nchong zhong\r\n"},
      {L"pinyintable.txt", "chong\r\nguo\r\nzhong\r\n"},
      {L"pyhb.lxm", "chong\t\xD6\xD8\r\nzhong\t\xD6\xD0|\xD6\xD8\r\nzhongguo\t\xD6\xD0\xB9\xFA\r\n"},
      {L"pyhb.idx", "38\r\nchong\t0\r\n"},
      {L"jphb.lxm", "c\t\xD6\xD8\r\nz\t\xD6\xD0|\xD6\xD8\r\nzg\t\xD6\xD0\xB9\xFA\r\n"},
      {L"jphb.idx", "24\r\nc\t0\r\n"},
      {L"wb.achr", "\xD6\xD0\r\n\xB9\xFA\r\n"},
      {L"wb.code", "khk\r\nlgyi\r\n"},
      {L"wbhb.lxm", "k\t\xD6\xD0\r\nkhk\t\xD6\xD0\r\nkhlg\t\xD6\xD0\xB9\xFA\r\nlgyi\t\xB9\xFA\r\n"},
      {L"wbhb.idx", "34\r\nk\t0\r\n"},
  };
  platform_test::ScratchFolder out;
  std::string printed;
  ASSERT_EQ(RunTool(kRime, out.Path().string() + "/VLinput", printed), 0) << printed;
  EXPECT_EQ(printed,
            "velumir_imetables: pinyin 5 entries (1 not in GBK, 0 unusable), wubi 5 entries (0 not "
            "in GBK, 1 unusable), 0 words left off long lines\n");
  for (const auto& [name, bytes] : expected) {
    std::string written;
    ASSERT_TRUE(platform::ReadFileBytes(out.Wide(L"VLinput/" + name), written)) << platform::WideToUtf8(name);
    EXPECT_EQ(written, bytes) << platform::WideToUtf8(name);
  }
}

TEST(ImeTableTool, ReportsWhatItCannotUse) {
  platform_test::ScratchFolder scratch;
  const std::string folder = scratch.Path().string();
  ASSERT_TRUE(platform::WriteFileAtomic(scratch.Wide(L"pinyin_simp.dict.yaml"), "---\nname: x\n中\tzhong\t1\n"));
  ASSERT_TRUE(platform::WriteFileAtomic(scratch.Wide(L"wubi86.dict.yaml"), "...\n中\tkhk\t1\n"));
  struct Case {
    std::string source;
    int code;
    std::string printed;
  } cases[] = {
      {folder + "/none", 1, "velumir_imetables: cannot read " + folder + "/none/pinyin_simp.dict.yaml\n"},
      {folder, 1, "velumir_imetables: pinyin dictionary: no dictionary body after \"...\"\n"},
  };
  for (const Case& c : cases) {
    std::string printed;
    EXPECT_EQ(RunTool(c.source, folder + "/out", printed), c.code);
    EXPECT_EQ(printed, c.printed);
  }
}

TEST(BuildImeTables, LinesStayUnder2560BytesKeepingTheHeaviestWords) {
  // 1500 characters read "yi", each heavier than the one before.
  std::string yaml = "...\n";
  for (int i = 0; i < 1500; ++i) {
    yaml += platform::WideToUtf8(std::wstring(1, static_cast<wchar_t>(0x4E00 + i))) + "\tyi\t" +
            std::to_string(i) + "\n";
  }
  std::map<std::wstring, std::string> files;
  aids::ImeBuildReport report;
  ASSERT_TRUE(aids::BuildImeTables(yaml, "...\n", files, report, nullptr));
  for (const wchar_t* name : {L"pyhb.lxm", L"jphb.lxm"}) {
    const std::string& line = files[name];
    EXPECT_LE(line.size(), aids::kMaxPhraseLine);
    EXPECT_GE(line.size(), aids::kMaxPhraseLine - 3);
    const std::wstring text = platform::CodePageToWide(line, 936);
    // The heaviest word comes first.
    EXPECT_EQ(text.substr(text.find(L'\t') + 1, 1), std::wstring(1, static_cast<wchar_t>(0x4E00 + 1499)));
  }
  // "yi" TAB and CR LF leave room for 851 words of two bytes and a bar, "y" for 852.
  EXPECT_EQ(report.wordsCut, (1500 - 851) + (1500 - 852));
  EXPECT_EQ(report.pinyin.entries, 1500);
}

}  // namespace
