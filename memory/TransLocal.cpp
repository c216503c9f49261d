#include "memory/TransLocal.h"

#include <algorithm>
#include <utility>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Keys.h"
#include "common/LangCodes.h"
#include "common/LibraryIndex.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "common/TextClass.h"
#include "common/TextHelpers.h"
#include "memory/MemoryState.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "services/MemoryHost.h"
#include "memory/TextBasics.h"

namespace memory {
namespace {

constexpr std::wstring_view kIndexOpenFailed = L"无法打开指定知识库文件";
constexpr std::wstring_view kLibraryOpenFailed =
    L"打开指定句库失败，请检查知识库文件是否存在或存在冲突！";
constexpr std::wstring_view kNotThisLanguage = L"NotThisLanguage";

// The runs of digits of a text in their order ("3~6" and "3 to 6": 3, 6; "ten": none).
std::vector<std::wstring> DigitRuns(std::wstring_view text) {
  std::vector<std::wstring> runs;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] < L'0' || text[at] > L'9') {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && text[end] >= L'0' && text[end] <= L'9') ++end;
    runs.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return runs;
}

bool HoldsWildcard(std::wstring_view head) { return head.find_first_of(L"?#") != npos; }

bool IsEmptyTranslation(std::wstring_view translations) {
  return translations.empty() || translations == L" ";
}

// A unit that is punctuation, a bracket, a number or a short code needs no translation.
bool NeedsNoTranslation(const std::wstring& head) {
  if (HoldsWildcard(head) || kNewWordPunctuation.find(head) != npos ||
      BracketText.find(head) != npos)
    return true;
  const int kind = common::ClassifyCodeToken(head);
  return kind >= 1 && kind <= 3;
}

// An engine's answer becomes a field of a dictionary line: no field separator, no line break.
std::wstring AsDictionaryField(std::wstring text) {
  std::replace_if(
      text.begin(), text.end(), [](wchar_t c) { return c == L'^' || c == L'\r' || c == L'\n'; },
      L' ');
  return common::TrimWhiteSpace(text);
}

// One field of the information block: descrambled, up to its first 0 byte, trimmed at its end.
std::wstring InfoField(std::string_view block, std::size_t offset, std::size_t length) {
  std::string field(block.substr(offset, length));
  ScrambleInfoField(reinterpret_cast<unsigned char*>(field.data()), field.size());
  field.resize(std::min(field.find('\0'), field.size()));
  std::wstring text = platform::Utf8ToWide(field);
  return common::TrimWhiteSpaceRight(text);
}

}  // namespace

const std::wstring_view kNewWordPunctuation =
    L",.?!;:，。？！；：、\"'#$%&()*+-<=>\\/|@^_{}~`｀～＠＃￥％…＆×（）－—＝＋｜＼＇＂＜＞《》";

