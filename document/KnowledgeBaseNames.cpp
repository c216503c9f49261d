/*
 * Converts between direction codes, display names and knowledge base paths by text work alone. A
 * direction's name is put together from its languages and serves as the start of its default
 * folder and file name, while a code is read back from the two end characters of a name. The only
 * outside state is the settings, read afresh for the two directions that can be configured.
 */
#include "document/KnowledgeBaseNames.h"

#include "common/LangCodes.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "document/LibDialogs.h"
#include "platform/Paths.h"

namespace doc {
namespace settings = common::settings;
namespace keys = common::settings::keys;

std::wstring DirectionName(common::Direction direction) {
  std::wstring name;
  for (common::Lang language : {direction.Source(), direction.Target()}) {
    if (language != common::Lang::None)
      name += common::LanguageNameAndCode(common::CodeChar(language), 2, 1);
  }
  return name;
}

std::wstring DirectionName(std::wstring_view direction) {
  return DirectionName(common::Direction::FromCode(direction));
}

std::wstring DirectionCodeFromName(std::wstring_view name) {
  if (name.empty()) return {};
  static constexpr std::wstring_view shortNames = L"英中日韩德法西意俄萄土阿";
  static constexpr std::wstring_view codes = L"123456789AUY";
  std::wstring code;
  for (wchar_t c : {name.front(), name.back()}) {
    // The two tables run in parallel, so a character's position picks its code: for "俄中", 俄 at 8
    // gives 9 and 中 at 1 gives 2, hence "92". A new language needs an entry at the same position
    // in both.
    const std::size_t at = shortNames.find(c);
    if (at != std::wstring_view::npos) code += codes[at];
  }
  return code;
}

std::wstring GrandparentFolderName(std::wstring_view path) {
  std::wstring text = platform::NormalizeSlashes(path);
  // Two cuts drop the file and its folder: "a/b/c.txt" becomes "a/b", then "a".
  for (int level = 0; level < 2; ++level) {
    const std::size_t cut = text.rfind(L'/');
    if (cut == std::wstring::npos) return text;
    text.resize(cut);
  }
  const std::size_t cut = text.rfind(L'/');
  return cut == std::wstring::npos ? text : text.substr(cut + 1);
}

std::wstring KnowledgeBaseForDirection(common::Direction direction) {
  std::wstring path;
  if (direction.IsEnglishToChinese()) path = settings::ReadText(keys::LibEc);
  else if (direction.IsChineseToEnglish()) path = settings::ReadText(keys::LibCe);
  if (!path.empty()) return path;
  const std::wstring name = DefaultKnowledgeBaseName(direction);
  return name + L"/" + name + L".idx";
}

std::wstring InformationFileOf(std::wstring_view indexPath) {
  std::wstring path(indexPath);
  // The matched extension has four characters, so size() - 4 cannot run below zero.
  if (common::ToLowerText(platform::ExtensionOf(path)) == L".idx")
    path.replace(path.size() - 4, 4, L".Kxd");
  return path;
}

}  // namespace doc
