// The Doc-mode view's bilingual, source and target documents in a scratch folder: the name
// rules, the switches that open or make a source or target file, the return to the bilingual
// file, and the view's open and save-as.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "WordTestSupport.h"
#include "common/Direction.h"
#include "document/DocConverter.h"
#include "fakes/FakeDocumentClient.h"
#include "document/Projects.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "word/DocumentFiles.h"
#include "word/DocumentPasses.h"
#include "word/WordFormView.h"

namespace {

using platform::Answer;
using word::IWordDocument;
using word_test::Rtf;

constexpr wchar_t kNotFound[] = L"没有找到此文件！";
constexpr wchar_t kSwitchTwoSegments[] = L"{0>A.<}00{>甲。<0} {0>B.<}00{>乙。<0}";

std::string U8(const std::wstring& text) { return platform::WideToUtf8(text); }

TEST(WordFileNames, RulesReadTheFileNameOnly) {
  struct Case {
    std::wstring name;
    std::wstring existingSource, existingTarget;  // every "_Bil." replaced
    std::wstring newSource, newTarget;            // the first "_Bil." replaced
  };
  const Case cases[] = {
      {L"Report_Bil.docx", L"Report_Ori.docx", L"Report_Tar.docx", L"Report_Ori.docx",
       L"Report_Tar.docx"},
      {L"A_Bil.B_Bil.doc", L"A_Ori.B_Ori.doc", L"A_Tar.B_Tar.doc", L"A_Ori.B_Bil.doc",
       L"A_Tar.B_Bil.doc"},
      {L"Report.docx", L"Report.docx", L"Report.docx", L"", L""},
      {L"Report_Bil", L"Report_Bil", L"Report_Bil", L"", L""},  // the dot belongs to the marker
      {L"report_bil.rtf", L"report_bil.rtf", L"report_bil.rtf", L"", L""},  // case counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.name));
    EXPECT_EQ(word::ReplaceEveryMarker(c.name, word::kBilingualMarker, word::kSourceMarker),
              c.existingSource);
    EXPECT_EQ(word::ReplaceEveryMarker(c.name, word::kBilingualMarker, word::kTargetMarker),
              c.existingTarget);
    EXPECT_EQ(word::NewCounterpartName(c.name, word::kSourceMarker), c.newSource);
    EXPECT_EQ(word::NewCounterpartName(c.name, word::kTargetMarker), c.newTarget);
  }
  struct Back {
    std::wstring name, bilingual;
  };
  const Back backs[] = {
      {L"Report_Tar.doc", L"Report_Bil.doc"},
      {L"A_Ori.B_Ori.rtf", L"A_Bil.B_Bil.rtf"},
  };
  for (const Back& b : backs) {
    const std::wstring_view from =
        b.name.find(L"_Ori.") != std::wstring::npos ? word::kSourceMarker : word::kTargetMarker;
    EXPECT_EQ(word::ReplaceEveryMarker(b.name, from, word::kBilingualMarker), b.bilingual);
  }
  const Back plains[] = {
      {L"Report.docx", L"Report_Bil.docx"},
      {L"a.b.rtf", L"a.b_Bil.rtf"},
      {L"Report", L"Report"},
  };
  for (const Back& p : plains) EXPECT_EQ(word::BilingualNameOfPlain(p.name), p.bilingual);
  // A long name is cut as the project cuts it, so that its backup name still fits.
  const std::wstring longStem(248, L'a');
  const std::wstring bilingual = word::BilingualNameOfPlain(longStem + L".docx");
  EXPECT_EQ(bilingual, doc::FittedStem(longStem, L".docx") + L"_Bil.docx");
  EXPECT_LE(platform::WideToUtf8(word::NewCounterpartName(bilingual, L"_Bil_Backup.")).size(),
            255u);
  // A plain document that holds pairs and its target, both ways.
  const Back counterparts[] = {
      {L"Report.docx", L"Report_Tar.docx"},
      {L"a.b.rtf", L"a.b_Tar.rtf"},
      {L"Report", L"Report_Tar"},
  };
  for (const Back& c : counterparts) {
    SCOPED_TRACE(U8(c.name));
    EXPECT_EQ(word::PlainCounterpartName(c.name, word::kTargetMarker), c.bilingual);
    if (c.name.find(L'.') != std::wstring::npos)
      EXPECT_EQ(word::PlainNameOfCounterpart(c.bilingual, word::kTargetMarker), c.name);
  }
  EXPECT_EQ(word::PlainNameOfCounterpart(L"Report.docx", word::kTargetMarker), L"");
  // A long plain name's target is cut as the project cuts it, so that it still fits.
  const std::wstring target = word::PlainCounterpartName(longStem + L".docx", word::kTargetMarker);
  EXPECT_EQ(target, doc::FittedStem(longStem, L".docx") + L"_Tar.docx");
  EXPECT_LE(platform::WideToUtf8(target).size(), 255u);
}

class WordSwitchTest : public word_test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    common::SetDirection(common::Direction::FromCode(L"13"));  // no blank question
    NextCase();
  }
  // Each case in a folder of its own.
  void NextCase() {
    case_ = L"case" + std::to_wstring(++cases_);
    std::filesystem::create_directories(U8(Path(case_)));
  }
  std::wstring In(const std::wstring& name) const { return Path(case_ + L"/" + name); }
  // Writes the RTF of text under name (a path in the case's folder) and opens it in the view.
  void OpenFile(const std::wstring& name, std::wstring_view text) {
    WriteText(name, text);
    ASSERT_TRUE(view_->OpenDocument(In(name)));
  }
  void WriteText(const std::wstring& name, std::wstring_view text) {
    std::filesystem::create_directories(std::filesystem::path(U8(In(name))).parent_path());
    WriteFile(case_ + L"/" + name, Rtf(text));
  }
  std::string Bytes(const std::wstring& name) const {
    std::string bytes;
    EXPECT_TRUE(platform::ReadFileBytes(In(name), bytes)) << U8(name);
    return bytes;
  }
  bool Exists(const std::wstring& name) const { return platform::FileExists(In(name)); }
  IWordDocument& Active() { return *view_->Application()->GetActiveDocument(); }
  std::wstring ActivePath() {
    return platform::JoinPath(Active().GetPath(), Active().GetName());
  }
  // The text of the active document without its closing paragraph mark.
  std::wstring Text() {
    std::wstring text = Active().Editor().Text();
    if (!text.empty() && text.back() == L'\r') text.pop_back();
    return text;
  }
  // The text a file holds, read in an application of its own.
  std::wstring FileText(const std::wstring& name) {
    auto app = word::CreateWordApplication();
    std::wstring text = app->GetDocuments().Open(In(name)).Editor().Text();
    if (!text.empty() && text.back() == L'\r') text.pop_back();
    return text;
  }
  std::set<std::wstring> Files() const {
    std::set<std::wstring> names;
    const std::filesystem::path root(U8(Path(case_)));
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
      if (e.is_regular_file())
        names.insert(
            platform::Utf8ToWide(std::filesystem::relative(e.path(), root).generic_string()));
    return names;
  }
  int cases_ = 0;
  std::wstring case_;

  bool CaretAtStart() {
    word::IWordSelection* sel = view_->Application()->GetSelection();
    return sel && sel->GetStart() == 0 && sel->GetEnd() == 0;
  }
};

