/*
 * Turns a marked run of words into one dictionary entry. MakeCompoundWord leads the way: it drops
 * old compound tags, composes a proposal from the words or from the editor's selection, lets the
 * dialog client edit it, and after OK stores it and has the sentence analysed again. The functions
 * share the document's list of analysed words, which the tag removal changes in place, and the
 * dictionary member, whose tables and prefix lists must both learn a new head. A step that changes
 * entries ends by saving the user file.
 */
#include "aids/CompoundWord.h"

#include <algorithm>

#include "aids/MeanPopupCommands.h"
#include "services/IAidsClient.h"
#include "common/Globals.h"
#include "common/Direction.h"
#include "common/LangCodes.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/CDict.h"
#include "dict/EntryValues.h"
#include "dict/IDict.h"
#include "editor/InPlaceRichEdit.h"
#include "memory/TransLocal.h"
#include "services/document/IDocServices.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "terms/TermList.h"
#include "terms/EntryEditing.h"

namespace aids {

namespace {

constexpr std::size_t kCompoundNpos = std::wstring::npos;
constexpr std::wstring_view kCompoundTag = L"组合词";
constexpr std::wstring_view kMiddleDot = L" \u00B7 ";

void RemoveAll(std::wstring& text, std::wstring_view what) {
  for (std::size_t at = text.find(what); at != kCompoundNpos; at = text.find(what, at))
    text.erase(at, what.size());
}

// The search goes on behind the inserted text, so a replacement that contains the searched text
// cannot loop forever.
std::wstring ReplaceAll(std::wstring text, std::wstring_view what, std::wstring_view with) {
  for (std::size_t at = text.find(what); at != kCompoundNpos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// Either table may be missing; the other one is still filled.
void StoreNew(dict::IDict& member, const std::wstring& head, const std::wstring& value) {
  if (member.baseTable) member.baseTable->Set(head, value);
  if (member.userFlagTable) member.userFlagTable->Set(head, L"n");
}

}  // namespace

AdjustMeansEntry ComposeCompound(const std::vector<common::CDictEntry>& words, int lo, int hi,
                                 common::Direction direction, const std::wstring& selection,
                                 CompoundMaker maker) {
  AdjustMeansEntry entry;
  std::wstring& s = entry.word;
  std::wstring& t = entry.translation;
  const common::Lang source = direction.Source();
  const bool spacedTarget = direction.TargetSpaced();
  // The range is cut to the words that exist, so an empty list or a range beyond it gives an entry
  // with empty source and explanation.
  hi = std::min(hi, static_cast<int>(words.size()) - 1);
  for (int i = std::max(lo, 0); i <= hi; ++i) {
    const common::CDictEntry& word = words[static_cast<std::size_t>(i)];
    // Such a Japanese word is taken by its head, since its unit holds a "?".
    if (source == common::Lang::Japanese && word.unit.find(L'?') != kCompoundNpos && word.head.find(L'\u00B7') != kCompoundNpos) {
      s += L" " + word.head;
    } else if (maker == CompoundMaker::Popup && direction.SourceCjk()) {
      s += word.unit;
    } else if (source == common::Lang::Chinese) {
      s += word.unit;
      // Clears blanks from the whole source built so far, including those inside a unit.
      std::erase(s, L' ');
    } else {
      s += L" " + word.unit;
    }
    if (!selection.empty()) {
      // Set again at each word, so a selection is used once however many words the range has.
      t = selection;
    } else {
      t += spacedTarget ? L" " + word.translations : word.translations;
    }
    common::TrimLeftChar(t, L' ');
    // Cutting after every word leaves each one its first meaning only: "rot|rötlich" and
    // "Ventil|Klappe" give "rot Ventil" for a spaced target.
    t = common::FirstToken(t, L'|');
  }
  // Removes the blank that joining put before the first unit.
  common::TrimWhiteSpaceLeft(s);
  entry.association = terms::DefaultAssociation();
  entry.other = terms::DefaultOther();
  entry.copyMode = maker == CompoundMaker::Popup && direction.SourceCjk();
  return entry;
}

void DropCompoundTags(dict::IDict& member, std::vector<common::CDictEntry>& words, int lo, int hi) {
  hi = std::min(hi, static_cast<int>(words.size()) - 1);
  for (int i = std::max(lo, 0); i <= hi; ++i) {
    common::CDictEntry& word = words[static_cast<std::size_t>(i)];
    // Words without the tag are neither stored nor saved, so an ordinary dictionary word does not
    // become a user entry here.
    if (word.association.find(kCompoundTag) == kCompoundNpos) continue;
    RemoveAll(word.association, kCompoundTag);
    StoreNew(member, word.head,
             dict::StoredEntryValue(word.translations, word.association, word.partOfSpeech,
                                    word.remark));
    member.SaveUserFile();
  }
}

void StoreCompoundEntry(dict::IDict& member, AdjustMeansEntry entry, common::Direction direction) {
  // entry is a copy, so the date does not reach the caller's entry.
  if (entry.other.empty()) entry.other = common::TodayYymmdd();
  // A "^" or a line break in the source would end the head or the line.
  const std::wstring head = dict::StoredEntryField(entry.word);
  const std::wstring value =
      dict::StoredEntryValue(entry.translation, entry.association, entry.partOfSpeech, entry.other);
  if (direction.SourceCjk()) {
    member.AddPhrasePrefixes(head);
    StoreNew(member, head, value);
    // "A · B" is stored a second time as "A B" with the same value, so both spellings can be
    // found.
    if (head.find(kMiddleDot) != kCompoundNpos) {
      const std::wstring blanked = ReplaceAll(head, kMiddleDot, L" ");
      if (!blanked.empty()) {
        member.AddPhrasePrefixes(blanked);
        StoreNew(member, blanked, value);
      }
    }
  } else {
    if (entry.partOfSpeech.find(L"Tem") != kCompoundNpos) {
      // A template registers its head together with the value up to the last "^", so "a^b^c" gives
      // "a^b"; a value without "^" is passed whole.
      member.AddUpdatePrefixes(head + L"^" + value.substr(0, value.rfind(L'^')));
    } else {
      member.AddPhrasePrefixes(head);
    }
    StoreNew(member, head, value);
  }
  member.SaveUserFile();
}

std::wstring CompoundSelection(doc::IDocServices& document) {
  editor::IInPlaceRichEdit* own = ModeTargetEditor(document);
  if (!own) return L"";
  const rt::COleRichEditCtrl& ed = *own->Control();
  std::wstring text = ed.GetSelText();
  common::TrimWhiteSpace(text);
  // The raw selection is compared with the whole text, because the trimmed one would no longer
  // equal a text that ends in a blank.
  if (text.empty() || ed.GetSelText() == ed.Text()) return L"";
  text = common::StripUnitHeads(text);
  std::erase(text, common::kUnitBoundaryMark);
  return text;
}

bool MakeCompoundWord(doc::IDocServices& document, int firstMark, int secondMark,
                      CompoundMaker maker) {
  const int lo = std::min(firstMark, secondMark), hi = std::max(firstMark, secondMark);
  dict::CDict* holder = document.Knowledge().Dictionary.get();
  dict::IDict* member = holder ? holder->member.get() : nullptr;
  std::vector<common::CDictEntry>& words = document.Knowledge().Entries;
  IAidsClient* client = AidsClient();
  // Everything is checked before the first change. The marks may come in either order, but two
  // equal marks name one word and make no compound.
  if (lo == hi || lo < 0 || !member || !client) return false;
  const common::Direction direction = common::TheDirection();
  // Done before the dialog opens, so the tags are gone from the user entries also after a cancel.
  DropCompoundTags(*member, words, lo, hi);
  AdjustMeansEntry entry =
      ComposeCompound(words, lo, hi, direction, CompoundSelection(document), maker);
  if (!client->ShowAdjustMeansDlg(entry)) return false;
  StoreCompoundEntry(*member, entry, direction);
  // Must follow the storing, so that the new analysis can find the compound.
  terms::ReanalyseCurrentSentence(document.CurWorkSource(), true);
  RefreshSourceWords();
  return true;
}

}  // namespace aids