void ScrambleInfoField(unsigned char* bytes, std::size_t count) {
  const auto& key = common::kInfoScramblerKey;
  for (std::size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<unsigned char>(bytes[i] ^ key[i % key.size()]);
}

TransLocal::~TransLocal() { DestroyLibraries(); }

void TransLocal::DestroyLibraries() {
  // The library keeps a pointer to the holder; it goes first.
  if (Library) Library->SetDictionary(nullptr);
  Dictionary.reset();
  Library.reset();
}

bool TransLocal::OpenKnowledgeBase(std::wstring_view indexPath, common::Direction direction,
                                   std::wstring& name, std::wstring& comment) {
  if (indexPath.empty()) return false;
  CloseLibraries();
  DestroyLibraries();
  Entries.clear();
  Dictionary = std::make_unique<dict::CDict>();
  Library = std::make_unique<SentLib>();
  Library->SetDictionary(Dictionary.get());
  Library->SetAnalysisEntries(&Entries);
  return OpenLibraries(indexPath, direction, name, comment);
}

bool TransLocal::OpenLibraries(std::wstring_view indexPath, common::Direction direction,
                               std::wstring& name, std::wstring& comment) {
  if (indexPath.empty() || !Dictionary || !Library) return false;
  if (!common::ReadLibraryIndexInfo(indexPath, name, comment)) {
    platform::ShowMessage(kIndexOpenFailed);
    return false;
  }
  // The holder reports a dictionary that cannot be opened itself. A knowledge base whose
  // dictionary or library failed is reported as not opened, so no caller remembers it.
  const bool dictionaryOpened = Dictionary->Open(std::wstring(indexPath), direction);
  const bool libraryOpened = Library->OpenLibrary(indexPath);
  if (!libraryOpened) platform::ShowMessage(kLibraryOpenFailed);
  Dictionary->OpenTermFile(common::settings::ReadText(common::settings::keys::Term));
  return dictionaryOpened && libraryOpened;
}

void TransLocal::CloseLibraries() {
  if (Dictionary) Dictionary->Close();
  if (Library) Library->CloseLibrary();
}

void TransLocal::NormalizePhrase(std::wstring& sentence, bool skipPending, bool refreshAids) {
  Entries.clear();
  if (Dictionary) {
    dict::IDict* member = Dictionary->member.get();
    if (!member) return;
    sentence = member->NormalizeText(std::move(sentence));
    if (!skipPending) ApplyPendingEntries(*member);
    dict::SentenceEntries translated = Dictionary->TranslateSentence(sentence);
    Entries = std::move(translated.entries);
    SetSentenceValueList(std::move(translated.sourceUnits));
    SetSentenceUnitList(std::move(translated.units));
    KeepNumbersAsWritten();
    if (CloudAnalysis() && NewWordCloudTranslation()) TranslateNewWords(*member);
    MarkParticles();
    if (refreshAids && common::TheSettings().interactiveAreaShown)
      GetMemoryHost().RefreshInteractiveArea(!skipPending);
  }
  int joins = 0;
  SetJoinedSentenceUnits(SentLib::JoinUnits(SentenceUnitList(), joins));
  SetSentenceJoinCount(joins);
}

void TransLocal::ApplyPendingEntries(dict::IDict& member) {
  for (const std::wstring& pending : PendingEntries) {
    const std::size_t caret = pending.find(L'^');
    const std::wstring head = pending.substr(0, caret);
    std::wstring value = caret == npos ? L"" : pending.substr(caret);
    common::TrimLeftChar(value, L'^');
    // Kept until the dictionary closes; no user flag, so never written to the user file.
    if (!value.empty() && member.baseTable) member.baseTable->Set(head, value);
  }
  PendingEntries.clear();
}

void TransLocal::TranslateNewWords(dict::IDict& member) {
  std::vector<std::wstring> words;
  for (const common::CDictEntry& entry : Entries) {
    if (NeedsNoTranslation(entry.head)) continue;
    if (IsEmptyTranslation(entry.translations) || entry.association == kNotThisLanguage)
      words.push_back(entry.head);
  }
  std::vector<std::wstring> answers;
  if (words.empty() || !GetMemoryHost().CloudTranslateWordList(words, answers)) return;
  const std::wstring& tag = member.sourceTag;
  const std::wstring date = common::TodayYymmdd();
  auto store = [&](const std::wstring& head, const std::wstring& value) {
    if (member.baseTable) member.baseTable->Set(head, value);
    if (member.userFlagTable) member.userFlagTable->Set(head, L"n");  // saved as a user entry
    member.AddPhrasePrefixes(head);
  };
  for (std::size_t k = 0; k < words.size() && k < answers.size(); ++k) {
    const std::wstring answer = AsDictionaryField(answers[k]);
    for (std::size_t j = k; j < Entries.size(); ++j) {
      common::CDictEntry& entry = Entries[j];
      if (HoldsWildcard(entry.head) || entry.head != words[k]) continue;
      if (IsEmptyTranslation(entry.translations)) {
        store(entry.head, answer + L'^' + tag + L"^NA^" + date);
        entry.translations = answer;
        entry.association = tag;
        entry.partOfSpeech = L"NA";
        entry.remark = date;
      } else if (entry.association == kNotThisLanguage) {
        entry.translations = answer + entry.translations;
        entry.remark += L'|' + date;
        store(entry.head,
              entry.translations + L'^' + tag + L'^' + entry.partOfSpeech + L'^' + entry.remark);
        entry.association = tag;
      }
    }
  }
}

// A number of the text (a reference sign, a measure, a range) is written as it stands: the
// number words a dictionary may list under it ("10" ten, "20" twenty) never stand for it. A
// meaning that writes the same numbers in words of the target ("3~6" 3 to 6, "3-6" 3至6) is the
// analysis' own and is kept, so that the interactive area shows what the sentence's
// translation writes.
void TransLocal::KeepNumbersAsWritten() {
  for (common::CDictEntry& entry : Entries) {
    if (entry.translations.empty() || !common::IsWrittenNumber(entry.unit)) continue;
    if (common::IsWrittenNumber(entry.translations)) continue;
    std::wstring rest = entry.translations;
    bool same = true;
    while (same && !rest.empty()) same = DigitRuns(common::PopToken(rest, L'|')) == DigitRuns(entry.unit);
    if (!same) entry.translations.clear();
  }
}

void TransLocal::MarkParticles() {
  const common::Lang source = common::TheDirection().Source();
  if (source != common::Lang::Japanese && source != common::Lang::Korean) return;
  // A Japanese or Korean unit made of its head and a particle keeps the particle.
  for (common::CDictEntry& entry : Entries) {
    if (!entry.head.empty() && entry.unit != entry.head && entry.unit.starts_with(entry.head))
      entry.association = entry.unit.substr(entry.head.size()) + L'|' + entry.association;
  }
}

std::optional<LibraryInfo> TransLocal::ReadLibraryInfo(std::wstring_view path) {
  std::string bytes;
  const std::wstring file = platform::FindExistingFile(path).value_or(std::wstring(path));
  if (!platform::ReadFileBytes(file, bytes)) return std::nullopt;
  // A text file (the index file, or an information file holding only its byte-order mark)
  // holds no block: its bytes would read as noise.
  if (bytes.size() < kInfoBlockSize || bytes.starts_with("\xFF\xFE") ||
      bytes.starts_with("\xEF\xBB\xBF"))
    return std::nullopt;
  LibraryInfo info;
  info.name = InfoField(bytes, kInfoNameOffset, kInfoNameLength);
  info.description = InfoField(bytes, kInfoDescriptionOffset, kInfoDescriptionLength);
  info.vocabulary = InfoField(bytes, kInfoVocabularyOffset, kInfoVocabularyLength);
  info.pairs = InfoField(bytes, kInfoPairsOffset, kInfoPairsLength);
  return info;
}

}  // namespace memory
