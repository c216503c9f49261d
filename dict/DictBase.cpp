#include "dict/DictBase.h"

#include <algorithm>
#include <vector>

#include "common/LangCodes.h"
#include "common/Log.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/DictFiles.h"
#include "dict/EntryValues.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"

namespace dict {
namespace {

constexpr std::wstring_view kCannotOpenUserOrUpdate = L"无法打开指定的usr/Kxu文件，请重新指定！";

// The update entry every knowledge base with a Chinese target starts with.
constexpr std::wstring_view kBuiltInUpdateHead = L"test";
constexpr std::wstring_view kBuiltInUpdateValue = L"测试";

bool IsUserFlag(std::wstring_view flag) {
  return flag == L"n" || flag == L"m" || flag == L"o" || flag == L"d";
}

// The text before the first "^" (all of it when there is none), and what follows that "^".
std::wstring_view HeadBefore(std::wstring_view text, std::wstring_view* after = nullptr) {
  std::size_t caret = text.find(L'^');
  if (after) *after = caret == std::wstring_view::npos ? std::wstring_view() : text.substr(caret + 1);
  return text.substr(0, caret);
}

std::wstring_view DropLeadingCarets(std::wstring_view text) {
  std::size_t first = text.find_first_not_of(L'^');
  return first == std::wstring_view::npos ? std::wstring_view() : text.substr(first);
}

void ShowOk(std::wstring_view text) { platform::ShowMessage(text); }

}  // namespace

DictBase::~DictBase() { DictBase::Close(); }

bool DictBase::Open(const std::wstring& indexPath, common::Direction direction) {
  pair_ = direction;
  // The index may come from a setting written where names ignore case; its side files are
  // named after the file actually found.
  indexPath_ = ExistingOrSame(indexPath);
  // The name a made knowledge base gives its user file; LoadUserFile keeps the name of a
  // variant it reads instead, so the entries go back to the file they came from.
  userFilePath = DerivedKbPath(indexPath_, L".Usr");
  // Another installation's knowledge base has ".usr" instead (for twin indexes whose names
  // differ in case, the name is the only sign of whose file it is).
  if (const std::wstring other = DerivedKbPath(indexPath_, L".usr");
      !other.empty() && !platform::FileExists(userFilePath) && platform::FileExists(other))
    userFilePath = other;
  platform::BusyCursor busy;
  if (!LoadBaseList(direction)) {
    ShowOk(L"导入词库信息失败！");
    return false;
  }
  // The knowledge base's own list (X.Bnd) holds the words of its direction: read after the
  // language's list, its values stand as they are, in the direction's target language.
  if (const std::wstring own = SideFileToRead(DerivedKbPath(indexPath_, L".Bnd"), indexPath_);
      !own.empty())
    ReadScrambledList(own, true);
  if (!LoadUserFile()) ShowOk(L"导入用户词库失败！");
  updateTable = MakeTable(kUpdateBuckets);
  updateFilePath = DerivedKbPath(indexPath_, L".Kxu");
  if (!LoadUpdateFile()) ShowOk(L"导入更新词条失败！");
  if (!LoadApsFile()) ShowOk(L"导入SWL/APS信息失败！");
  if (!LoadSaoFile(ProgramFile(SaoFileName()))) ShowOk(L"导入SAO信息失败！");
  termFileTable = MakeTable(kTermFileBuckets);
  projectTermTable = MakeTable(kProjectTermBuckets);
  return true;
}

void DictBase::Close() {
  if (!apsTable && !saoTable && !userFlagTable && !baseTable && !termFileTable &&
      !projectTermTable && !updateTable)
    return;
  platform::BusyCursor busy;
  apsTable.reset();
  saoTable.reset();
  if (userFlagTable) {
    // No later save can write what this one cannot: its failure is told whatever was told
    // before.
    closing_ = true;
    if (baseTable) SaveUserFile();
    closing_ = false;
    userFlagTable.reset();
  }
  baseTable.reset();
  termFileTable.reset();
  projectTermTable.reset();
  updateTable.reset();
  savedUserDigest_.reset();
  foreignUserLines_.clear();
  builtInUpdateEntry_ = false;
  userFileProtected_ = false;
  userFileWriteFailureShown_ = false;
  updateFileProtected_ = false;
  hiddenUntilReopen_.clear();
}

bool DictBase::DeleteEntry(const std::wstring& head, bool keep) {
  if (keep) {
    hiddenUntilReopen_.erase(head);
  } else if (const std::wstring* value = baseTable ? baseTable->Find(head) : nullptr;
             value && !IsDeletedValue(*value)) {
    // The user file goes on writing the entry, so it returns at the next opening.
    hiddenUntilReopen_.try_emplace(head, *value);
  }
  if (baseTable) baseTable->Set(head, kDeletedValue);
  if (keep && userFlagTable) userFlagTable->Set(head, L"d");
  return true;
}

bool DictBase::StoreUserEntry(const std::wstring& head, std::wstring& value, int policy) {
  if (!baseTable || !userFlagTable || policy < 0 || policy > 2 || !IsStorableHead(head))
    return false;
  value = common::ToOneLine(std::move(value));
  hiddenUntilReopen_.erase(head);
  const std::wstring* present = baseTable->Find(head);
  bool counts = present && !IsRememberedMiss(*present) && !IsDeletedValue(*present);
  if (policy != 1 && counts) {
    value = policy == 0 ? MergeValues(value, *present) : MergeValues(*present, value);
    // Two values without translations merge into one that begins with "^"; the user file
    // gives it back without them, so it is kept as the file will give it back.
    common::TrimLeftChar(value, L'^');
    baseTable->Set(head, value);
    userFlagTable->Set(head, L"m");
    return true;
  }
  baseTable->Set(head, value);
  userFlagTable->Set(head, L"n");
  AddPhrasePrefixes(head);
  return true;
}

void DictBase::RememberMiss(const std::wstring& candidate) {
  if (!baseTable || (userFlagTable && userFlagTable->Contains(candidate))) return;
  baseTable->Set(candidate, kNotFoundValue);
}

// --- user file ---

bool DictBase::RegistersUserPrefixes(const std::wstring& head) const {
  return head.find(L' ') != std::wstring::npos;
}

bool DictBase::LoadUserFile() {
  userFlagTable = MakeTable(kUserFlagBuckets);
  foreignUserLines_.clear();
  userFileProtected_ = false;
  userFileRefusalShown_ = false;
  savedUserDigest_ = UserEntriesDigest();
  if (userFilePath.empty()) return false;
  const std::wstring readPath = SideFileToRead(userFilePath, indexPath_);
  if (!readPath.empty()) userFilePath = readPath;
  TextFileRead read;
  bool opened = !readPath.empty() && ReadTextLines(readPath, [this](std::wstring& line) {
    std::wstring_view rest;
    std::wstring_view flag = HeadBefore(line, &rest);
    if (!IsUserFlag(flag)) {
      // Another program's entry: not ours to read, but not ours to drop either.
      if (!line.empty()) foreignUserLines_.push_back(line);
      return;
    }
    rest = DropLeadingCarets(rest);
    if (rest.empty()) return;
    std::wstring_view valueView;
    std::wstring head(HeadBefore(rest, &valueView));
    if (flag == L"n" || flag == L"m" || flag == L"o") {
      valueView = DropLeadingCarets(valueView);
      if (head.empty() || valueView.empty()) return;
      if (baseTable) {
        baseTable->Set(head, valueView);
        // The twin gets no user flag: the file writes the head, and reading it makes the twin.
        StoreBlankFreeTwin(head, valueView);
      }
      userFlagTable->Set(head, flag);
      if (RegistersUserPrefixes(head)) AddPhrasePrefixes(head);
    } else if (flag == L"d") {
      if (baseTable) baseTable->Set(head, kDeletedValue);
      userFlagTable->Set(head, L"d");
    }
  }, common::NarrowFileCodePages(pair_), &read);
  // What garbled bytes read as must not replace them.
  if (opened && !read.clean) userFileProtected_ = true;
  if (!opened) {
    userFileProtected_ = !readPath.empty();
    ShowOk(kCannotOpenUserOrUpdate);
    return false;
  }
  savedUserDigest_ = UserEntriesDigest();
  return true;
}

const std::wstring* DictBase::UserValueToWrite(const std::wstring& head) const {
  const std::wstring* value = baseTable ? baseTable->Find(head) : nullptr;
  if (value && IsDeletedValue(*value)) {
    auto hidden = hiddenUntilReopen_.find(head);
    if (hidden != hiddenUntilReopen_.end()) return &hidden->second;
  }
  return value;
}

// "" for an entry that no line could give back under its own head.
std::wstring DictBase::UserFileLine(const std::wstring& head, const std::wstring& flag) const {
  if (!IsStorableHead(head)) return {};
  if (flag == L"d") return L"d^" + head;
  const std::wstring* value = UserValueToWrite(head);
  if (!value) return {};
  return flag + L"^" + head + L"^" + common::ToOneLine(*value);
}

// Order-independent, so the digest does not depend on the order in which the table holds
// the entries; built from the parts of each line the writer would write, without building it.
std::uint64_t DictBase::UserEntriesDigest() const {
  std::uint64_t digest = 0;
  std::uint64_t lines = 0;
  if (!userFlagTable) return digest;
  const std::hash<std::wstring_view> hash;
  for (const auto& [head, flag] : *userFlagTable) {
    std::uint64_t h = hash(head) * 0x9E3779B97F4A7C15ull ^ hash(flag);
    if (flag != L"d") {
      const std::wstring* value = UserValueToWrite(head);
      if (!value) continue;
      h = h * 0x9E3779B97F4A7C15ull ^ hash(*value);
    }
    h ^= h >> 31;
    digest += h * 0xBF58476D1CE4E5B9ull;
    ++lines;
  }
  return digest ^ (lines * 0xC2B2AE3D27D4EB4Full);
}

void DictBase::SaveUserFile() {
  if (userFilePath.empty() || !userFlagTable) return;
  std::uint64_t digest = UserEntriesDigest();
  if (savedUserDigest_ && *savedUserDigest_ == digest) return;
  if (userFileProtected_) {
    common::LogError(0, "user file exists but could not be read; not overwritten",
                     "DictBase::SaveUserFile", std::to_string(__LINE__));
    if (!userFileRefusalShown_) {
      userFileRefusalShown_ = true;
      ShowOk(KeptUnreadFileMessage(userFilePath));
    }
    return;
  }
  std::vector<std::wstring> lines;
  lines.reserve(userFlagTable->Count());
  std::size_t unwritable = 0;
  for (const auto& [head, flag] : *userFlagTable) {
    std::wstring line = UserFileLine(head, flag);
    if (!line.empty()) lines.push_back(std::move(line));
    if (!IsStorableHead(head)) ++unwritable;
  }
  if (unwritable > 0)
    common::LogError(0, std::to_string(unwritable) + " user entries with a head holding \"^\" or a line break not written",
                     "DictBase::SaveUserFile", std::to_string(__LINE__));
  lines.insert(lines.end(), foreignUserLines_.begin(), foreignUserLines_.end());
  std::sort(lines.begin(), lines.end());
  std::string error;
  if (!platform::WriteFileAtomic(userFilePath, EncodeUtf16LeLines(lines), &error)) {
    // The entries stay in the tables and the digest stays old, so the next save tries again;
    // the user hears of it once until a save succeeds.
    const std::wstring reason = platform::Utf8ToWide(error);
    if (closing_) {
      ShowOk(LostUserEntriesMessage(userFilePath, reason));
    } else if (!userFileWriteFailureShown_) {
      userFileWriteFailureShown_ = true;
      ShowOk(UnwrittenUserFileMessage(userFilePath, reason));
    }
    return;
  }
  userFileWriteFailureShown_ = false;
  savedUserDigest_ = digest;
}

// --- update file ---

bool DictBase::LoadUpdateFile() {
  if (updateFilePath.empty()) return false;
  // The built-in entry means something only to a Chinese target; it is no line of the file,
  // so the file's own "test" replaces it rather than merging with it.
  builtInUpdateEntry_ = updateTable && pair_.Target() == common::Lang::Chinese;
  if (builtInUpdateEntry_) updateTable->Set(kBuiltInUpdateHead, kBuiltInUpdateValue);
  updateFileProtected_ = false;
  const std::wstring readPath = SideFileToRead(updateFilePath, indexPath_);
  TextFileRead read;
  bool opened = !readPath.empty() && ReadTextLines(readPath, [this](std::wstring& line) {
    std::wstring_view value;
    std::wstring_view head = HeadBefore(line, &value);
    if (head.empty() || value.empty() || !updateTable) return;
    std::wstring key = UpdateFileKey(std::wstring(head));
    const std::wstring* present = updateTable->Find(key);
    if (key == kBuiltInUpdateHead && builtInUpdateEntry_) {
      present = nullptr;
      builtInUpdateEntry_ = false;
    }
    if (present)
      updateTable->Set(key, MergeRepeatedUpdate(*present, std::wstring(value)));
    else
      updateTable->Set(key, value);
    AddUpdatePrefixes(key);
  }, common::NarrowFileCodePages(pair_), &read);
  updateFileProtected_ = (opened && !read.clean) || (!opened && !readPath.empty());
  if (!opened) {
    ShowOk(kCannotOpenUserOrUpdate);
    return false;
  }
  return true;
}

bool DictBase::SaveUpdateFile() {
  std::vector<std::wstring> lines;
  if (updateTable) {
    for (const auto& [head, value] : *updateTable) {
      if (value.empty() || !IsStorableHead(head)) continue;
      if (builtInUpdateEntry_ && head == kBuiltInUpdateHead && value == kBuiltInUpdateValue) continue;
      lines.push_back(head + L"^" + common::ToOneLine(value));
    }
  }
  // Heads are unique and "^" ends each, so ordering whole lines orders the heads.
  std::sort(lines.begin(), lines.end(), [](const std::wstring& a, const std::wstring& b) {
    return HeadBefore(a) < HeadBefore(b);
  });
  if (updateFileProtected_) {
    ShowOk(KeptUnreadFileMessage(updateFilePath));
    return false;
  }
  // An existing file only, under its own name.
  if (updateFilePath.empty() || !platform::FileExists(updateFilePath) ||
      !platform::WriteFileAtomic(updateFilePath, EncodeUtf16LeLines(lines))) {
    ShowOk(L"无法打开Kxu文件！");
    return false;
  }
  return true;
}

// --- side lists ---

bool DictBase::LoadApsFile() {
  apsTable = MakeTable(kApsBuckets);
  bool opened = ReadTextLines(ProgramFile(L"KXtrans.APS"), [this](std::wstring& line) {
    std::wstring_view rest;
    std::wstring_view form = HeadBefore(line, &rest);
    apsTable->Set(form, HeadBefore(rest));
  });
  if (!opened) {
    ShowOk(L"指定的SWL/APS文件不存在，导入失败！");
    return false;
  }
  return true;
}

bool DictBase::LoadSaoFile(const std::wstring& path) {
  saoTable = MakeTable(kSaoBuckets);
  bool opened = ReadTextLines(path, [this](std::wstring& line) {
    std::wstring_view after;
    std::wstring word(HeadBefore(line, &after));
    std::wstring_view rest = word.empty() ? std::wstring_view(line) : DropLeadingCarets(after);
    while (!rest.empty()) {
      std::wstring* stored = saoTable->Find(word);
      if (!stored) {
        saoTable->Set(word, std::wstring(rest) + L"|");
        return;
      }
      std::size_t brace = rest.find(L'}');
      std::wstring_view group = rest.substr(0, brace == std::wstring_view::npos ? rest.size() : brace + 1);
      if (stored->find(group) == std::wstring::npos) stored->append(group).append(L"|");
      rest.remove_prefix(group.size());
    }
  });
  if (opened) return true;
  if (platform::ShowMessage(L"指定的sao文件不存在，要创建该文件吗？", L"创建文件",
                            platform::Buttons::YesNo, platform::Icon::Question) != platform::Answer::Yes)
    return false;
  // An existing list that could not be read is not replaced by an empty one.
  if (platform::FileExists(ExistingOrSame(path))) return false;
  return platform::WriteFileAtomic(path, {});
}

std::wstring DictBase::MergeValues(const std::wstring& first, const std::wstring& second) const {
  return MergeEntryValues(first, second);
}

}  // namespace dict
