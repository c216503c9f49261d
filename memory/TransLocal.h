// The open knowledge base of the document: one dictionary holder and one sentence library,
// opened together from the knowledge base's index file <kb>.idx, and the analysis of sentences
// into dictionary units that the whole system uses.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/DictEntry.h"
#include "common/Direction.h"
#include "dict/CDict.h"
#include "memory/SentLib.h"

namespace memory {

// The information block of a knowledge base: four fields in the first 200 bytes of a file.
inline constexpr std::size_t kInfoNameOffset = 0, kInfoNameLength = 80;
inline constexpr std::size_t kInfoDescriptionOffset = 80, kInfoDescriptionLength = 80;
inline constexpr std::size_t kInfoVocabularyOffset = 160, kInfoVocabularyLength = 20;
inline constexpr std::size_t kInfoPairsOffset = 180, kInfoPairsLength = 20;
inline constexpr std::size_t kInfoBlockSize = 200;

// XORs each byte with the information key, the key restarting at every call (one call per
// field); its own inverse.
void ScrambleInfoField(unsigned char* bytes, std::size_t count);

// The texts of a knowledge base's information block.
struct LibraryInfo {
  std::wstring name, description, vocabulary, pairs;
};

// A unit found anywhere in this text is never sent to cloud translation.
extern const std::wstring_view kNewWordPunctuation;

class TransLocal {
 public:
  TransLocal() = default;
  // Destroys the dictionary and the library; the library writes its files.
  ~TransLocal();
  TransLocal(const TransLocal&) = delete;
  TransLocal& operator=(const TransLocal&) = delete;

  // Replaces the open knowledge base by the one of indexPath. False for an empty path or an
  // index file that cannot be read; a failed opening leaves a new, empty holder and library.
  bool OpenKnowledgeBase(std::wstring_view indexPath, common::Direction direction,
                         std::wstring& name, std::wstring& comment);
  bool OpenLibraries(std::wstring_view indexPath, common::Direction direction, std::wstring& name,
                     std::wstring& comment);
  void CloseLibraries();

  // Normalises the sentence and analyses it into Entries, SentenceUnitList and
  // SentenceValueList (for the direction common::TheDirection()). skipPending keeps the queued
  // entries for a later analysis; refreshAids refreshes the interactive area.
  void NormalizePhrase(std::wstring& sentence, bool skipPending, bool refreshAids);

  // Reads the information block of the file at path; nullopt when the file cannot be opened
  // or holds no block.
  static std::optional<LibraryInfo> ReadLibraryInfo(std::wstring_view path);

  // The dictionary entries of the last analysed sentence, one per unit of SentenceUnitList.
  std::vector<common::CDictEntry> Entries;
  // "head^value" texts that the meaning pop-up queues for the dictionary member.
  std::vector<std::wstring> PendingEntries;
  std::unique_ptr<dict::CDict> Dictionary;
  std::unique_ptr<SentLib> Library;

 private:
  void DestroyLibraries();
  void ApplyPendingEntries(dict::IDict& member);
  void TranslateNewWords(dict::IDict& member);
  void MarkParticles();
  void KeepNumbersAsWritten();
};

}  // namespace memory
