// What the sentence finder of the bilingual text found at the caret: a segment, a raw sentence
// cut by the sentence rules, or the end of the text. The finders of the segment view, the
// bilingual view and the document hand it out whole.
#pragma once
#include <string>

namespace rt::seg {

enum class NextSentence { EndOfText, RawSentence, Segment };

struct FoundSentence {
  NextSentence kind = NextSentence::EndOfText;
  std::wstring sentence;  // the raw sentence (RawSentence), else empty
  std::wstring pair;      // the whole segment, marks included (Segment), else empty
};

}  // namespace rt::seg
