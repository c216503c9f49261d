/*
 * Empties the conversion editor through a fresh document and passes revision markup to the RTF
 * text functions.
 */
#include "richtext/RichEditWnd.h"

#include "richtext/RtfTextFunctions.h"

namespace rt {

void CRichEditWnd::StripRevisionMarks() {
  CharFormat plain = Doc().DefaultFormat();
  plain.effects &= ~(cf::Underline | cf::Strikeout | cf::Revised | cf::Deleted);
  Document empty(Doc().DefaultFormat());
  // The cleaned format goes on the final mark; the document's default format is left unchanged.
  empty.SetFinalMark(plain, empty.ParaFormatAt(0));
  SetContent(empty);
}

void CRichEditWnd::ConvertRevisionMarks(std::wstring& rtf, bool toDisplay) {
  rtf = ConvertRevisionWords(rtf, toDisplay ? 1 : 0);
}

}  // namespace rt
