/*
 * Applies the pop-up's actions to one analysed word and carries the result through every place
 * that holds it. Entry n is looked up in the document's analysed entries, its fields are joined
 * into one "^" value for the dictionary's tables, and a word whose kind contains "S" also goes to
 * the project and sentence term lists. The edit button, the cloud lookup and the term commands
 * hand their changed fields to SaveEditedEntry, which compares them with the former ones. Stores
 * come before the sentence is analysed again, so that the new analysis sees them. Dictionary,
 * project, cloud and client may each be absent, and the step that needs one is then left out.
 */
#include "aids/MeanPopupCommands.h"

#include <algorithm>

#include "aids/AdjustMeans.h"
#include "services/IAidsClient.h"
#include "services/ICloudServices.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/LangCodes.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/CDict.h"
#include "dict/EntryValues.h"
#include "dict/IDict.h"
#include "services/document/IDocServices.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "services/table/IMyGridView.h"
#include "editor/InPlaceRichEdit.h"
#include "editor/OriginalRichEdit.h"
#include "memory/TransLocal.h"
#include "platform/ui.h"
#include "terms/TermList.h"
#include "services/terms/IQualityControl.h"
#include "services/terms/ISentenceTerms.h"
#include "services/terms/ITermTables.h"
#include "services/terms/ITerms.h"
#include "terms/EntryEditing.h"