TEST_F(WordSwitchTest, AMissingSourceOrTargetIsMadeFromTheBilingualFile) {
  struct Case {
    const char* name;
    bool source;
    std::wstring bilingual, made, madeText;
    bool foundLater;  // the next switch opens the made file
  };
  const Case cases[] = {
      {"target", false, L"Report_Bil.rtf", L"Report_Tar.rtf", L"甲。 乙。", true},
      {"source", true, L"Report_Bil.rtf", L"Report_Ori.rtf", L"A. B.", true},
      {"a folder that looks bilingual", true, L"x_Bil.y/Report_Bil.rtf", L"x_Bil.y/Report_Ori.rtf",
       L"A. B.", true},
      // Only the first marker is replaced in the made name, every one in the name looked for.
      {"the marker twice", false, L"A_Bil.B_Bil.rtf", L"A_Tar.B_Bil.rtf", L"甲。 乙。", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    OpenFile(c.bilingual, kSwitchTwoSegments);
    const std::string before = Bytes(c.bilingual);
    ui_.Clear();
    c.source ? view_->ShowSourceFile() : view_->ShowTargetFile();
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{kNotFound});
    EXPECT_EQ(Files(), (std::set<std::wstring>{c.bilingual, c.made}));
    EXPECT_EQ(Bytes(c.bilingual), before);  // the bilingual file keeps its markup
    EXPECT_EQ(U8(FileText(c.made)), U8(c.madeText));
    EXPECT_EQ(ActivePath(), In(c.made));
    EXPECT_EQ(Active().GetSaveFormat(), word::format::Rtf);
    EXPECT_TRUE(CaretAtStart());
    EXPECT_FALSE(Active().Editor().IsModified());
    if (!c.foundLater) continue;
    // A second switch finds the file it made.
    view_->ShowBilingualFile();
    EXPECT_EQ(ActivePath(), In(c.bilingual));
    ui_.Clear();
    c.source ? view_->ShowSourceFile() : view_->ShowTargetFile();
    EXPECT_TRUE(ui_.Texts().empty());
    EXPECT_EQ(ActivePath(), In(c.made));
  }
}

