// Dialog 382 "知识库信息": the open knowledge base's name, comment, recorded and live figures
// and the information file's path, shown only.
#pragma once
#include <wx/dialog.h>

#include "document/LibDialogs.h"

namespace doc::ui {

class DlgLibInfoShow : public wxDialog {
 public:
  static constexpr int kCommentId = 1015;
  static constexpr int kNameId = 1014;
  static constexpr int kPairsId = 405;
  static constexpr int kVocabularyId = 404;
  static constexpr int kLivePairsId = 407;
  static constexpr int kUserEntriesId = 406;
  static constexpr int kPathId = 408;
  DlgLibInfoShow(wxWindow* parent, const LibInfoForm& form);
};

}  // namespace doc::ui
