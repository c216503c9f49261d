// The document's option commands: the memory, match and splitting switches with their update
// handlers, the translation of the current paragraph and the sentence-delimiter settings.
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "document/DocGlobals.h"
#include "document/Options.h"
#include "document/OptionsDialog.h"
#include "document/ProjectDialogs.h"
#include "document/VelumirDoc.h"
#include "memory/MemoryState.h"
#include "services/ICommandTarget.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"

namespace doc {
namespace settings = common::settings;
namespace keys = common::settings::keys;
namespace cmd = common::cmd;

namespace {

// An update handler that checks the item while the value is on.
template <typename Value>
app::CommandTable::Updater CheckedBy(const Value& value) {
  return [&value](app::CommandState& state) { state.checked = static_cast<bool>(value); };
}

app::CommandTable::Updater CheckedBy(const common::Switch& value) {
  return [&value](app::CommandState& state) { state.checked = value.On(); };
}

}  // namespace

void CVelumirDoc::AddOptionCommands() {
  const auto toggle = [this](int id, void (CycleOptions::*change)(), app::CommandTable::Updater updater) {
    commands_.Add(id, [this, change] { (CycleOptions(*this).*change)(); }, std::move(updater));
  };
  toggle(cmd::ID_MATCH_TM, &CycleOptions::ToggleLocalTm, CheckedBy(common::TheSettings().localTmFirst));
  toggle(cmd::IDC_PRETRANS_LOCALTM, &CycleOptions::ToggleLocalTm, CheckedBy(common::TheSettings().localTmFirst));
  toggle(cmd::ID_MATCH_TMPLUS, &CycleOptions::ToggleTmPlus, CheckedBy(common::TheSettings().tmPlus));
  toggle(cmd::ID_MATCH_TMPLUSPLUS, &CycleOptions::ToggleTmPlusPlus,
         CheckedBy(common::TheSettings().tmPlusPlus));
  toggle(cmd::ID_MATCH_ONLY100, &CycleOptions::ToggleMatchOnly100, CheckedBy(switches_.matchOnly100));
  toggle(cmd::ID_CHECK_PARAGRAPH, &CycleOptions::ToggleParagraphMode, CheckedBy(switches_.paragraphMode));
  toggle(cmd::ID_SENT_END_SWITCH, &CycleOptions::ToggleCustomDelimiters,
         CheckedBy(switches_.customDelimiters));
  toggle(cmd::ID_SENT_END_NO_SWITCH, &CycleOptions::ToggleNonDelimiters,
         CheckedBy(switches_.useNonDelimiters));
  toggle(cmd::IDC_PRETRANS_AUNIT, &CycleOptions::ToggleWordDirect, CheckedBy(switches_.wordDirect));
  toggle(cmd::ID_CLOUD_NEWWORDS, &CycleOptions::ToggleNewWordCloud, CheckedBy(memory::NewWordCloudTranslation()));
  commands_.Add(cmd::ID_COMBO_MATCHFACTOR, [this] {
    CycleOptions(*this).SetMatchRate(Client().Frame().FormatBoxText(cmd::ID_COMBO_MATCHFACTOR));
  });
  commands_.Add(cmd::ID_TRANS_PARAGRAPH, [this] { OnTranslateCurrentParagraph(); });
  commands_.Add(cmd::ID_SENT_END, [this] { ShowSentenceDelimiterSettings(); });
  commands_.Add(cmd::ID_SENT_END_CLASSIC, [this] { ShowSentenceDelimiterSettings(); });
}

void CVelumirDoc::OnTranslateCurrentParagraph() {
  if (switches_.paragraphMode) {
    OnTranslateCurrentSentence();
    return;
  }
  // The paragraph is one sentence for this translation only.
  struct ParagraphForOnce {
    bool& mode;
    explicit ParagraphForOnce(bool& m) : mode(m) { mode = true; }
    ~ParagraphForOnce() { mode = false; }
  } once(switches_.paragraphMode);
  OnTranslateCurrentSentence();
}

void CVelumirDoc::ShowSentenceDelimiterSettings() {
  DlgSentSetPresenter dialog;
  dialog.form.lineBreak = common::TheSettings().lineBreakDelimiter.On();
  dialog.form.tab = common::TheSettings().tabDelimiter.On();
  dialog.OnInitDialog();
  // The check boxes did their writing when they were clicked.
  if (!Client().ShowDlgSentSet(dialog)) return;
  // The key of the source language, from which LoadSentenceDelimiters reads the list.
  settings::WriteText(keys::SentenceDelimiters, dialog.form.listText);
  SetSentenceDelimiters(DelimiterItems(dialog.form.listText));
}

}  // namespace doc