TEST_F(WordSwitchTest, AnExistingSourceIsOpenedAndNothingElseWritten) {
  struct Case {
    const char* name;
    std::wstring bilingual, source;
  };
  const Case cases[] = {
      {"one marker", L"Report_Bil.rtf", L"Report_Ori.rtf"},
      {"the marker twice", L"A_Bil.B_Bil.rtf", L"A_Ori.B_Ori.rtf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    WriteText(c.source, L"Own source.");
    OpenFile(c.bilingual, kSwitchTwoSegments);
    const int count = view_->Application()->GetDocuments().GetCount();
    const std::string bilingual = Bytes(c.bilingual), source = Bytes(c.source);
    ui_.Clear();
    view_->ShowSourceFile();
    EXPECT_TRUE(ui_.Texts().empty());
    EXPECT_EQ(ActivePath(), In(c.source));
    EXPECT_EQ(Text(), L"Own source.");
    EXPECT_EQ(Files(), (std::set<std::wstring>{c.bilingual, c.source}));
    EXPECT_EQ(Bytes(c.bilingual), bilingual);
    EXPECT_EQ(Bytes(c.source), source);
    // With the empty document beside it, the bilingual one was closed first.
    EXPECT_EQ(view_->Application()->GetDocuments().GetCount(), count);
  }
}

TEST_F(WordSwitchTest, WhatTheNameAlreadySaysStopsTheSwitch) {
  struct Case {
    const char* name;
    std::wstring file;
    bool source;
    std::vector<std::wstring> shown;
  };
  const Case cases[] = {
      {"source of a source", L"Report_Ori.rtf", true, {}},
      {"target of a target", L"Report_Tar.rtf", false, {}},
      {"source of a target", L"Report_Tar.rtf", true, {L"请先返回到双语对照状态下再显示原文！"}},
      {"target of a source", L"Report_Ori.rtf", false, {L"请先返回到双语对照状态下再显示译文！"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    OpenFile(c.file, kSwitchTwoSegments);
    ui_.Clear();
    c.source ? view_->ShowSourceFile() : view_->ShowTargetFile();
    EXPECT_EQ(ui_.Texts(), c.shown);
    EXPECT_EQ(ActivePath(), In(c.file));
    EXPECT_EQ(U8(Text()), U8(kSwitchTwoSegments));
    EXPECT_EQ(Files(), std::set<std::wstring>{c.file});
  }
}

// A document that holds pairs under a name without a marker (one opened in Doc mode and
// translated there) is the bilingual document: its source and target are new files with the
// marker before the extension, made afresh each time, and the document keeps its pairs; the
// bilingual switch goes back to it.
TEST_F(WordSwitchTest, APlainDocumentWithPairsGetsItsOwnSourceAndTargetFiles) {
  OpenFile(L"Report.rtf", kSwitchTwoSegments);
  const std::string before = Bytes(L"Report.rtf");
  struct Case {
    const char* name;
    void (word::WordFormView::*show)();
    const wchar_t* file;
    const wchar_t* text;
  };
  const Case cases[] = {
      {"source", &word::WordFormView::ShowSourceFile, L"Report_Ori.rtf", L"A. B."},
      {"target", &word::WordFormView::ShowTargetFile, L"Report_Tar.rtf", L"甲。 乙。"},
      {"target again", &word::WordFormView::ShowTargetFile, L"Report_Tar.rtf", L"甲。 乙。"},
  };
  std::set<std::wstring> files{L"Report.rtf"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ((*view_).*c.show)();
    EXPECT_EQ(ActivePath(), In(c.file));
    EXPECT_EQ(U8(Text()), U8(c.text));
    files.insert(c.file);
    EXPECT_EQ(Files(), files);
    EXPECT_EQ(Bytes(L"Report.rtf"), before);
    view_->ShowBilingualFile();
    EXPECT_EQ(ActivePath(), In(L"Report.rtf"));
    EXPECT_EQ(U8(Text()), U8(kSwitchTwoSegments));
  }
  EXPECT_TRUE(ui_.Texts().empty()) << U8(ui_.LastText());
}

// A plain document without pairs has no source or target to make: it stays as it is.
TEST_F(WordSwitchTest, APlainDocumentWithoutPairsStaysAsItIs) {
  OpenFile(L"Report.rtf", L"A. B.");
  const std::string before = Bytes(L"Report.rtf");
  view_->ShowTargetFile();
  EXPECT_TRUE(ui_.Texts().empty());
  EXPECT_EQ(ActivePath(), In(L"Report.rtf"));
  EXPECT_EQ(U8(Text()), U8(L"A. B."));
  EXPECT_EQ(Files(), std::set<std::wstring>{L"Report.rtf"});
  EXPECT_EQ(Bytes(L"Report.rtf"), before);
}

// A pass stopped by hidden content, or a source or target that cannot be written, leaves no
// half-cut file and no cut document under the bilingual name.
TEST_F(WordSwitchTest, AStoppedSwitchLeavesTheBilingualDocumentAsSaved) {
  struct Case {
    const char* name;
    std::wstring text;
    bool blockTarget;  // a folder stands where the target file would go
    std::wstring message;
  };
  const std::wstring hidden = L"{0>A.<}00{>甲。<0} \x01{0>\x02" L"B.<}00{>乙。<0}";
  const Case cases[] = {
      {"hidden content", hidden, false, word::kHiddenContentMessage},
      {"hidden content in a plain document", hidden, false, word::kHiddenContentMessage},
      {"the target cannot be written", kSwitchTwoSegments, true, L"保存文档失败："},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    const std::wstring file =
        std::string_view(c.name).find("plain") != std::string_view::npos ? L"Report.rtf"
                                                                          : L"Report_Bil.rtf";
    if (c.blockTarget) std::filesystem::create_directories(U8(In(L"Report_Tar.rtf")));
    OpenFile(file, c.text);
    const std::string before = Bytes(file);
    const std::wstring text = Text();
    ui_.Clear();
    view_->ShowTargetFile();
    ASSERT_FALSE(ui_.Texts().empty());
    EXPECT_EQ(ui_.Texts().back(), c.blockTarget ? c.message + In(L"Report_Tar.rtf") : c.message);
    EXPECT_EQ(Files(), std::set<std::wstring>{file});
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(ActivePath(), In(file));
    EXPECT_EQ(U8(Text()), U8(text));
    EXPECT_FALSE(Active().Editor().IsModified());
  }
}

TEST_F(WordSwitchTest, BackToTheBilingualFile) {
  struct Case {
    const char* name;
    std::wstring file;
    std::vector<Answer> answers;
    std::wstring shownAfter;  // "" when the file stays shown
    std::set<std::wstring> files;
    std::vector<std::wstring> asked;
  };
  const std::wstring question = L"创建并启用双语文件？";
  const Case cases[] = {
      {"from a source", L"Report_Ori.rtf", {}, L"Report_Bil.rtf",
       {L"Report_Ori.rtf", L"Report_Bil.rtf"}, {}},
      {"from a target", L"Report_Tar.rtf", {}, L"Report_Bil.rtf",
       {L"Report_Tar.rtf", L"Report_Bil.rtf"}, {}},
      {"a plain document made bilingual", L"Report.rtf", {Answer::Ok}, L"Report_Bil.rtf",
       {L"Report.rtf", L"Report_Bil.rtf"}, {question}},
      {"in a folder that looks bilingual", L"x_Bil.y/Report.rtf", {Answer::Ok},
       L"x_Bil.y/Report_Bil.rtf", {L"x_Bil.y/Report.rtf", L"x_Bil.y/Report_Bil.rtf"}, {question}},
      {"the question cancelled", L"Report.rtf", {Answer::Cancel}, L"", {L"Report.rtf"},
       {question}},
      {"already bilingual", L"Report_Bil.rtf", {}, L"", {L"Report_Bil.rtf"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    WriteText(L"Report_Bil.rtf", kSwitchTwoSegments);
    OpenFile(c.file, kSwitchTwoSegments);
    std::set<std::wstring> files = c.files;
    files.insert(L"Report_Bil.rtf");
    ui_.Clear();
    ui_.answers.assign(c.answers.begin(), c.answers.end());
    view_->ShowBilingualFile();
    EXPECT_EQ(ui_.Texts(), c.asked);
    for (const auto& shown : ui_.shown) {
      EXPECT_EQ(shown.buttons, platform::Buttons::OkCancel);
      EXPECT_EQ(shown.icon, platform::Icon::Information);
    }
    EXPECT_EQ(ActivePath(), In(c.shownAfter.empty() ? c.file : c.shownAfter));
    EXPECT_EQ(Files(), files);
    if (!c.shownAfter.empty()) {
      EXPECT_TRUE(CaretAtStart());
      EXPECT_EQ(U8(FileText(c.shownAfter)), U8(kSwitchTwoSegments));
    }
  }
}

// The source was closed to open its bilingual file, which is not there: it comes back.
TEST_F(WordSwitchTest, ASourceWithoutItsBilingualFileSaysSoAndStays) {
  for (const wchar_t* file : {L"Report_Ori.rtf", L"Report_Tar.rtf"}) {
    SCOPED_TRACE(U8(file));
    NextCase();
    OpenFile(file, L"Own text.");
    ui_.Clear();
    view_->ShowBilingualFile();
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{kNotFound});
    EXPECT_EQ(ActivePath(), In(file));
    EXPECT_EQ(Text(), L"Own text.");
    EXPECT_EQ(Files(), std::set<std::wstring>{file});
  }
}

TEST_F(WordSwitchTest, APlainNameWithoutADotIsSavedUnderItself) {
  WriteText(L"Report", kSwitchTwoSegments);
  ASSERT_TRUE(view_->OpenDocument(In(L"Report")));
  ui_.answers = {Answer::Ok};
  view_->ShowBilingualFile();
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"创建并启用双语文件？"});
  EXPECT_EQ(ActivePath(), In(L"Report"));
  EXPECT_FALSE(Exists(L"Report_Bil"));
}

TEST_F(WordSwitchTest, AFailedOpenSaysSoAndBringsThePreviousDocumentBack) {
  struct Case {
    const char* name;
    int othersOpen;  // documents open beside the previous one
    std::wstring missing;
    std::wstring message;
  };
  const Case cases[] = {
      {"beside the empty document", 1, L"gone.rtf", kNotFound},
      {"alone", 0, L"gone.rtf", kNotFound},
      // Without a converter a Word file cannot be read.
      {"a Word file", 1, L"broken.docx", L"无法转换文件："},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    WriteFile(case_ + L"/broken.docx", std::string("PK\x03\x04", 4) + "zip");
    auto& documents = view_->Application()->GetDocuments();
    while (documents.GetCount() > 0) documents.Item(1).Close(word::SaveChanges::DoNotSave);
    for (int i = 0; i < c.othersOpen; ++i) documents.Add();
    OpenFile(L"Report_Bil.rtf", kSwitchTwoSegments);
    const int count = documents.GetCount();
    ui_.Clear();
    EXPECT_FALSE(view_->OpenDocument(In(c.missing)));
    std::vector<std::wstring> messages{c.message};
    if (c.message != kNotFound)  // the converter's own word first
      messages = {doc::NoConverterMessage(In(c.missing)), c.message + In(c.missing)};
    EXPECT_EQ(ui_.Texts(), messages);
    EXPECT_EQ(ActivePath(), In(L"Report_Bil.rtf"));
    EXPECT_EQ(documents.GetCount(), count);
  }
}

TEST_F(WordSwitchTest, OneDocumentOpenStaysBesideTheNewOneMoreAreClosedFirst) {
  WriteText(L"a.rtf", L"A");
  WriteText(L"b.rtf", L"B");
  auto& documents = view_->Application()->GetDocuments();
  documents.Item(1).Close(word::SaveChanges::DoNotSave);
  ASSERT_TRUE(view_->OpenDocument(In(L"a.rtf")));
  ASSERT_TRUE(view_->OpenDocument(In(L"b.rtf")));
  EXPECT_EQ(documents.GetCount(), 2);  // a.rtf was alone and stays
  ASSERT_TRUE(view_->OpenDocument(In(L"a.rtf")));
  EXPECT_EQ(documents.GetCount(), 1);  // b.rtf was closed first
  EXPECT_EQ(ActivePath(), In(L"a.rtf"));
}

TEST_F(WordSwitchTest, SaveAsKeepsTheDocumentsOwnFormat) {
  struct Case {
    const char* name;
    bool copy;
    bool modified;
  };
  const Case cases[] = {{"save as", false, true}, {"copy", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    OpenFile(L"Report.rtf", L"Text.");
    const std::string before = Bytes(L"Report.rtf");
    Active().Editor().SetSel(0, 0);
    Active().Editor().ReplaceSel(L"New ");
    if (c.copy)
      view_->SaveDocumentCopy(In(L"Report_Bil.docx"));
    else
      EXPECT_TRUE(view_->SaveDocumentAs(In(L"Report_Bil.docx")));
    EXPECT_TRUE(ui_.Texts().empty());
    // An RTF document under a name that says DOCX is still written as RTF.
    EXPECT_EQ(Bytes(L"Report_Bil.docx").rfind("{\\rtf", 0), 0u);
    EXPECT_EQ(U8(FileText(L"Report_Bil.docx")), U8(L"New Text."));
    EXPECT_EQ(ActivePath(), In(L"Report_Bil.docx"));
    // Save as saves the document where it was first; a copy leaves that file alone.
    EXPECT_EQ(Bytes(L"Report.rtf") == before, c.copy);
  }
}

// Stands in for the outside converter: a "Word file" is its marker and the RTF.
class MarkerConverter : public doc::IDocConverter {
 public:
  std::optional<std::string> ToRtf(const std::wstring& path) override {
    std::string bytes;
    if (!platform::ReadFileBytes(path, bytes)) return std::nullopt;
    return bytes.substr(4);
  }
  bool FromRtf(const std::string& rtf, const std::wstring& path) override {
    written.push_back(platform::ExtensionOf(path));
    return platform::WriteFileAtomic(path, std::string("PK\x03\x04", 4) + rtf);
  }
  std::vector<std::wstring> written;  // the extensions of the files written

 private:
  fakes::ScopedDocConverter installed_{*this};
};

TEST_F(WordSwitchTest, AWordDocumentIsSavedAsAWordDocumentWhateverTheName) {
  MarkerConverter converter;
  WriteFile(case_ + L"/Report.docx", std::string("PK\x03\x04", 4) + Rtf(kSwitchTwoSegments));
  ASSERT_TRUE(view_->OpenDocument(In(L"Report.docx")));
  ASSERT_EQ(Active().GetSaveFormat(), word::format::Docx);
  view_->SaveDocumentAs(In(L"Report_Bil.rtf"));
  EXPECT_TRUE(ui_.Texts().empty()) << U8(ui_.LastText());
  EXPECT_EQ(converter.written, (std::vector<std::wstring>{L".docx", L".docx"}));
  EXPECT_EQ(Bytes(L"Report_Bil.rtf").rfind("PK", 0), 0u);
  EXPECT_EQ(ActivePath(), In(L"Report_Bil.rtf"));
  // The target made from it is a Word file too.
  ui_.Clear();
  view_->ShowTargetFile();
  EXPECT_EQ(Bytes(L"Report_Tar.rtf").rfind("PK", 0), 0u);
  EXPECT_EQ(U8(FileText(L"Report_Tar.rtf")), U8(L"甲。 乙。"));
}

// A document never saved is named first (a copy asks nothing and writes nothing); cancelling
// ends the command without a word and without a file, where the bare name would otherwise go
// to the root folder.
TEST_F(WordSwitchTest, AnUnsavedDocumentIsNamedFirst) {
  enum Command { Source, Bilingual, SaveAs, Copy };
  struct Case {
    const char* name;
    Command command;
    std::vector<std::wstring> chosen;  // the name the user gives; none: cancelled
    std::vector<Answer> answers;
    std::set<std::wstring> files;
    std::vector<std::wstring> shown;
  };
  const Case cases[] = {
      {"source, cancelled", Source, {}, {}, {}, {}},
      {"source of a name given as bilingual", Source, {L"n_Bil.rtf"}, {},
       {L"n_Bil.rtf", L"n_Ori.rtf"}, {kNotFound}},
      {"bilingual, cancelled", Bilingual, {}, {}, {}, {}},
      {"bilingual of a plain name given", Bilingual, {L"n.rtf"}, {Answer::Ok},
       {L"n.rtf", L"n_Bil.rtf"}, {L"创建并启用双语文件？"}},
      {"save as, named", SaveAs, {L"n.rtf"}, {}, {L"n.rtf", L"p_Bil.rtf"}, {}},
      {"save as, cancelled", SaveAs, {}, {}, {}, {}},
      {"copy", Copy, {L"n.rtf"}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    view_->NewDocument();
    ui_.Clear();
    for (const auto& name : c.chosen) ui_.files.push_back(In(name));
    ui_.answers.assign(c.answers.begin(), c.answers.end());
    switch (c.command) {
      case Source: view_->ShowSourceFile(); break;
      case Bilingual: view_->ShowBilingualFile(); break;
      case SaveAs: view_->SaveDocumentAs(In(L"p_Bil.rtf")); break;
      case Copy: view_->SaveDocumentCopy(In(L"p_Bil.rtf")); break;
    }
    EXPECT_EQ(ui_.Texts(), c.shown);
    EXPECT_EQ(Files(), c.files);
    EXPECT_EQ(ui_.files.empty(), c.command != Copy);
    EXPECT_FALSE(platform::FileExists(L"/文档1"));
  }
}

TEST_F(WordSwitchTest, NoDocumentNothingHappens) {
  view_->Application()->GetDocuments().Close(word::SaveChanges::DoNotSave);
  view_->ShowSourceFile();
  view_->ShowTargetFile();
  view_->ShowBilingualFile();
  view_->SaveDocumentAs(In(L"x_Bil.rtf"));
  view_->SaveDocumentCopy(In(L"x_Bil.rtf"));
  EXPECT_TRUE(ui_.Texts().empty());
  EXPECT_TRUE(Files().empty());
}

}  // namespace
