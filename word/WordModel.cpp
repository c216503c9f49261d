// The Word objects over the rich-text model.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "document/DocConverter.h"
#include "services/IDocumentClient.h"
#include "platform/Clipboard.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "richtext/Editor.h"
#include "richtext/PlainText.h"
#include "richtext/RtfFile.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "word/WordAutomation.h"
#include "word/WordText.h"

namespace word {
namespace {

// Word has more than 144 bars; the host view restores bars 1..N-144 at close.
constexpr int kCommandBarCount = 160;
// No ribbon to push out of view: the layout for Word before version 12 applies.
constexpr wchar_t kVersion[] = L"11.0";
// ToggleBackColor compares a run's back colour with these values exactly. If one is changed, text
// marked with the old value is recoloured by the next toggle instead of being cleared.
constexpr rt::ColorRef kHighlight = rt::Rgb(255, 255, 0);
constexpr rt::ColorRef kShading = rt::Rgb(217, 217, 217);

// Being noreturn, it lets a caller use a pointer or optional straight after the check that calls
// it.
[[noreturn]] void Fail(const std::wstring& text) { throw WordError(platform::WideToUtf8(text)); }

class Application;

// A detached description of the selection's characters: the setters change only this object, and
// the document changes when it is handed to Selection::SetFont. For text of mixed faces and sizes,
// SetSize(12) makes GetSize give 12 and puts only the size in change_, so applying it leaves the
// faces as they were.
class Font : public IWordFont {
 public:
  explicit Font(const rt::CharFormat& described) : look_(described) {}

  // An empty name means that the described format gives no single face.
  std::wstring GetName() const override { return look_.Has(rt::cf::Face) ? look_.face : L""; }
  void SetName(const std::wstring& name) override {
    Change(rt::cf::Face, [&](rt::CharFormat& f) {
      // The pitch and family described the former face, so they are reset along with the name.
      f.face = name.substr(0, rt::cf::kMaxFaceLength);
      f.pitchFamily = 0;
    });
  }
  // Heights are kept in twentieths of a point: a height of 210 reads as 10.5 points.
  float GetSize() const override {
    return look_.Has(rt::cf::Size) ? static_cast<float>(look_.height) / 20.0f
                                   : static_cast<float>(kUndefined);
  }
  void SetSize(float points) override {
    // The negated comparison refuses NaN as well as zero and negative sizes.
    if (!(points > 0)) Fail(L"字号无效。");
    Change(rt::cf::Size,
           [&](rt::CharFormat& f) { f.height = static_cast<std::int32_t>(std::lround(points * 20)); });
  }
  int GetSubscript() const override { return Flag(rt::cf::Subscript); }
  void SetSubscript(int on) override {
    // The two effects exclude each other, so both bits go into the mask and both are cleared
    // first. Turning subscript on therefore removes superscript, and turning it off leaves the
    // text with neither.
    Change(rt::cf::Subscript | rt::cf::Superscript, [&](rt::CharFormat& f) {
      f.effects &= ~(rt::cf::Subscript | rt::cf::Superscript);
      if (on) f.effects |= rt::cf::Subscript;
    });
  }
  int GetHidden() const override { return Flag(rt::cf::Hidden); }
  void SetHidden(int on) override {
    Change(rt::cf::Hidden, [&](rt::CharFormat& f) {
      f.effects = on ? (f.effects | rt::cf::Hidden) : (f.effects & ~rt::cf::Hidden);
    });
  }
  int GetColor() const override {
    // A format without the colour bit has no single colour to give. Otherwise the automatic colour
    // is told apart by its effect bit, not by the value in color.
    if (!look_.Has(rt::cf::Color)) return kUndefined;
    return look_.Is(rt::cf::AutoColor) ? kColorAutomatic : static_cast<int>(look_.color & 0xFFFFFF);
  }
  void SetColor(int bgr) override {
    Change(rt::cf::Color, [&](rt::CharFormat& f) {
      // The effect bit decides between automatic and explicit colour, so it must be set or cleared
      // together with the value.
      if (bgr == kColorAutomatic) {
        f.effects |= rt::cf::AutoColor;
        f.color = 0;
      } else {
        f.effects &= ~rt::cf::AutoColor;
        f.color = static_cast<rt::ColorRef>(bgr) & 0xFFFFFF;
      }
    });
  }
  // The model keeps no character spacing: every character stands at normal spacing.
  float GetSpacing() const override { return 0.0f; }
  void SetSpacing(float points) override {
    // Zero is accepted so that a value read from GetSpacing can be written back.
    if (points != 0.0f) Fail(L"此文档不支持字符间距。");
  }

  const rt::CharFormat& Changes() const { return change_; }

