/*
 * Keeps the forms of the creation and choice dialogs consistent while the user picks languages and
 * edits names. A change in either language list turns both positions into a direction code, and
 * from that the name, folder and file names follow. The creation dialog rewrites its fields in
 * place, while the choice dialog looks on disk for the direction's default knowledge base and sets
 * newFlag when its index cannot be read. A code of two characters is a complete direction; a
 * shorter one means a list has no language chosen.
 */
#include "document/KnowledgeBaseNames.h"
#include "document/LibDialogs.h"

#include <array>

#include "common/Direction.h"
#include "common/Globals.h"
#include "common/LangCodes.h"
#include "common/LibraryIndex.h"
#include "common/StringUtil.h"
#include "platform/Paths.h"
#include "platform/ui.h"

namespace doc {
namespace {

constexpr std::wstring_view kDirectionUnknown = L"当前翻译方向不明！";

std::wstring KnowledgeLibsFolder() { return platform::JoinPath(common::ProgramFolder(), L"KnowledgeLibs"); }

// Must run again after each change of form.name, or the three file names go on showing the old
// one.
void FillFileNames(LibForm& form) {
  form.indexFile = form.name + L".idx";
  form.userFile = form.name + L".Usr";
  form.libFile = form.name + L".Sat";
}

// Needs a direction of two characters; the callers check the size first.
void SelectLists(LibForm& form) {
  form.sourcePosition = ListPositionOfCodeChar(form.direction[0]);
  form.targetPosition = ListPositionOfCodeChar(form.direction[1]);
}

}  // namespace

// Returns a reference to static storage, so it stays valid. Position 0 is the prompt to choose,
// and a position out of range gives an empty text.
const std::wstring& LanguageListEntry(int position) {
  static const std::array<std::wstring, kLanguageListSize> entries = {
      L"请选择", L"英文", L"中文", L"日文", L"韩文", L"德文", L"法文",
      L"西班牙", L"意大利", L"俄文", L"葡萄牙", L"土耳其", L"阿拉伯"};
  static const std::wstring none;
  return position >= 0 && position < kLanguageListSize ? entries[position] : none;
}

// The prompt at 0 gives no character, which is how an unchosen list makes the direction code too
// short.
std::wstring CodeCharOfListPosition(int position) {
  if (position <= 0 || position >= kLanguageListSize) return {};
  return common::LanguageNumberToCodeChar(common::LanguageListIndexToNumber(position));
}

std::wstring DirectionOfListPositions(int sourcePosition, int targetPosition) {
  return CodeCharOfListPosition(sourcePosition) + CodeCharOfListPosition(targetPosition);
}

// The position is converted back and compared, so a character that the number tables map to some
// other language's entry selects the prompt at 0 instead.
int ListPositionOfCodeChar(wchar_t codeChar) {
  const int position =
      common::LanguageNumberToListIndex(common::CodeCharToLanguageNumber(codeChar));
  return position > 0 && position < kLanguageListSize &&
                 CodeCharOfListPosition(position) == std::wstring(1, codeChar)
             ? position
             : 0;
}

std::wstring DefaultKnowledgeBaseName(common::Direction direction) {
  return DirectionName(direction) + L"专利智能知识库";
}

// Only a folder that starts with "/" is taken as it stands. OnChangeName's "KnowledgeLibs/<name>/"
// therefore ends up under the program folder and not in the working folder.
std::wstring ResolveLibFolder(const std::wstring& folder) {
  if (folder.empty() || folder[0] == L'\\' || folder[0] != L'/')
    return platform::JoinPath(common::ProgramFolder(), folder);
  return folder;
}

// The folder usually does not exist yet, so the nearest existing one above it decides. For
// "/a/b/c" with only "/a" present, the loop climbs twice and tests "/a".
bool FolderCanBeWritten(const std::wstring& folder) {
  std::wstring at = platform::NormalizeSlashes(folder);
  while (!at.empty() && !platform::FolderExists(at)) {
    // A file where a folder should be can never hold the new files.
    if (platform::FileExists(at)) return false;
    // A root that does not exist is its own parent; without this test the loop would never end.
    const std::wstring above = platform::FolderOf(at);
    if (above == at) return false;
    at = above;
  }
  // The first part of a relative folder would be made in the working folder.
  if (at.empty()) at = L".";
  return platform::IsWritable(at);
}

std::wstring FolderNotWritableMessage(const std::wstring& folder) {
  return L"无法在目录“" + folder + L"”中创建文件，请检查是否为只读介质或选择其它目录。";
}

// ---- creation dialog

void LibNewPresenter::OnInitDialog(common::Direction direction) {
  form = {};
  form.direction = (direction.Empty() ? common::TheDirection() : direction).Code();
  // On this early return the name stays empty, which ChangeDirection later takes as the sign to
  // propose a default.
  if (form.direction.size() != 2) {
    platform::ShowMessage(kDirectionUnknown);
    return;
  }
  SelectLists(form);
  ProposeDefault();
}

void LibNewPresenter::ProposeDefault() {
  form.name = DefaultKnowledgeBaseName(common::Direction::FromCode(form.direction));
  form.folder = platform::JoinPath(KnowledgeLibsFolder(), form.name) + L"/";
  FillFileNames(form);
}

void LibNewPresenter::OnSelchangeSource(int position) {
  form.sourcePosition = position;
  ChangeDirection(DirectionOfListPositions(form.sourcePosition, form.targetPosition));
}

void LibNewPresenter::OnSelchangeTarget(int position) {
  form.targetPosition = position;
  ChangeDirection(DirectionOfListPositions(form.sourcePosition, form.targetPosition));
}

// Swaps the direction's name inside the fields, so the rest of what the user typed survives: from
// "12" to "32", "英中专利智能知识库" becomes "日中专利智能知识库". The old name has to be worked out before
// form.direction is overwritten.
void LibNewPresenter::ChangeDirection(std::wstring direction) {
  const std::wstring oldName = DirectionName(form.direction);
  const std::wstring newName = DirectionName(direction);
  if (!oldName.empty()) {
    common::ReplaceAllWide(form.name, oldName, newName);
    // Replaced only where it begins a part of the path, so the same characters inside another
    // folder's name stay.
    common::ReplaceAllWide(form.folder, L"/" + oldName, L"/" + newName);
    for (auto* field : {&form.indexFile, &form.libFile, &form.userFile})
      common::ReplaceAllWide(*field, oldName, newName);
  }
  form.direction = std::move(direction);
  // Opened without a direction: the first whole one proposes its default, as opening with it does.
  if (form.name.empty() && form.direction.size() == 2) ProposeDefault();
}

void LibNewPresenter::OnChangeName(std::wstring name) {
  form.name = std::move(name);
  form.folder = L"KnowledgeLibs/" + form.name + L"/";
  FillFileNames(form);
}

// An empty result means the form may be accepted; otherwise it is the message to show. The folder
// is resolved just as KnowledgeBases::Create resolves it, so the one tested is the one that will
// be written.
std::wstring LibNewPresenter::CheckBeforeOk() const {
  if (common::TrimmedWhiteSpace(form.name).empty()) return L"请输入知识库名称。";
  const std::wstring folder = ResolveLibFolder(form.folder);
  if (!FolderCanBeWritten(folder)) return FolderNotWritableMessage(folder);
  return {};
}

// ---- choice dialog

void LibSelectPresenter::OnInitDialog(common::Direction direction) {
  form = {};
  newFlag = false;
  form.direction = (direction.Empty() ? common::TheDirection() : direction).Code();
  if (form.direction.size() != 2) {
    platform::ShowMessage(kDirectionUnknown);
    return;
  }
  SelectLists(form);
  LookUpDefault();
}

void LibSelectPresenter::OnSelchangeSource(int position) {
  form.sourcePosition = position;
  ChangeDirection(DirectionOfListPositions(form.sourcePosition, form.targetPosition));
}

void LibSelectPresenter::OnSelchangeTarget(int position) {
  form.targetPosition = position;
  ChangeDirection(DirectionOfListPositions(form.sourcePosition, form.targetPosition));
}

void LibSelectPresenter::ChangeDirection(std::wstring direction) {
  // The lists keep showing the choice; the fields wait for the other language.
  if (direction.size() != 2) {
    platform::ShowMessage(kDirectionUnknown);
    return;
  }
  form.direction = std::move(direction);
  SelectLists(form);
  LookUpDefault();
}

// The fields are cleared first so that nothing of the previous direction remains. The folder is
// filled in if it exists, even when its index cannot be read. The name read from the index is not
// used: form.name has to match the file name, since the index path is built from it.
void LibSelectPresenter::LookUpDefault() {
  form.name.clear();
  form.comment.clear();
  form.folder.clear();
  const std::wstring name = DefaultKnowledgeBaseName(common::Direction::FromCode(form.direction));
  const std::wstring folder = platform::JoinPath(KnowledgeLibsFolder(), name);
  if (platform::FolderExists(folder)) form.folder = folder;
  std::wstring libName, comment;
  if (common::ReadLibraryIndexInfo(platform::JoinPath(folder, name + L".idx"), libName, comment)) {
    form.name = name;
    form.comment = comment;
    FillFileNames(form);
    newFlag = false;
  } else {
    form.indexFile.clear();
    form.userFile.clear();
    form.libFile.clear();
    newFlag = true;
  }
}

void LibSelectPresenter::OnChangeName(std::wstring name) {
  form.name = std::move(name);
  form.folder = platform::JoinPath(KnowledgeLibsFolder(), form.name);
  FillFileNames(form);
}

void LibSelectPresenter::OnNew() {
  // Tests the lists and not form.direction, which keeps the last complete direction while a list
  // shows the prompt.
  if (DirectionOfListPositions(form.sourcePosition, form.targetPosition).size() != 2) {
    platform::ShowMessage(kDirectionUnknown);
    return;
  }
  if (form.sourcePosition == form.targetPosition) {
    platform::ShowMessage(L"译文不能与原文相同");
    return;
  }
  if (onNew_) onNew_(form.direction);
}

}  // namespace doc
