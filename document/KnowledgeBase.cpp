// The document's knowledge-base operations: which one is open, opening one by its index path
// with the start-up fallbacks, remembering it in config.ini, the choice command, the creation
// of a new one with its seven files, and the direction names that name knowledge bases.
#include <string>
#include <utility>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/LangCodes.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "dict/KnowledgeBaseFiles.h"
#include "document/DocGlobals.h"
#include "document/LibDialogs.h"
#include "document/VelumirDoc.h"
#include "memory/TransLocal.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/ui.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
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
void EditionDefault(const std::wstring& programFolder, const std::wstring& exeFileName,
                    std::wstring& path) {
  const bool general = exeFileName.find(L"JUX") != std::wstring::npos;
  path = platform::JoinPath(programFolder, general ? kGeneralLib : kPatentLib);
}

// An index path of the choice dialog's fields: folder + "/" + name + ".idx".
std::wstring IndexPathOf(const LibForm& form) {
  return platform::JoinPath(form.folder, form.name + L".idx");
}

}  // namespace

// ---- direction names

std::wstring CVelumirDoc::DirectionCodeFromName(std::wstring_view name) {
  if (name.empty()) return {};
  static constexpr std::wstring_view shortNames = L"英中日韩德法西意俄萄土阿";
  static constexpr std::wstring_view codes = L"123456789AUY";
  std::wstring code;
  for (wchar_t c : {name.front(), name.back()}) {
    const std::size_t at = shortNames.find(c);
    if (at != std::wstring_view::npos) code += codes[at];
  }
  return code;
}

std::wstring CVelumirDoc::GetGrandparentFolderName(std::wstring_view path) {
  std::wstring text = platform::NormalizeSlashes(path);
  for (int level = 0; level < 2; ++level) {
    const std::size_t cut = text.rfind(L'/');
    if (cut == std::wstring::npos) return text;
    text.resize(cut);
  }
  const std::size_t cut = text.rfind(L'/');
  return cut == std::wstring::npos ? text : text.substr(cut + 1);
}

std::wstring CVelumirDoc::GetKnowledgeBaseForDirection(common::Direction direction) {
  std::wstring path;
  if (direction.IsEnglishToChinese()) path = settings::ReadText(keys::LibEc);
  else if (direction.IsChineseToEnglish()) path = settings::ReadText(keys::LibCe);
  if (!path.empty()) return path;
  const std::wstring name = DefaultKnowledgeBaseName(direction);
  return name + L"/" + name + L".idx";
}

std::wstring CVelumirDoc::GetLanguageSuffix(common::Direction direction, int form) {
  return common::LanguageSuffix(direction, form);
}

// ---- opening

bool CVelumirDoc::OpenKnowledge(const std::wstring& indexPath, common::Direction direction,
                                std::wstring& libName) {
  std::wstring comment;
  libName.clear();
  return transLocal_->OpenKnowledgeBase(indexPath, direction, libName, comment);
}

bool CVelumirDoc::OpenLastKnowledgeBase(const std::wstring& programFolder,
                                        const std::wstring& exeFileName) {
  knowledgeBasePath_ = settings::ReadText(keys::Lib);
  common::SetDirection(common::Direction::FromCode(settings::ReadText(keys::S2T)));
  auto applyDefault = [&] {
    EditionDefault(programFolder, exeFileName, knowledgeBasePath_);
    common::SetDirection(common::Direction::FromCode(L"12"));
    settings::WriteText(keys::Lib, knowledgeBasePath_);
    settings::WriteText(keys::S2T, common::TheDirection().Code());
  };
  if (knowledgeBasePath_.empty()) applyDefault();
  std::wstring libName;
  if (!OpenKnowledge(knowledgeBasePath_, common::TheDirection(), libName)) {
    Inform(kLastOpenFailed);
    applyDefault();
    if (!OpenKnowledge(knowledgeBasePath_, common::TheDirection(), libName)) Inform(kBuiltInFailed);
  }
  LoadSentenceDelimiters();
  SetLibDisplayName(libName);
  ShowProjectTitle();
  Client().Frame().UpdateLanguageButtons(common::TheDirection());
  return true;
}

