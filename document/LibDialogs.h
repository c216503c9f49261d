// The logic of the knowledge-base dialogs (choose and create) without a window: the form's
// fields and how they follow the language lists and the name. The wx forms move the fields in
// and out of their controls and call these handlers; tests drive them directly.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "common/Direction.h"

namespace doc {

// Positions of the 13-entry language lists ("请选择", "英文", ... "阿拉伯").
inline constexpr int kLanguageListSize = 13;
const std::wstring& LanguageListEntry(int position);
// The direction-code character of a list position ("" for 0, "请选择").
std::wstring CodeCharOfListPosition(int position);
// The list position of a direction-code character (0 when it names no listed language).
int ListPositionOfCodeChar(wchar_t codeChar);
// The direction the two lists show, source first; shorter than two characters while either
// shows "请选择". A list change is combined with what the other list shows, not with the
// dialog's direction, so two choices from an empty direction make a whole one.
std::wstring DirectionOfListPositions(int sourcePosition, int targetPosition);

// Fields shared by both dialogs.
struct LibForm {
  std::wstring name;       // edit 1014
  std::wstring comment;    // edit 1015
  std::wstring indexFile;  // edit 1011, display only
  std::wstring folder;     // edit 1010
  std::wstring libFile;    // edit 1013, display only
  std::wstring userFile;   // edit 1012, display only
  int sourcePosition = 0;  // list 1008
  int targetPosition = 0;  // list 1009
  std::wstring direction;  // in: the code to start with; out: the code chosen
};

// The default name of a direction's knowledge base: direction name + "专利智能知识库".
std::wstring DefaultKnowledgeBaseName(common::Direction direction);

// The folder a creation writes into: an absolute folder as it stands, any other (the form
// OnChangeName gives, or one beginning with "\") under the program folder.
std::wstring ResolveLibFolder(const std::wstring& folder);
// True when files can be made in folder: it is a writable folder, or the nearest folder above
// it that exists is writable (nothing is created to find out).
bool FolderCanBeWritten(const std::wstring& folder);
// The message of a folder in which nothing can be created.
std::wstring FolderNotWritableMessage(const std::wstring& folder);

// Dialog 1546 "创建知识库(目录和文件)". The folder is absolute, or relative to the program
// folder when it does not begin with "/" (the form OnChangeName gives) or begins with "\".
class LibNewPresenter {
 public:
  // Takes direction, or the current direction when it is empty.
  void OnInitDialog(common::Direction direction);
  void OnSelchangeSource(int position);
  void OnSelchangeTarget(int position);
  void OnChangeName(std::wstring name);
  // What OK must refuse while the dialog stays open with the fields as typed (an empty name,
  // a folder in which nothing can be created); empty when OK may close the dialog.
  std::wstring CheckBeforeOk() const;
  LibForm form;

 private:
  void ChangeDirection(std::wstring direction);
  // The name, folder and file names of the direction's default knowledge base.
  void ProposeDefault();
};

// Dialog 13120 "选用知识库".
class LibSelectPresenter {
 public:
  // onNew runs the creation for a direction (button 1108 "新建").
  explicit LibSelectPresenter(std::function<void(const std::wstring&)> onNew = {})
      : onNew_(std::move(onNew)) {}
  void OnInitDialog(common::Direction direction);
  void OnSelchangeSource(int position);
  void OnSelchangeTarget(int position);
  void OnChangeName(std::wstring name);
  void OnNew();
  // "新建" while the direction has no readable default knowledge base, else "确定".
  std::wstring OkLabel() const { return newFlag ? L"新建" : L"确定"; }
  LibForm form;
  bool newFlag = false;

 private:
  void ChangeDirection(std::wstring direction);
  void LookUpDefault();
  std::function<void(const std::wstring&)> onNew_;
};

// Dialog 382 "知识库信息": the open knowledge base's figures, as texts.
struct LibInfoForm {
  std::wstring comment;      // edit 1015 "说明:"
  std::wstring name;         // edit 1014 "名称:"
  std::wstring pairs;        // edit 405 "句对量：", as recorded in the information file
  std::wstring vocabulary;   // edit 404 "词汇量：", as recorded
  std::wstring livePairs;    // edit 407 "增量：", the open sentence library's pair count
  std::wstring userEntries;  // edit 406 "增量：", the open dictionary's user entries
  std::wstring path;         // edit 408 "路径：", the information file
};

// The dialogs over these presenters are the document client's (services/IDocumentClient.h).

}  // namespace doc
