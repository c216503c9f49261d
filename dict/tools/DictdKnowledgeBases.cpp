/*
 * Turns a dictd dictionary, an index of keys with offsets and lengths plus a data file of
 * articles, into the word list and update file of a knowledge base. ReadDictdEntries needs the
 * parsed index and the inflated data: it cuts the articles out, filters heads and translations by
 * script, length and characters, and merges the articles of one head. BuildDirectionData then puts
 * the senses of a separate list ahead of the dictionary's translations, and
 * WriteDirectionKnowledgeBase stores the result with a note on source and licence. No state is
 * kept between the calls; the caller carries each result to the next step.
 */
#include "dict/tools/DictdKnowledgeBases.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "common/LangCodes.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/KnowledgeBaseFiles.h"
#include "dict/tools/KnowledgeBaseMaker.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"

namespace dict::tools {
namespace {

constexpr std::size_t kHeadWords = 4;         // a word or a short phrase
// Counted after the groups are taken out, so "pump (for hot water in a boiler)" is one word long.
constexpr std::size_t kTranslationWords = 4;

using common::Lang;

constexpr common::Direction From(Lang source) { return {source, Lang::English}; }
constexpr common::Direction To(Lang target) { return {Lang::English, target}; }

// One row per direction, which DictdSourceOf relies on when it takes the first match. Russian
// stands here as a target only, so a sense list line from Russian to English is refused.
constexpr DictdSource kSources[] = {
    {From(Lang::German), "deu-eng", L"GPL-3.0+ / AGPL-3.0+"},
    {From(Lang::French), "fra-eng", L"GPL-2.0+"},
    {From(Lang::Spanish), "spa-eng", L"GPL-2.0+"},
    {From(Lang::Italian), "ita-eng", L"GPL-2.0+"},
    {From(Lang::Portuguese), "por-eng", L"GPL-2.0+"},
    {From(Lang::Turkish), "tur-eng", L"GPL-2.0+"},
    {From(Lang::Arabic), "ara-eng", L"GPL-2.0+"},
    {From(Lang::Japanese), "jpn-eng", L"CC BY-SA 3.0"},
    {To(Lang::German), "eng-deu", L"GPL-3.0+ / AGPL-3.0+"},
    {To(Lang::French), "eng-fra", L"GPL-2.0+"},
    {To(Lang::Spanish), "eng-spa", L"GPL-2.0+"},
    {To(Lang::Italian), "eng-ita", L"GPL-2.0+"},
    {To(Lang::Portuguese), "eng-por", L"GPL-2.0+"},
    {To(Lang::Russian), "eng-rus", L"GPL-2.0+"},
    {To(Lang::Turkish), "eng-tur", L"GPL-2.0+"},
    {To(Lang::Arabic), "eng-ara", L"GPL-2.0+"},
    {To(Lang::Japanese), "eng-jpn", L"CC BY-SA 3.0"},
};

// ---- the index

bool DecodeBase64Number(std::string_view text, std::size_t& value) {
  constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Ten digits carry 60 bits, which a 64-bit value holds without overflow. The most significant
  // digit comes first and there is no padding: "BA" is 1 * 64 + 0 = 64.
  if (text.empty() || text.size() > 10) return false;
  value = 0;
  for (char c : text) {
    const std::size_t digit = kDigits.find(c);
    if (digit == std::string_view::npos) return false;
    value = value * 64 + digit;
  }
  return true;
}

// ---- characters

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// The two code points left out of the range are the multiplication and division signs, which sit
// among the accented letters.
bool IsLatinLetter(wchar_t c) {
  return IsAsciiLetter(c) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// Marks of the wide scripts that stand between words, never in one.
bool IsWideMark(wchar_t c) {
  return (c >= 0x3000 && c <= 0x3003) || (c >= 0x3008 && c <= 0x3011) || (c >= 0xFF01 && c <= 0xFF0F) ||
         c == 0x060C || c == 0x061B || c == 0x061F || c == 0x2026 || (c >= 0x2018 && c <= 0x201F);
}

// A letter of any script, a digit, a blank, a hyphen or an apostrophe: the characters of a
// word or a short phrase.
bool IsWordCharacter(wchar_t c) {
  // Everything above the Latin range passes unless IsWideMark names it, so a new separator of a
  // wide script has to be added there. A full stop does not pass, so a text with one inside it is
  // dropped by the callers.
  return IsLatinLetter(c) || (c >= L'0' && c <= L'9') || c == L' ' || c == L'-' || c == L'\'' ||
         (c > 0x24F && !IsWideMark(c));
}

// Any language not named here counts as Latin. A source in another script has to be added, or
// FitsScript refuses all its words.
bool IsLatinLanguage(Lang language) {
  return language != Lang::Japanese && language != Lang::Russian && language != Lang::Arabic;
}

// Whether text is written in the script of the language: Latin letters only for the Latin
// languages, at least one letter outside Latin for Japanese, Russian and Arabic (so an English
// explanation among Japanese translations is no translation).
bool FitsScript(std::wstring_view text, Lang language) {
  if (IsLatinLanguage(language))
    return std::any_of(text.begin(), text.end(), IsLatinLetter) &&
           std::none_of(text.begin(), text.end(), [](wchar_t c) { return c > 0x24F; });
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c > 0x24F; });
}

// text without the groups in <>, [], () and {} (labels, genders, notes, references), its runs
// of blanks made one.
std::wstring WithoutGroups(std::wstring_view text) {
  // One depth serves all the bracket kinds, so a group may be closed by another kind's bracket. A
  // closing bracket outside any group is kept, and the later character test then refuses the text.
  // In "pump [techn.] house" the blank after the group is skipped because one already ends the
  // output: "pump house".
  std::wstring out;
  int depth = 0;
  for (wchar_t c : text) {
    if (c == L'<' || c == L'[' || c == L'(' || c == L'{' || c == 0xFF08) ++depth;
    else if ((c == L'>' || c == L']' || c == L')' || c == L'}' || c == 0xFF09) && depth > 0) --depth;
    else if (depth == 0 && !(c == L' ' && (out.empty() || out.back() == L' '))) out += c == L'\t' ? L' ' : c;
  }
  return Trimmed(out);
}

// Counts blanks, so it is right only for text whose blanks are single and inside, as WithoutGroups
// leaves them.
std::size_t WordCount(std::wstring_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), L' ')) + (text.empty() ? 0 : 1);
}

