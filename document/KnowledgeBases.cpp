/*
 * Opens, remembers, creates and describes the document's knowledge bases. Start-up, the choice
 * command and creation all load through Open; outside start-up a success then goes to TakeOpened,
 * which makes the new one current. The current direction is shared by the whole program and path_
 * by the methods here, and both are mirrored in the settings for the next start. The direction has
 * to be set before the delimiters are loaded and the title and language buttons are refreshed,
 * since these work from it.
 */
#include "document/KnowledgeBases.h"

#include <string>
#include <utility>

#include "common/AppSettings.h"
#include "common/Settings.h"
#include "dict/KnowledgeBaseFiles.h"
#include "document/DocGlobals.h"
#include "document/KnowledgeBaseNames.h"
#include "document/LibDialogs.h"
#include "memory/TransLocal.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/ui.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/document/IDocServices.h"
#include "services/editor/IVelumirView.h"

namespace doc {
namespace settings = common::settings;
namespace keys = common::settings::keys;

namespace {

constexpr std::wstring_view kTip = L"温馨提示";
constexpr std::wstring_view kPatentLib = L"KnowledgeLibs/英中专利智能知识库/英中专利智能知识库.idx";
constexpr std::wstring_view kGeneralLib = L"KnowledgeLibs/英中科技智能知识库/英中科技智能知识库.idx";
constexpr std::wstring_view kLastOpenFailed =
    L"未能打开上次使用的知识库/未能打开指定知识库；\n现尝试打开本软件自带英中知识库；\n\n"
    L"之后您也可通过菜单（知识库-选用）选用本软件已有的其它知识库；或\n"
    L"通过菜单（知识库-新建）创建新的知识库。";
constexpr std::wstring_view kBuiltInFailed =
    L"未能打开本软件自带英中知识库；\n"
    L"请通过菜单（知识库-选用）选用本软件已有的其它知识库，或检查软件是否正确安装！";

void Inform(std::wstring_view text) {
  platform::ShowMessage(text, kTip, platform::Buttons::Ok, platform::Icon::Information);
}

// The edition's own knowledge base for "12". This program is the patent edition whatever its
// executable is called; only a general-edition ("JUX") executable takes the general one.
std::wstring EditionDefault(const std::wstring& programFolder, const std::wstring& exeFileName) {
  // The search is case-sensitive and matches anywhere in the name, so "MyJUX.exe" takes the
  // general one and "myjux.exe" the patent one.
  const bool general = exeFileName.find(L"JUX") != std::wstring::npos;
  return platform::JoinPath(programFolder, general ? kGeneralLib : kPatentLib);
}

// An index path of the choice dialog's fields: folder + "/" + name + ".idx".
std::wstring IndexPathOf(const LibForm& form) {
  return platform::JoinPath(form.folder, form.name + L".idx");
}

}  // namespace

// ---- opening

OpenedKnowledgeBase KnowledgeBases::Open(const std::wstring& indexPath,
                                         common::Direction direction) {
  // Changes neither path_ nor the settings itself, so a caller can try a path and adopt it only on
  // success. The comment that the call also delivers is dropped.
  OpenedKnowledgeBase result;
  std::wstring comment;
  result.opened = knowledge_.OpenKnowledgeBase(indexPath, direction, result.name, comment);
  return result;
}

void KnowledgeBases::TakeOpened(common::Direction direction, const std::wstring& name,
                                const std::wstring& indexPath) {
  // The delimiters depend on the current direction's source language, so they are loaded last,
  // after the direction is in place.
  common::SetDirection(direction);
  path_ = indexPath;
  Remember(direction, name, indexPath);
  doc_.LoadSentenceDelimiters();
}

bool KnowledgeBases::OpenLast(const std::wstring& programFolder,
                              const std::wstring& exeFileName) {
  path_ = settings::ReadText(keys::Lib);
  common::SetDirection(common::Direction::FromCode(settings::ReadText(keys::S2T)));
  // Path and direction are replaced and written together, because a default path with the old
  // direction would not match. This happens before the opening is tried, so the settings name the
  // default even if it then fails.
  auto applyDefault = [&] {
    path_ = EditionDefault(programFolder, exeFileName);
    common::SetDirection(common::Direction::FromCode(L"12"));
    settings::WriteText(keys::Lib, path_);
    settings::WriteText(keys::S2T, common::TheDirection().Code());
  };
  if (path_.empty()) applyDefault();
  OpenedKnowledgeBase opened = Open(path_, common::TheDirection());
  // The user is told first, then the default gets one attempt; a second failure is only reported
  // and start-up goes on without a knowledge base.
  if (!opened.opened) {
    Inform(kLastOpenFailed);
    applyDefault();
    opened = Open(path_, common::TheDirection());
    if (!opened.opened) Inform(kBuiltInFailed);
  }
  // Done whether or not anything opened, so the frame has a title and buttons that fit the
  // direction. The display name must be set before ShowProjectTitle, which reads it and falls back
  // to the direction's name when it is empty.
  doc_.LoadSentenceDelimiters();
  SetLibDisplayName(opened.name);
  doc_.ShowProjectTitle();
  Client().Frame().UpdateLanguageButtons(common::TheDirection());
  return true;
}

bool KnowledgeBases::OpenFile(common::Direction direction, const std::wstring& indexPath) {
  path_ = settings::ReadText(keys::Lib);
  // Paths are compared as plain text: the same file spelled another way is opened again.
  if (!indexPath.empty() && path_ == indexPath) {
    platform::ShowMessage(L"该知识库已打开!");
    return true;
  }
  if (const OpenedKnowledgeBase opened = Open(indexPath, direction); opened.opened) {
    TakeOpened(direction, opened.name, indexPath);
    return true;
  }
  // Without a path there is nothing to offer for creation, so no question is asked.
  if (indexPath.empty()) return false;
  if (platform::ShowMessage(L"未能打开指定知识库，新建？", {}, platform::Buttons::YesNo,
                            platform::Icon::Question) != platform::Answer::Yes)
    return false;
  Create(direction, true);
  return common::TheDirection() == direction;
}

void KnowledgeBases::Remember(common::Direction direction, const std::wstring& displayName,
                              const std::wstring& indexPath) {
  common::SetDirection(direction);
  // An index without a name still gets a title: for "12" it is "英中方向".
  SetLibDisplayName(displayName.empty() ? DirectionName(direction) + L"方向" : displayName);
  doc_.ShowProjectTitle();
  Client().Frame().UpdateLanguageButtons(common::TheDirection());
  path_ = indexPath;
  // A path of 501 characters or more is used for this session but not written. The direction is
  // left unwritten as well, so the settings keep an earlier path and direction that belong
  // together.
  if (indexPath.size() > 500) {
    platform::ShowMessage(L"知识库路径名太长，不能正确记忆");
    return;
  }
  settings::WriteText(keys::Lib, indexPath);
  settings::WriteText(keys::S2T, direction.Code());
}

// ---- the choice command

void KnowledgeBases::OnSelect() {
  // The dialog's form holds the direction as its code.
  LibSelectPresenter dialog([this](const std::wstring& direction) {
    // Runs while the choice dialog is still in use, when its own button for a new knowledge base
    // is pressed; the newFlag case below comes after the dialog was confirmed.
    Create(common::Direction::FromCode(direction), true);
  });
  dialog.OnInitDialog(common::TheDirection());
  if (!Client().ShowLibSelect(dialog)) return;
  const common::Direction chosen = common::Direction::FromCode(dialog.form.direction);
  // Set when the lookup found no readable index for the chosen direction, so there is nothing to
  // open and creation takes its place.
  if (dialog.newFlag) {
    Create(chosen, true);
    return;
  }
  if (chosen == common::TheDirection()) {
    Inform(L"该知识库已经打开正在使用。");
    return;
  }
  if (OpenFile(chosen, IndexPathOf(dialog.form)))
    Inform(doc_.RibbonCommand() ? L"翻译方向（知识库）已配置好。" : L"选用的知识库已经成功打开。");
  if (platform::ShowMessage(L"翻译方向改变了，是否在文章中插入相应的引导语？", L"VELUMIR",
                            platform::Buttons::YesNo,
                            platform::Icon::Question) == platform::Answer::Yes) {
    common::TheSettings().guideSentencePending = true;
    if (links_.view) links_.view->InsertGuideSentence();
  }
}

// ---- information

std::wstring KnowledgeBases::InformationFilePath() const { return InformationFileOf(path_); }

void KnowledgeBases::OnInfo() {
  LibInfoForm form;
  form.path = InformationFilePath();
  std::wstring notes;
  if (!form.path.empty()) {
    // When the information file cannot be read, its fields stay empty and the dialog still appears
    // with the live counts below.
    if (auto info = memory::TransLocal::ReadLibraryInfo(form.path)) {
      form.name = std::move(info->name);
      notes = std::move(info->description);
      form.vocabulary = std::move(info->vocabulary);
      form.pairs = std::move(info->pairs);
    }
  }
  // The notes begin with a fixed 13-character head that the dialog does not show.
  form.comment = notes.size() > 13 ? notes.substr(13) : L"";
  // Any link of this chain may be missing while no knowledge base is open; the count is then 0.
  const dict::IDict* member =
      knowledge_.Dictionary ? knowledge_.Dictionary->member.get() : nullptr;
  const std::size_t userEntries =
      member && member->userFlagTable ? member->userFlagTable->Count() : 0;
  form.userEntries = std::to_wstring(userEntries);
  // Counted from the loaded library, unlike form.pairs, which is the text stored in the
  // information file.
  form.livePairs =
      std::to_wstring(knowledge_.Library ? knowledge_.Library->GetPairCount() : 0);
  Client().ShowLibInfo(form);
}

// ---- creation

void KnowledgeBases::OnNew() { Create(common::TheDirection(), false); }

bool KnowledgeBases::Create(common::Direction direction, bool openAtOnce) {
  LibNewPresenter dialog;
  std::wstring basePath;
  for (;;) {
    // Resets the form on each round, so after a refused name the user starts again from the
    // default for direction, not from the earlier input.
    dialog.OnInitDialog(direction);
    if (!Client().ShowLibNew(dialog)) return false;
    basePath = platform::JoinPath(ResolveLibFolder(dialog.form.folder), dialog.form.name);
    const std::wstring directionName = DirectionName(dialog.form.direction);
    // The name must start with the short names of both languages: for "12" a name beginning with
    // "英中" passes and one beginning with "日中" brings the dialog back.
    if (dialog.form.name.substr(0, 2) == directionName.substr(0, 2)) break;
    platform::ShowMessage(L"知识库文件名与所选翻译方向不符");
  }
  const LibForm& form = dialog.form;
  const std::wstring indexPath = basePath + L".idx";
  platform::CreateFolders(platform::FolderOf(basePath));
  // Asked before WriteFiles, so any answer but Yes leaves the existing files untouched.
  if (platform::FindExistingFile(indexPath) &&
      platform::ShowMessage(L"该知识库索引文件已经存在，是否继续？", {}, platform::Buttons::YesNo,
                            platform::Icon::Question) != platform::Answer::Yes)
    return true;
  if (!WriteFiles(basePath, form.direction, form.name, form.comment)) return false;

  // Takes the direction from the form, not from the parameter, because the user may have changed
  // the lists. TakeOpened runs only after a successful opening, so a failure leaves path_ and the
  // settings as they were.
  auto openCreated = [&](std::wstring_view success) {
    const common::Direction created = common::Direction::FromCode(form.direction);
    const OpenedKnowledgeBase opened = Open(indexPath, created);
    if (!opened.opened) {
      platform::ShowMessage(L"未能打开指定知识库");
      return false;
    }
    TakeOpened(created, opened.name, indexPath);
    Inform(success);
    return true;
  };
  if (openAtOnce) return openCreated(L"新建知识库成功并已打开。");
  // Here the creation alone decides the result: declining to open, or a failed opening, still
  // returns true. With openAtOnce the opening decides.
  if (platform::ShowMessage(L"新知识库已经创建好，是否打开它?", {}, platform::Buttons::YesNo,
                            platform::Icon::Question) == platform::Answer::Yes)
    openCreated(L"知识库已打开。");
  return true;
}

bool KnowledgeBases::WriteFiles(const std::wstring& basePath, const std::wstring& direction,
                                const std::wstring& name, const std::wstring& comment) {
  std::wstring failure;
  // The writer's own failure text is shown here, so callers just pass the false on.
  if (dict::WriteKnowledgeBaseFolder(basePath, direction, name, comment, &failure)) return true;
  platform::ShowMessage(failure);
  return false;
}

}  // namespace doc