 private:
  // Gives three answers: kUndefined when the format does not settle the effect, kTrue when it is
  // on, 0 when it is off.
  int Flag(std::uint32_t effect) const {
    if (!look_.Has(effect)) return kUndefined;
    return look_.Is(effect) ? kTrue : 0;
  }
  // Runs the same edit on both formats, then marks the fields as valid in both. The edit must set
  // every field named in mask and no others: a field outside the mask would not be applied, and
  // one in the mask but left unset would be applied with its default value.
  template <typename F>
  void Change(std::uint32_t mask, F set) {
    set(look_);
    set(change_);
    look_.mask |= mask;
    change_.mask |= mask;
  }

  rt::CharFormat look_;    // what the getters give
  rt::CharFormat change_;  // what SetFont applies
};

class Document;

// Keeps the search settings between calls, together with what is needed to tell whether the
// selection is still the last hit. It searches whichever document is active when Execute runs.
class Find : public IWordFind {
 public:
  explicit Find(Application& app) : app_(app) {}
  // The program sets no formatting conditions, so there are none to clear.
  void ClearFormatting() override {}
  void SetText(const std::wstring& text) override { text_ = text; }
  void SetWrap(int wrap) override { wrap_ = wrap; }
  void SetMatchCase(bool matchCase) override { matchCase_ = matchCase; }
  bool Execute() override;

 private:
  Application& app_;
  std::wstring text_;
  // Only the value 1 makes Execute start again from the beginning of the text; any other value
  // stops at the end.
  int wrap_ = 0;
  bool matchCase_ = false;
  // The last hit while it is still the selection it made.
  std::optional<rt::Range> lastHit_;
  // Compared by address only and never dereferenced, since the document may have been closed
  // between two searches.
  const Document* hitDoc_ = nullptr;
  unsigned hitSerial_ = 0;
};

// One open document: an editor with its content, plus the file name, format and selection that
// Word code expects. Documents owns it through a unique_ptr, and Close destroys it, so no
// reference to it may be used after that call.
class Document : public IWordDocument {
 public:
  // Records the path and derives the folder and name from it, but reads nothing; Load fills the
  // content.
  Document(Application& app, std::wstring path, int format);

  std::wstring GetName() const override { return name_; }
  std::wstring GetPath() const override { return folder_; }
  int GetSaveFormat() const override { return format_; }
  bool GetTrackRevisions() const override { return trackRevisions_; }
  // The user's own edits in the view are tracked by the editor itself.
  void SetTrackRevisions(bool on) override {
    trackRevisions_ = on;
    editor_.SetTrackChanges(on);
  }
  void Activate() override;
  void Save() override;
  void SaveAs(const std::wstring& path, int fileFormat) override;
  void Close(SaveChanges saveChanges) override;
  rt::Editor& Editor() override { return editor_; }

  // The Word selection. It is the editor's one except over text that is all hidden, which the
  // editor does not select; a selection the user made in the view is taken over.
  rt::Range Sel() {
    // shown_ is what the editor reported after the last Select. Suppose hidden text 5..9 was
    // selected and the editor settled on 5..5: while it still reports 5..5 the Word selection
    // stays 5..9, and once it reports anything else the user has moved and that range wins.
    if (editor_.GetSel() != shown_) {
      sel_ = editor_.GetSel();
      shown_ = sel_;
    }
    return sel_;
  }
  void Select(rt::Range r) {
    // The serial goes up even when the same range is set again, so Find can tell that the
    // selection was set anew.
    ++selSerial_;
    sel_ = r;
    editor_.SetSel(r.start, r.end);
    // Read back rather than copied from r, because the editor may settle on another range than the
    // one asked for.
    shown_ = editor_.GetSel();
  }

  // Changes with every selection the program sets.
  unsigned SelSerial() const { return selSerial_; }
  void Load(const std::wstring& path);
  void SetUntitledName(const std::wstring& name) { name_ = name; }
  const std::wstring& FullPath() const { return path_; }
  void CloseWithoutAsking(SaveChanges saveChanges);

 private:
  void WriteFile(const std::wstring& path, int fileFormat);

  Application& app_;
  rt::Editor editor_;
  // The range Word code sees; shown_ below is the editor's own range at the time this one was set.
  rt::Range sel_;
  rt::Range shown_;
  unsigned selSerial_ = 0;
  // Empty until the document has a file, which is how Save and the save commands recognise a new
  // document.
  std::wstring path_;
  std::wstring folder_;
  std::wstring name_;
  int format_ = format::Rtf;
  bool trackRevisions_ = false;
  // The bytes of the RTF file as last read or written: saving an unchanged document writes
  // them again, so what the model does not keep is not lost.
  std::optional<std::string> rtfBytes_;
  // What of the opened file the model cannot keep: told once, before the first write over it.
  std::wstring droppedNotice_;
};

// A single object serves all documents: each call looks up the active one through Doc() and fails
// if there is none. Nothing about the range is stored here, so switching documents switches the
// selection too.
class Selection : public IWordSelection {
 public:
  explicit Selection(Application& app) : app_(app), find_(app) {}