// The parts of a translation line between the commas and semicolons outside groups.
std::vector<std::wstring> TranslationParts(std::wstring_view line) {
  std::vector<std::wstring> parts;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    // A comma is imagined after the last character, so the last part is closed like the others.
    // The test below accepts it at any depth, so a group left open does not swallow the part.
    const wchar_t c = i < line.size() ? line[i] : L',';
    if (c == L'<' || c == L'[' || c == L'(' || c == L'{') ++depth;
    else if ((c == L'>' || c == L']' || c == L')' || c == L'}') && depth > 0) --depth;
    else if ((c == L',' || c == L';' || c == 0x3001 || c == 0x060C) && (depth == 0 || i == line.size())) {
      // Groups are removed only after the cut, since the commas inside them must still be seen as
      // inside: "pump (oil, water), ram" gives "pump" and "ram". A part may come out empty;
      // ReadArticle skips it.
      parts.push_back(WithoutGroups(line.substr(start, i - start)));
      start = i + 1;
    }
  }
  return parts;
}

// ---- word classes

std::wstring TagOfWord(std::wstring_view word) {
  struct Kind {
    std::wstring_view word, tag;
  };
  // Compared as whole lower-case words, so "vi" gives "v" but "noun-like" gives a tag only because
  // ReadGrammar cuts it at the hyphen first.
  constexpr Kind kKinds[] = {
      {L"n", L"n"},          {L"noun", L"n"},     {L"v", L"v"},           {L"vi", L"v"},
      {L"vt", L"v"},         {L"verb", L"v"},     {L"adj", L"adj"},       {L"adjective", L"adj"},
      {L"adv", L"adv"},      {L"adverb", L"adv"}, {L"prep", L"prep"},     {L"preposition", L"prep"},
      {L"conj", L"conj"},    {L"conjunction", L"conj"}};
  for (const Kind& kind : kKinds)
    if (word == kind.word) return std::wstring(kind.tag);
  return L"";
}

