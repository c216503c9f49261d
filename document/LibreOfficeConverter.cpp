/*
 * Converts Word files to RTF text and RTF text back to Word files by running soffice as a child
 * process. Both directions make a temporary work folder, let Run fill its "out" subfolder, pick up
 * the result with OutputFile and check it before it is used. Run finds the program, prepares a
 * profile inside the work folder and maps the outcome of the process to a RunResult. Failures end
 * in Report, which shows one message box; the caller itself learns no more than an empty optional
 * or false.
 */
#include "document/LibreOfficeConverter.h"

#include <filesystem>
#include <string_view>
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
  // With the error argument a folder that cannot be opened gives an end iterator instead of an
  // exception, so the loop is skipped and the result is empty, just as for an empty folder.
  for (const auto& entry : fs::directory_iterator(platform::NativePath(folder), error)) {
    if (entry.is_regular_file()) return platform::Utf8ToWide(entry.path().string());
  }
  return {};
}

std::wstring AbsolutePath(const std::wstring& path) {
  std::error_code error;
  // A relative path is taken from the current folder. The normalizing works on the text alone, so
  // "/a/b/../c.doc" becomes "/a/c.doc" without a look at the disk. On an error the path comes back
  // as it was given.
  const auto full = fs::absolute(platform::NativePath(path), error);
  return error ? path : platform::Utf8ToWide(full.lexically_normal().string());
}

// The export filter for a Word file name: ".doc" the old binary format, else DOCX.
std::wstring WordFilter(const std::wstring& path) {
  // Lower-cased first, so "A.DOC" counts as ".doc"; a name with another extension, or with none,
  // gets DOCX. In the result the part before the colon is the output's extension and the rest
  // names the filter.
  const std::wstring ext = common::ToLowerText(platform::ExtensionOf(path));
  return ext == L".doc" ? L"doc:MS Word 97" : L"docx:MS Word 2007 XML";
}

// The "major.minor" version of the LibreOffice installation behind program, from the bootstraprc
// beside its real executable ("ProductKey=LibreOffice 7.4"); empty when it cannot be told.
std::string InstalledVersion(const std::wstring& program) {
  std::error_code error;
  // The program found on PATH may be a symbolic link. canonical follows it to the installation's
  // own folder, where bootstraprc lies, and fails when the file does not exist.
  const fs::path real = fs::canonical(platform::NativePath(program), error);
  if (error) return {};
  std::string rc;
  const fs::path settings = real.parent_path() / "bootstraprc";
  if (!platform::ReadFileBytes(platform::Utf8ToWide(settings.string()), rc)) return {};
  const std::string key = "ProductKey=";
  // The key counts only at the start of a line: at byte 0, or right after a line feed. In the
  // second case line is the position of the line feed, so the next find moves on to the key
  // itself.
  const std::size_t line = rc.rfind(key, 0) == 0 ? 0 : rc.find("\n" + key);
  if (line == std::string::npos) return {};
  const std::size_t start = rc.find(key, line) + key.size();
  // On a last line without a line end the search gives npos; npos - start is still more than what
  // is left, and substr cuts it to the end of the text.
  const std::string value = rc.substr(start, rc.find_first_of("\r\n", start) - start);
  // The last word, its first two parts, digits only: nothing else goes into the profile.
  const std::string word = value.substr(value.find_last_of(' ') + 1);
  // For "7.4.2" dot is 1 and end is 3, which leaves "7.4". For "7.4" there is no second dot, end
  // is npos and the word is kept whole.
  const std::size_t dot = word.find('.');
  const std::size_t end = dot == std::string::npos ? dot : word.find('.', dot + 1);
  const std::string version = word.substr(0, end);
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // The dot has to be tested by itself: for a bare "7" dot + 1 wraps round to 0, so both digit
  // tests would look at the whole word and pass.
  if (dot == std::string::npos || !digits(std::string_view(version).substr(0, dot)) ||
      !digits(std::string_view(version).substr(dot + 1)))
    return {};
  return version;
}

// A new profile makes LibreOffice take itself for freshly installed or upgraded, and such a start
// first runs its graphics self-test: several seconds of every conversion. The profile's settings
// say that this version has run in it before.
void SeedProfile(const std::wstring& profileFolder, const std::string& version) {
  const std::wstring user = platform::JoinPath(profileFolder, L"user");
  // Without a version the profile stays unseeded. The conversion still runs, only with the slower
  // first start, so neither this nor a failed write is reported to the caller.
  if (version.empty() || !platform::CreateFolders(user)) return;
  platform::WriteFileAtomic(
      platform::JoinPath(user, L"registrymodifications.xcu"),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
      "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
      "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
      "oor:op=\"fuse\"><value>" + version + "</value></prop></item>\n"
      "</oor:items>\n");
}

}  // namespace

