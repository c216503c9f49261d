// What the document asks of the application around it: the main frame it reports to, the
// application's state (the cloud switches, the engine selection, the cloud client, the recent
// files, the work modes), the knowledge base's name in the status bar, the recharge dialog a cloud command opens,
// the converter of Word files and the document's own dialogs.
// The application hands its client over at start-up; until then the document reports to no
// frame and keeps an application state of its own.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace app {
class IMainFrame;
class IWorkModes;
struct AppCore;
}

namespace doc {

class LibNewPresenter;
class LibSelectPresenter;
struct LibInfoForm;
class ProjectCreatePresenter;
struct ProjectViewForm;
class DlgNextPromptTrans;
class DlgSentSetPresenter;
struct PreTransSettingForm;
class DlgFileTypeSelectPresenter;
class SentImportPresenter;
struct DictImportChoices;
struct DictCheckContext;
struct SentLibBrowserFields;
class IProgressWindow;
class IDocConverter;

// The dialogs whose commands are enabled only where the client has them.
enum class BrowserDialog { SentImport, DictImport, DictCheck, SentLibCheck };

class IDocumentClient {
 public:
  virtual ~IDocumentClient() = default;
  // The frame whose status bar, title, panes and format boxes the document writes.
  virtual app::IMainFrame& Frame() = 0;
  virtual app::AppCore& App() = 0;
  // The work modes over the document (table mode, recent files); null until the program has
  // made them, and then the table-mode commands are disabled.
  virtual app::IWorkModes* WorkModes() = 0;
  // The converter of Word documents (.doc, .docx) to RTF and back; where the program has none,
  // NoDocConverter (document/DocConverter.h), which says so and fails.
  virtual IDocConverter& DocConverter() = 0;
  // Shows the open knowledge base's name in the frame's status pane 2, as the frame spells it.
  virtual void ShowKnowledgeBaseName(std::wstring_view libName) = 0;
  // The recharge dialog, modal; false when the program has none, so nothing was shown.
  virtual bool ShowRechargeModal() = 0;
  // The knowledge base's dialogs, modal over their presenters (after OnInitDialog): creation
  // and choice answer true for OK; a program without them shows nothing and answers Cancel.
  virtual bool ShowLibNew(LibNewPresenter& presenter) = 0;
  virtual bool ShowLibSelect(LibSelectPresenter& presenter) = 0;
  virtual void ShowLibInfo(const LibInfoForm& form) = 0;
  // The project's dialogs, the same way: creation (true for OK) and the project view.
  virtual bool ShowProjectCreate(ProjectCreatePresenter& presenter) = 0;
  virtual void ShowProjectView(ProjectViewForm& form) = 0;
  // The review's question whether to translate the sentence first: true for "是"; nothing
  // when the program has no window for it (the document then asks through a message box).
  virtual std::optional<bool> ShowNextPromptTrans(DlgNextPromptTrans& prompt) = 0;
  // The settings dialogs, the same way (true for OK): the sentence delimiters, the
  // pre-translation's settings and the bilingual file's layout for the reference format.
  virtual bool ShowDlgSentSet(DlgSentSetPresenter& presenter) = 0;
  virtual bool ShowPreTransSetting(PreTransSettingForm& form) = 0;
  virtual bool ShowDlgFileTypeSelect(DlgFileTypeSelectPresenter& presenter) = 0;
  // The imports' and the browsers' dialogs: the sentence-pair import's options, the word-list
  // import (start runs the import its OK starts), the dictionary browser and the sentence
  // library's browser.
  virtual bool Has(BrowserDialog dialog) = 0;
  virtual bool ShowSentImport(SentImportPresenter& presenter) = 0;
  virtual bool ShowDictImport(DictImportChoices& choices,
                              const std::function<void(const DictImportChoices&)>& start) = 0;
  virtual void ShowDictCheck(const DictCheckContext& context) = 0;
  virtual void ShowSentLibCheck(SentLibBrowserFields& fields) = 0;
  // The imports' progress window; null where the program has none (a run then reports through
  // the interface's own progress).
  virtual std::unique_ptr<IProgressWindow> MakeProgressWindow() = 0;
  // Hides the meaning pop-ups of the interactive area and of the source editor where they are
  // open, before a lookup opens its browser; a program without them does nothing.
  virtual void HideMeaningPopups() = 0;
};

// Installs client (not owned); nullptr puts the detached default back. Returns the previous one
// (nullptr when that was the default).
IDocumentClient* SetDocumentClient(IDocumentClient* client);
// The installed client, or the detached default.
IDocumentClient& Client();

}  // namespace doc