// The words of a part-of-speech note ("<fem, n, sg>", "(noun (common) (futsuumeishi))",
// "(Godan verb with 'ku' ending)"): the first one that names a kind gives the tag; "pl" marks
// the article of a plural form.
struct Grammar {
  // Empty until some note names a kind; once set, later notes leave it alone.
  std::wstring tag;
  bool plural = false;
};

void ReadGrammar(std::wstring_view note, Grammar& grammar) {
  std::wstring word;
  for (std::size_t i = 0; i <= note.size(); ++i) {
    // The blank imagined after the end closes the last word. For "fem, n, sg" the words come out
    // as "fem" (no kind), "n" (the tag) and "sg" (ignored, as the tag is set).
    const wchar_t c = i < note.size() ? note[i] : L' ';
    if (IsAsciiLetter(c)) {
      word += common::ToLowerChar(c);
      continue;
    }
    // Tested for every word, even after the tag is known, because the number usually follows the
    // kind.
    if (word == L"pl") grammar.plural = true;
    if (grammar.tag.empty()) grammar.tag = TagOfWord(word);
    word.clear();
  }
}

// The texts inside the <> of a line.
void ReadAngleNotes(std::wstring_view line, Grammar& grammar) {
  for (std::size_t open = line.find(L'<'); open != std::wstring_view::npos; open = line.find(L'<', open + 1)) {
    const std::size_t close = line.find(L'>', open);
    // A note that is never closed ends the reading; what earlier notes gave stays.
    if (close == std::wstring_view::npos) return;
    ReadGrammar(line.substr(open + 1, close - open - 1), grammar);
  }
}

// ---- articles

std::vector<std::wstring_view> Lines(std::wstring_view text) {
  std::vector<std::wstring_view> lines;
  std::size_t start = 0;
  // The test includes the position at the end, so an empty text gives one empty line and a final
  // line break gives an empty last line. The lines are views and live only as long as the text.
  while (start <= text.size()) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The form two spellings are compared in: case, blanks, hyphens, apostrophes and punctuation do
// not count, so "Know-how" and "know how" are equal, while accented letters still differ from
// plain ones.
std::wstring LettersLowered(std::wstring_view text) {
  std::wstring out;
  for (wchar_t c : text)
    if (IsWordCharacter(c) && c != L' ' && c != L'-' && c != L'\'') out += common::ToLowerChar(c);
  return out;
}

// The head an article's first line writes ("Gehäuse /ɡəhˈɔøzə/ <neut, n, sg>": Gehäuse) when
// it is the index's key in its own letter case and marks, else the key.
std::wstring HeadOf(std::wstring_view firstLine, const std::wstring& key) {
  std::wstring form = WithoutGroups(firstLine);
  // The cuts run one after another, each on what the last one left. With " /" the pronunciation
  // goes first, then a bare slash or a comma ends the head at its first alternative.
  for (std::wstring_view end : {L" /", L"/", L","}) {
    const std::size_t at = form.find(end);
    if (at != std::wstring::npos) form = Trimmed(std::wstring_view(form).substr(0, at));
  }
  // The comparison guards against a first line that writes something other than the key, for
  // instance a longer phrase; the key then stands, in whatever case the index gives it.
  return !form.empty() && LettersLowered(form) == LettersLowered(key) ? form : key;
}

// A line that holds no translations: examples, synonyms, references, notes (indented by three
// blanks or more, or opened by a label and a colon).
bool IsSideLine(std::wstring_view line) {
  // Tested on the untrimmed line, since Trimmed would remove the indent that marks it.
  if (line.starts_with(L"   ")) return true;
  const std::wstring text = Trimmed(line);
  // Empty lines are answered here, which lets ReadArticle read the first and last character of the
  // lines that remain.
  if (text.empty() || text.front() == L'"') return true;
  const std::size_t colon = text.find(L':');
  // The label must be short and made of ASCII letters and blanks: "Synonyms: ram" is a side line,
  // while a colon after a digit or after sixteen or more characters leaves the line a translation.
  return colon != std::wstring::npos && colon < 16 &&
         std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon),
                     [](wchar_t c) { return IsAsciiLetter(c) || c == L' '; });
}

