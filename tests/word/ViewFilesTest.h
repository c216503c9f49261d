// The started Doc-mode view with the files it reads and writes in its scratch folder.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "document/DocConverter.h"
#include "fakes/FakeDocumentClient.h"
#include "document/LibreOfficeConverter.h"
#include "platform/File.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "WordTestSupport.h"

namespace word_test {

class ViewFilesTest : public ViewTest {
 protected:
  // Writes the file and opens it through the view's own open command.
  void OpenFile(const std::wstring& name, const std::string& bytes) {
    WriteFile(name, bytes);
    ui_.files.push_back(Path(name));
    view_->RunFileOpen();
  }
  std::string Bytes(const std::wstring& name) const {
    std::string bytes;
    platform::ReadFileBytes(Path(name), bytes);
    return bytes;
  }
  bool Exists(const std::wstring& name) const {
    return std::filesystem::exists(platform::WideToUtf8(Path(name)));
  }
  // What a file holds as a second application reads it.
  std::wstring FileText(const std::wstring& name) const {
    auto app = word::CreateWordApplication();
    return app->GetDocuments().Open(Path(name)).Editor().Text();
  }
  word::IWordDocument& Active() { return *view_->Application()->GetActiveDocument(); }
  void CloseAll() { view_->Application()->GetDocuments().Close(word::SaveChanges::DoNotSave); }
};

// LibreOffice as the converter of Word files for a scope; Available() false without it.
class ScopedLibreOffice {
 public:
  ScopedLibreOffice() {
    if (converter_.Available()) installed_ = std::make_unique<fakes::ScopedDocConverter>(converter_);
  }
  bool Available() { return converter_.Available(); }

 private:
  doc::LibreOfficeConverter converter_;
  std::unique_ptr<fakes::ScopedDocConverter> installed_;
};

}  // namespace word_test
