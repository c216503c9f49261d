// What the in-place editor's input method asks of the Chinese input engine. Codes and answers
// are wide text; the engine converts to and from its tables' code page itself. Every answer
// holds candidates each between two bars; phrase answers may hold several lines, each led by
// its key and a TAB.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace editor {

class IImeEngine {
 public:
  virtual ~IImeEngine() = default;
  // The key rows of a one-character code.
  virtual std::wstring GetPinyinKeyCandidates(std::wstring_view code) = 0;
  virtual std::wstring GetWubiKeyCandidates(std::wstring_view code) = 0;
  // The current sentence's preferred words under a code of each scheme.
  virtual std::wstring GetPreferredQuanpinCandidates(std::wstring_view code) = 0;
  virtual std::wstring GetPreferredJianpinCandidates(std::wstring_view code) = 0;
  virtual std::wstring GetPreferredWubiCandidates(std::wstring_view code) = 0;
  // At most maxPhrases phrases of the phrase tables.
  virtual std::wstring LookupPinyinPhrases(std::wstring_view code, int maxPhrases) = 0;
  virtual std::wstring LookupWubiPhrases(std::wstring_view code, int maxPhrases) = 0;
  // Words separated by blanks become the preferred vocabulary of the three schemes.
  virtual void SetPreferredWords(std::wstring_view words) = 0;
  // How many leading letters of the last looked-up code a candidate stands for; npos (the
  // default) for the whole code. The rest of the code stays to be typed on.
  virtual std::size_t CodeLettersOf(std::wstring_view candidate) const {
    (void)candidate;
    return std::wstring_view::npos;
  }
};

}  // namespace editor
