/*
 * Works out the paths of a knowledge base's side files, converts between text files and lines, and
 * words the messages for failed saves. A path made by DerivedKbPath is what SideFileToRead
 * expects, along with the index path it came from. ReadTextLines hands each line to a callback,
 * and its return value tells only whether the file opened; whether the text decoded cleanly is
 * reported separately through read.
 */
#include "dict/DictFiles.h"

#include <optional>

#include "common/Globals.h"
#include "common/Log.h"
#include "common/StdioFileEx.h"
#include "common/StringUtil.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"

namespace dict {
namespace {

std::size_t FileNameStart(std::wstring_view path) {
  std::size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring_view::npos ? 0 : slash + 1;
}

}  // namespace

std::wstring DerivedKbPath(const std::wstring& indexPath, std::wstring_view extension) {
  if (indexPath.empty()) return {};
  std::size_t nameStart = FileNameStart(indexPath);
  // The search covers the whole path, so it may hit a folder's dot: in "a.b/index" the dot is at 1
  // and the name starts at 4, so the path stays whole and ".usr" gives "a.b/index.usr".
  std::size_t dot = indexPath.rfind(L'.');
  // A dot that starts the name (".idx") or lies in a folder is no extension.
  std::size_t stemEnd = (dot == std::wstring::npos || dot <= nameStart) ? indexPath.size() : dot;
  std::wstring derived = indexPath.substr(0, stemEnd);
  derived += extension;
  return common::ToLowerText(derived) == common::ToLowerText(indexPath) ? std::wstring() : derived;
}

std::wstring SideFileToRead(const std::wstring& sidePath, const std::wstring& indexPath) {
  if (sidePath.empty()) return {};
  if (platform::FileExists(sidePath)) return sidePath;
  std::optional<std::wstring> variant = platform::FindExistingFile(sidePath);
  // Without an index path there is no name to check for twins, so a variant is not accepted.
  if (!variant || indexPath.empty()) return {};
  std::wstring folder = platform::FolderOf(indexPath);
  // A bare file name has no folder part, so the current folder is listed. The opened index is
  // itself among the matches, hence the test for more than one.
  std::size_t sameNamed = platform::ListFolder(folder.empty() ? L"." : folder,
                                               platform::FileNameOf(indexPath)).size();
  // A twin index whose name differs only in case owns the variants of its own side files.
  return sameNamed > 1 ? std::wstring() : *variant;
}

std::wstring ProgramFile(std::wstring_view name) {
  return platform::JoinPath(common::ProgramFolder(), name);
}

std::wstring ExistingOrSame(const std::wstring& path) {
  return platform::FindExistingFile(path).value_or(path);
}

bool IsUserListPath(std::wstring_view path) {
  return common::ToLowerText(platform::ExtensionOf(path)) == L".usr";
}

std::wstring KeptUnreadFileMessage(const std::wstring& path) {
  return L"文件" + path + L"的编码无法完整识别，为保护原文件，修改未保存到该文件。";
}

std::wstring UnwrittenUserFileMessage(const std::wstring& path, const std::wstring& reason) {
  return L"用户词条未能保存到文件" + path + L"：" + reason +
         L"\n词条仍保留在打开的知识库中，下次保存时再写入该文件。";
}

std::wstring LostUserEntriesMessage(const std::wstring& path, const std::wstring& reason) {
  return L"关闭知识库时用户词条未能保存到文件" + path + L"：" + reason +
         L"\n上次保存后添加或修改的词条未能保存。";
}

bool ReadTextLines(const std::wstring& path, const std::function<void(std::wstring& line)>& onLine,
                   const std::vector<int>& narrowCodePages, TextFileRead* read) {
  common::CStdioFileEx file;
  file.SetNarrowCodePages(narrowCodePages);
  if (path.empty() ||
      !file.Open(path, common::CStdioFileEx::modeRead | common::CStdioFileEx::typeText))
    return false;
  std::wstring line;
  bool whole = true;
  try {
    while (file.ReadLine(line)) onLine(line);
  } catch (const common::FileException& e) {
    // What was read so far stays loaded; the rest of a damaged file is not guessed at.
    whole = false;
    common::LogError(e.Code(), e.what(), "dict::ReadTextLines", std::to_string(__LINE__));
  }
  // Filled only once the file has opened; after a failed open the caller's struct is unchanged.
  if (read) {
    read->encoding = file.Encoding();
    std::string bytes;
    // The raw bytes are read a second time and checked against the encoding found. A read error
    // above, a failure of this second read or a byte that does not fit each make clean false.
    read->clean = whole && platform::ReadFileBytes(file.FilePath(), bytes) &&
                  platform::IsCleanText(bytes, read->encoding);
  }
  return true;
}

std::string EncodeUtf16LeLines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) {
    text += line;
    text += L'\n';
  }
  // The line "A" gives FF FE 41 00 0A 00; an empty list gives just the two mark bytes.
  return "\xFF\xFE" + platform::WideToUtf16LE(text);
}

}  // namespace dict
