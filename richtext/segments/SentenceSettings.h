// What the sentence rules of the bilingual view read of the document: the direction, the
// paragraph mode, the two switches and the two user lists. The document implements it; tests
// use a plain struct.
#pragma once
#include <string>
#include <vector>

#include "common/Direction.h"

namespace rt::seg {

class SentenceSettings {
 public:
  virtual ~SentenceSettings() = default;
  // The source and target language of the text.
  virtual common::Direction TranslationDirection() const = 0;
  // Whole paragraphs instead of sentences.
  virtual bool ParagraphMode() const = 0;
  // Cut sentences after the first character of a user delimiter ([SP]).
  virtual bool UserDelimitersOn() const = 0;
  // An end mark followed by a blank ends a sentence unless the text ends with a non-break
  // entry ([NSP]). Off: such end marks never end a sentence.
  virtual bool NonBreakOn() const = 0;
  virtual std::vector<std::wstring> UserDelimiters() const = 0;
  virtual std::vector<std::wstring> NonBreakList() const = 0;
};

// Settings held as plain values.
struct FixedSentenceSettings : SentenceSettings {
  common::Direction direction{common::Lang::English, common::Lang::Chinese};
  bool paragraphMode = false;
  bool userDelimitersOn = false;
  bool nonBreakOn = true;
  std::vector<std::wstring> userDelimiters;
  std::vector<std::wstring> nonBreakList;

  common::Direction TranslationDirection() const override { return direction; }
  bool ParagraphMode() const override { return paragraphMode; }
  bool UserDelimitersOn() const override { return userDelimitersOn; }
  bool NonBreakOn() const override { return nonBreakOn; }
  std::vector<std::wstring> UserDelimiters() const override { return userDelimiters; }
  std::vector<std::wstring> NonBreakList() const override { return nonBreakList; }
};

}  // namespace rt::seg