// "1. a, b" -> "a, b".
std::wstring_view WithoutNumber(std::wstring_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') ++i;
  // Both the stop and the blank are needed, so "3.5 mm" keeps its number and a lone "1." is
  // returned whole.
  if (i > 0 && i + 1 < text.size() && text[i] == L'.' && text[i + 1] == L' ') return text.substr(i + 2);
  return text;
}

// Where a sense stands among the senses of its head: the senses the dictionary labels as
// technical first, those of low register (colloquial, slang, vulgar, pejorative, dated) last,
// the others between them in the dictionary's order.
enum class Register { Technical, Plain, Low };

Register RegisterOfLabels(std::wstring_view line) {
  constexpr std::wstring_view kTechnical[] = {
      L"[techn.]", L"[electr.]", L"[mach.]", L"[constr.]", L"[phys.]", L"[chem.]", L"[comp.]",
      L"[auto]", L"[telco.]", L"[mil.]", L"[aviat.]", L"[min.]", L"[med.]"};
  constexpr std::wstring_view kLow[] = {L"[coll.]", L"[slang]", L"[vulg.]", L"[pej.]",
                                         L"[obs.]", L"[archaic]", L"[dated]", L"[humor.]",
                                         L"[fig.]", L"[sport]", L"[cook.]"};
  // Low labels are asked first, so a line with both "[techn.]" and "[coll.]" is low. The labels
  // are matched with their brackets, so the line must come here before WithoutGroups has removed
  // them.
  for (std::wstring_view label : kLow)
    if (line.find(label) != std::wstring_view::npos) return Register::Low;
  for (std::wstring_view label : kTechnical)
    if (line.find(label) != std::wstring_view::npos) return Register::Technical;
  return Register::Plain;
}

// What ReadArticle keeps of one article. ReadDictdEntries drops it when it has no translations or
// its grammar says plural.
struct Article {
  Grammar grammar;
  std::wstring head;
  std::vector<std::wstring> translations;
  // One level for the whole article, not one per sense.
  Register level = Register::Plain;
};

// The first line gives the head and the grammar, the others the translations. The results are
// owned strings, so the text may be a temporary that ends with the call.
Article ReadArticle(std::wstring_view text, const std::wstring& key, common::Direction direction) {
  Article article;
  const std::vector<std::wstring_view> lines = Lines(text);
  if (lines.empty()) return article;
  article.head = HeadOf(lines.front(), key);
  ReadAngleNotes(lines.front(), article.grammar);
  for (std::size_t n = 1; n < lines.size(); ++n) {
    if (IsSideLine(lines[n])) continue;
    const std::wstring line = Trimmed(lines[n]);
    if (line.front() == L'(' && line.back() == L')') {  // a part-of-speech line
      // The kind is read here only when the angle notes of the first line gave none.
      if (article.grammar.tag.empty()) ReadGrammar(line, article.grammar);
      continue;
    }
    const Register level = RegisterOfLabels(line);
    // Low wins over everything and technical only over plain, whatever the order of the lines. An
    // article with a technical line and then a colloquial one ends low, and a technical line after
    // that does not lift it. The level is taken even when none of the line's parts is kept.
    if (level == Register::Low || (level == Register::Technical && article.level == Register::Plain))
      article.level = level;
    for (std::wstring& part : TranslationParts(WithoutNumber(line))) {
      // One closing full stop is dropped, since IsWordCharacter would otherwise refuse "pump." for
      // it.
      if (!part.empty() && part.back() == L'.') part.pop_back();
      if (part.empty() || WordCount(part) > kTranslationWords || !IsUsableHead(part) ||
          !std::all_of(part.begin(), part.end(), IsWordCharacter) ||
          !FitsScript(part, direction.Target()))
        continue;
      // Exact comparison, so "Pump" and "pump" are both kept. The order of first appearance stays.
      if (std::find(article.translations.begin(), article.translations.end(), part) ==
          article.translations.end())
        article.translations.push_back(std::move(part));
    }
  }
  return article;
}

// The head as the source language's member keys it.
std::wstring MemberHead(std::wstring head, Lang source) {
  // Lower case makes "Pump" and "pump" one English head. Other languages keep their case, which
  // matters for German nouns.
  if (source == Lang::English) return EnglishHead(common::ToLowerText(head));
  return head;
}

