// Shared set-up of the dictionary tests: a scratch program folder and knowledge-base folder,
// the process-wide values reset around each test, recorded message boxes, and writers for the
// files the members read.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "dict/BaseListFormat.h"
#include "dict/DictGlobals.h"
#include "dict/DictTable.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace dict_test {

// The two-byte mark FF FE comes first and every line gets the line end, the last one too. An empty
// list therefore still gives a two-byte file that is present but holds no line.
inline std::string Utf16LeFile(const std::vector<std::wstring>& lines, const char* lineEnd = "\n") {
  std::wstring text;
  for (const auto& line : lines) text += line + platform::Utf8ToWide(lineEnd);
  return "\xFF\xFE" + platform::WideToUtf16LE(text);
}

// An unreadable file and one without the FF FE mark both give an empty list. Only text closed by a
// line feed counts as a line, so "a\nb" gives just "a", and a carriage return would stay at the
// end of its line.
inline std::vector<std::wstring> ReadUtf16LeLines(const std::wstring& path) {
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes) || bytes.compare(0, 2, "\xFF\xFE") != 0) return {};
  std::wstring text = platform::Utf16LEToWide(std::string_view(bytes).substr(2));
  std::vector<std::wstring> lines;
  for (std::size_t start = 0, lf; (lf = text.find(L'\n', start)) != std::wstring::npos; start = lf + 1)
    lines.push_back(text.substr(start, lf - start));
  return lines;
}

inline std::string ReadBytes(const std::wstring& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

// The value of key in a table, or "<absent>".
inline std::wstring ValueOf(const dict::DictTablePtr& table, const std::wstring& key) {
  // A null table, a missing key and a key stored with an empty value give three different results,
  // so a test can tell a registered prefix (empty text) from an absent one.
  if (!table) return L"<no table>";
  const std::wstring* value = table->Find(key);
  return value ? *value : L"<absent>";
}

class DictTest : public ::testing::Test {
 protected:
  // Saves each process-wide value before changing it. A derived fixture calls this first, because
  // the folders it writes its files into are made here.
  void SetUp() override {
    savedFolder_ = common::ProgramFolder();
    savedDirection_ = common::TheDirection();
    savedIme_ = common::TheSettings().inputMethod.enabled;
    savedNsp_ = dict::NspList();
    platform::CreateFolders(Prog());
    platform::CreateFolders(Kb());
    common::SetProgramFolder(Prog());
    common::SetDirection(common::Direction::FromCode(L"12"));
    common::TheSettings().inputMethod.enabled.Set(false);
    dict::SetNspList({});
    dict::SetReanalysisFlag(false);
  }
  void TearDown() override {
    common::SetProgramFolder(savedFolder_);
    common::SetDirection(savedDirection_);
    common::TheSettings().inputMethod.enabled = savedIme_;
    dict::SetNspList(savedNsp_);
    dict::SetReanalysisFlag(false);
  }

  std::wstring Prog(const std::wstring& name = {}) const { return Join(scratch_.Wide(L"prog"), name); }
  std::wstring Kb(const std::wstring& name = {}) const { return Join(scratch_.Wide(L"kb"), name); }
  // The user and update files written beside it share its stem, kb, which is how an open on this
  // path comes to read them.
  std::wstring IndexPath() const { return Kb(L"kb.idx"); }

  // A failed ASSERT in a helper leaves only the helper: the test is marked as failed, but its
  // caller runs on.
  static void Write(const std::wstring& path, const std::string& bytes) {
    ASSERT_TRUE(platform::WriteFileAtomic(path, bytes));
  }
  static void WriteUtf16(const std::wstring& path, const std::vector<std::wstring>& lines) {
    Write(path, Utf16LeFile(lines));
  }
  // Packs the lines into the base list's own format, so that a member reads them through its
  // normal loader. A packing error is shown with the failure.
  static void PackBnd(const std::wstring& path, const std::vector<std::wstring>& lines) {
    std::string bytes;
    std::wstring error;
    ASSERT_TRUE(dict::PackBaseList(lines, bytes, &error)) << platform::WideToUtf8(error);
    Write(path, bytes);
  }
  // The lists every open reads, present and empty, so that only the file under test speaks.
  void WriteSideLists() {
    WriteUtf16(Prog(L"KXtrans.APS"), {});
    WriteUtf16(Prog(L"KX-ChnAOI.sao"), {});
    WriteUtf16(Prog(L"KX-EngAOI.sao"), {});
    WriteUtf16(Kb(L"kb.usr"), {});
    WriteUtf16(Kb(L"kb.Kxu"), {});
  }

  // Lives as long as the test object, so message boxes raised in SetUp are recorded too.
  platform::ScopedRecordingUi ui;

 private:
  static std::wstring Join(const std::wstring& folder, const std::wstring& name) {
    return name.empty() ? folder : folder + L"/" + name;
  }

  platform_test::ScratchFolder scratch_;
  std::wstring savedFolder_;
  common::Direction savedDirection_;
  common::Switch savedIme_ = common::TheSettings().inputMethod.enabled;
  std::vector<std::wstring> savedNsp_;
};

}  // namespace dict_test