namespace aids {

namespace {

constexpr std::size_t kMeanCommandsNpos = std::wstring::npos;
constexpr wchar_t kBel = 7;

// A plain substring test, so a kind tested for "S" also matches "SS" and "ST", and one tested for
// "n" matches wherever that letter stands in it.
bool Has(const std::wstring& text, const wchar_t* part) { return text.find(part) != kMeanCommandsNpos; }

// Null while no dictionary is loaded. Callers then skip the dictionary write but still update the
// entry in memory and analyse again. The holder keeps ownership.
dict::IDict* Member(doc::IDocServices& document) {
  dict::CDict* holder = document.Knowledge().Dictionary.get();
  return holder ? holder->member.get() : nullptr;
}

// Returns a pointer into the Entries vector, so it holds only as long as the vector is not
// refilled or resized. Any n outside 0 to size - 1, including -1 for no word, gives null.
common::CDictEntry* EntryAt(doc::IDocServices& document, int n) {
  std::vector<common::CDictEntry>& entries = document.Knowledge().Entries;
  if (n < 0 || n >= static_cast<int>(entries.size())) return nullptr;
  return &entries[static_cast<std::size_t>(n)];
}

// Writes one head with its value and change flag, then saves the user file, so each call ends in a
// save. The flags passed here are "n" for a new head or one that had no meanings, "m" for changed
// fields and "o" for a new order of meanings. Only the promotion passes false for prefixes.
void Store(dict::IDict& member, const std::wstring& head, const std::wstring& value,
           const wchar_t* flag, bool prefixes) {
  if (prefixes) member.AddPhrasePrefixes(head);
  if (member.baseTable) member.baseTable->Set(head, value);
  if (member.userFlagTable) member.userFlagTable->Set(head, flag);
  member.SaveUserFile();
}

// The changed-head path and DeleteEntry pass false for qc and call ShowQc themselves at the end,
// once the term lists are up to date.
void Reanalyse(doc::IDocServices& document, bool qc) {
  terms::ReanalyseCurrentSentence(document.CurWorkSource(), qc);
}

void ShowQc(doc::IDocServices& document) {
  if (terms::IQualityControl* qc = document.Links().qc) qc->ShowSentenceQc();
}

// A term into the project list (merge mode) and the sentence's terms, whose tab comes forward.
void PutTerm(doc::IDocServices& document, const std::wstring& row, int mode, bool showTab) {
  // Without a project nothing happens at all: the sentence's own list is not touched either. The
  // row has the form "head^value".
  terms::ITerms* project = document.ProjectTerms();
  if (!project) return;
  project->AddTerm(row, mode, true, true);
  const doc::DocumentLinks& links = document.Links();
  if (links.termsSent) links.termsSent->AddTerm(row);
  if (showTab && links.termTables) links.termTables->PostShowTab(terms::kSentenceTermsTab);
}

void FillSentenceTerms(doc::IDocServices& document) {
  if (terms::ISentenceTerms* sentence = document.Links().sentenceTerms) sentence->FillSentenceTerms();
}

// "SS" is protected in every direction, "ST" only in the three listed here. With English to
// Chinese, for example, a kind of "ST" can still be edited.
bool ProtectedTerm(const std::wstring& kind) {
  using common::Lang;
  const common::Direction d = common::TheDirection();
  return Has(kind, L"SS") ||
         (Has(kind, L"ST") && (d == common::Direction(Lang::Chinese, Lang::English) ||
                               d == common::Direction(Lang::Chinese, Lang::Japanese) ||
                               d == common::Direction(Lang::Japanese, Lang::Chinese)));
}

std::wstring Answer(doc::IDocServices& document, std::wstring query) {
  cloud::ICloudServices* cloud = document.Links().cloud;
  if (!cloud) return L"";
  // Stays empty when the engine puts nothing in it; callers take an empty answer as nothing to
  // add.
  std::wstring result;
  cloud->CloudTranslatePhrase(query, result, 0);
  // Whatever the engine sent becomes one storable field: breaks to "|", no "^".
  return dict::StoredEntryField(result);
}

// The analysed word takes what the entry dialog ended with.
void TakeFields(common::CDictEntry& entry, const AdjustMeansEntry& edited) {
  // Changes only the analysed word in memory, its head included; the dictionary tables need a
  // separate Store.
  entry.head = edited.word;
  entry.translations = edited.translation;
  entry.partOfSpeech = edited.partOfSpeech;
  entry.association = edited.association;
  entry.remark = edited.other;
}

}  // namespace

editor::IInPlaceRichEdit* ModeTargetEditor(doc::IDocServices& document) {
  const doc::DocumentLinks& links = document.Links();
  editor::IInPlaceRichEdit* target = nullptr;
  if (common::TableMode()) {
    target = links.gridView ? links.gridView->InPlaceEditor() : nullptr;
  } else {
    target = links.curSent ? links.curSent->TargetEditor() : nullptr;
  }
  return target && target->Control() ? target : nullptr;
}

void RefreshSourceWords() {
  if (!common::TableMode()) return;
  if (editor::COriginalRichEdit* viewer = editor::TableSourceViewer()) viewer->RefreshWordRanges();
}

std::wstring SelectionAsMeaning(std::wstring selection) {
  common::TrimWhiteSpace(selection);
  if (selection.empty()) return selection;
  selection = common::StripUnitHeads(selection);
  // A selection made only of BEL characters ends here, which also guarantees that find_last_not_of
  // below finds something. With BEL, a, BEL, BEL, b, BEL the first other character is at 1 and the
  // last at 4, so 4 characters are kept, and the erase then takes out the inner two to give "ab".
  const std::size_t first = selection.find_first_not_of(kBel);
  if (first == kMeanCommandsNpos) return L"";
  selection = selection.substr(first, selection.find_last_not_of(kBel) - first + 1);
  std::erase(selection, kBel);
  return selection;
}

AdjustMeansEntry EntryFields(doc::IDocServices& document, int n) {
  const common::CDictEntry* entry = EntryAt(document, n);
  // An index outside the analysis gives blank fields rather than an error, so commands that need a
  // real word check EntryAt first.
  return entry ? FieldsOf(*entry, n) : AdjustMeansEntry{};
}

void StorePromotedMeanings(doc::IDocServices& document, int n, const std::wstring& meanings) {
  common::CDictEntry* entry = EntryAt(document, n);
  dict::IDict* member = Member(document);
  // PromoteRow returns "" when there is no row to move, so an empty text means nothing was
  // promoted and must not overwrite the stored meanings.
  if (!entry || meanings.empty()) return;
  entry->translations = meanings;
  const std::wstring value =
      dict::StoredEntryValue(meanings, entry->association, entry->partOfSpeech, entry->remark);
  if (member) Store(*member, entry->head, value, L"o", false);
  if (Has(entry->partOfSpeech, L"S"))
    PutTerm(document, entry->head + L"^" + value, terms::kReplaceTerm, true);
  Reanalyse(document, true);
}

// Two paths: a changed head is stored as another entry and leaves entry n as it is, while an
// unchanged head updates entry n in memory and its stored value in place.
void SaveEditedEntry(doc::IDocServices& document, int n, const AdjustMeansEntry& former,
                     const AdjustMeansEntry& edited) {
  // Tests the edited kind and not the former one, so a protected term can be saved once its kind
  // has been changed to an ordinary one. It comes before the comparison, so a protected kind
  // brings the message even when no field changed.
  if (ProtectedTerm(edited.partOfSpeech)) {
    platform::ShowMessage(kTermNotEditable);
    return;
  }
  // Nothing is written and the sentence is not analysed again when all five fields are equal.
  // DefineTerm makes the same comparison itself, because a term kept as it was must still reach
  // the term lists.
  if (edited.word == former.word && edited.translation == former.translation &&
      edited.association == former.association && edited.partOfSpeech == former.partOfSpeech &&
      edited.other == former.other)
    return;
  dict::IDict* member = Member(document);
  if (edited.word != former.word) {
    // Any answer but Yes drops the whole edit; nothing has been written up to here.
    if (platform::ShowMessage(kHeadChangedQuestion, {}, platform::Buttons::YesNo,
                              platform::Icon::Question) != platform::Answer::Yes)
      return;
    std::wstring head = edited.word;
    // The head is brought to its stored form before IsStorableHead tests it, so the test sees
    // exactly the text that becomes the key. Normalising applies only to Chinese, Japanese or
    // Korean sources.
    if (member && common::TheDirection().SourceCjk()) head = member->NormalizeText(head);
    head = dict::StoredEntryField(head);
    // Only a new head is dated when its remark is blank; the path for an unchanged head stores the
    // remark as it was edited.
    const std::wstring other = edited.other.empty() ? common::TodayYymmdd() : edited.other;
    if (!dict::IsStorableHead(head) || edited.translation.empty()) return;
    const std::wstring value =
        dict::StoredEntryValue(edited.translation, edited.association, edited.partOfSpeech, other);
    if (member) Store(*member, head, value, L"n", true);
    Reanalyse(document, false);
    RefreshSourceWords();
    if (document.ProjectTerms()) {
      // A former term that is saved under another head as an ordinary word only refills the
      // sentence's terms. The project term of the old head is not deleted, since that entry still
      // exists.
      if (Has(edited.partOfSpeech, L"S"))
        PutTerm(document, head + L"^" + value, terms::kReplaceTerm, true);
      else if (Has(former.partOfSpeech, L"S"))
        FillSentenceTerms(document);
    }
    ShowQc(document);
    return;
  }
  if (common::CDictEntry* entry = EntryAt(document, n)) TakeFields(*entry, edited);
  // The same "^" fields every other write stores: a leading "|" would break the kind tests.
  const std::wstring value = dict::StoredEntryValue(edited.translation, edited.association,
                                                    edited.partOfSpeech, edited.other);
  // Filling in a word that had no meanings counts as new, "n"; changing one that had some counts
  // as modified, "m".
  if (member) Store(*member, edited.word, value, former.translation.empty() ? L"n" : L"m", true);
  if (terms::ITerms* project = document.ProjectTerms()) {
    if (Has(edited.partOfSpeech, L"S")) {
      PutTerm(document, edited.word + L"^" + value, terms::kReplaceTerm, true);
    } else if (Has(former.partOfSpeech, L"S")) {
      // Here the same head stops being a term, so it is taken out of the project, unlike in the
      // changed-head path above.
      if (member && member->projectTermTable) project->DeleteTerm(edited.word);
      project->SetChanged(true);
      FillSentenceTerms(document);
    }
  }
  Reanalyse(document, true);
  RefreshSourceWords();
}

namespace {

// The entry dialog's fields for entry n as the pop-up's commands offer them: the word's
// meanings (the target editor's selection for a word without any) and the defaults.
AdjustMeansEntry OfferedFields(doc::IDocServices& document, int n, const std::wstring& selection) {
  // The selection stands in for missing meanings only outside table mode.
  AdjustMeansEntry offered = EntryFields(document, n);
  if (offered.translation.empty() && !common::TableMode())
    offered.translation = SelectionAsMeaning(selection);
  // A lone "|" is a separator with nothing around it, so it counts as blank and gives way to the
  // default.
  if (offered.association.empty() || offered.association == L"|") offered.association = terms::DefaultAssociation();
  if (offered.other.empty() || offered.other == L"|") offered.other = terms::DefaultOther();
  return offered;
}

}  // namespace

void EditEntry(doc::IDocServices& document, int n, const std::wstring& selection) {
  IAidsClient* client = AidsClient();
  if (!EntryAt(document, n) || !client) return;
  // The former values come straight from the entry, without the offered selection and defaults. If
  // the dialog is confirmed untouched, anything that was offered still differs from them and is
  // saved as a change.
  const AdjustMeansEntry former = EntryFields(document, n);
  AdjustMeansEntry edited = OfferedFields(document, n, selection);
  if (!client->ShowAdjustMeansDlg(edited)) return;
  SaveEditedEntry(document, n, former, edited);
}

CloudRows CloudLookup(doc::IDocServices& document, int n) {
  CloudRows rows;
  cloud::ICloudServices* cloud = document.Links().cloud;
  // Blank rows tell the caller that there is nothing to add to the lists.
  if (!cloud || cloud->CheckCloudAccount(0) == 0) return rows;
  common::CDictEntry* entry = EntryAt(document, n);
  if (!entry) return rows;
  // Copied before the entry is changed below; SaveEditedEntry would otherwise find no difference
  // and store nothing.
  const AdjustMeansEntry former = EntryFields(document, n);
  AdjustMeansEntry changed = former;
  const std::wstring q = entry->head;
  const common::Direction direction = common::TheDirection();
  // Into German from English or Chinese the cloud's answer is the meaning and a second answer
  // gives the word's forms.
  const bool intoGerman =
      direction.Target() == common::Lang::German &&
      (direction.Source() == common::Lang::English || direction.Source() == common::Lang::Chinese);
  const std::wstring a = Answer(document, q);
  if (!a.empty()) {
    // The answer goes after the entry's own meanings: "Haus" and an answer "Heim" give
    // "Haus|Heim", so the first meaning stays first.
    changed.translation = former.translation + L"|" + a;
    entry->translations = changed.translation;
    // Only the directions into German return a row for the lists; in the others the answer reaches
    // the entry but the returned rows stay blank.
    if (intoGerman) rows.meaning = a;
  }
  const std::wstring& kind = entry->partOfSpeech;
  // The second question is asked for words without a kind, for kinds containing "n" and for terms.
  // Its answer joins the associations, not the meanings.
  if (intoGerman && (kind.empty() || Has(kind, L"n") || Has(kind, L"S"))) {
    const std::wstring probe = LookupProbes(direction, q);
    const std::wstring b = Answer(document, probe);
    if (!b.empty()) {
      changed.association = former.association + L"|" + b;
      entry->association = changed.association;
      rows.form = b;
    }
  }
  // The head is the same in both sets of fields, so this takes the path without the question about
  // a changed head. When neither answer came, the fields are equal and nothing is stored.
  SaveEditedEntry(document, n, former, changed);
  return rows;
}

void DeleteEntry(doc::IDocServices& document, int n) {
  if (platform::ShowMessage(kDeleteEntryQuestion, {}, platform::Buttons::OkCancel) !=
      platform::Answer::Ok)
    return;
  common::CDictEntry* entry = EntryAt(document, n);
  // An "SS" term is left alone without a message, even after the question was confirmed.
  if (!entry || Has(entry->partOfSpeech, L"SS")) return;
  // Head and kind are copied because they are still needed after the new analysis, when the entry
  // pointer can no longer be relied on.
  const std::wstring head = entry->head;
  const std::wstring kind = entry->partOfSpeech;
  if (dict::IDict* member = Member(document)) {
    // Entries learnt from the cloud go altogether rather than standing as deleted.
    if (!member->sourceTag.empty() && entry->association.find(member->sourceTag) != kMeanCommandsNpos) {
      if (member->userFlagTable) member->userFlagTable->Remove(head);
      if (member->baseTable) member->baseTable->Remove(head);
    } else {
      // The head stays in both tables, with flag "d" and the value "[deleted]", so that the
      // deletion itself is on record.
      if (member->userFlagTable) member->userFlagTable->Set(head, L"d");
      if (member->baseTable) member->baseTable->Set(head, L"[deleted]");
    }
    member->SaveUserFile();
  }
  // In table mode too: the viewer's refresh alone would still offer the deleted meanings.
  Reanalyse(document, false);
  RefreshSourceWords();
  if (terms::ITerms* project = document.ProjectTerms(); project && Has(kind, L"S")) {
    project->DeleteTerm(head);
    const doc::DocumentLinks& links = document.Links();
    if (links.termsSent) links.termsSent->RemoveTerm(head);
    if (links.termTables) links.termTables->PostShowTab(terms::kSentenceTermsTab);
  }
  ShowQc(document);
}

void TempDeleteEntry(doc::IDocServices& document, int n) {
  common::CDictEntry* entry = EntryAt(document, n);
  if (!entry) return;
  // The whole row is built while the entry still has its fields, because the dictionary entry is
  // deleted next and PendingEntries needs everything to bring it back.
  const std::wstring pending = entry->head + L"^" +
                               dict::StoredEntryValue(entry->translations, entry->association,
                                                      entry->partOfSpeech, entry->remark);
  if (dict::IDict* member = Member(document)) member->DeleteEntry(entry->head, false);
  document.Knowledge().PendingEntries.push_back(pending);
  Reanalyse(document, false);
  RefreshSourceWords();
}

// Both term commands open the entry dialog on the word with its meanings offered and the term
// kind set: the translator keeps the one meaning that is the term's, or types it.
void DefineTerm(doc::IDocServices& document, int n, const std::wstring& selection) {
  IAidsClient* client = AidsClient();
  if (!EntryAt(document, n) || !client) return;
  const AdjustMeansEntry former = EntryFields(document, n);
  AdjustMeansEntry edited = OfferedFields(document, n, selection);
  // Set before the dialog opens, so the translator sees the term kind and can still change it. The
  // former values keep the old kind, so an ordinary word turned into a term counts as changed.
  edited.partOfSpeech = TermKind(edited.partOfSpeech);
  // A term without a translation defines nothing.
  if (!client->ShowAdjustMeansDlg(edited) || edited.translation.empty()) return;
  if (edited.word == former.word && edited.translation == former.translation &&
      edited.association == former.association && edited.partOfSpeech == former.partOfSpeech &&
      edited.other == former.other) {
    // A term kept as it was still goes into the term lists.
    const std::wstring value = dict::StoredEntryValue(edited.translation, edited.association,
                                                      edited.partOfSpeech, edited.other);
    // Merges with the existing term instead of replacing it and does not bring the term tab
    // forward; the dictionary is not written.
    PutTerm(document, edited.word + L"^" + value, terms::kMergeExistingFirst, false);
    return;
  }
  SaveEditedEntry(document, n, former, edited);
}

void MarkAsTerm(doc::IDocServices& document, int n, const std::wstring& selection) {
  common::CDictEntry* entry = EntryAt(document, n);
  IAidsClient* client = AidsClient();
  // Any kind containing "S" is a term already, so the command stops before opening the dialog.
  if (!entry || Has(entry->partOfSpeech, L"S") || !client) return;
  const AdjustMeansEntry former = EntryFields(document, n);
  AdjustMeansEntry edited = OfferedFields(document, n, selection);
  edited.partOfSpeech = TermKind(edited.partOfSpeech);
  if (edited.other.empty()) edited.other = common::TodayYymmdd();
  if (!client->ShowAdjustMeansDlg(edited) || edited.translation.empty()) return;
  // A changed head needs the question and a protected kind the refusal message, and
  // SaveEditedEntry handles both.
  if (edited.word != former.word || ProtectedTerm(edited.partOfSpeech)) {
    SaveEditedEntry(document, n, former, edited);
    return;
  }
  // Looked up afresh because the dialog ran since the first lookup, and the pointer is good only
  // while Entries stays unchanged.
  entry = EntryAt(document, n);
  if (!entry) return;
  TakeFields(*entry, edited);
  const std::wstring value = dict::StoredEntryValue(edited.translation, edited.association,
                                                    edited.partOfSpeech, edited.other);
  if (dict::IDict* member = Member(document)) Store(*member, entry->head, value, L"m", true);
  PutTerm(document, entry->head + L"^" + value, terms::kReplaceTerm, true);
  Reanalyse(document, true);
}

void ShowExampleSentences(doc::IDocServices& document, int n) {
  if (const common::CDictEntry* entry = EntryAt(document, n)) document.LookUpInLibrary(entry->head);
}

}  // namespace aids
