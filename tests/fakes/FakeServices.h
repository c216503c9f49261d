// Fakes of the services the document reaches in the other subsystems: the cloud client, the
// example-match pop-up, QC and the term lists, the interactive area, the table view and the
// Word view. They keep what they were given and answer from fields a test sets.
#pragma once
#include <string>
#include <vector>

#include "memory/MatchPopup.h"
#include "richtext/segments/SegmentView.h"
#include "services/aids/IInterPart.h"
#include "services/IPaneView.h"
#include "services/ICloudServices.h"
#include "services/table/IGridCtrl.h"
#include "services/table/IMyGridView.h"
#include "services/table/SegmentUpdate.h"
#include "services/terms/IQualityControl.h"
#include "services/terms/ITermsSent.h"
#include "services/word/IWordFormView.h"

namespace fakes {

class FakeCloudServices : public cloud::ICloudServices {
 public:
  // Independent of answer: the translate calls below don't update it. A test that needs a last
  // answer sets it, and ClearLastCloudAnswer empties it.
  std::wstring lastAnswer;
  std::wstring answer;  // what the engines answer
  // This and accountResult are handed back unchanged as the return codes of the two engine calls,
  // so a test sets the code that its caller is to branch on.
  int pluginResult = 0;
  int accountResult = 1;
  int chatHidden = 0;
  std::vector<std::wstring> translated;

