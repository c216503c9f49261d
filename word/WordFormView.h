// The work view of mode "Doc" without its window: it starts the Word layer (through a factory
// that tests replace), keeps an empty document open, takes the layer's events and dialogs,
// carries out the program's edit, format and file commands on the active document and, at
// the end, asks about every document with unsaved changes before the layer goes. The wx panel
// (word/ui) derives from it and shows the active document in the rich-text control.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/ICommandTarget.h"
#include "services/IWordClient.h"
#include "services/word/IWordFormView.h"
#include "word/WordAutomation.h"

namespace word {

// A target as a segment takes it (SegmentWriter.cpp).
struct TargetText;

// Makes the application the view starts; null or a WordError: it cannot start.
using ApplicationFactory = std::function<std::unique_ptr<IWordApplication>()>;
// Installs the factory (an empty one: CreateWordApplication); returns the one it replaces.
ApplicationFactory SetApplicationFactory(ApplicationFactory factory);
// A new application from the installed factory; null or a WordError when it cannot start.
std::unique_ptr<IWordApplication> NewWordApplication();

// The reference file of a document: "_Bil." of its name becomes "_Ref.", else "_Ref" goes
// before the name's last "."; "" for a name without a dot.
std::wstring ReferencePathOf(std::wstring_view path);

// The command run by name for a command id; "" for an id outside the table.
std::wstring_view WordCommandOf(int id);

class WordFormView : public IWordFormView,
                     public app::ICommandTarget,
                     private IWordHost,
                     private IWordEvents,
                     private IWordDialogs {
 public:
  // The client stays for the view's life.
  explicit WordFormView(IWordClient& client);
  ~WordFormView() override;
  WordFormView(const WordFormView&) = delete;
  WordFormView& operator=(const WordFormView&) = delete;

  // Starts the layer with an empty document: Doc mode, and Word started; false after
  // reporting a start that failed (the frame then falls back to "Rtf").
  bool StartWord();
  // Each document with unsaved changes is asked about: saved, or closed without saving, or
  // (with allowCancel) the whole close given up: false. Saved documents stay open.
  bool CloseDocuments(bool allowCancel);
  // The end of the view: the questions without cancel, then the layer goes.
  void EndWord();

  IWordApplication* Application() { return app_.get(); }
  IWordClient& Client() { return client_; }
  // The active document's editor; null without one.
  rt::Editor* ActiveEditor();
  int ShadedFlag() const { return shaded_; }

  // ---- IWordFormView
  bool QueryCloseDocuments() override { return CloseDocuments(true); }
  std::wstring GetDocumentPath(std::wstring& folder, std::wstring& name) override;
  void ShowWordToolbars(bool show) override { (void)show; }  // no bars of Word's to show
  void RunWordMacro(std::wstring_view command) override;
  void RunFileOpen() override;
  void RunFileSave() override;
  void RunFileSaveAs() override;
  void NewDocument() override;
  std::wstring WindowText() override;

  // ---- the bilingual, source and target documents (DocumentFiles.cpp)
  // With more than one document open the active one is closed first; a failure says so and
  // opens the previous document again.
  bool OpenDocument(const std::wstring& path) override;

  // ---- the current sentence (CurrentSentence.cpp)
  std::optional<SentenceAtSelection> FindCurrentSentence(
      const std::vector<std::wstring>& delimiters, const std::vector<std::wstring>& nonDelimiters,
      int limit) override;
  void ExtendSentence(std::wstring& text, const std::vector<std::wstring>& delimiters,
                      const std::vector<std::wstring>& nonDelimiters, int limit) override;
  // False when the text ends with an entry of the no-split list followed by one blank.
  static bool IsSentenceEnd(const std::vector<std::wstring>& nonDelimiters,
                            std::wstring_view text);
  std::wstring GetSelectedText() override;
  std::wstring GetSelectedTextAndRange(rt::Pos& start, rt::Pos& end) override;
  void SetSelectionRange(rt::Pos start, rt::Pos end) override;
  void CollapseSelectionToEnd() override;
  bool ReplaceSelection(const std::wstring& text) override;
  bool FindText(const std::wstring& text, rt::Pos& start, rt::Pos& end) override;
  void GoToTranslationMark() override;
  // The selection's shading switched (the default character shading).
  void ToggleShading();

  // ---- writing segments (SegmentWriter.cpp)
  bool ConfirmSentence(const std::wstring& targetRtf, std::wstring_view matchField,
                       bool caretOnPair, bool protect) override;
  void WriteSegmentTranslation(const std::wstring& target, std::wstring_view matchField,
                               bool caretOnPair, bool protect) override;
  int CheckTranslationFormatMarks(const std::wstring& pair) override;
  void LeaveCurrentSegment() override;
  void ToggleProofMode() override;
  // The proof mode stands for every document shown: the active one tracks its revisions
  // while the mode is on.
  void FollowProofMode();

  // ---- the whole-document passes (DocumentPasses.cpp)
  // The active document cut down to its sources, or to its targets after the question about
  // the blanks between segments; false when no document or hidden content stopped the pass.
  bool ShowSourceOnly();
  bool ShowTargetOnly();

  // ---- the reference layouts (ReferenceLayouts.cpp)
  void ConvertToSingleLineLayout(int& fileKind) override;
  void ConvertToTwoLineLayout(int& fileKind) override;
  void ConvertToParagraphSegmentLayout(int& fileKind) override;
  void ConvertToTwoParagraphLayout(int& fileKind) override;
  // The active document rewritten; false after telling of broken markup.
  bool BuildSingleLineLayout();
  bool BuildTwoLineLayout();
  bool BuildParagraphSegmentLayout();
  bool BuildTwoParagraphLayout();
  // SegmentPairs.cpp
  bool CollectSegmentPairs(std::vector<WordSegmentPair>& pairs) override;
  void SaveDocumentCopy(const std::wstring& path) override;
  bool SaveDocumentAs(const std::wstring& path) override;
  // TargetFileUpdate.cpp
  bool UpdateTargetFile(const std::wstring& bilingualPath) override;
  void ShowSourceFile() override;
  void ShowBilingualFile() override;
  void ShowTargetFile() override;
  bool HoldsPairs() override;
  std::wstring GetRangeRtf(rt::Pos start, rt::Pos end) override;

  // ---- the view's commands
  bool OnCommand(int id) override { return commands_.OnCommand(id); }
  bool OnUpdateCommand(int id, app::CommandState& state) override {
    return commands_.OnUpdateCommand(id, state);
  }
  // Red text: colour 255 on the selection, or on what is typed next at a caret.
  void SetRedText();
  // The font-name or font-size box sent its command: its text on a selection that is not
  // collapsed.
  void ApplyFontBox(int id);

  // Keys and clicks close the interactive area's meaning pop-up first.
  void OnUserInput();

 protected:
  // What the window adds; the defaults serve a view without one.
  // The active document changed: show it (or nothing).
  virtual void ShowActiveDocument() {}
  virtual void TakeFocus() {}
  // The document changed under the control: paint it again.
  virtual void Redraw() {}
  // The document is about to close: stop showing it and close what works on it.
  virtual void ReleaseDocument() {}
  virtual void OpenFindDialog(bool replace) { (void)replace; }
  virtual void OpenPasteSpecial() {}

 private:
  // IWordHost
  void RestyleWordWindow(bool resize) override;
  // The frame routes the commands to its work view anyway; taking the focus at each selection
  // change would take it from the find dialog.
  void ActivateView() override {}
  // IWordEvents
  void OnEvent(int dispatchId) override;
  // IWordDialogs
  void ShowFind(bool replace) override { OpenFindDialog(replace); }
  void ShowPasteSpecial() override { OpenPasteSpecial(); }

  void AddCommands();
  IWordSelection* Selection() { return app_ ? app_->GetSelection() : nullptr; }
  // The active document's text of [a, b), clamped to its text; reads leave the selection.
  std::wstring Read(long a, long b);
  void Select(long a, long b);
  // Selected and its text.
  std::wstring SelectAndRead(long a, long b);
  // The whole segment around the sentence that begins at s0, selected; false when it is
  // broken.
  bool TakeWholeSegment(long s0, long end, int limit, std::wstring& pair);
  // An opening mark of a segment stands before position, within limit, and no closing mark
  // after it.
  bool InsideSegment(long position, int limit);
  // The sentence that begins at s0 by the scan rules: its end and text (already cut at the
  // delimiters). False when the scan ran into an existing segment's source end; end is then
  // where it stood.
  bool ScanSentence(long s0, const std::vector<std::wstring>& delimiters,
                    const std::vector<std::wstring>& nonDelimiters, int limit, long& end,
                    std::wstring& source);
  // The start of the sentence that holds p, from the last point no sentence crosses; p itself
  // when p begins a sentence or the scans cannot reach it.
  long SentenceStartAt(long p, const std::vector<std::wstring>& delimiters,
                       const std::vector<std::wstring>& nonDelimiters, int limit);
  // The target of the segment that begins at s replaced; false when a mark is missing.
  bool UpdateSegmentTarget(long s, long e, const TargetText& target, std::wstring_view close);
  // The objects of the target written as text at start put in place of their characters.
  void PutTargetObjects(long start, const TargetText& target);
  // [a, b) given the format look, its revision marks and hidden state kept.
  void TakeLook(long a, long b, rt::CharFormat look);
  // The marks of a new segment formatted: "{0>" at s, the tail [ts, te) of value length n.
  void FormatNewSegment(long s, long ts, long te, long n);
  // The source (or target) document of the active bilingual one, made when missing.
  void ShowCounterpartFile(bool source);
  // Under path in the document's own format, with or without saving it in place first.
  bool SaveActiveDocumentUnder(const std::wstring& path, bool saveFirst);
  void CaretToStart();
  // A file command: a failure other than the user's cancelling is told.
  void RunFileCommand(std::wstring_view command);
  bool BuildSentenceLayout(std::wstring_view middle, std::wstring_view end);
  bool BuildParagraphLayout(bool twoParagraphs);
  void ConvertToReference(bool (WordFormView::*build)(), int& fileKind);
  // The rewritten document closed unsaved and the file at path opened again.
  void ReopenUnchanged(IWordDocument& rewritten, const std::wstring& path);

  IWordClient& client_;
  std::unique_ptr<IWordApplication> app_;
  AppEventSink sink_;
  app::CommandTable commands_;
  int shaded_ = 0;
};

}  // namespace word
