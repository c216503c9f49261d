// What the translate half of the sentence cycle needs of its document: the work view's selection
// and the sentence or pair at its caret, the work mode, the dictionary's analysis, the open
// knowledge base and the text the quality check left on the current sentence.
#pragma once
#include <string>
#include <string_view>

namespace memory {
class TransLocal;
}

namespace doc {

class ISentenceDocument {
 public:
  virtual ~ISentenceDocument() = default;
  // The dictionary's analysis of text into the units of the current sentence; refresh 1 fills
  // the analysis panes as well.
  virtual void NormalizePhrase(std::wstring_view text, int keep, int refresh) = 0;
  // The open knowledge base: its library, dictionary and the entries of the last analysis.
  virtual memory::TransLocal& Knowledge() = 0;
};

}  // namespace doc
