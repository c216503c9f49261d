/*
 * Runs the sentence-pair import from a form and shows import progress in a dialog of its own.
 * OnStart hands the library, the path and the options to the importer. While a
 * ScopedImportProgress lives, a run that asks the installed interface for progress gets a
 * DlgProgressRun, whose updates pass through DlgProgress to the window and whose return value
 * carries a stop request back to the run.
 */
#include "document/ImportDialogs.h"

#include <utility>

#include "memory/PairImport.h"
#include "services/IDocumentClient.h"

namespace doc {
namespace {

// The run's progress as DlgProgress shows it: the total text as the run hands it over.
class DlgProgressRun : public platform::Progress {
 public:
  explicit DlgProgressRun(std::unique_ptr<IProgressWindow> window) : dialog_(std::move(window)) {
    dialog_.OnInitDialog();
  }
  // Closes the window of a run that ended early; after an update of 100 it is already closed and
  // this does nothing.
  ~DlgProgressRun() override { dialog_.SetProgress(100, done_); }
  bool Update(int percent, std::wstring_view text) override {
    dialog_.totalText = text;
    dialog_.SetProgress(percent, done_);
    // Latched: once a stop has been seen, later updates return false and Cancelled stays true.
    if (dialog_.StopRequested()) stopped_ = true;
    return !stopped_;
  }
  bool Cancelled() const override { return stopped_; }

 private:
  DlgProgress dialog_;
  int done_ = 0;
  bool stopped_ = false;
};

}  // namespace

// ---------------------------------------------------------------- sentence-pair import dialog

SentImportPresenter::SentImportPresenter(memory::SentLib* library, std::wstring type)
    : fileType(std::move(type)), library_(library) {}

void SentImportPresenter::OnBrowse() {
  const std::wstring extension = L"*." + fileType;
  const std::optional<std::wstring> chosen = platform::GetUi().ChooseOpenFile(
      {}, {{L"文本文件(" + extension + L")", extension}}, {});
  if (chosen) path = *chosen;
}

void SentImportPresenter::OnStart() {
  if (!library_) return;
  const memory::ImportOutcome outcome = memory::ImportSentencePairs(*library_, path, Options());
  // A file read to its end leaves the bar full; a stopped or refused one where it was.
  const int lines = outcome.imported + outcome.rejected + outcome.setAside;
  if (lines > 0 && !outcome.cancelled) progress = 100;
}

memory::ImportSettings SentImportPresenter::Options() const {
  return {.wordsApart = wordsApart, .dedupe = dedupe, .normalise = normalise,
          .vuPlusPlus = vuPlusPlus};
}

void SentImportPresenter::SetOptions(const memory::ImportSettings& options) {
  wordsApart = options.wordsApart;
  dedupe = options.dedupe;
  normalise = options.normalise;
  vuPlusPlus = options.vuPlusPlus;
}

// ---------------------------------------------------------------- progress dialog

DlgProgress::DlgProgress(std::unique_ptr<IProgressWindow> window) : window_(std::move(window)) {}

void DlgProgress::OnInitDialog() {
  rangeLow = 0;
  rangeHigh = 100;
  open_ = true;
  if (window_) window_->Show();
}

void DlgProgress::SetProgress(int percent, int /*done*/) {
  if (percent == 100) {
    if (open_ && window_) window_->Close();
    open_ = false;
    return;
  }
  // Updates before OnInitDialog or after the closing 100 are dropped, so position and
  // completedText keep their last values.
  if (!open_) return;
  position = percent;
  completedText = L"已完成：" + std::to_wstring(percent);
  if (window_) window_->ShowValues(position, completedText, totalText);
}

// The base is initialised before installedBefore_, so GetUi still gives the earlier interface; in
// the other order the forwarded calls would come back to this object.
ScopedImportProgress::ScopedImportProgress()
    : ForwardingUi(platform::GetUi()), installedBefore_(platform::SetUi(this)) {}

// Scopes that nest must end in reverse order, or an interface already gone is installed again.
ScopedImportProgress::~ScopedImportProgress() { platform::SetUi(installedBefore_); }

std::unique_ptr<platform::Progress> ScopedImportProgress::BeginProgress(std::wstring_view title,
                                                                        bool cancellable) {
  std::unique_ptr<IProgressWindow> window = Client().MakeProgressWindow();
  if (!window) return Base().BeginProgress(title, cancellable);
  return std::make_unique<DlgProgressRun>(std::move(window));
}

}  // namespace doc
