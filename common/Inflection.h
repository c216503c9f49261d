// Candidate words for the target editor's pop-up list, built from one dictionary unit: the
// inflected forms of an English word, and a unit's translation with or without "的" plus the
// companion words (articles, "of", Chinese particles) that suit its part of speech. Results are
// "|" lists that the callers split with PopToken.
#pragma once
#include <string>
#include <string_view>

#include "common/Direction.h"

namespace common {

// What the two builders read of the open dictionary member.
class InflectionDictionary {
 public:
  virtual ~InflectionDictionary() = default;
  // The SAO table's value for a lower-case English word (irregular forms and the placeholders
  // "{past}", "{pp}", "{s}", "{ing}", "{plu}", "{er}", "{est}"); false when it has none.
  virtual bool LookupSao(const std::wstring& lowerWord, std::wstring& value) const = 0;
  // The word's dictionary line "head^translation^association^part of speech^other"; false
  // when the dictionary has no value for it.
  virtual bool LookupWord(const std::wstring& word, std::wstring& line) const = 0;
};

// Inflected forms for Chinese to English ("walked|walks|walking|"); "" for any other direction.
// Trailing "|" are trimmed from tags. Without a dictionary (no knowledge base open) no SAO
// entry applies.
void InflectEnglish(std::wstring& tags, const std::wstring& word, Direction direction,
                    std::wstring& forms, const InflectionDictionary* dictionary);

// From Chinese into English or Japanese: the translation of the unit's form with or without
// "的" and its association plus "|of", and "|a|an|the" for nominal tags. From English into
// Chinese: Chinese particles by part of speech, translation "". Both "" for other directions
// and when nothing applies.
void BuildPhraseByWordClass(const std::wstring& unit, const std::wstring& tags,
                            Direction direction, std::wstring& translation,
                            std::wstring& companions, const InflectionDictionary* dictionary);

}  // namespace common
