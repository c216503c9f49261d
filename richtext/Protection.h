// What the editor tells its owner about changes, and how the owner vetoes changes of protected
// text. The bilingual views answer the veto with the process-wide guard ProtectMarkup.
#pragma once
#include <functional>

#include "richtext/CharFormat.h"

namespace rt {

class Document;
struct Range;

// Who caused a change: the user's keys and mouse, or the program.
enum class Origin { User, Program };

enum class ChangeKind { Text, CharFormat, ParaFormat };

struct ChangeEvent {
  Origin origin = Origin::Program;
  ChangeKind kind = ChangeKind::Text;
  Pos start = 0;     // where the change begins
  Pos removed = 0;   // characters removed (a format change: the characters formatted)
  Pos inserted = 0;  // characters inserted (a format change: the characters formatted)
};

// A change that touches protected text: text removed or inserted between two protected
// characters, or a format change of protected characters other than their protection.
struct ProtectionRequest {
  Origin origin = Origin::Program;
  ChangeKind kind = ChangeKind::Text;
  Pos start = 0;
  Pos end = 0;
  const Document* document = nullptr;  // the content before the change
};

// Answers true to allow the change, false to refuse it.
using ProtectionHook = std::function<bool(const ProtectionRequest&)>;

// Asked before the user's paste or drop replaces the range `at` of the document: may take out
// of `content` what must not go there, or refuse the paste (false).
using PasteHook = std::function<bool(const Document& document, Range at, Document& content)>;

// Process-wide guard of the segment markup: while it is on the editors whose hook is
// MarkupGuardHook() refuse changes of protected text; the program turns it off around its own
// writes (use ProtectMarkupOff) and on again. Typing into the gap between two marks that
// holds a text of the segment or raw text (an empty target between "{>" and "<0}", an empty
// source, the place between two segments) is no change of the marks and passes.
bool ProtectMarkup();
void SetProtectMarkup(bool on);

ProtectionHook MarkupGuardHook();

// Lowers ProtectMarkup for a scope and restores the value it had.
class ProtectMarkupOff {
 public:
  ProtectMarkupOff() : saved_(ProtectMarkup()) { SetProtectMarkup(false); }
  ~ProtectMarkupOff() { SetProtectMarkup(saved_); }
  ProtectMarkupOff(const ProtectMarkupOff&) = delete;
  ProtectMarkupOff& operator=(const ProtectMarkupOff&) = delete;

 private:
  bool saved_;
};

}  // namespace rt
