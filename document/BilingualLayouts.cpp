#include "document/BilingualLayouts.h"

#include <string>
#include <vector>

#include "common/AppSettings.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "document/FileCommands.h"
#include "document/Projects.h"
#include "document/TipCaption.h"
#include "document/ViewCommands.h"
#include "memory/ParseFile.h"
#include "platform/Paths.h"
#include "platform/ui.h"
#include "richtext/OleRichEditCtrl.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/editor/IVelumirView.h"
#include "services/word/IWordFormView.h"

namespace doc {

namespace {

bool Holds(std::wstring_view path, std::wstring_view marker) {
  return path.find(marker) != std::wstring_view::npos;
}

void ShowBackToBilingualTip() {
  platform::ShowMessage(kBackToBilingualRefusal, kTipCaption, platform::Buttons::Ok,
                        platform::Icon::Information);
}

// A pair's value ends "K" once the translator confirmed it; the others were written by a run
// (an engine's answer, a memory hit) and never confirmed.
bool ConfirmedValue(std::wstring_view value) { return !value.empty() && value.back() == L'K'; }

}  // namespace

// What one text layout calls of the bilingual view and of the Word view.
struct BilingualLayouts::Calls {
  bool (editor::IVelumirView::*view)();
  void (word::IWordFormView::*word)(int& fileKind);