// Runs on the head as MemberHead returned it, so the limits hold for the form that is stored.
bool IsUsableSourceHead(std::wstring_view head, Lang source) {
  if (!IsUsableHead(head) || WordCount(head) > kHeadWords ||
      !std::all_of(head.begin(), head.end(), IsWordCharacter) || !FitsScript(head, source))
    return false;
  // A Japanese head is written in its own script only.
  return IsLatinLanguage(source) || std::none_of(head.begin(), head.end(), IsAsciiLetter);
}

// The Arabic dictionary lists most nouns with the article joined to them ("المضخة", the pump),
// and the member strips no article: each such one-word head gives its translations to the
// word without the article too ("مضخة"), where the dictionary has no head of its own for it.
void AddArticleFreeHeads(std::vector<DictdEntry>& entries) {
  constexpr std::wstring_view kArticle = L"\u0627\u0644";
  constexpr std::size_t kShortestWord = 2;  // letters after the article
  std::unordered_map<std::wstring, std::size_t> at;
  for (std::size_t n = 0; n < entries.size(); ++n) at.emplace(entries[n].head, n);
  // Fixed before the loop, so the heads added at the end are not walked themselves.
  const std::size_t count = entries.size();
  for (std::size_t n = 0; n < count; ++n) {
    const std::wstring& head = entries[n].head;
    // With an article of two letters and at least two after it, a head needs four or more.
    if (!head.starts_with(kArticle) || head.size() < kArticle.size() + kShortestWord ||
        head.find(L' ') != std::wstring::npos)
      continue;
    const std::wstring bare = head.substr(kArticle.size());
    // The map holds the dictionary's heads from the start and the new ones as they come, so
    // neither is given a second entry.
    if (!at.try_emplace(bare, entries.size()).second) continue;
    // Copied before the vector grows: push_back may move the entries, after which head would refer
    // to freed memory.
    DictdEntry entry = entries[n];
    entry.head = bare;
    entries.push_back(std::move(entry));
  }
}

// "and" is a letter joined to the next word ("ومضخة", and a pump), which the member does not
// split off either: each one-word head gives its translations after "and" to the word with the
// letter in front, where that is no head of its own.
void AddJoinedAndHeads(std::vector<DictdEntry>& entries) {
  constexpr wchar_t kAnd = L'\u0648';
  std::unordered_map<std::wstring, std::size_t> at;
  for (std::size_t n = 0; n < entries.size(); ++n) at.emplace(entries[n].head, n);
  // Also fixed in advance; otherwise each new head would get another "and" in front, without end.
  const std::size_t count = entries.size();
  for (std::size_t n = 0; n < count; ++n) {
    if (entries[n].head.find(L' ') != std::wstring::npos) continue;
    const std::wstring joined = kAnd + entries[n].head;
    if (!at.try_emplace(joined, entries.size()).second) continue;
    // The new entry keeps the tag of its word. Its translations become "and pump" for "pump", and
    // so may run one word beyond kTranslationWords.
    DictdEntry entry{joined, entries[n].tag, {}};
    for (const std::wstring& t : entries[n].translations) entry.translations.push_back(L"and " + t);
    entries.push_back(std::move(entry));
  }
}

}  // namespace

bool ParseDictdIndex(std::string_view bytes, std::vector<DictdIndexEntry>& entries,
                     std::wstring& error) {
  entries.clear();
  std::size_t pos = 0, number = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    // Empty lines are counted too, so the number in the error is the line's place in the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    DictdIndexEntry entry;
    // A fourth field (the original head of a folded key) may follow the length.
    const std::size_t tab3 = tab2 == std::string_view::npos ? tab2 : line.find('\t', tab2 + 1);
    // The tab test must stay first, since the positions below mean nothing without two tabs. On an
    // error the entries read so far remain in the list.
    if (tab2 == std::string_view::npos ||
        !DecodeBase64Number(line.substr(tab1 + 1, tab2 - tab1 - 1), entry.offset) ||
        !DecodeBase64Number(line.substr(tab2 + 1, tab3 == std::string_view::npos ? std::string_view::npos
                                                                                 : tab3 - tab2 - 1),
                            entry.length) ||
        !platform::IsValidUtf8(line.substr(0, tab1))) {
      error = L"index line " + std::to_wstring(number) + L": expected head, offset and length";
      return false;
    }
    entry.key = std::string(line.substr(0, tab1));
    entries.push_back(std::move(entry));
  }
  return true;
}