bool CVelumirDoc::OpenKnowledgeBaseFile(common::Direction direction,
                                        const std::wstring& indexPath) {
  knowledgeBasePath_ = settings::ReadText(keys::Lib);
  if (!indexPath.empty() && knowledgeBasePath_ == indexPath) {
    platform::ShowMessage(L"该知识库已打开!");
    return true;
  }
  std::wstring libName;
  if (OpenKnowledge(indexPath, direction, libName)) {
    common::SetDirection(direction);
    knowledgeBasePath_ = indexPath;
    RememberKnowledgeBase(direction, libName, indexPath);
    LoadSentenceDelimiters();
    return true;
  }
  if (indexPath.empty()) return false;
  if (platform::ShowMessage(L"未能打开指定知识库，新建？", {}, platform::Buttons::YesNo,
                            platform::Icon::Question) != platform::Answer::Yes)
    return false;
  CreateKnowledgeBase(direction, true);
  return common::TheDirection() == direction;
}

void CVelumirDoc::RememberKnowledgeBase(common::Direction direction,
                                        const std::wstring& displayName,
                                        const std::wstring& indexPath) {
  common::SetDirection(direction);
  SetLibDisplayName(displayName.empty() ? GetDirectionName(direction) + L"方向" : displayName);
  ShowProjectTitle();
  Client().Frame().UpdateLanguageButtons(common::TheDirection());
  knowledgeBasePath_ = indexPath;
  if (indexPath.size() > 500) {
    platform::ShowMessage(L"知识库路径名太长，不能正确记忆");
    return;
  }
  settings::WriteText(keys::Lib, indexPath);
  settings::WriteText(keys::S2T, direction.Code());
}

void CVelumirDoc::ShowProjectTitle() {
  IDocumentClient& client = Client();
  app::IMainFrame& frame = client.Frame();
  client.ShowKnowledgeBaseName(LibDisplayName().empty() ? GetDirectionName(common::TheDirection())
                                                      : LibDisplayName());
  if (memory::ProjectLibraryPath().empty()) {
    frame.SetStatusText(1, L"当前项目：");
    return;
  }
  const std::wstring folder = platform::FolderOf(memory::ProjectLibraryPath());
  const std::wstring above = platform::FolderOf(folder);
  if (folder.empty() || above.empty()) return;
  frame.SetStatusText(1, L"项目：" + platform::FileNameOf(above) + L"/" +
                             platform::FileNameOf(folder));
}

// ---- the choice command

void CVelumirDoc::OnSelectKnowledgeBase() {
  // The dialog's form holds the direction as its code.
  LibSelectPresenter dialog([this](const std::wstring& direction) {
    CreateKnowledgeBase(common::Direction::FromCode(direction), true);
  });
  dialog.OnInitDialog(common::TheDirection());
  if (!Client().ShowLibSelect(dialog)) return;
  const common::Direction chosen = common::Direction::FromCode(dialog.form.direction);
  if (dialog.newFlag) {
    CreateKnowledgeBase(chosen, true);
    return;
  }
  if (chosen == common::TheDirection()) {
    Inform(L"该知识库已经打开正在使用。");
    return;
  }
  if (OpenKnowledgeBaseFile(chosen, IndexPathOf(dialog.form)))
    Inform(ribbonCommand_ ? L"翻译方向（知识库）已配置好。" : L"选用的知识库已经成功打开。");
  if (platform::ShowMessage(L"翻译方向改变了，是否在文章中插入相应的引导语？", L"VELUMIR",
                            platform::Buttons::YesNo,
                            platform::Icon::Question) == platform::Answer::Yes) {
    common::TheSettings().guideSentencePending = true;
    if (links_.view) links_.view->InsertGuideSentence();
  }
}

