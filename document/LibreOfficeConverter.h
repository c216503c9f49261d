// The Word-document converter of this platform: LibreOffice in headless mode turns .doc and
// .docx into RTF and back. Each conversion runs soffice with an argument vector (no shell), a
// profile folder and an output folder of its own, and a time-out after which the whole process
// group is killed.
#pragma once
#include <string>

#include "document/DocConverter.h"

namespace doc {

class LibreOfficeConverter : public IDocConverter {
 public:
  // program: the soffice executable; empty looks for "soffice", then "libreoffice" on PATH.
  explicit LibreOfficeConverter(std::wstring program = {}, int timeoutSeconds = 120);

  std::optional<std::string> ToRtf(const std::wstring& path) override;
  bool FromRtf(const std::string& rtf, const std::wstring& path) override;

  // The executable a conversion would start; empty when none is found.
  std::wstring Program() const;
  bool Available() const { return !Program().empty(); }

  // What the conversion of path tells the user when it cannot run or fails.
  static std::wstring MissingMessage(const std::wstring& path);
  static std::wstring FailedMessage(const std::wstring& path);
  static std::wstring TimeoutMessage(const std::wstring& path, int seconds);

 private:
  enum class RunResult { Done, Missing, Failed, TimedOut };
  // Converts input into outFolder as a file of the given filter; Done when soffice exited 0.
  RunResult Run(const std::wstring& input, const std::wstring& filter,
                const std::wstring& workFolder) const;
  void Report(RunResult result, const std::wstring& path) const;

  std::wstring program_;
  int timeoutSeconds_;
};

}  // namespace doc
