// The translator's cycle on the current sentence: its commands. The translate (existing pair,
// single word, memory, cloud) is the document's SentenceTranslation's; the confirm of the edited
// target, the moving on and the two writers of the whole-file runs are its
// SentenceConfirmation's.
#include "common/CommandId.h"
#include "document/VelumirDoc.h"

namespace cmd = common::cmd;

namespace doc {

void CVelumirDoc::AddSentenceCycleCommands() {
  const auto confirmable = [this](app::CommandState& state) {
    state.enabled = sentence_.analysedForConfirm;
  };
  const auto continuable = [this](app::CommandState& state) {
    state.enabled = sentence_.analysedForContinue;
  };
  commands_.Add(cmd::ID_TRANS_ASENT, [this] { OnTranslateCurrentSentence(); });
  commands_.Add(cmd::ID_TRANS_ASENT_COMP, [this] { OnTranslateCurrentSentence(); });
  commands_.Add(cmd::ID_TRANS_OK, [this] { OnConfirmSentence(); }, confirmable);
  commands_.Add(cmd::ID_TRANS_GONEXT, [this] { OnTranslateNextSentence(); });
  commands_.Add(cmd::ID_TRANS_OKGONEXT, [this] { OnConfirmAndContinue(); }, continuable);
  commands_.Add(cmd::ID_TRANS_ASENT_PLUS, [this] { OnAddContent(); });
  commands_.Add(cmd::ID_TMPP_DIFFSHOW, [this] { OnShowExampleMatch(); });
  commands_.Add(cmd::ID_TMPP_MATCH, [this] { OnTmMatchTranslate(); });
}

}  // namespace doc