  std::wstring GetText() const override;
  void SetText(const std::wstring& text) override;
  std::wstring GetFormattedText() const override { return GetText(); }
  long GetStart() const override;
  void SetStart(long start) override;
  long GetEnd() const override;
  void SetEnd(long end) override;
  std::unique_ptr<IWordFont> GetFont() const override;
  void SetFont(const IWordFont& font) override;
  IWordFind& GetFind() override { return find_; }
  void Copy() override;

 private:
  Document& Doc() const;

  Application& app_;
  Find find_;
};

class Documents : public IWordDocuments {
 public:
  explicit Documents(Application& app) : app_(app) {}
  int GetCount() const override { return static_cast<int>(docs_.size()); }
  IWordDocument& Add() override;
  IWordDocument& Open(const std::wstring& path) override;
  void Close(SaveChanges saveChanges) override;
  // Indexes count from 1 as in Word: Item(1) is docs_[0], and 0 is refused.
  IWordDocument& Item(int index) override {
    if (index < 1 || index > GetCount()) Fail(L"集合中所需的成员不存在。");
    return *docs_[static_cast<std::size_t>(index - 1)];
  }

  Document* Active() { return active_; }
  void SetActive(Document* doc) { active_ = doc; }
  void Remove(Document* doc);

 private:
  Document& Insert(std::unique_ptr<Document> doc);

  Application& app_;
  // Held by pointer so that references to documents stay valid when the vector grows or closes a
  // gap.
  std::vector<std::unique_ptr<Document>> docs_;
  Document* active_ = nullptr;
  // Goes up with each new document and never down, so the number of a closed document is not given
  // out again.
  int untitled_ = 0;
};

// Holds the flag so that it can be read back; nothing is shown or hidden by it.
class CommandBar : public IWordCommandBar {
 public:
  bool GetEnabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }

 private:
  bool enabled_ = true;
};

class CommandBars : public IWordCommandBars {
 public:
  int GetCount() const override { return kCommandBarCount; }
  // Counts from 1, so the valid indexes are 1 to 160.
  IWordCommandBar& GetItem(short index) override {
    if (index < 1 || index > kCommandBarCount) Fail(L"集合中所需的成员不存在。");
    return bars_[static_cast<std::size_t>(index - 1)];
  }

 private:
  CommandBar bars_[kCommandBarCount];
};

// The root object. It owns the documents, the one selection and the command bars, which reach each
// other through the reference to it; the event and dialog handlers are plain pointers that it does
// not own.
class Application : public IWordApplication {
 public:
  Application() : documents_(*this), selection_(*this) {}

  IWordDocuments& GetDocuments() override { return documents_; }
  IWordDocument* GetActiveDocument() override { return documents_.Active(); }
  // Null without an active document, so callers must check it before use.
  IWordSelection* GetSelection() override { return documents_.Active() ? &selection_ : nullptr; }
  bool GetVisible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  std::wstring GetVersion() const override { return kVersion; }
  bool GetDisplayStatusBar() const override { return statusBar_; }
  void SetDisplayStatusBar(bool show) override { statusBar_ = show; }
  IWordCommandBars& GetCommandBars() override { return bars_; }
  bool GetProperty452() const override { return p452_; }
  void SetProperty452(bool value) override { p452_ = value; }
  bool GetProperty455() const override { return p455_; }
  void SetProperty455(bool value) override { p455_ = value; }
  void Run(std::wstring_view command) override;
  // Closes the documents one by one. If the user cancels a prompt or a save fails, the exception
  // leaves the remaining documents open.
  void Quit(SaveChanges saveChanges) override { documents_.Close(saveChanges); }
  void SetEvents(IWordEvents* events) override { events_ = events; }
  void SetDialogs(IWordDialogs* dialogs) override { dialogs_ = dialogs; }

  void Notify(int id) {
    if (events_) events_->OnEvent(id);
  }
  Documents& Docs() { return documents_; }
  // For operations that need a document: turns the null of Active() into a WordError.
  Document& ActiveOrFail() {
    Document* doc = documents_.Active();
    if (!doc) Fail(L"没有打开的文档。");
    return *doc;
  }

 private:
  IWordDialogs& Dialogs() {
    if (!dialogs_) Fail(L"此命令当前不可用。");
    return *dialogs_;
  }
  void ToggleEffect(std::uint32_t effect);
  void ToggleBackColor(rt::ColorRef color);
  void Align(rt::Align alignment);