// ---- information

std::wstring CVelumirDoc::InformationFilePath() const {
  std::wstring path = knowledgeBasePath_;
  if (common::ToLowerText(platform::ExtensionOf(path)) == L".idx")
    path.replace(path.size() - 4, 4, L".Kxd");
  return path;
}

void CVelumirDoc::OnKnowledgeBaseInfo() {
  LibInfoForm form;
  form.path = InformationFilePath();
  std::wstring notes;
  if (!form.path.empty()) {
    if (auto info = memory::TransLocal::ReadLibraryInfo(form.path)) {
      form.name = std::move(info->name);
      notes = std::move(info->description);
      form.vocabulary = std::move(info->vocabulary);
      form.pairs = std::move(info->pairs);
    }
  }
  // The notes begin with a fixed 13-character head that the dialog does not show.
  form.comment = notes.size() > 13 ? notes.substr(13) : L"";
  const dict::IDict* member =
      transLocal_->Dictionary ? transLocal_->Dictionary->member.get() : nullptr;
  const std::size_t userEntries =
      member && member->userFlagTable ? member->userFlagTable->Count() : 0;
  form.userEntries = std::to_wstring(userEntries);
  form.livePairs =
      std::to_wstring(transLocal_->Library ? transLocal_->Library->GetPairCount() : 0);
  Client().ShowLibInfo(form);
}

// ---- creation

void CVelumirDoc::OnNewKnowledgeBase() { CreateKnowledgeBase(common::TheDirection(), false); }

bool CVelumirDoc::CreateKnowledgeBase(common::Direction direction, bool openAtOnce) {
  LibNewPresenter dialog;
  std::wstring basePath;
  for (;;) {
    dialog.OnInitDialog(direction);
    if (!Client().ShowLibNew(dialog)) return false;
    basePath = platform::JoinPath(ResolveLibFolder(dialog.form.folder), dialog.form.name);
    const std::wstring directionName = GetDirectionName(dialog.form.direction);
    if (dialog.form.name.substr(0, 2) == directionName.substr(0, 2)) break;
    platform::ShowMessage(L"知识库文件名与所选翻译方向不符");
  }
  const LibForm& form = dialog.form;
  const std::wstring indexPath = basePath + L".idx";
  platform::CreateFolders(platform::FolderOf(basePath));
  if (platform::FindExistingFile(indexPath) &&
      platform::ShowMessage(L"该知识库索引文件已经存在，是否继续？", {}, platform::Buttons::YesNo,
                            platform::Icon::Question) != platform::Answer::Yes)
    return true;
  if (!WriteKnowledgeBaseFiles(basePath, form.direction, form.name, form.comment)) return false;

  auto openCreated = [&](std::wstring_view success) {
    const common::Direction created = common::Direction::FromCode(form.direction);
    std::wstring libName;
    if (!OpenKnowledge(indexPath, created, libName)) {
      platform::ShowMessage(L"未能打开指定知识库");
      return false;
    }
    common::SetDirection(created);
    knowledgeBasePath_ = indexPath;
    RememberKnowledgeBase(created, libName, indexPath);
    LoadSentenceDelimiters();
    Inform(success);
    return true;
  };
  if (openAtOnce) return openCreated(L"新建知识库成功并已打开。");
  if (platform::ShowMessage(L"新知识库已经创建好，是否打开它?", {}, platform::Buttons::YesNo,
                            platform::Icon::Question) == platform::Answer::Yes)
    openCreated(L"知识库已打开。");
  return true;
}

bool CVelumirDoc::WriteKnowledgeBaseFiles(const std::wstring& basePath,
                                          const std::wstring& direction,
                                          const std::wstring& name, const std::wstring& comment) {
  std::wstring failure;
  if (dict::WriteKnowledgeBaseFolder(basePath, direction, name, comment, &failure)) return true;
  platform::ShowMessage(failure);
  return false;
}

}  // namespace doc
