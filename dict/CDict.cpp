#include "dict/CDict.h"

#include <algorithm>
#include <map>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "common/UserEntries.h"
#include "dict/DictA.h"
#include "dict/DictC.h"
#include "dict/DictE.h"
#include "dict/DictGlobals.h"
#include "dict/members/DictF.h"
#include "dict/members/DictG.h"
#include "dict/members/DictI.h"
#include "dict/members/DictJ.h"
#include "dict/members/DictK.h"
#include "dict/members/DictP.h"
#include "dict/members/DictR.h"
#include "dict/members/DictS.h"
#include "dict/members/DictT.h"
#include "platform/ui.h"

namespace dict {
namespace {

constexpr std::wstring_view kMemberCodes = L"123456789AUY";

// Listed here, not registered by the members themselves: a registering static object in a
// static library is dropped by the linker when nothing else refers to its file.
const std::map<wchar_t, CDict::MemberFactory>& BuiltInMembers() {
  static const std::map<wchar_t, CDict::MemberFactory> members{
      {L'1', [] { return std::make_unique<DictE>(); }},
      {L'2', [] { return std::make_unique<DictC>(); }},
      {L'3', [] { return std::make_unique<DictJ>(); }},
      {L'4', [] { return std::make_unique<DictK>(); }},
      {L'5', [] { return std::make_unique<DictG>(); }},
      {L'6', [] { return std::make_unique<DictF>(); }},
      {L'7', [] { return std::make_unique<DictS>(); }},
      {L'8', [] { return std::make_unique<DictI>(); }},
      {L'9', [] { return std::make_unique<DictR>(); }},
      {L'A', [] { return std::make_unique<DictP>(); }},
      {L'U', [] { return std::make_unique<DictT>(); }},
      {L'Y', [] { return std::make_unique<DictA>(); }},
  };
  return members;
}

std::map<wchar_t, CDict::MemberFactory>& RegisteredMembers() {
  static std::map<wchar_t, CDict::MemberFactory> registered;
  return registered;
}

std::unique_ptr<IDict> CreateMember(common::Direction direction) {
  if (direction.Source() == common::Lang::None) return nullptr;
  using Table = std::map<wchar_t, CDict::MemberFactory>;
  for (const Table* table : {static_cast<const Table*>(&RegisteredMembers()), &BuiltInMembers()}) {
    auto it = table->find(common::CodeChar(direction.Source()));
    if (it != table->end()) return it->second ? it->second() : nullptr;
  }
  return nullptr;
}

// Whether a dictionary line holds anything in the fields after its head.
bool HasValueField(std::wstring_view line) {
  std::size_t caret = line.find(L'^');
  return caret != std::wstring_view::npos && line.find_first_not_of(L'^', caret) != std::wstring_view::npos;
}

// A unit of measure after a number is written as the text around the number writes it: where
// one of its translations is the unit's own writing ("毫米|mm" for "mm" in "0.8 mm", "摩尔/升|
// mol/L" for "mol / L"), that one comes first, as a Chinese claim writes "0.8mm"; the unit alone
// ("in mm") keeps its first meaning. The number stays a unit of its own, so that the memory's
// repair and the number checks find it where it stands.
void WriteAfterANumberAsWritten(const common::CDictEntry& before, common::CDictEntry& entry) {
  // a number that ends in a digit: "2." numbers a claim, and the article after it stays one
  const std::wstring& number = before.unit;
  if (number.empty() || number.back() < L'0' || number.back() > L'9' || !common::IsWrittenNumber(number) ||
      entry.translations.empty())
    return;
  std::wstring written = entry.unit;
  std::erase(written, L' ');
  if (written.empty() || common::IsWrittenNumber(written)) return;
  std::vector<std::wstring> alternatives;
  std::wstring rest = entry.translations;
  while (!rest.empty()) alternatives.push_back(common::PopToken(rest, L'|'));
  const auto own = std::find(alternatives.begin() + 1, alternatives.end(), written);
  if (own == alternatives.end()) return;
  std::rotate(alternatives.begin(), own, own + 1);
  entry.translations = alternatives.front();
  for (std::size_t k = 1; k < alternatives.size(); ++k) entry.translations += L"|" + alternatives[k];
}

// The words a unit offers the input method: its first translation, the others, and its
// association words, each appended after a blank.
struct PreferredWords {
  std::wstring first, further, association;

  void Add(const common::CDictEntry& entry, bool imeOn) {
    if (imeOn) {
      std::wstring others = entry.translations;
      std::wstring firstWord = common::PopToken(others, L'|');
      std::replace(others.begin(), others.end(), L'|', L' ');
      first += L' ' + firstWord;
      further += L' ' + others;
    }
    std::wstring words = entry.association;
    std::replace(words.begin(), words.end(), L'|', L' ');
    association += L' ' + words;
  }

  std::wstring Joined() const {
    std::wstring translations = first + L' ' + further;
    common::TrimWhiteSpaceLeft(translations);
    return translations + L' ' + association;
  }
};

}  // namespace

CDict::~CDict() { Close(); }

bool CDict::RegisterMember(wchar_t code, MemberFactory factory) {
  if (kMemberCodes.find(code) == std::wstring_view::npos) return false;
  if (factory)
    RegisteredMembers()[code] = std::move(factory);
  else
    RegisteredMembers().erase(code);
  return true;
}

bool CDict::Open(const std::wstring& indexPath, common::Direction direction) {
  Close();
  member = CreateMember(direction);
  if (member) {
    if (member->Open(indexPath, direction)) return true;
    Close();
  }
  platform::ShowMessage(L"打开词库失败！");
  return false;
}

void CDict::Close() {
  if (!member) return;
  platform::BusyCursor busy;
  member->Close();
  member.reset();
}

SentenceEntries CDict::TranslateSentence(const std::wstring& sentence) {
  SentenceUnits analysed;
  if (member) analysed = member->TranslateSentence(sentence);
  SentenceEntries result{std::move(analysed.units), std::move(analysed.sourceUnits), {}};
  const std::vector<std::wstring>& units = result.units;
  const std::vector<std::wstring>& sourceUnits = result.sourceUnits;
  const std::vector<std::wstring>& phraseEntries = analysed.entries;
  std::vector<common::CDictEntry>& entries = result.entries;
  entries.reserve(units.size());
  const bool imeOn = common::TheSettings().inputMethod.enabled.On();
  PreferredWords preferred;
  for (std::size_t i = 0; i < units.size(); ++i) {
    common::CDictEntry& entry = entries.emplace_back();
    const std::wstring& line = i < phraseEntries.size() ? phraseEntries[i] : std::wstring();
    entry.FillFromLine(i < sourceUnits.size() ? sourceUnits[i] : units[i], line);
    // Members that write an unmatched unit with empty fields ("unit^^^^") found nothing.
    if (entry.hasValue && !HasValueField(line)) entry.hasValue = 0;
    if (i > 0) WriteAfterANumberAsWritten(entries[i - 1], entry);
    if (entry.hasValue) preferred.Add(entry, imeOn);
  }
  if (imeOn && common::TheDirection().Target() == common::Lang::Chinese)
    SetPreferredInputWords(preferred.Joined());
  return result;
}

void CDict::ListUserEntries(std::vector<std::wstring>& out) const {
  if (!member || !member->userFlagTable) return;
  const DictTable* base = member->baseTable.get();
  common::ListUserEntries(
      *member->userFlagTable,
      [base](const std::wstring& head) { return base ? base->Find(head) : nullptr; }, out);
}

}  // namespace dict
