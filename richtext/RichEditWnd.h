// The hidden conversion editor: the main frame keeps three of them (measuring, conversions,
// hidden conversions) and lends them to whoever loads, normalises and reads rich text. It also
// converts between the revision marks of the bilingual file and the underline and strike-through
// that the editors show.
#pragma once
#include <string>
#include <string_view>

#include "richtext/OleRichEditCtrl.h"

namespace rt {

class CRichEditWnd : public COleRichEditCtrl {
 public:
  using COleRichEditCtrl::COleRichEditCtrl;

  // Replaces the whole content; unlike the control's SetRtf the event mask is left alone.
  void SetRtf(std::wstring_view text) { ReplaceContent(text); }
  // Empties the editor and resets its formatting: what is typed next has the default format
  // without underline, strike-through or revision marks, whatever the old content ended in.
  void StripRevisionMarks();
  // Revision marks to display form (toDisplay) and back; protection goes in both directions.
  static void ConvertRevisionMarks(std::wstring& rtf, bool toDisplay);
};

}  // namespace rt
