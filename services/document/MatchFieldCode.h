// The code a pair's match field holds for the source of its result, as the document, the
// bilingual editor and the grid write it.
#pragma once
#include <string>

namespace doc {

// The code written into a pair's match field for a result source: 0 and 1 "00", 2 "HD", 3 "MT",
// 4 "AT", 5 "GG", 6 "XN", 7 "YF", 8 "SG", 9 "DL", 11 "VL", 12 "BD"; 10 the text with "K"
// appended unless it is empty or ends with "K"; any other index the text.
inline std::wstring MatchFieldCode(const std::wstring& text, int index) {
  switch (index) {
    case 0: case 1: return L"00";
    case 2: return L"HD";
    case 3: return L"MT";
    case 4: return L"AT";
    case 5: return L"GG";
    case 6: return L"XN";
    case 7: return L"YF";
    case 8: return L"SG";
    case 9: return L"DL";
    case 10: return text.empty() || text.back() == L'K' ? text : text + L"K";
    case 11: return L"VL";
    case 12: return L"BD";
    default: return text;
  }
}

}  // namespace doc
