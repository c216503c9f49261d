// Converts Word documents (.doc, .docx) to RTF and back, so that a Word file is never read or
// written as if it were RTF. An external converter is installed at start-up; without one every
// conversion reports that none is available.
#pragma once
#include <optional>
#include <string>

namespace doc {

class IDocConverter {
 public:
  virtual ~IDocConverter() = default;
  // The RTF of the Word document at path; nullopt after telling the user why.
  virtual std::optional<std::string> ToRtf(const std::wstring& path) = 0;
  // Writes the RTF as a Word document of the kind the path's extension names; false after
  // telling the user why.
  virtual bool FromRtf(const std::string& rtf, const std::wstring& path) = 0;
};

// The message of a conversion without a converter, for the file.
std::wstring NoConverterMessage(const std::wstring& path);

// The installed converter (never null: one that shows NoConverterMessage and fails).
IDocConverter& GetDocConverter();
// Installs converter (not owned); nullptr restores the default. Returns the previous one.
IDocConverter* SetDocConverter(IDocConverter* converter);
// True while an installed converter stands in place of the default.
bool HasDocConverter();

// A path whose extension is ".doc" or ".docx" (any letter case).
bool IsWordFileName(const std::wstring& path);

}  // namespace doc
