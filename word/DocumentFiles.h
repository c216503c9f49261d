// The names of a translation's three Word documents, which differ only in a marker before the
// extension: <base>_Bil.<ext> with the segment markup, <base>_Ori.<ext> the sources and
// <base>_Tar.<ext> the targets. The rules read the file name only, never its folder.
#pragma once
#include <string>
#include <string_view>

namespace word {

inline constexpr std::wstring_view kBilingualMarker = L"_Bil.";
inline constexpr std::wstring_view kSourceMarker = L"_Ori.";
inline constexpr std::wstring_view kTargetMarker = L"_Tar.";

// The name with every marker `from` replaced by `to`: the existing source or target of a
// bilingual name, the bilingual name of a source or target.
std::wstring ReplaceEveryMarker(std::wstring_view name, std::wstring_view from,
                                std::wstring_view to);
// The name a new source or target gets: only the first "_Bil." becomes `marker`; "" when the
// name holds no "_Bil.".
std::wstring NewCounterpartName(std::wstring_view name, std::wstring_view marker);
// The source or target name of a plain document that holds pairs: the marker without its dot
// before the last "." ("Report.docx" gives "Report_Tar.docx"), or at the end of a name without.
std::wstring PlainCounterpartName(std::wstring_view name, std::wstring_view marker);
// The plain document a source or target of that kind came from: its last marker becomes "."
// ("Report_Tar.docx" gives "Report.docx"); "" when the name holds no marker.
std::wstring PlainNameOfCounterpart(std::wstring_view name, std::wstring_view marker);
// A plain name made bilingual: "_Bil" before its last ".", the stem cut where the names made
// from it would not fit (doc::FittedStem); a name without "." stays as it is.
std::wstring BilingualNameOfPlain(std::wstring_view name);

}  // namespace word
