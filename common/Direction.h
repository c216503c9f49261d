// The translation direction: the source and the target language of the open knowledge base.
// Files, ini keys and peers hold it as a two-character code, one character a language ("12"
// is English to Chinese); the code is read and written only where one of them holds it
// (FromCode, Code), every other user asks the typed value.
#pragma once
#include <string>
#include <string_view>

namespace common {

// The languages the program knows, each valued as its character in a direction code. None
// stands for a missing character; a character the program does not know is kept as it came,
// so that a code read from a file is written back the same.
enum class Lang : wchar_t {
  None = L'\0',
  English = L'1',
  Chinese = L'2',
  Japanese = L'3',
  Korean = L'4',
  German = L'5',
  French = L'6',
  Spanish = L'7',
  Italian = L'8',
  Russian = L'9',
  Portuguese = L'A',
  Turkish = L'U',
  Arabic = L'Y',
};

// Written with spaces between words: English and the European languages, Turkish, Arabic.
bool IsSpaced(Lang language);
// Chinese, Japanese and Korean, written without spaces.
bool IsCjk(Lang language);
// The language's character in a direction code; L'\0' for None.
constexpr wchar_t CodeChar(Lang language) { return static_cast<wchar_t>(language); }

class Direction {
 public:
  // No direction yet: the program has not opened a knowledge base.
  constexpr Direction() = default;
  constexpr Direction(Lang source, Lang target) : source_(source), target_(target) {}

  // The first two characters of a code; a shorter code leaves the missing languages None.
  static Direction FromCode(std::wstring_view code);
  // The code as files, keys and peers hold it: "" for no direction, one character when only
  // the source is known.
  std::wstring Code() const;

  constexpr Lang Source() const { return source_; }
  constexpr Lang Target() const { return target_; }
  constexpr bool Empty() const { return source_ == Lang::None && target_ == Lang::None; }

  constexpr bool IsEnglishToChinese() const {
    return source_ == Lang::English && target_ == Lang::Chinese;
  }
  constexpr bool IsChineseToEnglish() const {
    return source_ == Lang::Chinese && target_ == Lang::English;
  }
  bool SourceSpaced() const { return IsSpaced(source_); }
  bool SourceCjk() const { return IsCjk(source_); }
  bool TargetSpaced() const { return IsSpaced(target_); }
  bool TargetCjk() const { return IsCjk(target_); }

  friend constexpr bool operator==(Direction, Direction) = default;

 private:
  Lang source_ = Lang::None;
  Lang target_ = Lang::None;
};

// The direction the program translates in. The start-up reads it from the settings and the
// knowledge-base commands change it; every subsystem reads it on the main thread.
Direction TheDirection();
void SetDirection(Direction direction);

}  // namespace common