bool InflateDictData(std::string_view bytes, std::string& text, std::wstring& error) {
  text.clear();
  // The two bytes that open a gzip stream. Data without them is taken as plain text and copied
  // unchanged.
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0x1F ||
      static_cast<unsigned char>(bytes[1]) != 0x8B) {
    text = std::string(bytes);
    return true;
  }
  z_stream stream{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
  // format.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    error = L"cannot inflate the data file";
    return false;
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string chunk(1 << 20, '\0');
  int result = Z_OK;
  // Each call fills at most one chunk, and Z_OK means that there is more to do. When the input
  // ends too early, a call that can make no progress returns Z_BUF_ERROR, which ends the loop.
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    result = inflate(&stream, Z_NO_FLUSH);
    text.append(chunk.data(), chunk.size() - stream.avail_out);
  }
  // Stands before the test so that the stream's memory is released on failure as well.
  inflateEnd(&stream);
  if (result != Z_STREAM_END) {
    error = L"the data file is not a whole gzip stream";
    text.clear();
    return false;
  }
  return true;
}

bool ReadDictdEntries(const std::vector<DictdIndexEntry>& index, std::string_view data,
                      common::Direction direction, std::vector<DictdEntry>& entries,
                      std::wstring& error) {
  entries.clear();
  if (direction.Source() == Lang::None || direction.Target() == Lang::None) {
    error = L"no direction";
    return false;
  }
  std::unordered_map<std::wstring, std::size_t> at;
  // Per head, the translations of its technical, plain and low-register senses.
  std::vector<std::array<std::vector<std::wstring>, 3>> levels;
  for (std::size_t n = 0; n < index.size(); ++n) {
    const DictdIndexEntry& line = index[n];
    // Written as a subtraction after the offset test, so that no sum can overflow. With 100 bytes
    // and offset 90, length 10 passes and 11 fails.
    if (line.offset > data.size() || line.length > data.size() - line.offset) {
      error = L"index line " + std::to_wstring(n + 1) + L": the article lies outside the data file";
      return false;
    }
    if (line.key.starts_with("00-database") || line.key.starts_with("00database")) continue;
    const std::string_view bytes = data.substr(line.offset, line.length);
    // A damaged article is passed over, while one outside the data fails the whole read: the index
    // and the data then do not belong together.
    if (!platform::IsValidUtf8(bytes)) continue;
    const Article article =
        ReadArticle(platform::Utf8ToWide(bytes), platform::Utf8ToWide(line.key), direction);
    // A plural form gets no entry of its own.
    if (article.grammar.plural || article.translations.empty()) continue;
    const std::wstring head = MemberHead(article.head, direction.Source());
    if (!IsUsableSourceHead(head, direction.Source())) continue;
    // The index stored here serves both entries and levels, so the two must grow together.
    auto [it, fresh] = at.try_emplace(head, entries.size());
    if (fresh) {
      entries.push_back({head, article.grammar.tag, {}});
      levels.emplace_back();
    }
    DictdEntry& entry = entries[it->second];
    // The first article of the head that has a kind gives the tag.
    if (entry.tag.empty()) entry.tag = article.grammar.tag;
    // The enumerators' order is the index into the three lists, so reordering Register reorders
    // the translations.
    auto& senses = levels[it->second][static_cast<std::size_t>(article.level)];
    senses.insert(senses.end(), article.translations.begin(), article.translations.end());
  }
  for (std::size_t n = 0; n < entries.size(); ++n)
    for (const auto& senses : levels[n])
      for (const std::wstring& t : senses)
        if (std::find(entries[n].translations.begin(), entries[n].translations.end(), t) ==
            entries[n].translations.end())
          entries[n].translations.push_back(t);
  // A dictionary that writes every English word with a capital ("Magnet", "Lodestone") gives
  // them in lower case, as a sentence writes them.
  if (direction.Target() == Lang::English) {
    std::size_t capitalized = 0, words = 0;
    for (const DictdEntry& entry : entries)
      for (const std::wstring& t : entry.translations) {
        ++words;
        capitalized += t[0] >= L'A' && t[0] <= L'Z' ? 1 : 0;
      }
    // More than eight in ten must begin with a capital: 81 of 100 changes them all, 80 of 100
    // changes none. With no translations both sides are 0 and nothing happens. Reading t[0] relies
    // on ReadArticle keeping no empty part.
    if (capitalized * 10 > words * 8)
      for (DictdEntry& entry : entries)
        for (std::wstring& t : entry.translations) t[0] = common::ToLowerChar(t[0]);
  }
  for (DictdEntry& entry : entries)
    if (entry.tag.empty()) entry.tag = L"n";
  // The default tag is already set here, so the copied entries carry it. Article-free heads come
  // first, so they get their "and" forms too.
  if (direction.Source() == Lang::Arabic) {
    AddArticleFreeHeads(entries);
    AddJoinedAndHeads(entries);
  }
  return true;
}

