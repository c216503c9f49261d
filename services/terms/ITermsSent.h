// What the document needs of the term list of the current sentence. The term subsystem
// implements it.
#pragma once
#include <string>

namespace terms {

// The terms of the current sentence.
class ITermsSent {
 public:
  virtual ~ITermsSent() = default;
  virtual void Clear() = 0;
  // Adds a row from "source^target^association^part of speech^other" unless it is there;
  // true when a row took the term.
  virtual bool AddTerm(const std::wstring& line) = 0;
  // Deletes the first row with exactly this source; its index, or -1 when none had it.
  virtual int RemoveTerm(const std::wstring& source) {
    (void)source;
    return -1;
  }
};

}  // namespace terms
