// Program folder, path joining and file-system tests. Paths are std::wstring joined with "/";
// they reach the operating system as UTF-8.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// UTF-8 form of a path for system calls. Backslashes (paths written on Windows, as in settings
// and index files) separate folders unless the path exists as written.
std::string NativePath(std::wstring_view path);

// Full path of the running executable.
std::wstring ModulePath();
// The program folder, the user's settings, knowledge bases and database: VELUMIR_HOME when set;
// else, for an installed program, "velumir" in UserDataFolder; else the executable's folder. No
// trailing "/".
std::wstring ProgramFolder();
// An installed program's own files, "<prefix>/share/velumir", where the executable is
// "<prefix>/lib/velumir/<name>" (started through "<prefix>/bin/velumir") and that folder
// exists; "" for a program run where it was built. The prefix comes from the executable's path,
// so an installed tree works wherever it is put.
std::wstring InstalledDataFolder();
// The same for the executable at the given path.
std::wstring InstalledDataFolderFor(std::wstring_view executable);
// The folder of the program's own files that it reads and never writes (the input-method
// tables, the font aliases, and the knowledge bases and files it puts into a new program
// folder): InstalledDataFolder, else the executable's folder.
std::wstring ProgramDataFolder();
// File name of the executable without folder ("Velumir").
std::wstring ExeFileName();
// $XDG_CONFIG_HOME, else ~/.config; no trailing "/".
std::wstring UserConfigFolder();
// $XDG_DATA_HOME, else ~/.local/share; no trailing "/".
std::wstring UserDataFolder();
// $XDG_CACHE_HOME, else ~/.cache; no trailing "/".
std::wstring UserCacheFolder();
// $XDG_RUNTIME_DIR when it holds an absolute path, else "".
std::wstring SessionRuntimeFolder();
// SessionRuntimeFolder, else "<UserCacheFolder>/velumir-runtime": a folder of this user alone (the
// fallback is not created here).
std::wstring RuntimeFolder();
std::wstring TempFolder();

// A new folder of this user alone (mode 0700) under TempFolder, named prefix and six random
// characters; removed with everything in it when destroyed. The folder stays locked (flock on
// the folder itself) while the object lives, so that RemoveStaleWorkFolders can tell the folder
// of a killed process from one in use.
class TempWorkFolder {
 public:
  explicit TempWorkFolder(std::wstring_view prefix);
  ~TempWorkFolder();
  TempWorkFolder(const TempWorkFolder&) = delete;
  TempWorkFolder& operator=(const TempWorkFolder&) = delete;
  // False when the folder could not be made.
  bool Ok() const { return !path_.empty(); }
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
  int lockFd_ = -1;
};

// Removes the folders "<prefix>XXXXXX" under TempFolder that TempWorkFolder made for this user
// and that no live process holds (left by a kill). Symbolic links, files and other users'
// folders stay; nothing is followed out of the temporary folder. Returns how many went.
int RemoveStaleWorkFolders(std::wstring_view prefix);
// The prefix of the work folders of Word conversions (profile, the document as RTF and Word),
// which the start-up sweeps as above.
inline constexpr std::wstring_view kConversionFolderPrefix = L"velumir-convert-";

// Joins with exactly one "/" between the parts; backslashes in either part become "/".
// An empty folder gives the name alone (never a path under the root).
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);
// Backslashes to "/".
std::wstring NormalizeSlashes(std::wstring_view path);
// These four take "/" and "\\" as separators.
std::wstring FolderOf(std::wstring_view path);     // "" when there is none; "/" for "/x"
std::wstring FileNameOf(std::wstring_view path);
std::wstring ExtensionOf(std::wstring_view path);  // with the dot, "" when none or ".name"
std::wstring StemOf(std::wstring_view path);       // file name without extension

bool FileExists(std::wstring_view path);    // a regular file
bool FolderExists(std::wstring_view path);
bool CreateFolders(std::wstring_view path);  // with parents; true when it exists afterwards
bool RemoveFile(std::wstring_view path);  // files only, not folders
bool RemoveEmptyFolder(std::wstring_view path);  // an empty folder only
// Fails when to already exists; use WriteFileAtomic to replace a file.
bool RenameFile(std::wstring_view from, std::wstring_view to);
// Copies through a temporary file, so to is either untouched or complete; it takes the
// mode of from. Fails when to exists and overwrite is false (EEXIST), when to is from itself,
// and when either is not a regular file (EISDIR for a folder); a false leaves errno set to
// why.
bool CopyFileTo(std::wstring_view from, std::wstring_view to, bool overwrite);
std::optional<long long> FileSize(std::wstring_view path);

// The existing file at path, or one whose components differ only in letter case (ASCII and
// Unicode simple case); nullopt when none exists. A variant found is given with "/" only.
std::optional<std::wstring> FindExistingFile(std::wstring_view path);
// FindExistingFile, or path itself when no file answers to it (for a file about to be made).
std::wstring ExistingFileOr(std::wstring_view path);
// True when both paths name one existing file (links and letter case variants included); for
// paths without a file, when they are equal.
bool IsSameFile(std::wstring_view a, std::wstring_view b);
// True when the process may write the existing file or folder at path.
bool IsWritable(std::wstring_view path);
// Why the process may not write the file at path, in the system's words ("Permission denied",
// "No such file or directory", "Is a directory"); empty when it may.
std::string FileWriteError(std::wstring_view path);
// True when the process may run the existing file (or search the folder) at path.
bool IsExecutable(std::wstring_view path);
// True when a local socket stands at path.
bool SocketExists(std::wstring_view path);
// Takes every permission of the group and of others from the existing file or folder at path;
// the owner's stay. False when there is none or its mode cannot be changed.
bool MakePrivate(std::wstring_view path);

// Names (not paths) in a folder matching a pattern with * and ?, case-insensitive, sorted;
// files and folders alike unless foldersOnly.
std::vector<std::wstring> ListFolder(std::wstring_view folder, std::wstring_view pattern = L"*",
                                     bool foldersOnly = false);

}  // namespace platform