std::string DictdInfo(const std::vector<DictdIndexEntry>& index, std::string_view data) {
  for (const DictdIndexEntry& line : index) {
    if (line.key != "00-database-info" && line.key != "00databaseinfo") continue;
    // An entry that lies outside the data is passed over here instead of reported, and the result
    // may be empty.
    if (line.offset <= data.size() && line.length <= data.size() - line.offset)
      return std::string(data.substr(line.offset, line.length));
  }
  return {};
}

bool ParseSenseList(std::string_view bytes, std::vector<Sense>& senses, std::wstring& error) {
  senses.clear();
  // A UTF-8 byte order mark would otherwise become part of the first line's direction code.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (!platform::IsValidUtf8(bytes)) {
    error = L"the sense list is not UTF-8";
    return false;
  }
  const std::vector<std::wstring> lines = Split(platform::Utf8ToWide(bytes), L'\n');
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::wstring line = Trimmed(lines[n]);
    if (line.empty() || line.front() == L'#') continue;
    const std::vector<std::wstring> fields = Split(line, L'^');
    DictdSource source;
    // The number of fields is tested before any field is read, and the code's length before it is
    // turned into a direction. A direction without a row in kSources is an error, not a line to
    // skip.
    if (fields.size() != 4 || fields[0].size() != 2 ||
        !DictdSourceOf(common::Direction::FromCode(fields[0]), source) || fields[1].empty() ||
        fields[2].empty() || fields[3].empty()) {
      error = L"sense list line " + std::to_wstring(n + 1) +
              L": expected direction^heads^translations^tag of a direction with a dictionary";
      return false;
    }
    senses.push_back({source.direction, fields[1], fields[2], fields[3]});
  }
  return true;
}

DirectionData BuildDirectionData(common::Direction direction, const std::vector<DictdEntry>& entries,
                                 const std::vector<Sense>& senses) {
  DirectionData data;
  data.direction = direction;
  // head -> translations, tag
  std::vector<std::pair<std::wstring, std::pair<std::wstring, std::wstring>>> lines;
  std::unordered_map<std::wstring, std::size_t> at;
  for (const DictdEntry& entry : entries) {
    // The map points into lines by position. The heads are expected to be distinct, as
    // ReadDictdEntries delivers them.
    at.emplace(entry.head, lines.size());
    lines.push_back({entry.head, {JoinTranslations(entry.translations, kMaxTranslations), entry.tag}});
  }
  // The senses of a head stand ahead of the dictionary's translations; a later sense line of
  // the same head comes after an earlier one.
  std::unordered_map<std::wstring, std::wstring> ours;
  // Kept apart from the joined translations, because a second sense line must go behind the first
  // but still ahead of the dictionary. With "x" from one line and "y" from a later one, this holds
  // "x|y" before it is put in front.
  for (const Sense& sense : senses) {
    if (sense.direction != direction) continue;
    for (const std::wstring& written : Split(sense.heads, L'|')) {
      if (written.empty()) continue;
      const std::wstring head = written.find(L"{\\") != std::wstring::npos
                                    ? written
                                    : MemberHead(written, direction.Source());
      // A head with this mark goes to the update file as written, neither lowered nor merged with
      // other lines of the same head.
      if (head.find(L"{\\") != std::wstring::npos) {
        data.updates.push_back(head + L"^" + EntryValue(sense.translations, sense.tag));
        continue;
      }
      auto [it, fresh] = at.try_emplace(head, lines.size());
      if (fresh) lines.push_back({head, {L"", sense.tag}});
      auto& [translations, tag] = lines[it->second].second;
      auto [known, first] = ours.try_emplace(head, L"");
      std::wstring added = sense.translations;
      common::MergeBarLists(known->second, added);
      // The first sense line of a head replaces the dictionary's tag; later lines leave it.
      if (first) tag = sense.tag;
      // Merged from copies, so that the head's own senses do not take in the dictionary's
      // translations and stay usable for the next sense line.
      std::wstring merged = known->second;
      std::wstring rest = translations;
      translations = common::MergeBarLists(merged, rest);
    }
  }
  // Only after the senses are in, since sorting makes the positions stored in the map wrong.
  std::sort(lines.begin(), lines.end());
  data.base.reserve(lines.size());
  for (const auto& [head, value] : lines) data.base.push_back(head + L"^" + EntryValue(value.first, value.second));
  return data;
}

