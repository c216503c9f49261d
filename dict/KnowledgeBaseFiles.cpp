/*
 * Creates the files of a knowledge base beside each other under one base path. The index is
 * written anew on each call and given its four settings; the files of the table follow, and those
 * already there are skipped. The first failure ends the work and leaves the files made so far,
 * which a later call then keeps.
 */
#include "dict/KnowledgeBaseFiles.h"

#include "common/Settings.h"
#include "platform/File.h"
#include "platform/Paths.h"

namespace dict {
namespace {

namespace settings = common::settings;
namespace keys = common::settings::keys;

constexpr std::wstring_view kCannotCreate = L"无法创建文件，请检查是否为只读介质或磁盘已满。";
constexpr std::wstring_view kCannotCreatePec =
    L"无法创建文件.pec，请检查是否为只读介质或磁盘已满。";
// The UTF-16 little-endian byte order mark, the whole initial content of the text files.
constexpr std::string_view kBom = "\xFF\xFE";

// One file to make: its extension, its first bytes and the message shown if writing fails.
struct KbFile {
  std::wstring_view extension;
  std::string_view content;
  std::wstring_view failure;
};
// The files besides the index, in the order they are made.
constexpr KbFile kKbFiles[] = {
    {L".Kxd", kBom, kCannotCreate}, {L".Usr", kBom, kCannotCreate},
    {L".Kxu", kBom, kCannotCreate}, {L".Bnd", "", kCannotCreate},
    {L".pec", "", kCannotCreatePec}, {L".pws", kBom, kCannotCreate}};

// Returns false so that a caller can report and leave in one statement; failure may be null.
bool Fail(std::wstring_view message, std::wstring* failure) {
  if (failure) *failure = message;
  return false;
}

}  // namespace

bool WriteKnowledgeBaseFolder(const std::wstring& basePath, const std::wstring& direction,
                              const std::wstring& name, const std::wstring& comment,
                              std::wstring* failure) {
  const std::wstring indexPath = platform::ExistingFileOr(basePath + L".idx");
  // The chain stops at the first write that fails, so the settings are only written into an index
  // that was created.
  if (!platform::WriteFileAtomic(indexPath, kBom) ||
      !settings::WriteText(keys::IndexVersion, L"V6.0", indexPath) ||
      !settings::WriteText(keys::IndexDirection, direction, indexPath) ||
      !settings::WriteText(keys::IndexLibName, name, indexPath) ||
      !settings::WriteText(keys::IndexComment, comment, indexPath))
    return Fail(kCannotCreate, failure);
  for (const KbFile& file : kKbFiles) {
    const std::wstring path = basePath + std::wstring(file.extension);
    if (platform::FindExistingFile(path)) continue;
    if (!platform::WriteFileAtomic(path, file.content)) return Fail(file.failure, failure);
  }
  return true;
}

}  // namespace dict