  Documents documents_;
  Selection selection_;
  CommandBars bars_;
  IWordEvents* events_ = nullptr;
  IWordDialogs* dialogs_ = nullptr;
  bool visible_ = false;
  bool statusBar_ = true;
  bool p452_ = true;
  bool p455_ = true;
};

// Called when the editor turns a change down. It throws through Fail, so callers can go on to use
// the editor's result without another branch.
void Refused() { Fail(L"文档拒绝了此项更改。"); }

// ---------------------------------------------------------------- documents

Document::Document(Application& app, std::wstring path, int format)
    : app_(app), path_(std::move(path)), format_(format) {
  if (!path_.empty()) {
    folder_ = platform::FolderOf(path_);
    name_ = platform::FileNameOf(path_);
  }
  // The listener captures this, which holds because the editor is a member and the document stays
  // at one address for its whole life.
  editor_.AddSelectionListener(
      [this](rt::Range) { app_.Notify(event::WindowSelectionChange); });
}

void Document::Load(const std::wstring& path) {
  std::string bytes;
  if (!platform::FileExists(path) || !platform::ReadFileBytes(path, bytes))
    Fail(L"打开文档失败：" + path);
  rt::Document content;
  // The bytes decide the format, not the extension: RTF text in a file named .doc is read, and
  // later saved, as RTF.
  switch (SniffFormat(bytes)) {
    case format::Rtf: {
      rt::RtfReadResult result;
      content = rt::ReadRtfDocument(bytes, {}, &result);
      if (!result.ok) Fail(L"打开文档失败：" + path);
      droppedNotice_ = rt::DroppedContentNotice(result.dropped, path);
      // Kept only once the parse has succeeded, and moved last because the reader needs the bytes
      // before.
      rtfBytes_ = std::move(bytes);
      format_ = format::Rtf;
      break;
    }
    case format::Doc:
    case format::Docx: {
      format_ = SniffFormat(bytes);
      // The converted RTF is not stored in rtfBytes_, which stands for the bytes of an RTF file;
      // this file is a Word one.
      const std::optional<std::string> rtf = doc::Client().DocConverter().ToRtf(path);
      if (!rtf) Fail(L"无法转换文件：" + path);  // the converter told the user why
      rt::RtfReadResult result;
      content = rt::ReadRtfDocument(*rtf, {}, &result);
      if (!result.ok) Fail(L"打开文档失败：" + path);
      droppedNotice_ = rt::DroppedContentNotice(result.dropped, path);
      break;
    }
    // Whatever is not recognised as RTF or a Word file is taken as plain text.
    default:
      content = rt::PlainTextToDocument(rt::DecodePlainTextBytes(bytes));
      format_ = format::Text;
  }
  if (!editor_.SetContent(content)) Refused();
  // Both ranges start out equal to the editor's, so Sel() does not take the initial selection for
  // a move by the user.
  shown_ = sel_ = editor_.GetSel();
}

void Document::Activate() {
  // Activating the active document again sends no event.
  if (app_.Docs().Active() == this) return;
  app_.Docs().SetActive(this);
  app_.Notify(event::DocumentChange);
}

void Document::Save() {
  if (path_.empty()) {
    const std::optional<std::wstring> chosen = platform::GetUi().ChooseSaveFile(
        L"另存为", {{L"RTF 文档", L"*.rtf"}, {L"Word 文档", L"*.docx;*.doc"}},
        platform::JoinPath(folder_, name_ + L".rtf"));
    if (!chosen) Fail(L"用户取消了保存。");
    // The chosen name's extension picks the format, with RTF as the fallback. SaveAs also records
    // the new path, so the next Save writes there without asking.
    SaveAs(*chosen, FormatForName(*chosen, format::Rtf));
    return;
  }
  WriteFile(path_, format_);
}

void Document::SaveAs(const std::wstring& path, int fileFormat) {
  if (path.empty()) Fail(L"文件名不正确。");
  // The write comes first: it compares the target with the old path_, and if it throws, the
  // document keeps its former name and format.
  WriteFile(path, fileFormat);
  path_ = path;
  folder_ = platform::FolderOf(path);
  name_ = platform::FileNameOf(path);
  format_ = fileFormat;
}

// Writes the content in the given format and marks the document unmodified. Every failure throws,
// so the modified mark is cleared only after a complete write.
void Document::WriteFile(const std::wstring& path, int fileFormat) {
  const rt::Document& content = editor_.Doc();
  // Writing to another path destroys nothing of the opened file, so the notice then stays pending.
  if (!droppedNotice_.empty() && path == path_) {
    platform::ShowMessage(droppedNotice_, L"温馨提示", platform::Buttons::Ok, platform::Icon::Warning);
    droppedNotice_.clear();
  }
  switch (fileFormat) {
    case format::Rtf: {
      std::string bytes = (rtfBytes_ && !editor_.IsModified()) ? *rtfBytes_ : rt::WriteRtf(content);
      if (!platform::WriteFileAtomic(path, bytes)) Fail(L"保存文档失败：" + path);
      // Replaced only after the write succeeded, so the cache matches what is on disk.
      rtfBytes_ = std::move(bytes);
      break;
    }
    case format::Text:
      if (!platform::WriteFileAtomic(path, rt::EncodePlainTextBytes(rt::DocumentToPlainText(content))))
        Fail(L"保存文档失败：" + path);
      // The cached RTF may be older than the content, and the modified mark is about to be
      // cleared. If an edited RTF document were saved as text and then as RTF with the cache still
      // there, the second save would write the RTF from before the edits.
      rtfBytes_.reset();
      break;
    case format::Doc:
    case format::Docx: {
      // The converter writes the kind its file's extension names, so it writes a temporary file
      // of the asked kind beside the target, which then replaces the target whole.
      const std::wstring temp = platform::JoinPath(
          platform::FolderOf(path), L"~$" + platform::StemOf(path) +
                                        (fileFormat == format::Doc ? L".tmp.doc" : L".tmp.docx"));
      // Always written afresh from the content, as the converter takes RTF. A failed conversion
      // may leave a partial temporary file, so it is removed before the error is raised.
      if (!doc::Client().DocConverter().FromRtf(rt::WriteRtf(content), temp)) {
        platform::RemoveFile(temp);
        Fail(L"无法转换文件：" + path);  // the converter told the user why
      }
      // Copied over the old file through a temporary one of its own: a rename would not
      // replace it.
      const bool replaced = platform::CopyFileTo(temp, path, true);
      // Removed before the result is checked, so that it goes in both cases.
      platform::RemoveFile(temp);
      if (!replaced) Fail(L"保存文档失败：" + path);
      rtfBytes_.reset();
      break;
    }
    default:
      Fail(L"不支持的文件格式。");
  }
  editor_.SetModified(false);
}

// Settles the user's answer into Save or DoNotSave before anything is closed. An unmodified
// document is not asked about, and cancelling throws, leaving the document open.
void Document::Close(SaveChanges saveChanges) {
  if (saveChanges == SaveChanges::Prompt && editor_.IsModified()) {
    switch (platform::ShowMessage(SaveChangesQuestion(name_), {},
                                  platform::Buttons::YesNoCancel, platform::Icon::Question)) {
      case platform::Answer::Yes:
        saveChanges = SaveChanges::Save;
        break;
      case platform::Answer::No:
        saveChanges = SaveChanges::DoNotSave;
        break;
      default:
        Fail(L"用户取消了关闭。");
    }
  }
  CloseWithoutAsking(saveChanges);
}

void Document::CloseWithoutAsking(SaveChanges saveChanges) {
  // A failed or cancelled save throws here, before any event is sent, so the document stays in the
  // collection.
  if (saveChanges == SaveChanges::Save && editor_.IsModified()) Save();
  // Taken while the document still exists: after Remove, app_ can no longer be read. The first
  // event goes out with the document still listed, the second once another one, or none, is
  // active.
  Application& app = app_;
  app.Notify(event::DocumentBeforeClose);
  app.Docs().Remove(this);  // deletes this
  app.Notify(event::DocumentChange);
}

// Takes ownership and makes the document active, so the events that Add and Open send afterwards
// already find it through Active().
Document& Documents::Insert(std::unique_ptr<Document> doc) {
  docs_.push_back(std::move(doc));
  active_ = docs_.back().get();
  return *active_;
}

IWordDocument& Documents::Add() {
  auto doc = std::make_unique<Document>(app_, L"", format::Rtf);
  doc->SetUntitledName(L"文档" + std::to_wstring(++untitled_));
  Document& added = Insert(std::move(doc));
  app_.Notify(event::NewDocument);
  return added;
}

// A path that is already open activates its document and returns it, without reading the file
// again or sending DocumentOpen. The paths are compared as written.
IWordDocument& Documents::Open(const std::wstring& path) {
  for (const auto& doc : docs_)
    if (!doc->FullPath().empty() && doc->FullPath() == path) {
      doc->Activate();
      return *doc;
    }
  auto doc = std::make_unique<Document>(app_, path, format::Rtf);
  // Loaded before it is inserted: if Load throws, the new document is dropped and the collection
  // and active document stay as they were.
  doc->Load(path);
  Document& opened = Insert(std::move(doc));
  app_.Notify(event::DocumentOpen);
  return opened;
}

// Each Close removes its document, which is what ends the loop. It runs from the last opened to
// the first, and an exception stops it with the earlier ones still open.
void Documents::Close(SaveChanges saveChanges) {
  while (!docs_.empty()) docs_.back()->Close(saveChanges);
}

void Documents::Remove(Document* doc) {
  const auto it = std::find_if(docs_.begin(), docs_.end(),
                               [&](const std::unique_ptr<Document>& d) { return d.get() == doc; });
  if (it == docs_.end()) return;
  // Moved out so that the document is destroyed only at the end of the method, when the vector and
  // active_ no longer refer to it.
  std::unique_ptr<Document> gone = std::move(*it);
  docs_.erase(it);
  // Closing the active document passes the role to the last one in the list; closing another
  // leaves it unchanged.
  if (active_ == doc) active_ = docs_.empty() ? nullptr : docs_.back().get();
}

// ---------------------------------------------------------------- selection

Document& Selection::Doc() const { return app_.ActiveOrFail(); }

std::wstring Selection::GetText() const {
  const rt::Range r = Doc().Sel();
  return Doc().Editor().TextRange(r.start, r.end);
}

long Selection::GetStart() const { return Doc().Sel().start; }
long Selection::GetEnd() const { return Doc().Sel().end; }

void Selection::SetStart(long start) {
  Document& doc = Doc();
  rt::Range r = doc.Sel();
  r.start = std::clamp<rt::Pos>(start, 0, doc.Editor().TextLength());
  r.end = std::max(r.end, r.start);
  doc.Select(r);
}

// The mirror of SetStart: with 3..8 selected, SetEnd(2) gives 2..2.
void Selection::SetEnd(long end) {
  Document& doc = Doc();
  rt::Range r = doc.Sel();
  r.end = std::clamp<rt::Pos>(end, 0, doc.Editor().TextLength());
  r.start = std::min(r.start, r.end);
  doc.Select(r);
}

// Replaces the selection by one of three routes and then selects the new text, so a following
// GetText or SetFont works on what was just written.
void Selection::SetText(const std::wstring& text) {
  Document& doc = Doc();
  rt::Editor& editor = doc.Editor();
  const rt::Range r = doc.Sel();
  const std::wstring marks = ToWordBreaks(text);
  if (doc.GetTrackRevisions()) {
    // The replaced text stays, marked deleted; the new text follows it, marked inserted.
    rt::CharFormat look = editor.TypingFormatAt(r.end);
    // The format at the end of the range may come from text already marked deleted, and the new
    // text must not inherit that mark.
    look.effects &= ~rt::cf::Deleted;
    const std::optional<rt::Range> in = editor.ReplaceRangeTracked(
        r.start, r.end, rt::PlainTextToDocument(marks, look), true);
    if (!in) Refused();
    doc.Select(*in);
    return;
  }
  // Comparing with the editor's selection leaves out a caret that the editor did not place where
  // it was asked to.
  if (r.Empty() && editor.GetSel() == r) {
    // A caret takes the typing format, which a font set on it may have changed.
    if (!editor.ReplaceSel(marks, true)) Refused();
    // The new range is counted from the length of the inserted text: 3 characters at 7 give 7..10.
    doc.Select({r.start, r.start + static_cast<rt::Pos>(marks.size())});
    return;
  }
  const std::optional<rt::Range> in = editor.ReplaceRangeAt(r.start, r.end, marks, true);
  if (!in) Refused();
  doc.Select(*in);
}

std::unique_ptr<IWordFont> Selection::GetFont() const {
  Document& doc = Doc();
  const rt::Range r = doc.Sel();
  rt::Editor& editor = doc.Editor();
  // When the editor holds the same range, its own format is used, which at a caret includes a
  // pending typing format. Otherwise the format is worked out from the document's text over the
  // Word range.
  if (editor.GetSel() == r) return std::make_unique<Font>(editor.GetCharFormat());
  return std::make_unique<Font>(editor.Doc().UniformFormat(r.start, r.end));
}

void Selection::SetFont(const IWordFont& font) {
  // Only a Font from this model records which fields were changed, so another implementation of
  // the interface is refused.
  const auto* own = dynamic_cast<const Font*>(&font);
  if (!own) Fail(L"字体对象无效。");
  const rt::CharFormat& change = own->Changes();
  // A font that was read and handed back without changes leaves the document untouched.
  if (change.mask == 0) return;
  Document& doc = Doc();
  rt::Editor& editor = doc.Editor();
  const rt::Range r = doc.Sel();
  if (editor.GetSel() == r) {
    if (!editor.SetCharFormat(change)) Refused();
    return;
  }
  // Text that is all hidden, which the editor does not select: its copy, reformatted.
  rt::Document copy = editor.CopyFragment(r.start, r.end);
  // Only the changed fields are applied to the copy, so the rest of its formatting survives. Its
  // length does not change either, which is why r can be selected again afterwards.
  copy.FormatRange(0, copy.Length(), change);
  if (!editor.ReplaceRangeAt(r.start, r.end, copy, true)) Refused();
  doc.Select(r);
}

void Selection::Copy() {
  const rt::Range r = Doc().Sel();
  if (!platform::CopyTextToClipboard(rt::DocumentToPlainText(Doc().Editor().Doc(), r.start, r.end)))
    Fail(L"无法打开剪贴板。");
}

// Searches forward from the selection and selects the hit. When nothing is found, the selection
// stays where it was.
bool Find::Execute() {
  Document& doc = app_.ActiveOrFail();
  if (text_.empty()) return false;
  const rt::Editor& editor = doc.Editor();
  const rt::Range sel = doc.Sel();
  const std::uint32_t flags = rt::find::Down | (matchCase_ ? rt::find::MatchCase : 0u);
  // Searching again from the text the last search selected goes on behind its start; a
  // selection set since then is searched from its start.
  const bool again =
      lastHit_ && hitDoc_ == &doc && hitSerial_ == doc.SelSerial() && *lastHit_ == sel;
  // One position on, not past the hit, so overlapping hits are found: searching "aa" in "aaa"
  // gives 0..2 and then 1..3.
  const rt::Pos from = again ? sel.start + 1 : sel.start;
  rt::Range hit;
  // With wrap 1 a single occurrence is found again on every call, so a caller looping until false
  // needs another way to stop.
  if (editor.FindText(from, -1, text_, flags, &hit) < 0 &&
      (wrap_ != 1 || editor.FindText(0, -1, text_, flags, &hit) < 0)) {
    lastHit_.reset();
    return false;
  }
  // A hit that is wholly hidden becomes a caret at its start; Execute still returns true.
  if (editor.Doc().AllHaveEffect(hit.start, hit.end, rt::cf::Hidden)) hit.end = hit.start;
  doc.Select(hit);
  // Range and serial are read after Select, which raises the serial; read earlier, they would
  // never match on the next call.
  lastHit_ = doc.Sel();
  hitDoc_ = &doc;
  hitSerial_ = doc.SelSerial();
  return true;
}

// ---------------------------------------------------------------- commands by name

void Application::ToggleEffect(std::uint32_t effect) {
  rt::Editor& editor = ActiveOrFail().Editor();
  const rt::CharFormat now = editor.GetCharFormat();
  rt::CharFormat change;
  change.mask = effect;
  if (effect == rt::cf::Subscript || effect == rt::cf::Superscript)
    change.mask = rt::cf::Subscript | rt::cf::Superscript;
  if (!(now.Has(effect) && now.Is(effect))) change.effects = effect;
  if (!editor.SetCharFormat(change)) Refused();
}

// Clears the colour only if the whole selection has exactly this one, and sets it otherwise.
// Highlight and shading share the one back colour, so shading highlighted text replaces the yellow
// with grey.
void Application::ToggleBackColor(rt::ColorRef color) {
  rt::Editor& editor = ActiveOrFail().Editor();
  const rt::CharFormat now = editor.GetCharFormat();
  rt::CharFormat change;
  change.mask = rt::cf::BackColor;
  if (now.Has(rt::cf::BackColor) && !now.Is(rt::cf::AutoBackColor) && now.backColor == color)
    change.effects = rt::cf::AutoBackColor;
  else
    change.backColor = color;
  if (!editor.SetCharFormat(change)) Refused();
}

void Application::Align(rt::Align alignment) {
  rt::ParaFormat change;
  change.mask = rt::pf::Alignment;
  change.alignment = alignment;
  if (!ActiveOrFail().Editor().SetParaFormat(change)) Refused();
}

// Proposes the current name, adding .rtf for a document without a file: 文档1 becomes 文档1.rtf. The
// chosen extension picks the format, with the present one as the fallback, and cancelling changes
// nothing.
void SaveAsChosen(Document& doc) {
  const std::wstring proposed = platform::JoinPath(
      doc.GetPath(), doc.FullPath().empty() ? doc.GetName() + L".rtf" : doc.GetName());
  const std::optional<std::wstring> path = platform::GetUi().ChooseSaveFile(
      L"另存为",
      platform::OwnFormatFirst(
          {{L"RTF 文档", L"*.rtf"}, {L"Word 文档", L"*.docx;*.doc"}, {L"文本", L"*.txt"}}, proposed),
      proposed);
  if (path) doc.SaveAs(*path, FormatForName(*path, doc.GetSaveFormat()));
}

// Looks the command up by its exact name, case included, and runs it. A failure inside a command
// reaches the caller as a WordError, as does an unknown name.
void Application::Run(std::wstring_view command) {
  using Action = void (*)(Application&);
  struct Entry {
    std::wstring_view name;
    Action run;
  };
  // The lambdas capture nothing, so they convert to plain function pointers and the table can be
  // built once; each gets the application as its argument.
  static const Entry kCommands[] = {
      {L"EditCut",
       [](Application& a) {
         // Copied first, so if the clipboard cannot be opened the exception comes before any text
         // is removed.
         a.selection_.Copy();
         // The user's cut, tracked in the proof mode as a key's would be.
         if (!a.ActiveOrFail().Editor().Clear(rt::Origin::User)) Refused();
       }},
      {L"EditCopy", [](Application& a) { a.selection_.Copy(); }},
      {L"EditPaste",
       [](Application& a) {
         platform::Clipboard& clipboard = platform::GetClipboard();
         std::optional<std::wstring> text;
         if (clipboard.Open()) {
           text = clipboard.GetText();
           // Closed before the document is touched, so a refused paste does not leave the
           // clipboard open.
           clipboard.Close();
         }
         // Without text on the clipboard, or if it cannot be opened, the command ends quietly.
         if (text && !a.ActiveOrFail().Editor().PasteText(ToWordBreaks(*text))) Refused();
       }},
      {L"EditUndo", [](Application& a) { a.ActiveOrFail().Editor().Undo(); }},
      {L"EditRedo", [](Application& a) { a.ActiveOrFail().Editor().Redo(); }},
      {L"EditFind", [](Application& a) { a.ActiveOrFail(), a.Dialogs().ShowFind(false); }},
      {L"EditReplace", [](Application& a) { a.ActiveOrFail(), a.Dialogs().ShowFind(true); }},
      {L"EditPasteSpecial",
       [](Application& a) { a.ActiveOrFail(), a.Dialogs().ShowPasteSpecial(); }},
      {L"EditSelectAll",
       [](Application& a) {
         Document& doc = a.ActiveOrFail();
         doc.Select({0, doc.Editor().TextLength()});
       }},
      {L"Bold", [](Application& a) { a.ToggleEffect(rt::cf::Bold); }},
      {L"Italic", [](Application& a) { a.ToggleEffect(rt::cf::Italic); }},
      {L"Underline", [](Application& a) { a.ToggleEffect(rt::cf::Underline); }},
      {L"Strickout", [](Application& a) { a.ToggleEffect(rt::cf::Strikeout); }},
      {L"Superscript", [](Application& a) { a.ToggleEffect(rt::cf::Superscript); }},
      {L"Subscript", [](Application& a) { a.ToggleEffect(rt::cf::Subscript); }},
      {L"Highlight", [](Application& a) { a.ToggleBackColor(kHighlight); }},
      {L"DefaultCharShading", [](Application& a) { a.ToggleBackColor(kShading); }},
      {L"LeftPara", [](Application& a) { a.Align(rt::Align::Left); }},
      {L"CenterPara", [](Application& a) { a.Align(rt::Align::Center); }},
      {L"RightPara", [](Application& a) { a.Align(rt::Align::Right); }},
      {L"FileNewDefault", [](Application& a) { a.documents_.Add(); }},
      {L"FileOpen",
       [](Application& a) {
         const std::optional<std::wstring> path = platform::GetUi().ChooseOpenFile(
             L"打开", {{L"文档", L"*.rtf;*.doc;*.docx;*.txt"}}, L"");
         if (path) a.documents_.Open(*path);
       }},
      // A document never saved asks for its name, as save as does; cancelling is no failure.
      {L"FileSave",
       [](Application& a) {
         Document& doc = a.ActiveOrFail();
         if (doc.FullPath().empty()) return SaveAsChosen(doc);
         doc.Save();
       }},
      {L"FileSaveAs", [](Application& a) { SaveAsChosen(a.ActiveOrFail()); }},
  };
  for (const Entry& e : kCommands)
    if (e.name == command) {
      e.run(*this);
      return;
    }
  Fail(L"找不到命令：" + std::wstring(command));
}

}  // namespace

// The caller owns the result. It starts without handlers: until SetEvents is called events are
// dropped, and until SetDialogs is called the find and paste special commands fail.
std::unique_ptr<IWordApplication> CreateWordApplication() { return std::make_unique<Application>(); }

// Passes document and selection events on to the host view. New and opened documents have the
// window restyled before the view is activated; other events, among them DocumentChange and
// DocumentBeforeClose, are ignored here.
void AppEventSink::OnEvent(int dispatchId) {
  switch (dispatchId) {
    case event::DocumentOpen:
    case event::NewDocument:
      host_.RestyleWordWindow(true);
      host_.ActivateView();
      break;
    case event::WindowSelectionChange:
      host_.ActivateView();
      break;
    default:
      break;
  }
}

}  // namespace word
