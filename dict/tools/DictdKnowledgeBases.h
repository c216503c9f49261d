// Makes the program's own knowledge bases of the other languages from dictionaries in the dictd
// format (a ".index" of "head TAB offset TAB length" lines, numbers in base 64, and a data file,
// gzip-compressed as dictzip writes it): one knowledge base per direction, named as the
// English-Chinese ones are, whose own base list (X.Bnd) holds the dictionary's heads with their
// translations in the dictionary's order, led by our patent senses of the direction.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/Direction.h"

namespace dict::tools {

struct DictdIndexEntry {
  std::string key;  // UTF-8, as the index gives it
  std::size_t offset = 0, length = 0;
};

// The lines of an index file. False with a message naming the first line that is not
// "key TAB offset TAB length" with base-64 numbers.
bool ParseDictdIndex(std::string_view bytes, std::vector<DictdIndexEntry>& entries,
                     std::wstring& error);

// The text of a data file: a gzip stream (dictzip) is inflated, any other file is taken as it
// stands. False with a message when the stream is broken.
bool InflateDictData(std::string_view bytes, std::string& text, std::wstring& error);

// One head of the knowledge base: its translations in the dictionary's order and its word
// class in the members' kinds ("n", "v", "adj", "adv", "prep", "conj").
struct DictdEntry {
  std::wstring head, tag;
  std::vector<std::wstring> translations;
};

// The heads of a dictionary whose source and target languages are direction's (such as German
// to English). Heads come as the article
// writes them (German nouns keep their capital; English heads in the English member's form),
// inflected forms (articles of a plural) are left to the member's own morphology, and only
// translations that name a word of the target language's script are kept. The dictionary's
// own "00-database-..." articles are no heads. The senses of a head keep the dictionary's
// order, except that those it labels technical ("[techn.]", "[electr.]", ...) come first and
// those of low register ("[coll.]", "[vulg.]", "[fig.]", ...) last. An Arabic one-word head
// with the article ("المضخة") is given to the word without it too ("مضخة") where that is no
// head of its own, since the member strips no article, and each one-word head to the word with
// the joined "and" ("ومضخة": and pump, and ...). False with a message when an index line
// points outside the data, or when the direction lacks a language.
bool ReadDictdEntries(const std::vector<DictdIndexEntry>& index, std::string_view data,
                      common::Direction direction, std::vector<DictdEntry>& entries,
                      std::wstring& error);

// The dictionary's description of itself (its "00-database-info" article, which names its
// authors and licence); empty without one.
std::string DictdInfo(const std::vector<DictdIndexEntry>& index, std::string_view data);

// Our patent senses of the other languages: "direction^heads^translations^tag" lines ("#"
// begins a comment, the direction is its two-character code); heads and translations may list
// alternatives with "|", the preferred translation first. Heads holding "{\" are templates for
// the update file.
struct Sense {
  common::Direction direction;
  std::wstring heads, translations, tag;
};
bool ParseSenseList(std::string_view bytes, std::vector<Sense>& senses, std::wstring& error);

// The lines of one direction's files: its base list (X.Bnd) and its update file (X.Kxu).
struct DirectionData {
  common::Direction direction;
  std::vector<std::wstring> base, updates;
};
// The dictionary's heads sorted, each sense of the direction put ahead of what the dictionary
// gives for its head (a head the dictionary lacks is added), templates to the updates.
DirectionData BuildDirectionData(common::Direction direction, const std::vector<DictdEntry>& entries,
                                 const std::vector<Sense>& senses);

// The name of a direction's own knowledge base: the two languages' short names, then
// 专利智能知识库 (German to English: 德英专利智能知识库).
std::wstring OwnKnowledgeBaseName(common::Direction direction);

// Where a direction's dictionary comes from: its dictd name ("deu-eng") and licence; false
// for a direction that has none.
struct DictdSource {
  common::Direction direction;
  std::string_view dictionary;
  std::wstring_view licence;
};
bool DictdSourceOf(common::Direction direction, DictdSource& source);

// Writes the knowledge base KnowledgeLibs/<name>/ into the program folder: its index, base
// list and update file anew, the other files only where missing (so the entries a user added
// survive), and FreeDict.txt beside them with the source, its licence and the dictionary's own
// description. False with a message.
bool WriteDirectionKnowledgeBase(const std::wstring& programFolder, const DirectionData& data,
                                 const DictdSource& source, const std::string& info,
                                 std::wstring& error);

}  // namespace dict::tools
