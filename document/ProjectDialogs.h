// The logic of the project dialogs without a window: the creation form (dialog 321) with its
// language lists, engine checks and file type, and the project view (dialog 322) filled from a
// project file's statistics report.
#pragma once
#include <string>
#include <string_view>

namespace doc {

class CVelumirDoc;

// Engine checks of the creation dialog whose click runs a global switch command.
enum class ProjectEngine { AccountEngines, F2, GiftTraffic, LocalTm };

struct ProjectCreateForm {
  std::wstring folder;     // 1000
  std::wstring source;     // 1001
  std::wstring bilingual;  // 1002
  std::wstring target;     // 1005
  int sourcePosition = 0;  // 1008
  int targetPosition = 0;  // 1009
  int fileType = 0;        // 1019/1020: 0 Rtf, 1 Doc
  bool preForm = true;     // 1021 "预先形成双语格式"
  bool projectTerms = false;    // 1014 "项目知识库"
  bool statistics = false;      // 1015 "项目统计"
  bool accountEngines = false;  // 1018
  bool f2 = false;              // 1016
  bool giftTraffic = false;     // 1022
  bool localTm = true;          // 1017
  bool paragraph = false;       // 1023
  bool wordDirect = false;      // 1024
  std::wstring direction;       // the dialog's own direction code
};

class ProjectCreatePresenter {
 public:
  explicit ProjectCreatePresenter(CVelumirDoc& doc) : doc_(doc) {}
  // The folder and names are preset by the caller; fills lists and checks from the direction.
  void OnInitDialog();
  void OnSelchangeSource(int position);
  void OnSelchangeTarget(int position);
  void OnPreFormClicked(bool checked);
  void OnEngineClicked(ProjectEngine engine);
  void OnProjectTermsClicked(bool checked);
  void OnStatisticsClicked(bool checked);
  void OnFileTypeClicked(int type);
  void OnParagraphClicked();
  void OnWordDirectClicked();
  void OnDelimiterSettings();
  // The direction of the two lists ("" characters for "请选择").
  std::wstring ChosenDirection() const;
  // What OK must refuse while the dialog stays open with the fields as typed (an empty project
  // folder, or one in which nothing can be created); empty when OK may close the dialog.
  std::wstring CheckBeforeOk() const;
  ProjectCreateForm form;

 private:
  void ChangeDirection(std::wstring direction);
  CVelumirDoc& doc_;
};

// The project view's fields for a project file.
struct ProjectViewForm {
  std::wstring location;       // 33001
  std::wstring subfolder;      // 33002
  std::wstring direction;      // 1002
  std::wstring statistics;     // 33003: at most the first 800 bytes of <stem>_sat.txt
  std::wstring frequencyFile;  // <stem>_fop.txt
  std::wstring newPhraseFile;  // <stem>_nep.txt
  std::wstring termFile;       // <stem>.ter
  std::wstring repeatFile;     // <stem>_mds.txt
};
// False when the path gives no statistics name (the view is then not shown).
bool FillProjectView(const std::wstring& path, ProjectViewForm& form);
// Buttons 33004, 33005, 33006.
void ProjectViewOpenFrequency(const ProjectViewForm& form);
void ProjectViewOpenTerms(const ProjectViewForm& form);
void ProjectViewOpenRepeats(const ProjectViewForm& form);

// The dialogs over these are the document client's (services/IDocumentClient.h); without them
// creation counts as cancelled and the view is not shown.
// Fills and shows the project view of a project file.
void ShowProjectView(const std::wstring& path);
// Shows the project view with the fields as given.
void ShowProjectViewForm(ProjectViewForm& form);

}  // namespace doc
