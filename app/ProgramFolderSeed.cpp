#include "app/ProgramFolderSeed.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"

namespace app {
namespace {

namespace fs = std::filesystem;

enum class Replace { Never, WhenNewer };

fs::path Native(const std::wstring& path) { return fs::path(platform::NativePath(path)); }
std::wstring Wide(const fs::path& path) { return platform::Utf8ToWide(path.string()); }

class Seeder {
 public:
  explicit Seeder(fs::path folder) : folder_(std::move(folder)) {}

  // One file to target (a path below the folder); a source that is not there is no failure.
  void File(const fs::path& source, const fs::path& relative, Replace replace) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) return;
    const fs::path target = folder_ / relative;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (fs::exists(status)) {
      if (replace == Replace::Never || !fs::is_regular_file(fs::status(target, ec))) return;
      const auto sourceTime = fs::last_write_time(source, ec);
      if (ec) return Failed(target);
      const auto targetTime = fs::last_write_time(target, ec);
      if (!ec && sourceTime <= targetTime) return;
    }
    if (!platform::CreateFolders(Wide(target.parent_path())) ||
        !platform::CopyFileTo(Wide(source), Wide(target), replace == Replace::WhenNewer))
      return Failed(target);
    // The source's time: a later, newer one replaces this copy again, an older one does not.
    fs::last_write_time(target, fs::last_write_time(source, ec), ec);
  }

  // Every file below source, to the same place below target; replaceWhenNewer picks those that
  // a newer source replaces.
  template <typename Pick>
  void Tree(const fs::path& source, const fs::path& target, Pick replaceWhenNewer) {
    std::error_code ec;
    if (!fs::is_directory(source, ec)) return;
    for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const fs::path relative = it->path().lexically_relative(source);
      File(it->path(), target / relative,
           replaceWhenNewer(relative) ? Replace::WhenNewer : Replace::Never);
    }
  }

  std::vector<std::wstring> failures;

 private:
  void Failed(const fs::path& target) { failures.push_back(Wide(target)); }

  fs::path folder_;
};

// A knowledge base's own word list and the note on its source hold nothing of the user's.
bool MadeByTheBuild(const fs::path& relative) {
  auto parts = std::distance(relative.begin(), relative.end());
  if (parts != 2) return false;
  return relative.extension() == ".Bnd" || relative.filename() == "FreeDict.txt";
}

}  // namespace

std::vector<std::wstring> SeedProgramFolder(const std::wstring& folder,
                                            const SeedSources& sources) {
  if (!platform::CreateFolders(folder)) return {folder};
  Seeder seeder(Native(folder));
  const fs::path data = Native(sources.dataFolder);
  seeder.Tree(data / "home", fs::path(), [](const fs::path&) { return false; });
  for (const char* list : {"engkx.bnd", "chnkx.bnd"})
    seeder.File(data / list, list, Replace::WhenNewer);
  seeder.Tree(data / "KnowledgeLibs", "KnowledgeLibs", MadeByTheBuild);
  std::error_code ec;
  const fs::path plugins = Native(sources.pluginFolder);
  for (fs::directory_iterator it(plugins, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".so")
      seeder.File(it->path(), it->path().filename(), Replace::WhenNewer);
  }
  // The local database is shipped with the program and never created by it: an empty one lets
  // the cloud client set up its tables.
  const std::wstring database = platform::JoinPath(folder, L"data.tc");
  if (platform::CreateNewFile(database) == platform::NewFileResult::Failed)
    seeder.failures.push_back(database);
  return seeder.failures;
}

}  // namespace app
