// The project's term extraction (command ID_ORI_TERMS_PICKUP, served by the document): every
// sentence of the project's document is analysed, its units are counted into the frequency file
// "<stem>_fop.txt" with what the dictionary knows of them, the dictionary's terms among them go
// into the project term list, and, with new-term mining on, the numbered phrases of the text are
// mined. Afterwards the term file may be opened for editing and read back.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "services/ICommandTarget.h"

namespace doc {
class IDocServices;
}
namespace dict {
class IDict;
}

namespace terms {

inline constexpr std::wstring_view kExtractAgainQuestion =
    L"项目术语文件（*.ter）已存在，是否重新提取该项目的术语？\n\n点击“否”则打开查看该文件。";
inline constexpr std::wstring_view kCreateProjectFirst = L"请先创建项目。";
inline constexpr std::wstring_view kOpenSourceFirst = L"请打开原文文件再进行该操作！";
inline constexpr std::wstring_view kCreateProjectQuestion =
    L"需要先创建好项目再进行该操作，是否现在创建项目？";
inline constexpr std::wstring_view kFrequencyFileError =
    L"无法打开/创建当前项目库.fop文件，请检查磁盘。";
inline constexpr std::wstring_view kOpenTermFileQuestion = L"打开/编辑本次提取和挖掘的术语文件？";
inline constexpr std::wstring_view kReloadTermFileQuestion =
    L"将编辑后的术语文件重新导入到软件术语表中？";

// The frequency file of the open project ("_fop.txt" in place of ".vlp"); "" without one.
std::wstring FrequencyFilePath();

// What one extraction makes of the analysed units: the frequency file's text (after its
// mark) and the dictionary's term rows "unit^translation^^pos^count". Units the dictionary
// translates are lines of their own, in frequency order; those it does not translate follow,
// each after a line feed. One-character units and function words are left out.
struct ExtractedUnits {
  std::wstring frequencyText;
  std::vector<std::wstring> termRows;
};
ExtractedUnits ExtractUnits(const doc::IDocServices& document, const std::vector<std::wstring>& units,
                            dict::IDict* dictionary);

// The whole command: its questions, the extraction, the mining and the offer to edit the file.
void RunTermExtraction(doc::IDocServices& document);

void AddTermExtractionCommands(app::CommandTable& commands);

}  // namespace terms
