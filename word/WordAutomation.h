// The Word objects the Doc mode drives: application, documents, selection, find, font and
// command bars, each operation one call. There is no Word here: the objects work on our own
// rich-text model (a document is an rt::Editor), headless, so that the Doc-mode commands run
// and are tested without a window. A failing call throws WordError, which the callers catch
// where a failed Word call is not the end of the command (running a command by name, the
// document switches, the reference layouts).
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "richtext/CharFormat.h"

namespace rt {
class Editor;
}

namespace word {

// A failed automation call.
class WordError : public std::runtime_error {
 public:
  explicit WordError(const std::string& what) : std::runtime_error(what) {}
};

// Word's file-format codes (SaveFormat, the FileFormat of SaveAs).
namespace format {
inline constexpr int Doc = 0;
inline constexpr int Text = 2;
inline constexpr int Rtf = 6;
inline constexpr int Docx = 12;
}  // namespace format

// What Close does with unsaved changes.
enum class SaveChanges { DoNotSave = 0, Save = -1, Prompt = -2 };

// Word's Boolean values as its integer properties give them, and its "mixed" value.
inline constexpr int kTrue = -1;
inline constexpr int kUndefined = 9999999;
// Word's automatic colour.
inline constexpr int kColorAutomatic = -16777216;

class IWordFont {
 public:
  virtual ~IWordFont() = default;
  // Getters describe the selection the font was taken from (kUndefined where it is mixed);
  // setters change this object only, until IWordSelection::SetFont applies it.
  virtual std::wstring GetName() const = 0;  // "" where mixed
  virtual void SetName(const std::wstring& name) = 0;
  virtual float GetSize() const = 0;  // points; kUndefined where mixed
  virtual void SetSize(float points) = 0;
  virtual int GetSubscript() const = 0;  // kTrue or 0
  virtual void SetSubscript(int on) = 0;  // nonzero: on
  virtual int GetHidden() const = 0;
  virtual void SetHidden(int on) = 0;
  virtual int GetColor() const = 0;  // BGR, kColorAutomatic
  virtual void SetColor(int bgr) = 0;
  virtual float GetSpacing() const = 0;  // points between characters
  virtual void SetSpacing(float points) = 0;
};

class IWordFind {
 public:
  virtual ~IWordFind() = default;
  virtual void ClearFormatting() = 0;
  virtual void SetText(const std::wstring& text) = 0;
  virtual void SetWrap(int wrap) = 0;  // 1: continue from the document start
  virtual void SetMatchCase(bool matchCase) = 0;
  // Forward from the selection's start; a hit selects the found text (collapsed at its start
  // when it lies wholly in hidden text).
  virtual bool Execute() = 0;
};

class IWordSelection {
 public:
  virtual ~IWordSelection() = default;
  // One position per character: a paragraph end is CR, a line break VT, an object one
  // position.
  virtual std::wstring GetText() const = 0;
  // Replaces the selection, which then spans the inserted text. The text takes the format
  // before it; CR LF and CR end a paragraph, a lone LF is a line break.
  virtual void SetText(const std::wstring& text) = 0;
  virtual std::wstring GetFormattedText() const = 0;
  virtual long GetStart() const = 0;
  virtual void SetStart(long start) = 0;  // clamped; an End before it moves along
  virtual long GetEnd() const = 0;
  virtual void SetEnd(long end) = 0;  // clamped; a Start after it moves along
  virtual std::unique_ptr<IWordFont> GetFont() const = 0;
  // Applies what was set on the font; on a collapsed selection the format of what is typed
  // next.
  virtual void SetFont(const IWordFont& font) = 0;
  virtual IWordFind& GetFind() = 0;
  // The selection's text on the clipboard (the clipboard carries text only; a range's RTF is
  // read from the model instead).
  virtual void Copy() = 0;
};

class IWordDocument {
 public:
  virtual ~IWordDocument() = default;
  virtual std::wstring GetName() const = 0;
  virtual std::wstring GetPath() const = 0;  // folder without a final separator; "" unsaved
  virtual int GetSaveFormat() const = 0;
  virtual bool GetTrackRevisions() const = 0;
  virtual void SetTrackRevisions(bool on) = 0;
  virtual void Activate() = 0;
  // In place in the document's own format; an unsaved document asks for a name first.
  virtual void Save() = 0;
  // Under path in the format asked (a format code), through a temporary file.
  virtual void SaveAs(const std::wstring& path, int fileFormat) = 0;
  virtual void Close(SaveChanges saveChanges = SaveChanges::Prompt) = 0;
  // The model behind the document, for the view that shows it.
  virtual rt::Editor& Editor() = 0;
};

class IWordDocuments {
 public:
  virtual ~IWordDocuments() = default;
  virtual int GetCount() const = 0;
  virtual IWordDocument& Add() = 0;
  // The format is told by the content, not by the name.
  virtual IWordDocument& Open(const std::wstring& path) = 0;
  virtual void Close(SaveChanges saveChanges = SaveChanges::Prompt) = 0;
  virtual IWordDocument& Item(int index) = 0;  // 1-based
};

class IWordCommandBar {
 public:
  virtual ~IWordCommandBar() = default;
  virtual bool GetEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
};

class IWordCommandBars {
 public:
  virtual ~IWordCommandBars() = default;
  virtual int GetCount() const = 0;
  virtual IWordCommandBar& GetItem(short index) = 0;  // 1-based
};

// What the application tells its host.
class IWordEvents {
 public:
  virtual ~IWordEvents() = default;
  virtual void OnEvent(int dispatchId) = 0;
};

namespace event {
// After a document closed or another became the active one.
inline constexpr int DocumentChange = 3;
inline constexpr int DocumentOpen = 4;
// A document is about to close, its editor still there.
inline constexpr int DocumentBeforeClose = 6;
inline constexpr int NewDocument = 9;
inline constexpr int WindowSelectionChange = 12;
}  // namespace event

// The dialogs that commands run by name open; the host view supplies them.
class IWordDialogs {
 public:
  virtual ~IWordDialogs() = default;
  // The find dialog, or with replace the same dialog for replacing.
  virtual void ShowFind(bool replace) = 0;
  virtual void ShowPasteSpecial() = 0;
};

class IWordApplication {
 public:
  virtual ~IWordApplication() = default;
  virtual IWordDocuments& GetDocuments() = 0;
  virtual IWordDocument* GetActiveDocument() = 0;  // null: none
  virtual IWordSelection* GetSelection() = 0;      // null: no document
  virtual bool GetVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual std::wstring GetVersion() const = 0;
  virtual bool GetDisplayStatusBar() const = 0;
  virtual void SetDisplayStatusBar(bool show) = 0;
  virtual IWordCommandBars& GetCommandBars() = 0;
  virtual bool GetProperty452() const = 0;
  virtual void SetProperty452(bool value) = 0;
  virtual bool GetProperty455() const = 0;
  virtual void SetProperty455(bool value) = 0;
  // Runs a command by name; an unknown name throws WordError.
  virtual void Run(std::wstring_view command) = 0;
  virtual void Quit(SaveChanges saveChanges = SaveChanges::Prompt) = 0;
  // One observer (null: none), told of opened, new, activated and closing documents and of
  // selection changes.
  virtual void SetEvents(IWordEvents* events) = 0;
  // Null: the commands that open a dialog fail.
  virtual void SetDialogs(IWordDialogs* dialogs) = 0;
};

// A new application with no documents; each is independent of every other.
std::unique_ptr<IWordApplication> CreateWordApplication();

// The host view's side of the application's events.
class IWordHost {
 public:
  virtual ~IWordHost() = default;
  virtual void RestyleWordWindow(bool resize) = 0;
  virtual void ActivateView() = 0;
};

// Opened and new documents restyle and activate the host, a selection change activates it,
// any other event does nothing.
class AppEventSink : public IWordEvents {
 public:
  explicit AppEventSink(IWordHost& host) : host_(host) {}
  void OnEvent(int dispatchId) override;

 private:
  IWordHost& host_;
};

}  // namespace word
