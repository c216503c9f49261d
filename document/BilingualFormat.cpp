// The bilingual format transform: the reading layouts of the bilingual text (written beside
// the bilingual file or over it), the TMX exports of its pairs and the collection of the pairs.
#include "document/BilingualFormat.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/AppSettings.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "document/FileCommands.h"
#include "document/Projects.h"
#include "document/VelumirDoc.h"
#include "document/ViewCommands.h"
#include "memory/ParseFile.h"
#include "platform/Paths.h"
#include "platform/ui.h"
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

// What one text layout calls of the bilingual view and of the Word view.
struct LayoutCalls {
  bool (editor::IVelumirView::*view)();
  void (word::IWordFormView::*word)(int& fileKind);
};

LayoutCalls CallsOf(BilingualLayout layout) {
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

// Work mode "Doc": Word writes the reference document and the document follows its path.
bool WriteLayoutInWord(CVelumirDoc& doc, const LayoutCalls& calls) {
  word::IWordFormView* word = WordViewOf(doc);
  if (!word) return false;
  std::wstring folder, name;
  word->GetDocumentPath(folder, name);
  int kind = static_cast<int>(OpenFileKind());
  (word->*calls.word)(kind);
  SetOpenFileKind(static_cast<FileKind>(kind));
  const std::wstring path = word->GetDocumentPath(folder, name);
  if (folder.empty() && name.empty()) return true;
  // The reference document (or the bilingual one again) is what the title names.
  doc.SetPathName(path, true);
  doc.SetCurrentFilePath(doc.GetPathName());
  Client().Frame().SetTitleText(doc.GetPathName());
  return true;
}

// An untitled document is saved under a name of the user's choice first; false on Cancel.
bool SaveUntitledForLayout(CVelumirDoc& doc) {
  if (!doc.GetPathName().empty()) return true;
  static const std::vector<platform::FileFilter> filters = {{L"Rtf File(*.rtf)", L"*.rtf"}};
  const auto chosen = platform::GetUi().ChooseSaveFile({}, filters, {});
  if (!chosen || chosen->empty()) return false;
  std::wstring path = *chosen;
  if (platform::ExtensionOf(path).empty()) path += L".rtf";
  if (!doc.OnSaveDocument(path)) return false;
  doc.SetPathName(path, true);
  return true;
}

// The layout becomes the document: the reference file beside the bilingual one.
bool SaveAsReference(CVelumirDoc& doc, const std::wstring& reference) {
  if (!doc.OnSaveDocument(reference)) return false;
  doc.SetPathName(reference, true);
  doc.SetCurrentFilePath(doc.GetPathName());
  Client().Frame().SetTitleText(doc.GetPathName());
  SetOpenFileKind(FileKind::Other);
  return true;
}

// Work mode "Rtf". The bilingual state is saved before the rewrite; a rewrite that meets broken
// markup has told the user and left the text as it was, and nothing more is written.
bool WriteLayoutInView(CVelumirDoc& doc, const LayoutCalls& calls, bool replace) {
  MarkupUnguarded unguarded;
  if (!SaveUntitledForLayout(doc)) return false;
  const std::wstring path = doc.GetPathName();
  if (Holds(path, L"_Tar.") || Holds(path, L"_Ori.")) {
    ShowBackToBilingualTip();
    return false;
  }
  editor::IVelumirView* view = doc.Links().view;
  if (!view) return false;
  doc.OnSaveDocument(path);
  if (!(view->*calls.view)()) return false;
  if (Holds(path, L"_Bil.")) {
    if (replace) return doc.OnSaveDocument(path);
    return SaveAsReference(doc, ReplaceNameMarker(path, L"_Bil.", L"_Ref."));
  }
  const std::wstring reference = InsertNameMarker(path, L"_Ref");
  doc.SetPathName(reference, true);
  if (!doc.OnSaveDocument(reference)) return false;
  FileSaveAs(doc);
  SetOpenFileKind(FileKind::Other);
  return true;
}

bool WriteLayout(CVelumirDoc& doc, BilingualLayout layout, bool replace) {
  const LayoutCalls calls = CallsOf(layout);
  if (common::TheSettings().InDocMode()) return WriteLayoutInWord(doc, calls);
  return WriteLayoutInView(doc, calls, replace);
}

// A pair's value ends "K" once the translator confirmed it; the others were written by a run
// (an engine's answer, a memory hit) and never confirmed.
bool ConfirmedValue(std::wstring_view value) { return !value.empty() && value.back() == L'K'; }

void ExportTmx(CVelumirDoc& doc, memory::CParseFile::Version version) {
  const std::wstring path = doc.GetPathName();
  if (path.empty()) {
    platform::ShowMessage(L"请点击“另存为”并选择或输入文件名！");
    return;
  }
  const std::wstring tmxPath = ProjectSiblingPath(path, L"tmx");
  std::vector<memory::TmxPair> pairs;
  if (common::TheSettings().InDocMode()) {
    // A walk stopped by hidden content has said so: no file of half the pairs.
    if (!doc.CollectWordPairs(pairs)) return;
  } else {
    doc.CollectViewPairs(pairs);
  }
  memory::CParseFile writer;
  switch (version) {
    case memory::CParseFile::Version::Tmx11: writer.ExportTmx11(tmxPath, pairs); break;
    case memory::CParseFile::Version::Tmx14: writer.ExportTmx14(tmxPath, pairs); break;
    case memory::CParseFile::Version::Tmx14b: writer.ExportTmx14b(tmxPath, pairs); break;
  }
}

// The ribbon's reference format: an existing reference file of the project may be opened
// instead; true when the command ends there.
bool OpenExistingReference(CVelumirDoc& doc) {
  if (common::ProjectInfoPath().empty()) return false;
  const std::wstring reference = ProjectFilePath(L"_Ref.rtf");
  const auto existing = reference.empty() ? std::nullopt : platform::FindExistingFile(reference);
  if (!existing) return false;
  const platform::Answer answer = platform::ShowMessage(
      L"参考格式文件(_Ref.)已经存在，\n点击“是”直接打开；\n点击“否”继续进行双语格式变换。",
      L"VELUMIR", platform::Buttons::YesNoCancel, platform::Icon::Question);
  if (answer == platform::Answer::No) return false;
  if (answer != platform::Answer::Yes) return true;
  if (doc.IsModified()) FileSave(doc);
  {
    MarkupUnguarded unguarded;
    if (!doc.OnOpenDocument(*existing)) return true;
  }
  SetOpenFileKind(FileKind::Other);
  doc.SetCurrentFilePath(doc.GetPathName());
  Client().Frame().SetTitleText(doc.GetPathName());
  doc.BindProjectToFile(doc.GetPathName());
  return true;
}

}  // namespace

