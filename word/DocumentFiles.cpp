// Switching the hosted Word between a translation's bilingual, source and target documents,
// making a missing source or target from the bilingual one, and the view's open and save-as.
#include "word/DocumentFiles.h"

#include <string>

#include "common/StringUtil.h"
#include "document/Projects.h"
#include "document/ViewCommands.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "richtext/Editor.h"
#include "word/WordFormView.h"

namespace word {

namespace {

constexpr wchar_t kFileNotFound[] = L"没有找到此文件！";

bool Holds(std::wstring_view name, std::wstring_view marker) {
  return name.find(marker) != std::wstring_view::npos;
}

void Tell(const WordError& e) { platform::ShowMessage(platform::Utf8ToWide(e.what())); }

// What the source and the target switch differ in.
struct CounterpartRoad {
  std::wstring_view own;    // the marker of the document asked for
  std::wstring_view other;  // the marker of the other one, which refuses
  const wchar_t* refusal;
  bool (WordFormView::*pass)();
};

const CounterpartRoad kSourceRoad{kSourceMarker, kTargetMarker,
                                  L"请先返回到双语对照状态下再显示原文！",
                                  &WordFormView::ShowSourceOnly};
const CounterpartRoad kTargetRoad{kTargetMarker, kSourceMarker,
                                  L"请先返回到双语对照状态下再显示译文！",
                                  &WordFormView::ShowTargetOnly};

}  // namespace

std::wstring ReplaceEveryMarker(std::wstring_view name, std::wstring_view from,
                                std::wstring_view to) {
  std::wstring result(name);
  common::ReplaceAllWide(result, from, to);
  return result;
}

std::wstring NewCounterpartName(std::wstring_view name, std::wstring_view marker) {
  return doc::ReplaceNameMarker(name, kBilingualMarker, marker);
}

std::wstring PlainCounterpartName(std::wstring_view name, std::wstring_view marker) {
  std::wstring result(name);
  const std::wstring_view stem = marker.substr(0, marker.size() - 1);  // without its dot
  const std::size_t dot = result.rfind(L'.');
  if (dot == std::wstring::npos) return result.append(stem);
  return result.insert(dot, stem);
}

std::wstring PlainNameOfCounterpart(std::wstring_view name, std::wstring_view marker) {
  const std::size_t at = name.rfind(marker);
  if (at == std::wstring_view::npos) return {};
  std::wstring result(name);
  result.replace(at, marker.size(), L".");
  return result;
}

bool WordFormView::HoldsPairs() {
  const rt::Editor* editor = ActiveEditor();
  if (!editor) return false;
  const std::wstring_view text = editor->Doc().Text();
  const auto pair = [&](std::wstring_view open, std::wstring_view close) {
    const std::size_t at = text.find(open);
    return at != std::wstring_view::npos && text.find(close, at) != std::wstring_view::npos;
  };
  return pair(L"{0>", L"<0}") || pair(L"{*>", L"<*}");
}

std::wstring BilingualNameOfPlain(std::wstring_view name) {
  const std::size_t dot = name.rfind(L'.');
  if (dot == std::wstring_view::npos) return std::wstring(name);
  // A long stem is cut so that the names made from the bilingual name still fit.
  const std::wstring_view extension = name.substr(dot);
  return doc::FittedStem(name.substr(0, dot), extension) + L"_Bil" + std::wstring(extension);
}

void WordFormView::ShowSourceFile() { ShowCounterpartFile(true); }
void WordFormView::ShowTargetFile() { ShowCounterpartFile(false); }

void WordFormView::ShowCounterpartFile(bool source) {
  const CounterpartRoad& road = source ? kSourceRoad : kTargetRoad;
  if (!app_) return;
  TakeFocus();
  IWordDocument* document = app_->GetActiveDocument();
  if (!document) return;
  if (document->GetPath().empty()) {
    try {
      document->Save();  // asks for a name
    } catch (const WordError&) {
      return;  // cancelled
    }
    if (document->GetPath().empty()) return;
  }
  const std::wstring folder = document->GetPath();
  const std::wstring name = document->GetName();
  if (Holds(name, road.own)) return;  // already shown
  if (Holds(name, road.other)) {
    platform::ShowMessage(road.refusal);
    return;
  }
  if (shaded_ == 1) {
    RunWordMacro(L"DefaultCharShading");
    shaded_ = 0;
  }
  const bool bilingual = Holds(name, kBilingualMarker);
  // A document without pairs has no source or target to make.
  if (!bilingual && !HoldsPairs()) return;
  try {
    if (bilingual) {
      document->Save();
      if (OpenDocument(platform::JoinPath(folder, ReplaceEveryMarker(name, kBilingualMarker,
                                                                     road.own))))
        return;
      // The open may have closed the bilingual document and opened it again: only the active
      // document, when it is that file, is cut.
      document = app_->GetActiveDocument();
      if (!document || document->GetPath() != folder || document->GetName() != name) return;
    }
    document->Save();
  } catch (const WordError& e) {
    Tell(e);
    return;
  }
  LeaveCurrentSegment();
  const bool cut = (this->*road.pass)();
  if (!cut) {
    // The pass told why it stopped; a half-cut document is neither kept nor saved.
    ReopenUnchanged(*document, platform::JoinPath(folder, name));
    return;
  }
  // A plain document that holds pairs is a bilingual one by another name: its source or target
  // gets the name with the marker before its extension, and the document itself stays as saved.
  const std::wstring path = platform::JoinPath(
      folder, bilingual ? NewCounterpartName(name, road.own) : PlainCounterpartName(name, road.own));
  try {
    document->SaveAs(path, document->GetSaveFormat());
  } catch (const WordError& e) {
    // The cut document must not stay open under the bilingual name.
    Tell(e);
    ReopenUnchanged(*document, platform::JoinPath(folder, name));
    return;
  }
  document->Activate();
  CaretToStart();
}

void WordFormView::ShowBilingualFile() {
  if (!app_) return;
  TakeFocus();
  IWordDocument* document = app_->GetActiveDocument();
  if (!document) return;
  if (document->GetPath().empty()) RunFileSaveAs();
  // A document that still has no folder has nowhere for its bilingual file.
  const std::wstring folder = document->GetPath();
  if (folder.empty()) return;
  const std::wstring name = document->GetName();
  std::wstring bilingual;
  if (Holds(name, kSourceMarker) || Holds(name, kTargetMarker)) {
    const std::wstring_view marker = Holds(name, kSourceMarker) ? kSourceMarker : kTargetMarker;
    bilingual = ReplaceEveryMarker(name, marker, kBilingualMarker);
    // The source or target of a plain document that held the pairs goes back to that document.
    const std::wstring plain = PlainNameOfCounterpart(name, marker);
    if (!platform::FileExists(platform::JoinPath(folder, bilingual)) && !plain.empty() &&
        platform::FileExists(platform::JoinPath(folder, plain)))
      bilingual = plain;
  } else if (!Holds(name, kBilingualMarker)) {
    RunFileSave();
    bilingual = BilingualNameOfPlain(name);
    if (platform::ShowMessage(L"创建并启用双语文件？", {}, platform::Buttons::OkCancel,
                              platform::Icon::Information) != platform::Answer::Ok)
      return;
    SaveDocumentAs(platform::JoinPath(folder, bilingual));
  } else {
    return;  // the bilingual document is shown
  }
  if (OpenDocument(platform::JoinPath(folder, bilingual))) CaretToStart();
}

bool WordFormView::OpenDocument(const std::wstring& path) {
  if (!app_) return false;
  IWordDocuments& documents = app_->GetDocuments();
  TakeFocus();
  std::wstring previous;
  if (IWordDocument* active = app_->GetActiveDocument()) {
    if (!active->GetPath().empty())
      previous = platform::JoinPath(active->GetPath(), active->GetName());
    if (documents.GetCount() > 1) {
      try {
        active->Close();  // Word asks about unsaved changes
      } catch (const WordError&) {
        return false;  // the user kept the document
      }
    }
  }
  try {
    documents.Open(path).Activate();
    return true;
  } catch (const WordError& e) {
    // A file that is there but cannot be read says why.
    if (platform::FileExists(path))
      Tell(e);
    else
      platform::ShowMessage(kFileNotFound);
  }
  if (!previous.empty()) {
    try {
      documents.Open(previous).Activate();
    } catch (const WordError& e) {
      Tell(e);
    }
  }
  return false;
}

bool WordFormView::SaveDocumentAs(const std::wstring& path) {
  return SaveActiveDocumentUnder(path, true);
}
void WordFormView::SaveDocumentCopy(const std::wstring& path) {
  SaveActiveDocumentUnder(path, false);
}

bool WordFormView::SaveActiveDocumentUnder(const std::wstring& path, bool saveFirst) {
  if (!app_) return false;
  TakeFocus();
  IWordDocument* document = app_->GetActiveDocument();
  if (!document) return false;
  if (document->GetPath().empty()) {
    if (!saveFirst) return false;
    try {
      document->Save();  // asks for a name
    } catch (const WordError&) {
      return false;  // cancelled
    }
    if (document->GetPath().empty()) return false;
  }
  try {
    if (saveFirst) document->Save();
    // In the document's own format, whatever the new name's extension.
    document->SaveAs(path, document->GetSaveFormat());
    return true;
  } catch (const WordError& e) {
    Tell(e);
    return false;
  }
}

void WordFormView::CaretToStart() {
  if (IWordSelection* selection = Selection()) {
    selection->SetStart(0);
    selection->SetEnd(0);
  }
  Redraw();
}

}  // namespace word
