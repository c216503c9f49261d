// Fakes of the editor's services: a bilingual view with a scripted sentence finder, the
// current-sentence view and the result panes. Each records what it was
// asked, so a test of a caller checks its calls.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/IPaneView.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "services/editor/IPopupWindow.h"
#include "services/editor/ITargets.h"
#include "services/editor/IVelumirView.h"

namespace fakes {

// A pop-up of the visible pop-up record, shown until hidden.
class FakePopup : public editor::IPopupWindow {
 public:
  bool visible = true;
  bool IsVisible() const override { return visible; }
  void Hide() override { visible = false; }
};

// Serves as both the view and its pane, so a test can hand the same object to code that asks for
// either. The layout conversions and the file update only report success and change nothing.
class FakeVelumirView : public editor::IVelumirView, public app::IPaneView {
 public:
  // Answers GetNextSentence; without one the view finds nothing (EndOfText).
  std::function<rt::seg::NextSentence(std::wstring& source, std::wstring& pair, bool withRtf)>
      finder;
  int finderCalls = 0;
  // Holds the flag of the latest call only, while finderCalls counts them all.
  bool lastWithRtf = false;
  int removeProtectMarksCalls = 0;
  int activateCalls = 0;
  bool editedBefore = true;
  std::vector<int> changeFlags;
  std::vector<std::wstring> confirmed;  // match fields of ConfirmSegment

  app::PaneKind Kind() const override { return app::PaneKind::RichTextView; }
  // The call is counted before the finder runs, so a finder that reads finderCalls sees 1 on the
  // first call. The finder fills the sentence and its pair through references into the result and
  // returns the kind. It must be tested first, since calling an empty std::function throws.
  rt::seg::FoundSentence GetNextSentence(bool withRtf) override {
    ++finderCalls;
    lastWithRtf = withRtf;
    rt::seg::FoundSentence next;
    if (finder) next.kind = finder(next.sentence, next.pair, withRtf);
    return next;
  }
  void RemoveProtectMarks() override { ++removeProtectMarksCalls; }
  // Keeps a copy of the match field, because the view passed in may not outlive the call. The
  // source text and both flags are dropped, so a test can't check those here.
  bool ConfirmSegment(const std::wstring&, std::wstring_view matchField, bool, bool) override {
    confirmed.emplace_back(matchField);
    return true;
  }
  void MergeWithNextSentence() override {}
  bool ConvertToLinePairs() override { return true; }
  bool ConvertToStackedLines() override { return true; }
  bool ConvertToParagraphSegments() override { return true; }
  bool ConvertToStackedParagraphs() override { return true; }
  bool UpdateTargetFile(const std::wstring&) override { return true; }
  bool ShowSourceOnly() override { return true; }
  bool ShowTargetOnly(bool) override { return true; }
  void InsertGuideSentence() override {}
  bool EditedBeforeSentence() const override { return editedBefore; }
  void SetEditedBeforeSentence(bool edited) override { editedBefore = edited; }
  void SetChangeFlag(int flag) override { changeFlags.push_back(flag); }
  void Activate() override { ++activateCalls; }
  void ShowCurrentSentence() override {}
};

// SetTranslation, GetTranslation and IsEditorEmpty share one string, so what a caller writes is
// what it reads back.
class FakeCurSent : public editor::ICurSent, public app::IPaneView {
 public:
  std::wstring content;
  std::vector<std::wstring> loadedRtf;
  int fontSize = 12;
  int stripCalls = 0;

  app::PaneKind Kind() const override { return app::PaneKind::CurrentSentence; }
  void StripUnitMarkup() override { ++stripCalls; }
  void SetTranslation(const std::wstring& text, int) override { content = text; }
  void GetTranslation(std::wstring& text, bool) override { text = content; }
  // The RTF is logged as it came and isn't turned into text. After SetTranslation("a") and then
  // this call, content is empty, so IsEditorEmpty answers true and GetTranslation gives an empty
  // string.
  void LoadTranslationRtf(const std::wstring& rtf) override {
    loadedRtf.push_back(rtf);
    content.clear();
  }
  bool IsEditorEmpty() const override { return content.empty(); }
  int FontSize() const override { return fontSize; }
  void SetFontSize(int points) override { fontSize = points; }
  // There is no editor behind this view, so code tested with it has to cope with null.
  editor::IInPlaceRichEdit* TargetEditor() override { return nullptr; }
  std::vector<std::wstring> meanings;  // each inserted meaning
  int currentKey = 0;
  // Only the third argument is kept, in call order. The key and the other two strings are ignored,
  // and content stays as it was.
  void InsertMeaning(int, const std::wstring&, const std::wstring& meaning,
                     const std::wstring&) override {
    meanings.push_back(meaning);
  }
  int CurrentKey() const override { return currentKey; }
};

// The Show calls and the pane texts are kept apart: ShowTmMatch(L"x") appends "TM:x" to shown but
// leaves MemoryText unchanged. A test that needs text in a pane sets the field or calls the
// matching setter.
class FakeTargets : public editor::ITargets, public app::IPaneView {
 public:
  std::wstring memory, cloud, qa;
  // One list serves the three panes, so it also shows the order of calls across them, as in "TM:x"
  // followed by "CL:y".
  std::vector<std::wstring> shown;  // "TM:", "QA-:", "QA+:" or "CL:" followed by the text

  app::PaneKind Kind() const override { return app::PaneKind::ResultPanes; }
  void ShowTmMatch(std::wstring_view text) override { shown.push_back(L"TM:" + std::wstring(text)); }
  void ShowQaError(std::wstring_view text) override { shown.push_back(L"QA-:" + std::wstring(text)); }
  void ShowQaInfo(std::wstring_view text) override { shown.push_back(L"QA+:" + std::wstring(text)); }
  void ShowCloudResult(std::wstring_view text) override {
    shown.push_back(L"CL:" + std::wstring(text));
  }
  std::wstring MemoryText() const override { return memory; }
  std::wstring CloudText() const override { return cloud; }
  std::wstring QaText() const override { return qa; }
  void SetMemoryText(std::wstring_view text) override { memory = text; }
  void SetCloudText(std::wstring_view text) override { cloud = text; }
  void SetQaText(std::wstring_view text) override { qa = text; }
};

}  // namespace fakes