  // Only logs the text; no answer comes back through this call, and both numbers are ignored.
  void CloudTranslate(const std::wstring& text, int, int) override { translated.push_back(text); }
  // The answer is written whatever the result code is, so a test of a failing engine should also
  // choose what answer holds. The account call below works the same way.
  int TranslateWithEnginePlugin(cloud::CloudRequest& request, std::wstring_view,
                                std::wstring_view) override {
    request.answer = answer;
    return pluginResult;
  }
  int TranslateWithCloudAccount(cloud::CloudRequest& request, std::wstring_view) override {
    request.answer = answer;
    return accountResult;
  }
  void MergeNewTerms(const std::wstring&, int) override {}
  int HandleCloudTranslationFailure(const std::wstring&, int) override { return 0; }
  void ToggleCloudTranslation() override {}
  void ToggleF2Translation() override {}
  void ToggleGiftTraffic() override {}
  std::wstring LastCloudAnswer() const override { return lastAnswer; }
  void ClearLastCloudAnswer() override { lastAnswer.clear(); }
  void HideChatDialog() override { ++chatHidden; }
  void ToggleF2Term() override {}
  int CheckCloudAccount(int) override { return 1; }
  void CloudTranslateCurrent(unsigned, int) override {}
  void CloudTranslatePhrase(std::wstring&, std::wstring&, int) override {}
  // Returns 0 and leaves the output list untouched, so a caller sees whatever it held before the
  // call.
  int CloudTranslateWordList(const std::vector<std::wstring>&, std::vector<std::wstring>&) override {
    return 0;
  }
};

// ShowBestMatch only counts and doesn't make the pop-up visible. A test can thereby tell a filled
// pop-up from a shown one.
class FakeMatchPopup : public memory::IRefSmartShowPopup {
 public:
  bool visible = false;
  int filled = 0;
  void ShowBestMatch() override { ++filled; }
  void Show() override { visible = true; }
  void Hide() override { visible = false; }
};

class FakeQualityControl : public terms::IQualityControl {
 public:
  int settingsLoaded = 0;
  // Drives the sentence, pair and cloud checks together: true means that problems were found. The
  // units and texts passed in are never examined.
  bool findings = false;
  bool saveAnyway = true;
  void LoadQcSettings() override { ++settingsLoaded; }
  // The text is overwritten in both cases. Without findings it is the Chinese message that no
  // quality problem was found, so an empty qaText can't serve as the sign of a clean result.
  bool QcCurrentSentence(const std::vector<common::CDictEntry>&, const std::wstring&,
                         std::wstring& qaText) override {
    qaText = findings ? L"finding" : L"未发现质量问题";
    return findings;
  }
  bool QcSentencePair(const std::vector<common::CDictEntry>&, const std::wstring&) override {
    return findings;
  }
  bool AskSaveDespiteFindings() override { return saveAnyway; }
  // The repaired text is the result unchanged, with or without findings, so a caller that goes on
  // with it works on the same words.
  bool QcCloudResult(const std::vector<common::CDictEntry>&, const std::wstring& result,
                     std::wstring& repaired, std::wstring& qaText) override {
    repaired = result;
    qaText = findings ? L"finding" : L"未发现质量问题";
    return findings;
  }
  // True means that the save may go on. Without findings it is true and the question is skipped;
  // with findings the answer is saveAnyway. So findings true and saveAnyway false is the one
  // combination that refuses.
  bool ConfirmWithQc(const std::vector<common::CDictEntry>& units,
                     const std::wstring& target) override {
    return !QcSentencePair(units, target) || AskSaveDespiteFindings();
  }
  int sentenceChecks = 0;
  void ShowSentenceQc() override { ++sentenceChecks; }
};

class FakeTermsSent : public terms::ITermsSent, public app::IPaneView {
 public:
  std::vector<std::wstring> rows;
  app::PaneKind Kind() const override { return app::PaneKind::TermTables; }
  void Clear() override { rows.clear(); }
  // Rows are unique by exact comparison and keep their order of arrival. Adding "a", "b" and "a"
  // gives true, true and false and leaves two rows. After Clear the same line is accepted again.
  bool AddTerm(const std::wstring& line) override {
    for (const std::wstring& row : rows)
      if (row == line) return false;
    rows.push_back(line);
    return true;
  }
};

class FakeInterPart : public aids::IInterPart, public app::IPaneView {
 public:
  int fontHeight = 12;
  int layoutResets = 0;
  app::PaneKind Kind() const override { return app::PaneKind::InteractiveArea; }
  void LoadFontSettings() override {}
  int FontHeight() const override { return fontHeight; }
  void SetFontHeight(int points) override { fontHeight = points; }
  void ResetLayout() override { ++layoutResets; }
  // One entry per call, so its size is the number of refreshes and its order that of the calls.
  std::vector<bool> refreshes;  // newSentence of each RefreshAfterAnalysis
  void RefreshAfterAnalysis(bool newSentence) override { refreshes.push_back(newSentence); }
  // Stays -1 until a word is marked; later marks overwrite it.
  int compoundHead = -1;
  void MarkCompoundHead(int word) override { compoundHead = word; }
};

// The unsaved and rowsWritten flags change only through SaveTableToDocument or the test itself.
// The segment edits report Written without storing their texts or marking the table unsaved.
class FakeGridView : public table::IMyGridView, public app::IPaneView {
 public:
  std::wstring path;
  int saves = 0;
  bool unsaved = false;
  bool rowsWritten = false;
  // Writes the document behind the table to a file; WriteDocumentFile succeeds without one.
  std::function<bool(const std::wstring&)> fileWriter;
  std::vector<std::wstring> filesWritten;
  app::PaneKind Kind() const override { return app::PaneKind::TableView; }
  // A save that works leaves nothing unsaved; saveFails keeps the rows unsaved.
  bool saveFails = false;
  // The attempt is counted before the failure check, so saves also includes failed ones. With
  // saveFails set, rowsWritten and unsaved keep their values, which lets a caller detect the
  // failure through HasUnsavedChanges.
  void SaveTableToDocument() override {
    ++saves;
    if (saveFails) return;
    rowsWritten = true;
    unsaved = false;
  }
  std::wstring BilingualPath() const override { return path; }
  bool HasUnsavedChanges() const override { return unsaved; }
  bool RowsWritten() const override { return rowsWritten; }
  int editsTaken = 0;
  void TakeEditorEdits() override { ++editsTaken; }
  table::SegmentUpdate UpdateSegment(const std::wstring&, const std::wstring&, const std::wstring&,
                                     int, std::wstring_view) override {
    return table::SegmentUpdate::Written;
  }
  table::SegmentUpdate InsertBlankSegment(const std::wstring&, const std::wstring&,
                                          const std::wstring&, int, std::wstring_view) override {
    return table::SegmentUpdate::Written;
  }
  table::SegmentUpdate SplitSegment(const std::wstring&, const std::wstring&, const std::wstring&,
                                    int) override {
    return table::SegmentUpdate::Written;
  }
  table::SegmentUpdate MergeWithNextSegment(const std::wstring&, const std::wstring&,
                                            const std::wstring&, int) override {
    return table::SegmentUpdate::Written;
  }
  // The path is logged before the writer runs, so a failed write is listed too. The empty test
  // comes first because calling an empty std::function throws; a writer that is set decides the
  // result.
  bool WriteDocumentFile(const std::wstring& file) override {
    filesWritten.push_back(file);
    return !fileWriter || fileWriter(file);
  }
  // Always refuses and logs nothing, unlike WriteDocumentFile, so a caller takes its failure path
  // here.
  bool WriteWordDocumentFile(const std::wstring&) override { return false; }
  void MergeSegmentsIntoParagraphs() override {}
  void QuerySaveTable() override {}
  bool QueryCloseTable() override { return true; }
  table::IGridCtrl* Grid() override { return grid; }
  editor::IInPlaceRichEdit* InPlaceEditor() override { return nullptr; }
  // Not owned: a test that sets it keeps the grid alive for as long as the view is used. Until
  // then Grid answers null.
  table::IGridCtrl* grid = nullptr;
  std::vector<std::wstring> postedCloudResults;
  void PostCloudResult(const std::wstring& result) override { postedCloudResults.push_back(result); }
};

// Word with a selection over a text of its own.
class FakeWordView : public word::IWordFormView, public app::IPaneView {
 public:
  std::wstring text;
  // Offsets into text, with the end exclusive. They must satisfy 0 <= selStart <= selEnd <=
  // text.size(), and nothing adjusts them when a test assigns a new text.
  rt::Pos selStart = 0, selEnd = 0;
  std::wstring foundSource, foundPair;  // what FindCurrentSentence finds
  // A negative foundStart means that no range is recorded. Both should be set together, since
  // foundEnd is passed on without a check of its own.
  rt::Pos foundStart = -1, foundEnd = -1;  // and the range it records, when set
  int findCalls = 0;
  int saves = 0;
  int leaves = 0;
  std::vector<std::wstring> macros;  // commands run by name
  std::vector<std::wstring> opened;  // OpenDocument's paths
  // What GetDocumentPath reports: Word's active document, none while empty.
  std::wstring documentFolder, documentName;

