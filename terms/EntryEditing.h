// The document's entry commands: edit the dictionary entry of the selected word or of the
// sentence's first unit (ID_TRANS_WORD_ADJUST), define it as a term (ID_TRANS_WORD_TERM), combine
// the first two units into one entry (ID_TRANS_WORDS_FAST), each through the lexicon entry dialog;
// and the two switches of the terms the language-model engines get (ID_CHECK_AGI_TERM Term2Agi) and
// are asked for (ID_CHECK_TERM_NEW_AGI TermNewAgi).
#pragma once
#include <string>
#include <string_view>

#include "services/aids/AdjustMeansEntry.h"
#include "services/ICommandTarget.h"

namespace doc {
class IDocServices;
}

namespace terms {

inline constexpr std::wstring_view kTermEditRefused =
    L"专业术语不允许修改，如需修改须先修改词性，或通过菜单“术语表->编辑”进行修改。";
inline constexpr std::wstring_view kChangedWordQuestion =
    L"原文已改变，以当前原文作为另一词条保存？\n注：当前原文的词条如果已经存在，将会被替代。";

// The association and the "other" field the lexicon entry dialog proposes for an entry without
// them; the dialog lets the user set them (empty at start).
std::wstring& DefaultAssociation();
std::wstring& DefaultOther();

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
