// Translation-memory exchange files (TMX 1.1, 1.4 and 1.4b): reading a TMX file into a pair file
// of "source|^|target" lines for the sentence-pair import, and writing sentence pairs as TMX.
// The sides of a pair follow the translation direction of the open knowledge base.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace memory {

// One sentence pair as the TMX writers take it: the two texts apart, so that no separator in
// a text can split it.
struct TmxPair {
  std::wstring source;
  std::wstring target;
  // False for a pair whose target nobody confirmed (a pre-translation's engine answer or
  // memory hit): the TMX marks it as a draft, not as translated.
  bool confirmed = true;
  bool operator==(const TmxPair&) const = default;
};

class CParseFile {
 public:
  enum class Version { Tmx11, Tmx14, Tmx14b };

  CParseFile() = default;
  virtual ~CParseFile() = default;

  // Reads the TMX file into the pair file (UTF-16LE with FF FE, one "source|^|target" line and
  // LF per translation unit). True with the number of units in count; false when the file
  // cannot be read (no message) or after the message of what went wrong.
  bool ImportTmx(std::wstring_view tmxPath, std::wstring_view pairPath, int& count);

  // Write the pairs as TMX of that version and report the outcome; nothing happens for an
  // empty path.
  void ExportTmx11(std::wstring_view tmxPath, const std::vector<TmxPair>& pairs);
  void ExportTmx14(std::wstring_view tmxPath, const std::vector<TmxPair>& pairs);
  void ExportTmx14b(std::wstring_view tmxPath, const std::vector<TmxPair>& pairs);
  // The same for pair strings ("source^target" or "source|^|target"), split by SplitPairString.
  void ExportTmx11(std::wstring_view tmxPath, const std::vector<std::wstring>& pairs);
  void ExportTmx14(std::wstring_view tmxPath, const std::vector<std::wstring>& pairs);
  void ExportTmx14b(std::wstring_view tmxPath, const std::vector<std::wstring>& pairs);

  // The document of a TMX file as a string, for the writers and their tests; the prologue
  // line comes first.
  static std::string BuildTmx(Version version, const std::vector<TmxPair>& pairs);

  // A pair string's source and target: U+0007 is a blank, leading white space goes, the
  // separator is the first "|^|" or else the first "^", and every "|" and "^" at the start of
  // the target goes with it; without a separator the whole string is the target.
  static TmxPair SplitPairString(std::wstring_view pair);

  // The number of translation units read by the last import.
  int UnitCount() const { return unitCount_; }

  // --- Segment cleaning, on the markup of a "seg" as the file holds it ---

  // TMX 1.4 and 1.4b: paired codes with their content, then placeholders.
  static std::wstring StripPairedTags(std::wstring_view text);
  static std::wstring StripPlaceholderTags(std::wstring_view text);
  // TMX 1.1: "ut" tags (their content stays), then the RTF and HTML wrappers.
  static std::wstring StripUtTags(std::wstring_view text);
  static std::wstring CleanTmx11Segment(std::wstring_view text);
  static std::wstring UnwrapRtfGroups(std::wstring_view text);
  static std::wstring RtfGroupControlWord(std::wstring_view group);
  static std::wstring RemoveCsCodes(std::wstring_view text);
  static std::wstring UnwrapStrongTags(std::wstring_view text);
  static std::wstring UnwrapSpanTags(std::wstring_view text);
  static std::wstring UnescapeBraces(std::wstring_view text);
  // Empty, or only blanks, CR and LF.
  static bool IsBlankText(std::wstring_view text);

  // What is left of inline markup after the cleaners: native codes (bpt, ept, ph, it, ut) go
  // with their content, any other tag goes and its content stays.
  static std::wstring DropInlineMarkup(std::wstring_view text);
  // The predefined entities and character references resolved; unknown ones stay as text.
  static std::wstring ResolveEntities(std::wstring_view text);
  // The text of a segment as the pair file holds it: cleaned, resolved, on one line, trimmed.
  static std::wstring SegmentText(std::wstring_view markup, Version version);

 private:
  void Export(Version version, std::wstring_view tmxPath, const std::vector<TmxPair>& pairs);
  void Export(Version version, std::wstring_view tmxPath, const std::vector<std::wstring>& pairs);

  int unitCount_ = 0;
};

}  // namespace memory
