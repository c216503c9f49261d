/*
 * Carries one dictionary entry from the document through the entry dialog and back into the
 * dictionary, the term lists and the sentence analysis. RunEntryCommand has the entry pre-filled,
 * lets the dialog change a copy and gives both copies to ApplyEntryEdit, which branches on whether
 * the word changed. The unit index travels with them: zero or more ties the entry to a unit of the
 * current sentence, while a negative one makes the later steps search the sentence for the word.
 * Both branches store the entry before they reanalyse, so the analysis runs on the updated
 * dictionary tables.
 */
#include "terms/EntryEditing.h"

#include "common/CommandId.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/LangCodes.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/CDict.h"
#include "dict/EntryValues.h"
#include "editor/DocumentLink.h"
#include "editor/InPlaceRichEdit.h"
#include "memory/TransLocal.h"
#include "platform/ui.h"
#include "services/document/IDocServices.h"
#include "services/editor/ICurSent.h"
#include "services/terms/IQualityControl.h"
#include "services/terms/ISentenceTerms.h"
#include "services/terms/ITermTables.h"
#include "services/terms/ITerms.h"
#include "services/ITermsClient.h"
#include "terms/TermDictionary.h"
#include "terms/TermList.h"
#include "terms/Terms.h"

namespace cmd = common::cmd;

