// The names around knowledge bases: the direction code a folder or file name gives, the folder
// two levels above a project file, the index path of a direction's knowledge base and the
// information file beside an index file.
#pragma once
#include <string>
#include <string_view>

#include "common/Direction.h"

namespace doc {

// The direction name: the short names of the code's two languages ("英中" for "12").
std::wstring DirectionName(common::Direction direction);
std::wstring DirectionName(std::wstring_view direction);
// The code of the short language names at the name's two ends ("中英" "21", "英文资料" "1");
// names whose ends are no language give "".
std::wstring DirectionCodeFromName(std::wstring_view name);
// The name of the folder above the file's folder; with fewer folders the path as it stands.
std::wstring GrandparentFolderName(std::wstring_view path);
// Relative to <ProgramFolder>/KnowledgeLibs: the configured one for English-Chinese and
// Chinese-English, else the direction's own by its default name.
std::wstring KnowledgeBaseForDirection(common::Direction direction);
// The information file (.Kxd) of an index file (.idx); another path stays as it is.
std::wstring InformationFileOf(std::wstring_view indexPath);

}  // namespace doc
