// A document client for tests: the application's own client over a frame the test hands it
// (a test may swap in a frame of its own), with the process's application state, and the
// document's dialogs as the test scripts them (one not scripted counts as cancelled; the
// review's question not scripted goes to the message box).
#pragma once
#include <functional>

#include "app/DocumentClient.h"
#include "app/MainFrameServices.h"
#include "document/BilingualFormat.h"
#include "document/ImportDialogs.h"
#include "document/LibDialogs.h"
#include "document/Lookup.h"
#include "document/OptionsDialog.h"
#include "document/PreTranslate.h"
#include "document/ProjectDialogs.h"
#include "document/Review.h"
#include "services/IMainFrame.h"

namespace fakes {

class FrameClient : public app::DocumentClient {
 public:
  explicit FrameClient(app::IMainFrame& frame) : frame_(&frame) {}
  app::IMainFrame& Frame() override { return *frame_; }
  // Answers the frame it replaces.
  app::IMainFrame& Use(app::IMainFrame& frame) {
    app::IMainFrame& previous = *frame_;
    frame_ = &frame;
    return previous;
  }

  std::function<bool(doc::LibNewPresenter&)> libNew;
  std::function<bool(doc::LibSelectPresenter&)> libSelect;
  std::function<void(const doc::LibInfoForm&)> libInfo;
  bool ShowLibNew(doc::LibNewPresenter& presenter) override { return libNew && libNew(presenter); }
  bool ShowLibSelect(doc::LibSelectPresenter& presenter) override {
    return libSelect && libSelect(presenter);
  }
  void ShowLibInfo(const doc::LibInfoForm& form) override {
    if (libInfo) libInfo(form);
  }
  std::function<bool(doc::ProjectCreatePresenter&)> projectCreate;
  std::function<void(doc::ProjectViewForm&)> projectView;
  std::function<bool(doc::DlgNextPromptTrans&)> nextPromptTrans;
  bool ShowProjectCreate(doc::ProjectCreatePresenter& presenter) override {
    return projectCreate && projectCreate(presenter);
  }
  void ShowProjectView(doc::ProjectViewForm& form) override {
    if (projectView) projectView(form);
  }
  std::optional<bool> ShowNextPromptTrans(doc::DlgNextPromptTrans& prompt) override {
    if (!nextPromptTrans) return std::nullopt;
    return nextPromptTrans(prompt);
  }
  std::function<bool(doc::DlgSentSetPresenter&)> dlgSentSet;
  std::function<bool(doc::PreTransSettingForm&)> preTransSetting;
  std::function<bool(doc::DlgFileTypeSelectPresenter&)> dlgFileTypeSelect;
  bool ShowDlgSentSet(doc::DlgSentSetPresenter& presenter) override {
    return dlgSentSet && dlgSentSet(presenter);
  }
  bool ShowPreTransSetting(doc::PreTransSettingForm& form) override {
    return preTransSetting && preTransSetting(form);
  }
  bool ShowDlgFileTypeSelect(doc::DlgFileTypeSelectPresenter& presenter) override {
    return dlgFileTypeSelect && dlgFileTypeSelect(presenter);
  }
  // A browser or import dialog not scripted leaves its commands disabled.
  std::function<bool(doc::SentImportPresenter&)> sentImport;
  std::function<bool(doc::DictImportChoices&, const doc::DictImportStart&)> dictImport;
  std::function<void(const doc::DictCheckContext&)> dictCheck;
  std::function<void(doc::SentLibBrowserFields&)> sentLibCheck;
  // Null: the imports report through the interface's own progress.
  std::function<std::unique_ptr<doc::IProgressWindow>()> progressWindow;
  bool Has(doc::BrowserDialog dialog) override {
    switch (dialog) {
      case doc::BrowserDialog::SentImport: return static_cast<bool>(sentImport);
      case doc::BrowserDialog::DictImport: return static_cast<bool>(dictImport);
      case doc::BrowserDialog::DictCheck: return static_cast<bool>(dictCheck);
      case doc::BrowserDialog::SentLibCheck: return static_cast<bool>(sentLibCheck);
    }
    return false;
  }
  bool ShowSentImport(doc::SentImportPresenter& presenter) override {
    return sentImport && sentImport(presenter);
  }
  bool ShowDictImport(doc::DictImportChoices& choices,
                      const std::function<void(const doc::DictImportChoices&)>& start) override {
    return dictImport && dictImport(choices, start);
  }
  void ShowDictCheck(const doc::DictCheckContext& context) override {
    if (dictCheck) dictCheck(context);
  }
  void ShowSentLibCheck(doc::SentLibBrowserFields& fields) override {
    if (sentLibCheck) sentLibCheck(fields);
  }
  std::unique_ptr<doc::IProgressWindow> MakeProgressWindow() override {
    return progressWindow ? progressWindow() : nullptr;
  }

 private:
  app::IMainFrame* frame_;
};

// Hands the client to the document for the scope's life and puts the previous one back.
class ScopedDocumentClient {
 public:
  explicit ScopedDocumentClient(doc::IDocumentClient& client)
      : previous_(doc::SetDocumentClient(&client)) {}
  ~ScopedDocumentClient() { doc::SetDocumentClient(previous_); }
  ScopedDocumentClient(const ScopedDocumentClient&) = delete;
  ScopedDocumentClient& operator=(const ScopedDocumentClient&) = delete;

 private:
  doc::IDocumentClient* previous_;
};

// Hands the converter to the document for the scope's life, through a client of its own over a
// stand-in frame, and puts the previous client back.
class ScopedDocConverter {
 public:
  explicit ScopedDocConverter(doc::IDocConverter& converter) {
    client_.UseDocConverter(&converter);
  }

 private:
  app::NullMainFrame frame_;
  FrameClient client_{frame_};
  ScopedDocumentClient installed_{client_};
};

}  // namespace fakes
