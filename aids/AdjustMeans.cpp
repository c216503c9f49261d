/*
 * Carries out the buttons and keys of the lexicon entry dialog directly on the AdjustMeansEntry
 * its caller owns, so each change is in that entry at once. The helpers it needs arrive in one
 * AdjustMeansServices bundle, which DocumentAdjustMeansServices fills from the handed document;
 * where one is missing, the step that needs it is left out. Defining a term passes the entry on to
 * the term lists, while the online look-up and the stepping only rewrite fields. The presenter's
 * own state is the position in the sentence's words.
 */
#include "aids/AdjustMeans.h"

#include <algorithm>

#include "aids/DocumentLink.h"
#include "common/Direction.h"
#include "common/StringUtil.h"
#include "dict/EntryValues.h"
#include "memory/TransLocal.h"
#include "platform/Clipboard.h"
#include "platform/ui.h"
#include "services/ICloudServices.h"
#include "services/document/IDocServices.h"
#include "services/terms/ITerms.h"
#include "services/terms/ITermsSent.h"
#include "terms/EntryEditing.h"

namespace aids {

namespace {

constexpr std::size_t npos = std::wstring::npos;

// The test is a plain substring search: "n" with the code "S" becomes "S|n", while "SS|n" is left
// alone because it holds an "S".
std::wstring WithCode(const std::wstring& kind, const std::wstring& code) {
  if (kind.empty()) return code;
  return kind.find(code) == npos ? code + L"|" + kind : kind;
}

// An engine's answer as a field: trimmed, each run of line breaks one "|", no "^".
std::wstring AnswerField(std::wstring answer) {
  common::TrimWhiteSpace(answer);
  return dict::StoredEntryField(answer);
}

// target is the default string itself, so a Yes takes effect without any further step. An empty
// value never asks, so a default cannot be blanked this way.
void AskDefault(const std::wstring& question, const std::wstring& value, std::wstring& target) {
  if (value.empty()) return;
  if (platform::ShowMessage(question, {}, platform::Buttons::YesNo, platform::Icon::Question) ==
      platform::Answer::Yes)
    target = value;
}

}  // namespace

std::wstring TermKind(const std::wstring& kind) { return WithCode(kind, L"S"); }
std::wstring PhraseKind(const std::wstring& kind) { return WithCode(kind, L"Phr"); }
std::wstring TemplateKind(const std::wstring& kind) { return WithCode(kind, L"Tem"); }

// For the source "valve" from English the text begins "|the valve|two valve", each phrase with its
// bar in front. An empty result makes OnLookupOnline skip its second question.
std::wstring LookupProbes(common::Direction direction, const std::wstring& s) {
  if (direction == common::Direction(common::Lang::English, common::Lang::German))
    return L"|the " + s + L"|two " + s + L"|of the " + s + L"|with the " + s + L"|include the " +
           s + L"|include a " + s;
  if (direction == common::Direction(common::Lang::Chinese, common::Lang::German))
    return L"|该" + s + L"|两个" + s + L"|" + s + L"的" + L"|借助于" + s + L"|包括该" + s +
           L"|包括一个" + s;
  return L"";
}

AdjustMeansServices DocumentAdjustMeansServices() {
  AdjustMeansServices services;
  // Set before the document is asked for, so the direction is filled in even when there is no
  // document.
  services.direction = common::TheDirection();
  doc::IDocServices* document = Document();
  if (!document) return services;
  services.cloud = document->Links().cloud;
  services.projectTerms = document->ProjectTerms();
  services.sentenceTerms = document->Links().termsSent;
  // This is the address of the document's own list, not a copy, so the bundle must not outlive it.
  services.words = &document->Knowledge().Entries;
  return services;
}

void CAdjustMeansPresenter::OnDefineTerm() {
  // The code goes in before the check for a project list, so the kind changes even when there is
  // none.
  entry_.partOfSpeech = TermKind(entry_.partOfSpeech);
  if (!services_.projectTerms) return;
  const std::wstring line = dict::StoredEntryField(entry_.word) + L"^" +
                            dict::StoredEntryValue(entry_.translation, entry_.association,
                                                   entry_.partOfSpeech, entry_.other);
  const std::wstring row = services_.projectTerms->AddTerm(line, terms::kMergeNewFirst, true, true);
  // The sentence's terms get the row that the project list gives back, not the line built above;
  // an empty row adds nothing here.
  if (services_.sentenceTerms && !row.empty()) services_.sentenceTerms->AddTerm(row);
}

bool CAdjustMeansPresenter::OnSmartTemplate() {
  // Tested first, so a refused source keeps its old kind.
  if (entry_.word.find(L"{\\") == npos) {
    platform::ShowMessage(kTemplateFormat);
    return false;
  }
  entry_.partOfSpeech = TemplateKind(entry_.partOfSpeech);
  return true;
}

bool CAdjustMeansPresenter::OnConvertSource() {
  if (entry_.word.empty()) return false;
  // In copy mode the source stays as it is and a version without blanks goes to the clipboard;
  // otherwise the source itself is lowered. True tells only that the source was not empty.
  if (entry_.copyMode) {
    std::wstring text = entry_.word;
    std::erase(text, L' ');
    platform::Clipboard& clipboard = platform::GetClipboard();
    if (clipboard.Open()) {
      clipboard.SetText(text);
      clipboard.Close();
    }
  } else {
    entry_.word = common::ToLowerText(entry_.word);
  }
  return true;
}

std::wstring CAdjustMeansPresenter::Translate(std::wstring text) const {
  std::wstring result;
  // Without a cloud service the result stays empty, which OnLookupOnline takes as no answer.
  if (services_.cloud) services_.cloud->CloudTranslatePhrase(text, result, 0);
  return result;
}

void CAdjustMeansPresenter::OnLookupOnline() {
  const std::wstring source = entry_.word;
  const std::wstring answer = AnswerField(Translate(source));
  // A word with the meaning "Klappe" and the answer "Ventil" ends up with "Ventil|Klappe".
  if (!answer.empty()) entry_.translation = answer + L"|" + entry_.translation;
  const std::wstring probes = LookupProbes(services_.direction, source);
  if (probes.empty()) return;
  const std::wstring& kind = entry_.partOfSpeech;
  // The probes put articles and numerals before the word, so a kind with neither "n" nor "S" ends
  // here: "adj" stops, "S|n" and an empty kind go on.
  if (!kind.empty() && kind.find(L'n') == npos && kind.find(L'S') == npos) return;
  const std::wstring forms = AnswerField(Translate(probes));
  if (!forms.empty()) entry_.association += L"|" + forms;
}

std::wstring CAdjustMeansPresenter::OnUpload() {
  // A kind without "SS" is replaced as a whole in the line, "n" becoming "SS", while the entry
  // keeps its own.
  const std::wstring kind =
      entry_.partOfSpeech.find(L"SS") != npos ? entry_.partOfSpeech : std::wstring(L"SS");
  return entry_.word + L"^" + entry_.translation + L"^" + entry_.association + L"^" + kind;
}

void CAdjustMeansPresenter::OnPartOfSpeechHelp() {
  platform::ShowMessage(kPartOfSpeechHelp, kTipCaption, platform::Buttons::Ok,
                        platform::Icon::Information);
}

void CAdjustMeansPresenter::OnSetDefaultAssociation() {
  AskDefault(L"将默认联想值“ " + terms::DefaultAssociation() + L"”改为“" + entry_.association + L"” ？",
             entry_.association, terms::DefaultAssociation());
}

void CAdjustMeansPresenter::OnSetDefaultOther() {
  AskDefault(L"将默认“其它”值“ " + terms::DefaultOther() + L"”改为“" + entry_.other + L"” ？",
             entry_.other, terms::DefaultOther());
}

bool CAdjustMeansPresenter::OnStepWord(bool down) {
  if (!services_.words || services_.words->empty()) return false;
  const int last = static_cast<int>(services_.words->size()) - 1;
  // From the start value -1 both directions land on word 0. With three words Down stays at index 2
  // and Up at 0, and the result is still true there.
  wordIndex_ = down ? std::min(wordIndex_ + 1, last) : std::max(wordIndex_ - 1, 0);
  // FieldsOf builds a fresh entry, so the mode is carried over by hand; whatever stood in the
  // other fields is replaced.
  const bool copyMode = entry_.copyMode;
  entry_ = FieldsOf((*services_.words)[static_cast<std::size_t>(wordIndex_)], wordIndex_);
  entry_.copyMode = copyMode;
  return true;
}

// The word's remark fills the other field; copyMode is not set here, so a caller that needs it
// must restore it.
AdjustMeansEntry FieldsOf(const common::CDictEntry& word, int index) {
  AdjustMeansEntry fields;
  fields.word = word.head;
  fields.translation = word.translations;
  fields.association = word.association;
  fields.partOfSpeech = word.partOfSpeech;
  fields.other = word.remark;
  fields.unitIndex = index;
  return fields;
}

}  // namespace aids
