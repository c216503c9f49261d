// Compound words of the interactive area: the two marked words and the words between become
// one new dictionary entry through the lexicon entry dialog.
#pragma once
#include <string>
#include <vector>

#include "common/DictEntry.h"
#include "common/Direction.h"
#include "services/aids/AdjustMeansEntry.h"

namespace dict {
class IDict;
}
namespace doc {
class IDocServices;
}

namespace aids {

// Who builds the phrase: the interactive area's marks, or the meaning pop-up's head and tail
// buttons, which keep a Chinese, Japanese or Korean source's units as they stand and open the
// dialog in copy mode for them.
enum class CompoundMaker { Area, Popup };

// Source and explanation of the compound of words lo..hi. selection: the target editor's
// selection, trimmed, when it is not empty and not the editor's whole text (its unit heads and
// boundary marks are dropped); else the words' meanings make the explanation.
AdjustMeansEntry ComposeCompound(const std::vector<common::CDictEntry>& words, int lo, int hi,
                                 common::Direction direction, const std::wstring& selection,
                                 CompoundMaker maker = CompoundMaker::Area);

// Words lo..hi that were tagged "组合词" lose the tag and are stored again as user entries.
void DropCompoundTags(dict::IDict& member, std::vector<common::CDictEntry>& words, int lo, int hi);

// Stores the entry the dialog returned as a new user entry ("n"), an empty other taking today's
// date; for a source written without blanks also the form with " · " as one blank.
void StoreCompoundEntry(dict::IDict& member, AdjustMeansEntry entry, common::Direction direction);

// The whole routine over the document's last analysis: compose, drop the tags, open the dialog;
// after OK store the entry, analyse the current sentence again (same sentence, area refreshed;
// in table mode the source viewer finds its words again) and show its QC findings. True when
// the dialog ended with OK.
bool MakeCompoundWord(doc::IDocServices& document, int firstMark, int secondMark,
                      CompoundMaker maker = CompoundMaker::Area);

// The target editor's selection (in table mode the grid's) as a compound explanation (""
// when there is none or it covers the whole text).
std::wstring CompoundSelection(doc::IDocServices& document);

}  // namespace aids