// ---------------------------------------------------------------- the dialog's rules

void DlgFileTypeSelectPresenter::OnInitDialog() { form = DlgFileTypeSelectForm{}; }

bool DlgFileTypeSelectPresenter::OnRadioClicked(int id) {
  const auto at = std::find(kLayoutRadioIds.begin(), kLayoutRadioIds.end(), id);
  if (at == kLayoutRadioIds.end()) return false;
  const auto chosen = static_cast<std::size_t>(at - kLayoutRadioIds.begin());
  for (std::size_t i = 0; i < form.radios.size(); ++i) form.radios[i] = i == chosen ? 0 : 1;
  if (IsTmx(static_cast<BilingualLayout>(chosen))) form.replace = 0;
  return true;
}

std::optional<BilingualLayout> DlgFileTypeSelectPresenter::Chosen() const {
  for (std::size_t i = 0; i < form.radios.size(); ++i)
    if (form.radios[i] == 0) return static_cast<BilingualLayout>(i);
  return std::nullopt;
}

// ---------------------------------------------------------------- the command

void CVelumirDoc::OnBilingualFormat() {
  if (common::TableMode()) {
    platform::ShowMessage(kBackToSingleColumnMessage);
    return;
  }
  const std::wstring path = GetPathName();
  if (Holds(path, L"_Tar.") || Holds(path, L"_Ori.")) {
    ShowBackToBilingualTip();
    return;
  }
  if (!Holds(path, L"_Bil.")) {
    platform::ShowMessage(kNotBilingualRefusal);
    return;
  }
  if (ribbonCommand_) {
    if (!OpenExistingReference(*this)) WriteStackedParagraphLayout(false);
    return;
  }
  DlgFileTypeSelectPresenter presenter;
  presenter.OnInitDialog();
  if (!Client().ShowDlgFileTypeSelect(presenter)) return;
  const auto layout = presenter.Chosen();
  if (!layout) return;
  const bool replace = presenter.form.replace != 0;
  switch (*layout) {
    case BilingualLayout::Tmx11: ExportTmx11File(); break;
    case BilingualLayout::Tmx14: ExportTmx14File(); break;
    case BilingualLayout::Tmx14b: ExportTmx14bFile(); break;
    default: WriteLayout(*this, *layout, replace); break;
  }
}

bool CVelumirDoc::WriteLinePairLayout(bool replace) {
  return WriteLayout(*this, BilingualLayout::LinePairs, replace);
}
bool CVelumirDoc::WriteStackedLineLayout(bool replace) {
  return WriteLayout(*this, BilingualLayout::StackedLines, replace);
}
bool CVelumirDoc::WriteParagraphSegmentLayout(bool replace) {
  return WriteLayout(*this, BilingualLayout::ParagraphSegments, replace);
}
bool CVelumirDoc::WriteStackedParagraphLayout(bool replace) {
  return WriteLayout(*this, BilingualLayout::StackedParagraphs, replace);
}

void CVelumirDoc::ExportTmx11File() { ExportTmx(*this, memory::CParseFile::Version::Tmx11); }
void CVelumirDoc::ExportTmx14File() { ExportTmx(*this, memory::CParseFile::Version::Tmx14); }
void CVelumirDoc::ExportTmx14bFile() { ExportTmx(*this, memory::CParseFile::Version::Tmx14b); }

int CVelumirDoc::CollectViewPairs(std::vector<memory::TmxPair>& pairs) {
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
  return 1;
}

bool CVelumirDoc::CollectWordPairs(std::vector<memory::TmxPair>& pairs) {
  word::IWordFormView* word = WordView();
  std::vector<word::WordSegmentPair> segments;
  if (!word || !word->CollectSegmentPairs(segments)) return false;
  for (word::WordSegmentPair& segment : segments)
    pairs.push_back({std::move(segment.source), std::move(segment.target), ConfirmedValue(segment.value)});
  return true;
}

}  // namespace doc
