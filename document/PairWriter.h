// The writer of the whole-file runs: the found sentence becomes a pair with the given match
// field and target, or the found pair (the caret on its copy) gets the target, in the bilingual
// text or through the Doc-mode view. The document makes one for each write.
#pragma once
#include <string>
#include <string_view>

namespace rt {
class COleRichEditCtrl;
}
namespace word {
class IWordFormView;
}

namespace doc {

class PairWriter {
 public:
  // In Doc mode the pair goes through word (nothing is written without it), else into text.
  PairWriter(rt::COleRichEditCtrl& text, bool inDocMode, word::IWordFormView* word)
      : text_(text), inDocMode_(inDocMode), word_(word) {}

  // Writes the pair and leaves the markup protected and the caret off the pair's copy.
  void Write(std::wstring_view match, const std::wstring& target);

 private:
  void WriteInWord(std::wstring_view match, const std::wstring& target);
  void WriteInText(std::wstring_view match, const std::wstring& target);
  // The pair from from on: its source's objects into a written target (see the .cpp).
  void KeepSourceObjects(long from);

  rt::COleRichEditCtrl& text_;
  bool inDocMode_;
  word::IWordFormView* word_;
};

}  // namespace doc