  app::PaneKind Kind() const override { return app::PaneKind::WordView; }
  // For "abcdef" with 2 and 4 this is "cd", and equal ends give an empty string. A start beyond
  // the text makes substr throw.
  std::wstring Selected() const { return text.substr(selStart, selEnd - selStart); }
  // False when the open is to fail.
  bool opens = true;
  bool OpenDocument(const std::wstring& path) override {
    opened.push_back(path);
    return opens;
  }
  // Both outputs are overwritten even when there is no document. The result is empty only if both
  // parts are; "/d" and "a.doc" give "/d/a.doc".
  std::wstring GetDocumentPath(std::wstring& folder, std::wstring& name) override {
    folder = documentFolder;
    name = documentName;
    return folder.empty() && name.empty() ? L"" : folder + L"/" + name;
  }
  void ShowWordToolbars(bool) override {}
  void ToggleProofMode() override {}
  std::optional<word::SentenceAtSelection> FindCurrentSentence(
      const std::vector<std::wstring>&, const std::vector<std::wstring>&, int) override {
    ++findCalls;
    // The range goes into state outside this object, where it stays after the view is gone, so
    // tests that set it should reset that state. With a negative start the earlier values remain.
    if (foundStart >= 0) {
      rt::seg::SetLastSelStart(foundStart);
      rt::seg::SetLastSelEnd(foundEnd);
    }
    // The optional is filled even when both strings are empty, so a caller has to look at the
    // strings to see that nothing was found.
    return word::SentenceAtSelection{foundSource, foundPair};
  }
  void LeaveCurrentSegment() override { ++leaves; }
  std::wstring GetSelectedText() override { return Selected(); }
  std::wstring GetSelectedTextAndRange(rt::Pos& start, rt::Pos& end) override {
    start = selStart;
    end = selEnd;
    return Selected();
  }
  // Stores the positions unchecked, so a bad range shows up only when the text is next read or
  // replaced.
  void SetSelectionRange(rt::Pos start, rt::Pos end) override {
    selStart = start;
    selEnd = end;
  }
  void CollapseSelectionToEnd() override { selStart = selEnd; }
  std::wstring WindowText() override { return text; }
  void RunFileSave() override { ++saves; }
  bool ConfirmSentence(const std::wstring&, std::wstring_view, bool, bool) override { return true; }
  int CheckTranslationFormatMarks(const std::wstring&) override { return 1; }
  void ExtendSentence(std::wstring&, const std::vector<std::wstring>&,
                      const std::vector<std::wstring>&, int) override {}
  void RunWordMacro(std::wstring_view command) override { macros.emplace_back(command); }
  bool FindText(const std::wstring&, rt::Pos&, rt::Pos&) override { return false; }
  // As Word's: the inserted text is selected afterwards.
  bool ReplaceSelection(const std::wstring& with) override {
    // The replaced length needs the old selEnd, so this comes before selEnd moves. With "abcdef",
    // 2 and 4, inserting "XYZ" gives "abXYZef" and a selection from 2 to 5. CollapseSelectionToEnd
    // then puts the caret at 5, behind the insertion.
    text.replace(selStart, selEnd - selStart, with);
    selEnd = selStart + static_cast<rt::Pos>(with.size());
    return true;
  }
  void WriteSegmentTranslation(const std::wstring&, std::wstring_view, bool, bool) override {}
  // The four layout conversions set kind to 0 and leave text alone, so what the caller had in kind
  // is lost.
  void ConvertToSingleLineLayout(int& kind) override { kind = 0; }
  void ConvertToTwoLineLayout(int& kind) override { kind = 0; }
  void ConvertToParagraphSegmentLayout(int& kind) override { kind = 0; }
  void ConvertToTwoParagraphLayout(int& kind) override { kind = 0; }
  bool CollectSegmentPairs(std::vector<word::WordSegmentPair>&) override { return true; }
  void SaveDocumentCopy(const std::wstring&) override {}
  std::vector<std::wstring> savedAs;  // SaveDocumentAs's paths
  // Logs the path and succeeds without writing a file, and it doesn't add to saves, which counts
  // RunFileSave alone.
  bool SaveDocumentAs(const std::wstring& path) override {
    savedAs.push_back(path);
    return true;
  }
  void NewDocument() override {}
  void RunFileOpen() override {}
  void RunFileSaveAs() override {}
  bool UpdateTargetFile(const std::wstring&) override { return true; }
  void GoToTranslationMark() override {}
  void ShowSourceFile() override {}
  void ShowBilingualFile() override {}
  void ShowTargetFile() override {}
  // Decided from the current text by the "<0}" mark alone, so a test switches the answer by
  // putting that mark in or leaving it out.
  bool HoldsPairs() override { return text.find(L"<0}") != std::wstring::npos; }
  // Its text is plain: the range as it reads.
  std::wstring GetRangeRtf(rt::Pos start, rt::Pos end) override {
    // Takes the end as exclusive, as Selected does, and leaves the selection where it is. The
    // casts turn a negative position into a huge one, so start must be within the text and end not
    // before it.
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  }
};

}  // namespace fakes
