// What the document needs of the term helpers of the current sentence. The term subsystem
// implements it.
#pragma once
#include <string>

namespace terms {

// The term helpers of the current sentence (the document's term operations).
class ISentenceTerms {
 public:
  virtual ~ISentenceTerms() = default;
  // Refills the term list of the current sentence from the term-tagged units of the analysis.
  virtual void FillSentenceTerms() = 0;
  // The term-tagged units as "unit = preferred translation, " entries, one per unit text
  // ("" when none); out gets the same text.
  virtual std::wstring GetSentenceTermList(std::wstring& out) = 0;
  // The source with each term unit wrapped in a numbered marker; marks gets what
  // RestoreMarkedTerms needs ("" when no term was marked).
  virtual std::wstring MarkTermsInSource(const std::wstring& source, std::wstring& marks) = 0;
  virtual std::wstring RestoreMarkedTerms(const std::wstring& text, const std::wstring& marks) = 0;
};

}  // namespace terms
