// What the meaning pop-up does to the dictionary entry of its word: promote a meaning, save an
// edited entry, look the word up in the cloud, delete it for good or for this sentence, make it
// a term. Each works on entry n of the document's last analysis and does nothing for an index
// outside it; afterwards the current sentence is analysed again where the entry changed.
#pragma once
#include <string>

#include "services/aids/AdjustMeansEntry.h"

namespace doc {
class IDocServices;
}
namespace editor {
class IInPlaceRichEdit;
}

namespace aids {

// The message of an edit the pop-up refuses for a term.
inline constexpr const wchar_t* kTermNotEditable =
    L"专业术语不允许修改，如需修改须先修改词性，或通过菜单“术语表->编辑”进行修改。";
inline constexpr const wchar_t* kHeadChangedQuestion =
    L"原文已改变，以当前原文作为另一词条保存？\n注：当前原文的词条如果已经存在，将会被替代。";
inline constexpr const wchar_t* kDeleteEntryQuestion =
    L"此操作将删除该词条的所有释义、词性和联想信息。\n\n确实要删除该词条吗？";

// The entry's five fields as the lexicon entry dialog holds them.
AdjustMeansEntry EntryFields(doc::IDocServices& document, int n);

// Stores the promoted order (meanings as PromoteRow gave them) with flag "o" and puts a term
// into the term lists; the sentence is analysed again.
void StorePromotedMeanings(doc::IDocServices& document, int n, const std::wstring& meanings);

// Saves what the entry dialog changed (former: the entry's values before).
void SaveEditedEntry(doc::IDocServices& document, int n, const AdjustMeansEntry& former,
                     const AdjustMeansEntry& edited);

// The edit button: the entry dialog over entry n (its meanings from the target editor's
// selection when it has none), then SaveEditedEntry. selection: the target editor's selection.
void EditEntry(doc::IDocServices& document, int n, const std::wstring& selection);

// The cloud button: the engines' answers for the head (and, for German targets, for the
// declension probes) join the meanings and associations; returns the rows to add to the
// meaning and form lists.
struct CloudRows {
  std::wstring meaning;
  std::wstring form;
};
CloudRows CloudLookup(doc::IDocServices& document, int n);

// The delete button: asks, then removes a cloud entry or marks the entry "[deleted]".
void DeleteEntry(doc::IDocServices& document, int n);

// Deletes the entry for the current sentence: back after the next sentence's analysis.
void TempDeleteEntry(doc::IDocServices& document, int n);

// Command 1045: the entry dialog opens on the word with its meanings offered (the selection
// for a word without any) and the term kind; what it ends with is stored as the edit button
// stores it and goes into the term lists. A term kept unchanged only joins the term lists.
void DefineTerm(doc::IDocServices& document, int n, const std::wstring& selection);

// Word mode's term button: the same dialog, dated, unless the entry is a term already.
void MarkAsTerm(doc::IDocServices& document, int n, const std::wstring& selection);

// The sentence library browser searching the entry's head.
void ShowExampleSentences(doc::IDocServices& document, int n);

// The editor the pop-up's meanings go into and its selection is read from: in table mode the
// grid's target editor, else the current sentence's; null while there is none or it edits in no
// rich-edit control.
editor::IInPlaceRichEdit* ModeTargetEditor(doc::IDocServices& document);

// In table mode the source viewer over the grid finds the analysis' words again after an entry
// changed (its pop-up closes); nothing outside table mode.
void RefreshSourceWords();

// The target editor's selection as a meaning: trimmed, unit heads stripped, no BEL.
std::wstring SelectionAsMeaning(std::wstring selection);

}  // namespace aids