LibreOfficeConverter::LibreOfficeConverter(std::wstring program, int timeoutSeconds)
    : program_(std::move(program)), timeoutSeconds_(timeoutSeconds) {}

std::wstring LibreOfficeConverter::Program() const {
  // A configured name without a slash is looked up on PATH, one with a slash must be executable as
  // it stands. When that fails the result is empty; the two default names are tried only if no
  // program was configured.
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

// Everything soffice writes by these arguments goes below workFolder: the profile into "profile",
// the result into "out". A profile of its own matters because a second soffice on the same profile
// hands its work to the instance already running. The time-out is passed in milliseconds,
// multiplied in 64 bits: 120 seconds become 120000.
LibreOfficeConverter::RunResult LibreOfficeConverter::Run(const std::wstring& input,
                                                          const std::wstring& filter,
                                                          const std::wstring& workFolder) const {
  const std::wstring program = Program();
  if (program.empty()) return RunResult::Missing;
  const std::string work = platform::NativePath(workFolder);
  platform::CreateFolders(platform::JoinPath(workFolder, L"out"));
  SeedProfile(platform::JoinPath(workFolder, L"profile"), InstalledVersion(program));
  const std::vector<std::wstring> args = {
      platform::Utf8ToWide("-env:UserInstallation=" + FileUrl(work + "/profile")),
      L"--headless", L"--invisible", L"--nologo", L"--norestore", L"--nodefault", L"--nolockcheck",
      L"--convert-to", filter,
      L"--outdir", platform::JoinPath(workFolder, L"out"),
      input};
  // Its own process group, so the time-out ends soffice.bin as well as its starter.
  const platform::ProgramRun run =
      platform::RunProgram(program, args, 1000ull * static_cast<std::uint64_t>(timeoutSeconds_));
  // A program that was found but could not be started counts as Missing, so the user is told to
  // install LibreOffice. Only a process that ended by itself goes on to the check of its success.
  switch (run.result) {
    case platform::RunResult::NotStarted: return RunResult::Missing;
    case platform::RunResult::TimedOut: return RunResult::TimedOut;
    case platform::RunResult::Failed: return RunResult::Failed;
    case platform::RunResult::Exited: break;
  }
  // Done speaks for the process alone, not for a file in "out"; the callers still have to look for
  // one.
  return run.Succeeded() ? RunResult::Done : RunResult::Failed;
}

// Whatever is neither Missing nor TimedOut gets the general failure text, Done included, so the
// callers turn a Done without usable output into Failed before they come here.
void LibreOfficeConverter::Report(RunResult result, const std::wstring& path) const {
  std::wstring text = result == RunResult::Missing    ? MissingMessage(path)
                      : result == RunResult::TimedOut ? TimeoutMessage(path, timeoutSeconds_)
                                                      : FailedMessage(path);
  platform::ShowMessage(text, {}, platform::Buttons::Ok, platform::Icon::Error);
}

std::optional<std::string> LibreOfficeConverter::ToRtf(const std::wstring& path) {
  platform::TempWorkFolder work(platform::kConversionFolderPrefix);
  if (!work.Ok()) {
    Report(RunResult::Failed, path);
    return std::nullopt;
  }
  // A missing input is reported as a failed conversion without starting soffice.
  RunResult result = platform::FileExists(path)
                         ? Run(AbsolutePath(path), L"rtf:Rich Text Format", work.Path())
                         : RunResult::Failed;
  if (result == RunResult::Done) {
    std::string rtf;
    const std::wstring output = OutputFile(platform::JoinPath(work.Path(), L"out"));
    // An output that does not begin with "{\rtf" is refused, so a caller never receives other
    // bytes as RTF.
    if (!output.empty() && platform::ReadFileBytes(output, rtf) && rtf.rfind("{\\rtf", 0) == 0)
      return rtf;
    result = RunResult::Failed;
  }
  Report(result, path);
  return std::nullopt;
}

bool LibreOfficeConverter::FromRtf(const std::string& rtf, const std::wstring& path) {
  platform::TempWorkFolder work(platform::kConversionFolderPrefix);
  // Starts as Failed, so a work folder that was not made or an input that was not written falls
  // through to the report below.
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
        // An empty output is a failure too; written out, it would replace an existing document at
        // path with zero bytes. If the final write fails, the user gets the same message.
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
