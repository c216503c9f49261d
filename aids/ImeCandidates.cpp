// The candidate operations of the input method: the typed code against the preferred words'
// codes, the fixed key rows and the phrase tables.
#include <array>

#include "aids/ImeVelumir.h"

namespace aids {
namespace {

// One key and its candidates. A row begins and ends with "|" and has one between words, the same
// form as the lists built below.
struct KeyRow {
  wchar_t key;
  std::wstring_view row;
};

// Punctuation and digits: the same in both methods.
constexpr KeyRow kSymbolRows[] = {
    {L'!', L"|！|!|"},        {L'#', L"|＃|#|"},         {L'$', L"|￥|$|"},
    {L'%', L"|％|%|"},        {L'&', L"|＆|—|&|"},       {L'(', L"|（|(|"},
    {L')', L"|）|)|"},        {L'*', L"|＊|*|"},         {L'+', L"|＋|+|"},
    {L',', L"|，|,|"},        {L'-', L"|－|—|——|-|"},    {L'.', L"|。|.|"},
    {L'/', L"|／|/|"},        {L'"', L"|“|”|\"|"},       {L'\'', L"|‘|’|'|"},
    {L'`', L"|｀|`|"},        {L'\\', L"|、|＼|\\|"},    {L'|', L"|｜|、|"},
    {L':', L"|：|:|"},        {L';', L"|；|;|"},         {L'<', L"|《|＜|<|"},
    {L'=', L"|＝|=|"},        {L'>', L"|》|＞|>|"},      {L'?', L"|？|?|"},
    {L'@', L"|·|@|"},         {L'[', L"|［|【|[|"},      {L']', L"|］|】|]|"},
    {L'^', L"|＾|…|……|^|"},   {L'_', L"|—|——|_|"},       {L'{', L"|｛|『|{|"},
    {L'}', L"|｝|』|}|"},     {L'~', L"|～|~|"},
    {L'0', L"|０|零|拾|0|"},  {L'1', L"|１|一|壹|1|"},   {L'2', L"|２|二|贰|2|"},
    {L'3', L"|３|三|叁|3|"},  {L'4', L"|４|四|肆|4|"},   {L'5', L"|５|五|伍|5|"},
    {L'6', L"|６|六|陆|6|"},  {L'7', L"|７|七|柒|7|"},   {L'8', L"|８|八|捌|8|"},
    {L'9', L"|９|九|玖|9|"},
};

// Lower-case letters only; i, u and v have none.
constexpr KeyRow kPinyinLetterRows[] = {
    {L'a', L"|啊|阿|吖|呵|腌|"}, {L'b', L"|不|并|吧|把|被|"}, {L'c', L"|出|从|串|才|查|"},
    {L'd', L"|的|对|都|到|等|"}, {L'e', L"|额|俄|饿|饿|呃|"}, {L'f', L"|发|翻|放|分|费|"},
    {L'g', L"|个|给|该|搞|改|"}, {L'h', L"|和|或|好|后|还|"}, {L'j', L"|就|将|加|即|键|"},
    {L'k', L"|可|看|库|块|快|"}, {L'l', L"|了|来|里|啦|老|"}, {L'm', L"|没|吗|码|么|买|"},
    {L'n', L"|你|能|那|呢|您|"}, {L'o', L"|哦|噢|喔|呃|嚄|"}, {L'p', L"|谱|怕|跑|拼|拍|"},
    {L'q', L"|请|其|群|去|取|"}, {L'r', L"|人|让|绕|日|如|"}, {L's', L"|是|所|上|时|说|"},
    {L't', L"|他|她|太|透|它|"}, {L'w', L"|我|为|万|问|无|"}, {L'x', L"|下|先|新|想|行|"},
    {L'y', L"|有|与|以|也|要|"}, {L'z', L"|在|中|制|字|这|"},
};

// Lower-case a to y; z has none.
constexpr KeyRow kWubiLetterRows[] = {
    {L'a', L"|工|其|或|式|戒|"}, {L'b', L"|了|子|也|陈|规|"}, {L'c', L"|以|又|能|戏|劲|"},
    {L'd', L"|在|大|而|左|砸|"}, {L'e', L"|有|月|及|肛|腻|"}, {L'f', L"|地|都|却|载|戴|"},
    {L'g', L"|一|与|于|开|形|"}, {L'h', L"|上|此|点|虎|瞒|"}, {L'i', L"|不|江|湛|"},
    {L'j', L"|是|日|最|虹|晓|"}, {L'k', L"|中|口|只|呀|哎|"}, {L'l', L"|国|因|回|轼|羁|"},
    {L'm', L"|同|几|由|曲|贼|"}, {L'n', L"|民|已|书|懂|慌|"}, {L'o', L"|为|火|米|煤|烧|"},
    {L'p', L"|这|之|被|宽|宦|"}, {L'q', L"|我|金|多|氏|错|"}, {L'r', L"|的|年|把|找|摸|"},
    {L's', L"|要|本|可|械|横|"}, {L't', L"|和|得|很|长|升|"}, {L'u', L"|产|着|将|并|瓶|"},
    {L'v', L"|发|好|如|毁|媒|"}, {L'w', L"|人|个|但|代|借|"}, {L'x', L"|经|给|比|红|练|"},
    {L'y', L"|主|就|该|度|试|"},
};

// The array's length is deduced from the argument, so a row added to a table needs no count
// changed. Null means the key has no row.
template <std::size_t N>
const KeyRow* FindRow(const KeyRow (&rows)[N], wchar_t key) {
  for (const KeyRow& row : rows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// Only the first character counts, so "ab" gives the row of "a". The symbol rows are tried before
// the letters; a key found in neither gives "|", the list without words. The letter tables differ
// in length and therefore come as pointer and count.
std::wstring KeyRowOf(std::wstring_view code, const KeyRow* letters, std::size_t letterCount) {
  if (code.empty()) return L"|";
  const wchar_t key = code.front();
  if (const KeyRow* row = FindRow(kSymbolRows, key)) return std::wstring(row->row);
  for (std::size_t i = 0; i < letterCount; ++i) {
    if (letters[i].key == key) return std::wstring(letters[i].row);
  }
  return L"|";
}

// Appends the word unless the list holds it already.
void AppendCandidate(std::wstring& list, const std::wstring& word) {
  if (list.find(L"|" + word + L"|") == std::wstring::npos) list.append(word).append(1, L'|');
}

// Appends each word, in list order, whose code matches.
template <class Match>
void AppendMatching(std::wstring& list, const std::vector<std::wstring>& codes,
                    const std::vector<std::wstring>& words, Match match) {
  for (std::size_t i = 0; i < words.size() && i < codes.size(); ++i) {
    if (match(codes[i])) AppendCandidate(list, words[i]);
  }
}

// The items may stand anywhere in the code, since each carries its own position tag. No items at
// all would match every code, which is why the callers return early on an empty code.
bool HoldsAll(const std::wstring& code, const std::vector<std::wstring>& items) {
  for (const std::wstring& item : items) {
    if (code.find(item) == std::wstring::npos) return false;
  }
  return true;
}

constexpr std::size_t kMaxSyllables = 5;  // five or more syllables refuse the code
constexpr std::size_t kMaxWubiKeys = 5;   // so do five or more wubi keys
// Counted in typed characters, not syllables: codes of one to five characters qualify.
constexpr std::size_t kWholeReadingBelow = 6;

}  // namespace

// Cuts the longest known syllable off the front of code and moves code past it. With "xi" and
// "xian" both in the table, "xian" is taken whole rather than as "xi" and "an".
std::wstring CImeVelumir::TakeSyllable(std::wstring_view& code) const {
  // The floor of 1 matters when no syllables are loaded: a length of 0 would take nothing and
  // leave the code where it was.
  std::size_t length = std::min(code.size(), std::max<std::size_t>(m_longestSyllable, 1));
  // Length 1 is accepted without a look in the table, so an unknown letter becomes a syllable of
  // its own and the splitting still moves on.
  for (; length > 1; --length) {
    if (m_tables->syllables.count(std::wstring(code.substr(0, length)))) break;
  }
  std::wstring syllable(code.substr(0, length));
  code.remove_prefix(length);
  return syllable;
}

// Stops at limit and drops the rest of the code, so a result of exactly limit syllables means that
// many or more.
std::vector<std::wstring> CImeVelumir::SplitSyllables(std::wstring_view code,
                                                      std::size_t limit) const {
  std::vector<std::wstring> syllables;
  while (!code.empty() && syllables.size() < limit) syllables.push_back(TakeSyllable(code));
  return syllables;
}

// Each of the first four keys is enclosed in the tag of its position; further keys are ignored, so
// "abcde" gives the same items as "abcd".
std::vector<std::wstring> CImeVelumir::BuildInitialTags(std::wstring_view code) const {
  std::vector<std::wstring> tags;
  for (std::size_t k = 0; k < code.size() && k < 4; ++k) {
    const std::wstring tag = PositionTag(static_cast<int>(k) + 1);
    tags.push_back(tag + code[k] + tag);
  }
  return tags;
}

// Offers the preferred words whose full reading fits the typed syllables. An empty string means
// the code was refused, while "|" means it was accepted and nothing matched; the other two
// preferred look-ups keep the same distinction.
std::wstring CImeVelumir::GetPreferredQuanpinCandidates(std::wstring_view code) {
  if (code == L" ") return {};
  const std::vector<std::wstring> syllables = SplitSyllables(code, kMaxSyllables);
  // The split was limited to the same number, so reaching it covers every longer code too.
  if (syllables.size() >= kMaxSyllables) return {};
  std::wstring list = L"|";
  if (code.empty()) return list;
  std::vector<std::wstring> items;
  for (std::size_t k = 0; k < syllables.size(); ++k) {
    // The tag stands only in front, so a syllable typed in part matches every reading at that
    // position that begins with it.
    items.push_back(PositionTag(static_cast<int>(k) + 1) + syllables[k]);
  }
  AppendMatching(list, QuanpinCodes(), QuanpinWords(),
                 [&](const std::wstring& c) { return HoldsAll(c, items); });
  // A short code also offers the words whose first character has it as a whole reading.
  if (code.size() < kWholeReadingBelow) {
    // The closing digit makes the reading complete: "xian" looks for "1xian1", which "1xiang1"
    // does not contain. Words listed by the first pass are not added twice.
    const std::wstring whole = L"1" + std::wstring(code) + L"1";
    AppendMatching(list, QuanpinCodes(), QuanpinWords(),
                   [&](const std::wstring& c) { return c.find(whole) != std::wstring::npos; });
  }
  return list;
}

std::wstring CImeVelumir::GetPreferredJianpinCandidates(std::wstring_view code) {
  if (code == L" ") return {};
  std::wstring list = L"|";
  if (code.empty()) return list;
  // All typed initials must match at their own positions, but a word may have more of them, so
  // longer words are offered as well.
  const std::vector<std::wstring> items = BuildInitialTags(code);
  AppendMatching(list, JianpinCodes(), JianpinWords(),
                 [&](const std::wstring& c) { return HoldsAll(c, items); });
  return list;
}

std::wstring CImeVelumir::GetPreferredWubiCandidates(std::wstring_view code) {
  // Up to four keys are looked up; a fifth refuses the code.
  if (code == L" " || code.size() >= kMaxWubiKeys) return {};
  std::wstring list = L"|";
  if (code.empty()) return list;
  // A code matches from its beginning, so each further key narrows the list and a single key
  // offers every word whose code starts with it.
  AppendMatching(list, WubiCodes(), WubiWords(),
                 [&](const std::wstring& c) { return std::wstring_view(c).starts_with(code); });
  return list;
}

std::wstring CImeVelumir::GetPinyinKeyCandidates(std::wstring_view code) {
  return KeyRowOf(code, kPinyinLetterRows, std::size(kPinyinLetterRows));
}

std::wstring CImeVelumir::GetWubiKeyCandidates(std::wstring_view code) {
  return KeyRowOf(code, kWubiLetterRows, std::size(kWubiLetterRows));
}

std::wstring CImeVelumir::LookupPhrases(CImePhraseTable* table, std::wstring_view code, int max,
                                        bool prefix) {
  // An empty code would begin every key.
  if (!table || code.empty()) return {};
  // The table is searched as bytes in the ANSI encoding, so the code is converted on the way in
  // and the lines on the way out.
  return ToWide(table->Lookup(ToAnsi(code), max, prefix));
}

std::wstring CImeVelumir::LookupPinyinPhrases(std::wstring_view code, int max, bool prefix) {
  // Cleared at every look-up, even one that finds lines at once, so parts left from an earlier
  // code cannot be taken for this one's.
  m_partCandidates.clear();
  std::wstring lines = LookupPhrases(m_tables->pinyinPhrases.get(), code, max, prefix);
  // The code is split only when a prefix look-up found nothing; an exact look-up that fails stays
  // empty.
  if (lines.empty() && prefix) lines = SplitPinyinPhrases(code, max);
  return lines;
}

// Has no splitting step and leaves the part candidates of the pinyin look-up untouched.
std::wstring CImeVelumir::LookupWubiPhrases(std::wstring_view code, int max, bool prefix) {
  return LookupPhrases(m_tables->wubiPhrases.get(), code, max, prefix);
}

}  // namespace aids
