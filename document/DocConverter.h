// Converts Word documents (.doc, .docx) to RTF and back, so that a Word file is never read or
// written as if it were RTF. The document's client gives the converter (IDocumentClient::
// DocConverter); without one every conversion reports that none is available.
#pragma once
#include <optional>
#include <string>

#include "platform/ui.h"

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
inline std::wstring NoConverterMessage(const std::wstring& path) {
  return L"没有可用的Word文档转换程序，无法转换文件：" + path;
}

// The converter of a program without one: shows NoConverterMessage and fails.
class NoConverter : public IDocConverter {
 public:
  std::optional<std::string> ToRtf(const std::wstring& path) override {
    Tell(path);
    return std::nullopt;
  }
  bool FromRtf(const std::string&, const std::wstring& path) override {
    Tell(path);
    return false;
  }

 private:
  static void Tell(const std::wstring& path) {
    platform::ShowMessage(NoConverterMessage(path), {}, platform::Buttons::Ok,
                          platform::Icon::Error);
  }
};
inline IDocConverter& NoDocConverter() {
  static NoConverter converter;
  return converter;
}

// A path whose extension is ".doc" or ".docx" (any letter case).
bool IsWordFileName(const std::wstring& path);

}  // namespace doc
