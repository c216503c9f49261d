// The knowledge-base imports of the document: word lists into the dictionary member, sentence
// pairs and TMX corpora into the sentence library. The commands explain the expected format,
// collect the file and the options through the import dialogs and hand the work to the
// dictionary's and the memory's importers.
#pragma once
#include <string>
#include <string_view>

namespace dict {
class IDict;
}

namespace doc {

// Kinds of word-list file.
inline constexpr int kStandardEntries = 0;  // "update^更新" lines
inline constexpr int kUserEntries = 1;      // "n^update^更新" lines of a .usr file
inline constexpr int kTmxWordList = 2;      // a TMX file of word pairs

// The kind a file is imported as, by its extension in any letter case: ".usr" user entries,
// ".tmx" a TMX word list, any other standard entries.
int WordListKindOf(std::wstring_view path);

// One word-list import with one duplicate policy (0 first, 1 replace, 2 append) by the file's
// kind. A TMX file is read into a temporary "source^target" list beside it, imported as
// standard entries and removed again. Nothing is saved here.
void ImportWordListFile(dict::IDict& member, const std::wstring& path, int policy);

// What a TMX import of count pairs tells or asks before it runs: above 100000 pairs a question
// (true for OK), above 10000 a notice to wait; true to go on.
bool ConfirmTmxPairCount(int count);

}  // namespace doc