  static Calls Of(BilingualLayout layout) {
    switch (layout) {
      case BilingualLayout::LinePairs:
        return {&editor::IVelumirView::ConvertToLinePairs,
                &word::IWordFormView::ConvertToSingleLineLayout};
      case BilingualLayout::StackedLines:
        return {&editor::IVelumirView::ConvertToStackedLines,
                &word::IWordFormView::ConvertToTwoLineLayout};
      case BilingualLayout::ParagraphSegments:
        return {&editor::IVelumirView::ConvertToParagraphSegments,
                &word::IWordFormView::ConvertToParagraphSegmentLayout};
      default:
        return {&editor::IVelumirView::ConvertToStackedParagraphs,
                &word::IWordFormView::ConvertToTwoParagraphLayout};
    }
  }
};

// The document's file is the one the title names and the one last opened.
void BilingualLayouts::ShowTitle() {
  doc_.SetCurrentFilePath(doc_.GetPathName());
  client_.Frame().SetTitleText(doc_.GetPathName());
}

// Work mode "Doc": Word writes the reference document and the document follows its path.
bool BilingualLayouts::WriteInWord(const Calls& calls) {
  word::IWordFormView* word = doc_.WordView();
  if (!word) return false;
  std::wstring folder, name;
  word->GetDocumentPath(folder, name);
  int kind = static_cast<int>(OpenFileKind());
  (word->*calls.word)(kind);
  SetOpenFileKind(static_cast<FileKind>(kind));
  const std::wstring path = word->GetDocumentPath(folder, name);
  if (folder.empty() && name.empty()) return true;
  // The reference document (or the bilingual one again) is what the title names.
  doc_.SetPathName(path, true);
  ShowTitle();
  return true;
}

// An untitled document is saved under a name of the user's choice first; false on Cancel.
bool BilingualLayouts::SaveUntitled() {
  if (!doc_.GetPathName().empty()) return true;
  static const std::vector<platform::FileFilter> filters = {{L"Rtf File(*.rtf)", L"*.rtf"}};
  const auto chosen = platform::GetUi().ChooseSaveFile({}, filters, {});
  if (!chosen || chosen->empty()) return false;
  std::wstring path = *chosen;
  if (platform::ExtensionOf(path).empty()) path += L".rtf";
  if (!doc_.OnSaveDocument(path)) return false;
  doc_.SetPathName(path, true);
  return true;
}

// The layout becomes the document: the reference file beside the bilingual one.
bool BilingualLayouts::SaveAsReference(const std::wstring& reference) {
  if (!doc_.OnSaveDocument(reference)) return false;
  doc_.SetPathName(reference, true);
  ShowTitle();
  SetOpenFileKind(FileKind::Other);
  return true;
}

// Work mode "Rtf". The bilingual state is saved before the rewrite; a rewrite that meets broken
// markup has told the user and left the text as it was, and nothing more is written.
bool BilingualLayouts::WriteInView(const Calls& calls, bool replace) {
  MarkupUnguarded unguarded;
  if (!SaveUntitled()) return false;
  const std::wstring path = doc_.GetPathName();
  if (Holds(path, L"_Tar.") || Holds(path, L"_Ori.")) {
    ShowBackToBilingualTip();
    return false;
  }
  if (!view_) return false;
  doc_.OnSaveDocument(path);
  if (!(view_->*calls.view)()) return false;
  if (Holds(path, L"_Bil.")) {
    if (replace) return doc_.OnSaveDocument(path);
    return SaveAsReference(ReplaceNameMarker(path, L"_Bil.", L"_Ref."));
  }
  const std::wstring reference = InsertNameMarker(path, L"_Ref");
  doc_.SetPathName(reference, true);
  if (!doc_.OnSaveDocument(reference)) return false;
  doc_.RunFileSaveAs();
  SetOpenFileKind(FileKind::Other);
  return true;
}

bool BilingualLayouts::Write(BilingualLayout layout, bool replace) {
  if (DlgFileTypeSelectPresenter::IsTmx(layout)) {
    ExportTmx(layout);
    return true;
  }
  const Calls calls = Calls::Of(layout);
  if (common::TheSettings().InDocMode()) return WriteInWord(calls);
  return WriteInView(calls, replace);
}

void BilingualLayouts::ExportTmx(BilingualLayout version) {
  const std::wstring path = doc_.GetPathName();
  if (path.empty()) {
    platform::ShowMessage(L"请点击“另存为”并选择或输入文件名！");
    return;
  }
  const std::wstring tmxPath = ProjectSiblingPath(path, L"tmx");
  std::vector<memory::TmxPair> pairs;
  if (common::TheSettings().InDocMode()) {
    // A walk stopped by hidden content has said so: no file of half the pairs.
    auto collected = CollectWordPairs();
    if (!collected) return;
    pairs = std::move(*collected);
  } else {
    pairs = CollectViewPairs();
  }
  memory::CParseFile writer;
  switch (version) {
    case BilingualLayout::Tmx11: writer.ExportTmx11(tmxPath, pairs); break;
    case BilingualLayout::Tmx14: writer.ExportTmx14(tmxPath, pairs); break;
    case BilingualLayout::Tmx14b: writer.ExportTmx14b(tmxPath, pairs); break;
    default: break;
  }
}

// The ribbon's reference format: an existing reference file of the project may be opened
// instead; true when the command ends there.
bool BilingualLayouts::OpenExistingReference() {
  if (common::ProjectInfoPath().empty()) return false;
  const std::wstring reference = ProjectFilePath(L"_Ref.rtf");
  const auto existing = reference.empty() ? std::nullopt : platform::FindExistingFile(reference);
  if (!existing) return false;
  const platform::Answer answer = platform::ShowMessage(
      L"参考格式文件(_Ref.)已经存在，\n点击“是”直接打开；\n点击“否”继续进行双语格式变换。",
      L"VELUMIR", platform::Buttons::YesNoCancel, platform::Icon::Question);
  if (answer == platform::Answer::No) return false;
  if (answer != platform::Answer::Yes) return true;
  if (doc_.IsModified()) doc_.RunFileSave();
  {
    MarkupUnguarded unguarded;
    if (!doc_.OnOpenDocument(*existing)) return true;
  }
  SetOpenFileKind(FileKind::Other);
  ShowTitle();
  doc_.BindProjectToFile(doc_.GetPathName());
  return true;
}

void BilingualLayouts::Transform(bool ribbonCommand) {
  if (common::TableMode()) {
    platform::ShowMessage(kBackToSingleColumnMessage);
    return;
  }
  const std::wstring path = doc_.GetPathName();
  if (Holds(path, L"_Tar.") || Holds(path, L"_Ori.")) {
    ShowBackToBilingualTip();
    return;
  }
  if (!Holds(path, L"_Bil.")) {
    platform::ShowMessage(kNotBilingualRefusal);
    return;
  }
  if (ribbonCommand) {
    if (!OpenExistingReference()) Write(BilingualLayout::StackedParagraphs, false);
    return;
  }
  DlgFileTypeSelectPresenter presenter;
  presenter.OnInitDialog();
  if (!client_.ShowDlgFileTypeSelect(presenter)) return;
  const auto layout = presenter.Chosen();
  if (!layout) return;
  Write(*layout, presenter.form.replace != 0);
}

std::vector<memory::TmxPair> BilingualLayouts::CollectViewPairs() {
  std::vector<memory::TmxPair> pairs;
  const std::wstring text = text_.Text();
  constexpr std::size_t npos = std::wstring::npos;
  for (std::size_t from = 0;;) {
    const std::size_t s = text.find(L"{0>", from);
    if (s == npos) break;
    // The source ends at the first "<}" of this pair, never at one before its "{0>".
    const std::size_t a = text.find(L"<}", s + 3);
    const std::size_t c = a == npos ? npos : text.find(L"{>", a);
    const std::size_t f = c == npos ? npos : text.find(L"<0}", c);
    if (f == npos) break;
    const std::wstring source = text.substr(s + 3, a - s - 3);
    const std::wstring target = text.substr(c + 2, f - c - 2);
    text_.SetSel(static_cast<rt::Pos>(c + 2), static_cast<rt::Pos>(f));
    // The two texts apart: a "|^|" or "^" of either stays in it. A confirmed pair's value
    // ends "K"; the others were written by a run and never confirmed.
    const std::wstring value = text.substr(a + 2, c - a - 2);
    if (!source.empty() && !target.empty() && target != L" ")
      pairs.push_back({source, target, ConfirmedValue(value)});
    from = f;
  }
  return pairs;
}

std::optional<std::vector<memory::TmxPair>> BilingualLayouts::CollectWordPairs() {
  word::IWordFormView* word = doc_.WordView();
  std::vector<word::WordSegmentPair> segments;
  if (!word || !word->CollectSegmentPairs(segments)) return std::nullopt;
  std::vector<memory::TmxPair> pairs;
  for (word::WordSegmentPair& segment : segments)
    pairs.push_back({std::move(segment.source), std::move(segment.target), ConfirmedValue(segment.value)});
  return pairs;
}

}  // namespace doc