namespace terms {

namespace {

namespace settings = common::settings;
namespace keys = common::settings::keys;

constexpr std::size_t npos = std::wstring::npos;

// The question after "当前句共有" and the unit count, by command.
std::wstring UnitQuestion(int command) {
  switch (command) {
    case cmd::ID_TRANS_WORD_TERM:
      return L"个词条单元，现提取第1个单元并将其定义为术语；"
             L"\n要继续吗？"
             L"\n\nTip: \n1. 打开编辑对话框后，按向上/向下键可选择上一个/下一个词条单元; "
             L"\n2. 点击否后，可以在文章区选择要定义为术语的词条内容后再进行此操作。"
             L"\n3. 也可以打开交互区，将鼠标移到要定义术语的词条处，在弹出的对话框中点击定义术语按钮(T)。";
    case cmd::ID_TRANS_WORDS_FAST:
      return L"个词条单元，现提取第1个单元和第2个单元组合成一个新的单元；"
             L"\n要继续吗？"
             L"\n\nTip: \n1. 更快捷方便的方法是在交互区中直接右击要组词的首个单元再右击最后单元; "
             L"\n2. 也可将鼠标移到要组词的首个单元处，在弹出的对话框中点击词组首个按钮({*),"
             L"\n然后，将鼠标移到要组词的最后单元处，在弹出的对话框中点击词组最后按钮(*})。";
    // ID_TRANS_WORD_ADJUST has no case of its own and gets this text.
    default:
      return L"个词条单元，现提取第1个单元内容进行编辑；"
             L"\n要进入该词的编辑吗？"
             L"\n\nTip: \n1. 打开编辑对话框后，按向上/向下键可选择上一个/下一个词条; "
             L"\n2. 点击否后，可以在文章区选择要新建或编辑的词条内容后再进行此操作。"
             L"\n3. 也可以打开交互区，将鼠标移到要编辑的词条处，在弹出的对话框中点击修改词条按钮(+)。";
  }
}

// Null when there is no dictionary holder or its member is unset, so callers test the result
// before using it.
dict::IDict* Member(doc::IDocServices& document) {
  dict::CDict* holder = document.Knowledge().Dictionary.get();
  return holder ? holder->member.get() : nullptr;
}

void FillFromUnit(const common::CDictEntry& unit, aids::AdjustMeansEntry& entry) {
  entry.word = unit.unit;
  entry.translation = unit.translations;
  entry.association = unit.association;
  entry.partOfSpeech = unit.partOfSpeech;
  entry.other = unit.remark;
}

// The selected word and what the dictionary knows of it.
void FillFromLookup(doc::IDocServices& document, const std::wstring& word,
                    aids::AdjustMeansEntry& entry) {
  entry.word = word;
  dict::IDict* member = Member(document);
  if (!member) return;
  const dict::WordLookup lookup = member->LookupWord(word);
  // An unknown word keeps its place in the entry with the other fields empty, so the dialog can
  // open on it as a new entry.
  if (!lookup.matched) return;
  const std::wstring& line = lookup.result;
  common::CDictEntry record;
  record.FillFromLine(word, line);
  entry.translation = record.translations;
  entry.association = record.association;
  entry.partOfSpeech = record.partOfSpeech;
  entry.other = record.remark;
}

std::wstring JoinTwo(const std::wstring& a, const std::wstring& b, bool spaced) {
  return spaced ? a + L" " + b : a + b;
}

// Needs at least two units. Word and translation are replaced; the association, part of speech and
// other field stay as the first unit filled them. With translations "a|b" and "c|d" the result is
// "a c" for a spaced target and "ac" otherwise.
void CombineFirstUnits(const std::vector<common::CDictEntry>& units, aids::AdjustMeansEntry& entry) {
  const common::Direction direction = common::TheDirection();
  entry.word = JoinTwo(units[0].unit, units[1].unit, !direction.SourceCjk());
  entry.translation = JoinTwo(common::FirstToken(units[0].translations, L'|'),
                              common::FirstToken(units[1].translations, L'|'),
                              direction.TargetSpaced());
}

// The selection of the current-sentence editor, trimmed, its unit markup reduced to the
// targets and without the unit boundary marks.
std::wstring CurrentEditorSelection(doc::IDocServices& document) {
  editor::ICurSent* curSent = document.Links().curSent;
  // The cast of a null pointer gives null, so the one test below covers a missing sentence view, a
  // missing editor and an editor of another class.
  auto* own = dynamic_cast<editor::CInPlaceRichEdit*>(curSent ? curSent->TargetEditor() : nullptr);
  if (!own) return L"";
  std::wstring text = own->Editor().GetSelText();
  common::TrimWhiteSpace(text);
  text = common::StripUnitHeads(text);
  std::erase(text, common::kUnitBoundaryMark);
  return text;
}

// The empty test matters because find would report an empty word at position 0 of any sentence.
bool SourceHolds(doc::IDocServices& document, const std::wstring& word) {
  return !word.empty() && document.CurSource().find(word) != npos;
}

// Analyses the current sentence again (for a word outside the sentence's units only when the
// sentence holds it); with qc its findings are shown too.
void Reanalyse(doc::IDocServices& document, int unitIndex, const std::wstring& word, bool qc) {
  if (unitIndex < 0 && !SourceHolds(document, word)) return;
  ReanalyseCurrentSentence(document.CurWorkSource(), qc);
}

// The edited term into the project list (replacing its row, saved at once) and into the
// sentence's terms, whose tab comes forward.
void PutTermIntoLists(doc::IDocServices& document, int unitIndex, const std::wstring& row) {
  if (ITerms* project = document.ProjectTerms()) project->AddTerm(row, kReplaceTerm, true, true);
  const doc::DocumentLinks& links = document.Links();
  // A term that is neither a unit of the sentence nor found in its text stays out of the
  // sentence's list, but the tab still comes forward.
  if (unitIndex >= 0 || SourceHolds(document, LineSource(row))) {
    if (links.termsSent) links.termsSent->AddTerm(row);
  }
  if (links.termTables) links.termTables->PostShowTab(kSentenceTermsTab);
}

void FillSentenceTermsAgain(doc::IDocServices& document) {
  if (ISentenceTerms* sentence = document.Links().sentenceTerms) sentence->FillSentenceTerms();
}

// Without a dictionary this does nothing and the callers carry on with the lists. The user file is
// saved last, after both the value and the flag are set.
void StoreEntry(dict::IDict* member, const std::wstring& word, const std::wstring& value,
                std::wstring_view flag) {
  if (!member) return;
  member->AddPhrasePrefixes(word);
  if (member->baseTable) member->baseTable->Set(word, value);
  if (member->userFlagTable) member->userFlagTable->Set(word, flag);
  member->SaveUserFile();
}

// Three outcomes for the lists: an entry that is a term now is put into them, one that lost its
// term mark is taken out, and one that was never a term leaves them alone. The dictionary is
// written in each case.
void ApplySameWord(doc::IDocServices& document, int unitIndex, const aids::AdjustMeansEntry& former,
                   const aids::AdjustMeansEntry& edited) {
  dict::IDict* member = Member(document);
  // Plain "^" separators as every other write: a leading "|" would break the kind tests.
  const std::wstring value = dict::StoredEntryValue(edited.translation, edited.association,
                                                    edited.partOfSpeech, edited.other);
  // The flag depends on the translation held in former: none gives "n", any other "m".
  StoreEntry(member, edited.word, value, former.translation.empty() ? L"n" : L"m");
  ITerms* project = document.ProjectTerms();
  if (project && IsTermPartOfSpeech(edited.partOfSpeech)) {
    PutTermIntoLists(document, unitIndex, edited.word + L"^" + value);
  } else if (project && IsTermPartOfSpeech(former.partOfSpeech)) {
    if (member && member->projectTermTable) project->DeleteTerm(edited.word);
    project->SetChanged(true);
    FillSentenceTermsAgain(document);
  }
  // Runs after the lists are updated, and its true has the findings shown at once;
  // ApplyChangedWord passes false and shows them itself at its end.
  Reanalyse(document, unitIndex, edited.word, true);
}

// Saves the changed word as a separate entry; the former word's entry is not touched. Takes edited
// by value because the word and the other field are adjusted before storing. Any answer but Yes
// leaves everything as it was.
void ApplyChangedWord(doc::IDocServices& document, int unitIndex,
                      const aids::AdjustMeansEntry& former, aids::AdjustMeansEntry edited) {
  if (platform::ShowMessage(kChangedWordQuestion, {}, platform::Buttons::YesNo,
                            platform::Icon::Question) != platform::Answer::Yes)
    return;
  dict::IDict* member = Member(document);
  if (member && common::TheDirection().SourceCjk())
    edited.word = member->NormalizeText(edited.word);
  if (edited.other.empty()) edited.other = common::TodayYymmdd();
  // The word is cleaned separately because StoredEntryValue gets just the other four fields, while
  // the word serves as the table key and as the head of the term row.
  edited.word = dict::StoredEntryField(edited.word);
  // Tested after the cleaning, so a word that is empty by then is never stored as a key.
  if (edited.word.empty() || edited.translation.empty()) return;
  const std::wstring value = dict::StoredEntryValue(edited.translation, edited.association,
                                                    edited.partOfSpeech, edited.other);
  StoreEntry(member, edited.word, value, L"n");
  Reanalyse(document, unitIndex, edited.word, false);
  if (document.ProjectTerms() && IsTermPartOfSpeech(edited.partOfSpeech)) {
    PutTermIntoLists(document, unitIndex, edited.word + L"^" + value);
  } else if (IsTermPartOfSpeech(former.partOfSpeech)) {
    // The former word was a term and the new one does not go into the lists. No row leaves the
    // project list, since the former entry still stands; the sentence's terms are just filled
    // again.
    FillSentenceTermsAgain(document);
  }
  if (IQualityControl* qc = document.Links().qc) qc->ShowSentenceQc();
}

// Sets the document's switch and writes the same state to the settings as 1 or 0, so the two stay
// in step.
void ToggleSwitch(doc::IDocServices& document, doc::IDocServices::TermSwitch which,
                  const common::settings::Key& key) {
  const bool on = !document.TermSwitchOn(which);
  document.SetTermSwitch(which, on);
  settings::WriteNumber(key, on ? 1 : 0);
}

}  // namespace

// Returned by reference so that a caller can set it; the one string is shared by all documents and
// lasts until the program ends.
std::wstring& DefaultAssociation() {
  static std::wstring association;
  return association;
}

std::wstring& DefaultOther() {
  static std::wstring other;
  return other;
}

bool PrefillEntry(doc::IDocServices& document, int command, aids::AdjustMeansEntry& entry) {
  entry = {};
  // Table mode counts as having no selection. Trailing blanks are cut so that they spoil neither
  // the lookup nor the comparison with the current pair.
  std::wstring selection = common::TableMode() ? L"" : document.GetSelectedText();
  common::TrimWhiteSpaceRight(selection);
  const std::vector<common::CDictEntry>& units = document.Knowledge().Entries;
  bool fromUnit = false;
  // Without units, or with a selection other than the current pair, the selection is looked up.
  // With units and no selection the first unit is taken unasked; a selection equal to the current
  // pair brings the question. Since an empty unit list ends here, units[0] exists whenever
  // fromUnit is set.
  if (units.empty() || (!selection.empty() && selection != document.CurPair())) {
    if (!selection.empty()) FillFromLookup(document, selection, entry);
  } else if (selection.empty()) {
    fromUnit = true;
  } else {
    const std::wstring question = L"当前句共有" + std::to_wstring(units.size()) + UnitQuestion(command);
    fromUnit = platform::ShowMessage(question, L"VELUMIR", platform::Buttons::YesNo,
                                     platform::Icon::Question) == platform::Answer::Yes;
  }
  if (fromUnit) {
    entry.unitIndex = 0;
    FillFromUnit(units[0], entry);
  }
  // The target editor's selection fills in only where neither the unit nor the dictionary gave a
  // translation.
  if (entry.translation.empty() && !common::TableMode()) entry.translation = CurrentEditorSelection(document);
  // A lone "|" is a separator without content and counts as empty.
  if (entry.association.empty() || entry.association == L"|")
    entry.association = DefaultAssociation();
  // Appending keeps the existing part of speech: "n" becomes "n|S", and an empty one "|S".
  if (command == cmd::ID_TRANS_WORD_TERM && !IsTermPartOfSpeech(entry.partOfSpeech))
    entry.partOfSpeech += L"|S";
  if (command == cmd::ID_TRANS_WORDS_FAST && entry.unitIndex == 0 && units.size() > 2)
    CombineFirstUnits(units, entry);
  return true;
}

void RunEntryCommand(doc::IDocServices& document, int command) {
  aids::AdjustMeansEntry former;
  ITermsClient* client = TermsClient();
  if (!PrefillEntry(document, command, former) || !client) return;
  aids::AdjustMeansEntry edited = former;
  if (!client->ShowAdjustMeansDlg(edited)) return;
  // The dialog stepped from the first unit to a later one: that unit is the one edited, and
  // what the dialog shows for it stands for its former values too.
  int unitIndex = former.unitIndex;
  // For example, opened on unit 0 and closed on unit 2, index 2 is passed on. Both copies are then
  // equal, so ApplyEntryEdit takes the same-word path and asks no question.
  if (former.unitIndex == 0 && edited.unitIndex > 0) {
    unitIndex = edited.unitIndex;
    former = edited;
  }
  ApplyEntryEdit(document, unitIndex, former, edited);
}

void ApplyEntryEdit(doc::IDocServices& document, int unitIndex,
                    const aids::AdjustMeansEntry& former, const aids::AdjustMeansEntry& edited) {
  // The test reads the edited part of speech, before anything is written: "n|SS" is refused, while
  // an entry whose mark was changed to "n" in the dialog goes through.
  if (edited.partOfSpeech.find(L"SS") != npos || edited.partOfSpeech.find(L"ST") != npos) {
    platform::ShowMessage(kTermEditRefused);
    return;
  }
  if (edited.word == former.word) {
    ApplySameWord(document, unitIndex, former, edited);
  } else {
    ApplyChangedWord(document, unitIndex, former, edited);
  }
}

void AddEntryCommands(app::CommandTable& commands) {
  for (int command :
       {cmd::ID_TRANS_WORD_ADJUST, cmd::ID_TRANS_WORD_TERM, cmd::ID_TRANS_WORDS_FAST}) {
    // The command is captured by value because the handler outlives the loop. The document is
    // fetched on each run, so the handler works on the current one and does nothing without one.
    commands.Add(command, [command] {
      if (doc::IDocServices* document = editor::Document()) RunEntryCommand(*document, command);
    });
  }
  using TermSwitch = doc::IDocServices::TermSwitch;
  // The handler keeps a reference to key, so the key must outlive the command table, as the
  // namespace-level keys passed below do.
  auto addToggle = [&commands](int id, TermSwitch which, const common::settings::Key& key) {
    commands.Add(
        id,
        [which, &key] {
          if (doc::IDocServices* document = editor::Document()) ToggleSwitch(*document, which, key);
        },
        [which](app::CommandState& state) {
          doc::IDocServices* document = editor::Document();
          // Without a document the switch shows as unchecked.
          state.checked = document && document->TermSwitchOn(which);
        });
  };
  addToggle(cmd::ID_CHECK_AGI_TERM, TermSwitch::ToGen, keys::Term2Agi);
  addToggle(cmd::ID_CHECK_TERM_NEW_AGI, TermSwitch::NewGen, keys::TermNewAgi);
}

}  // namespace terms
