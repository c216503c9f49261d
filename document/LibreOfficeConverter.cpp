#include "document/LibreOfficeConverter.h"

#include <filesystem>
#include <vector>

#include "common/StringUtil.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/Utf.h"
#include "platform/ui.h"

namespace doc {
namespace fs = std::filesystem;
namespace {

// "file://" URL of a local folder, every byte outside the unreserved set percent-encoded.
std::string FileUrl(const std::string& folder) {
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : folder) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

// The one file soffice wrote into folder; empty when there is none.
std::wstring OutputFile(const std::wstring& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(platform::NativePath(folder), error)) {
    if (entry.is_regular_file()) return platform::Utf8ToWide(entry.path().string());
  }
  return {};
}

std::wstring AbsolutePath(const std::wstring& path) {
  std::error_code error;
  const auto full = fs::absolute(platform::NativePath(path), error);
  return error ? path : platform::Utf8ToWide(full.lexically_normal().string());
}

// The export filter for a Word file name: ".doc" the old binary format, else DOCX.
std::wstring WordFilter(const std::wstring& path) {
  const std::wstring ext = common::ToLowerText(platform::ExtensionOf(path));
  return ext == L".doc" ? L"doc:MS Word 97" : L"docx:MS Word 2007 XML";
}

}  // namespace

LibreOfficeConverter::LibreOfficeConverter(std::wstring program, int timeoutSeconds)
    : program_(std::move(program)), timeoutSeconds_(timeoutSeconds) {}

std::wstring LibreOfficeConverter::Program() const {
  if (!program_.empty()) {
    if (program_.find(L'/') == std::wstring::npos) return platform::FindProgramOnPath(program_);
    return platform::IsExecutable(program_) ? program_ : L"";
  }
  std::wstring found = platform::FindProgramOnPath(L"soffice");
  return found.empty() ? platform::FindProgramOnPath(L"libreoffice") : found;
}

std::wstring LibreOfficeConverter::MissingMessage(const std::wstring& path) {
  return L"未找到LibreOffice（soffice），无法转换Word文档：" + path +
         L"\n请安装LibreOffice Writer后再试。";
}

std::wstring LibreOfficeConverter::FailedMessage(const std::wstring& path) {
  return L"LibreOffice未能转换文件：" + path;
}

std::wstring LibreOfficeConverter::TimeoutMessage(const std::wstring& path, int seconds) {
  return L"LibreOffice转换文件超时（" + std::to_wstring(seconds) + L"秒），已停止：" + path;
}

LibreOfficeConverter::RunResult LibreOfficeConverter::Run(const std::wstring& input,
                                                          const std::wstring& filter,
                                                          const std::wstring& workFolder) const {
  const std::wstring program = Program();
  if (program.empty()) return RunResult::Missing;
  const std::string work = platform::NativePath(workFolder);
  platform::CreateFolders(platform::JoinPath(workFolder, L"out"));
  const std::vector<std::wstring> args = {
      platform::Utf8ToWide("-env:UserInstallation=" + FileUrl(work + "/profile")),
      L"--headless", L"--invisible", L"--nologo", L"--norestore", L"--nodefault", L"--nolockcheck",
      L"--convert-to", filter,
      L"--outdir", platform::JoinPath(workFolder, L"out"),
      input};
  // Its own process group, so the time-out ends soffice.bin as well as its starter.
  const platform::ProgramRun run =
      platform::RunProgram(program, args, 1000ull * static_cast<std::uint64_t>(timeoutSeconds_));
  switch (run.result) {
    case platform::RunResult::NotStarted: return RunResult::Missing;
    case platform::RunResult::TimedOut: return RunResult::TimedOut;
    case platform::RunResult::Failed: return RunResult::Failed;
    case platform::RunResult::Exited: break;
  }
  return run.Succeeded() ? RunResult::Done : RunResult::Failed;
}

void LibreOfficeConverter::Report(RunResult result, const std::wstring& path) const {
  std::wstring text = result == RunResult::Missing    ? MissingMessage(path)
                      : result == RunResult::TimedOut ? TimeoutMessage(path, timeoutSeconds_)
                                                      : FailedMessage(path);
  platform::ShowMessage(text, {}, platform::Buttons::Ok, platform::Icon::Error);
}

std::optional<std::string> LibreOfficeConverter::ToRtf(const std::wstring& path) {
  platform::TempWorkFolder work(L"velumir-convert-");
  if (!work.Ok()) {
    Report(RunResult::Failed, path);
    return std::nullopt;
  }
  RunResult result = platform::FileExists(path)
                         ? Run(AbsolutePath(path), L"rtf:Rich Text Format", work.Path())
                         : RunResult::Failed;
  if (result == RunResult::Done) {
    std::string rtf;
    const std::wstring output = OutputFile(platform::JoinPath(work.Path(), L"out"));
    if (!output.empty() && platform::ReadFileBytes(output, rtf) && rtf.rfind("{\\rtf", 0) == 0)
      return rtf;
    result = RunResult::Failed;
  }
  Report(result, path);
  return std::nullopt;
}

bool LibreOfficeConverter::FromRtf(const std::string& rtf, const std::wstring& path) {
  platform::TempWorkFolder work(L"velumir-convert-");
  RunResult result = RunResult::Failed;
  if (work.Ok()) {
    // The output takes the input's stem; the target is written only after a full conversion.
    const std::wstring input = platform::JoinPath(work.Path(), L"in/document.rtf");
    platform::CreateFolders(platform::FolderOf(input));
    if (platform::WriteFileAtomic(input, rtf)) {
      result = Run(input, WordFilter(path), work.Path());
      if (result == RunResult::Done) {
        std::string bytes;
        const std::wstring output = OutputFile(platform::JoinPath(work.Path(), L"out"));
        if (!output.empty() && platform::ReadFileBytes(output, bytes) && !bytes.empty() &&
            platform::WriteFileAtomic(path, bytes))
          return true;
        result = RunResult::Failed;
      }
    }
  }
  Report(result, path);
  return false;
}

}  // namespace doc
