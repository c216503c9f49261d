// The document's entry commands: edit the dictionary entry of the selected word or of the
// sentence's first unit (33322), define it as a term (33323), combine the first two units into
// one entry (33324), each through the lexicon entry dialog; and the two switches of the terms
// the language-model engines get (33334 Term2Agi) and are asked for (33335 TermNewAgi).
#pragma once
#include <string_view>

#include "services/AidsServices.h"
#include "services/CommandTarget.h"

namespace doc {
class IDocServices;
}

namespace terms {

inline constexpr int kEditEntryCommand = 33322;
inline constexpr int kDefineTermCommand = 33323;
inline constexpr int kCombineUnitsCommand = 33324;
inline constexpr int kTerm2AgiCommand = 33334;
inline constexpr int kTermNewAgiCommand = 33335;

inline constexpr std::wstring_view kTermEditRefused =
    L"专业术语不允许修改，如需修改须先修改词性，或通过菜单“术语表->编辑”进行修改。";
inline constexpr std::wstring_view kChangedWordQuestion =
    L"原文已改变，以当前原文作为另一词条保存？\n注：当前原文的词条如果已经存在，将会被替代。";

// The fields the dialog opens with for the command (one of the three entry commands); false
// when the command ends before the dialog (it never does today: a No to the unit question
// still opens it empty).
bool PrefillEntry(doc::IDocServices& document, int command, aids::AdjustMeansEntry& entry);
// Pre-fill, dialog, apply.
void RunEntryCommand(doc::IDocServices& document, int command);
// Writes the edited entry into the open dictionary and its user file, keeps the project and
// sentence term lists in step, analyses the current sentence again and shows its QC.
void ApplyEntryEdit(doc::IDocServices& document, int unitIndex,
                    const aids::AdjustMeansEntry& former, const aids::AdjustMeansEntry& edited);

// The five commands as the document serves them.
void AddEntryCommands(app::CommandTable& commands);

}  // namespace terms