// Source before target, so the two directions of a language pair get different names. The folder
// and the files in it share this name.
std::wstring OwnKnowledgeBaseName(common::Direction direction) {
  std::wstring name;
  for (Lang language : {direction.Source(), direction.Target()})
    name += common::LanguageNameAndCode(common::CodeChar(language), 2, 1);
  return name + L"专利智能知识库";
}

bool DictdSourceOf(common::Direction direction, DictdSource& source) {
  for (const DictdSource& s : kSources) {
    if (s.direction != direction) continue;
    // Written only on a match; otherwise the caller's value stays as it was.
    source = s;
    return true;
  }
  return false;
}

// The source has to be the one for the data's direction; this is not compared here. The steps run
// in order and stop at the first failure, leaving the files already written in place.
bool WriteDirectionKnowledgeBase(const std::wstring& programFolder, const DirectionData& data,
                                 const DictdSource& source, const std::string& info,
                                 std::wstring& error) {
  const std::wstring name = OwnKnowledgeBaseName(data.direction);
  const std::wstring folder = platform::JoinPath(platform::JoinPath(programFolder, L"KnowledgeLibs"), name);
  const std::wstring base = platform::JoinPath(folder, name);
  const std::wstring dictionary = platform::Utf8ToWide(source.dictionary);
  const std::wstring comment = L"本软件自带" + name.substr(0, 2) + L"专利知识库；词条来自FreeDict " +
                               dictionary + L"（" + std::wstring(source.licence) + L"）";
  std::wstring failure;
  if (!platform::CreateFolders(folder) ||
      !dict::WriteKnowledgeBaseFolder(base, data.direction.Code(), name, comment, &failure)) {
    // An empty failure text means that no message came from writing the folder's files, as when
    // the folder itself could not be made.
    error = folder + L": " + (failure.empty() ? L"cannot make the folder" : failure);
    return false;
  }
  if (!WriteBaseList(base + L".Bnd", data.base, error) ||
      !WriteUpdateFile(base + L".Kxu", data.updates, error))
    return false;
  // Built as UTF-8 bytes, so the dictionary's description can be appended without conversion.
  const std::string note =
      "The knowledge base " + platform::WideToUtf8(name) + " is made from the FreeDict dictionary " +
      std::string(source.dictionary) + " (https://freedict.org/) as Debian packages it\n(dict-freedict-" +
      std::string(source.dictionary) + "), licensed under " + platform::WideToUtf8(source.licence) +
      "; its word list " + platform::WideToUtf8(name) +
      ".Bnd is shared under the same licence.\nThe patent senses ahead of the dictionary's "
      "translations are the program's own. The dictionary's own description follows.\n\n" +
      info;
  std::string written;
  if (!platform::WriteFileAtomic(platform::JoinPath(folder, L"FreeDict.txt"), note, &written)) {
    error = L"cannot write the source note: " + platform::Utf8ToWide(written);
    return false;
  }
  return true;
}

}  // namespace dict::tools
