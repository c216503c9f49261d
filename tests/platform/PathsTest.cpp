/*
 * Checks the path functions in three ways. Joining and splitting are plain text work and run from
 * tables; the program and user folders are steered through environment variables that are
 * overridden for a test or a block; the rest looks at real entries in a scratch folder. For work
 * folders, forked children hold one each until they are killed or released, so the sweep meets
 * both living and dead owners. The environment is shared by the process and copied at a fork, so
 * overrides come before the children.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cstdio>

#include "PlatformTestSupport.h"
#include "platform/File.h"

namespace platform {
namespace {

using platform_test::ScopedEnv;
using platform_test::ScratchFolder;

struct JoinCase {
  std::wstring folder, name, expected;
};

TEST(Paths, JoinPath) {
  // Slashes at the seam collapse to one, and backslashes become slashes throughout. The root must
  // survive the trimming, so "/" and "b" give "/b". An empty folder returns the name as it is,
  // even an absolute one, while an empty name leaves the closing slash, "a/".
  const JoinCase cases[] = {
      {L"a", L"b", L"a/b"},          {L"a/", L"b", L"a/b"},
      {L"a", L"/b", L"a/b"},         {L"a//", L"//b", L"a/b"},
      {L"a\\", L"\\b", L"a/b"},      {L"C:\\x", L"y\\z.txt", L"C:/x/y/z.txt"},
      {L"/", L"b", L"/b"},           {L"", L"b", L"b"},
      {L"", L"/abs", L"/abs"},       {L"a", L"", L"a/"},
      {L"/opt/中文", L"库.idx", L"/opt/中文/库.idx"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JoinPath(c.folder, c.name), c.expected) << NativePath(c.folder) << " + "
                                                       << NativePath(c.name);
  }
}

struct PartsCase {
  std::wstring path, folder, name, extension, stem;
};

TEST(Paths, FolderNameExtensionStem) {
  // The extension starts at the last dot of the name and includes it, so stem plus extension gives
  // the name back in each row. A dot at the front starts none (".profile"), nor does one in a
  // folder ("a.b/c"). Unlike JoinPath, the parts keep their backslashes, and the folder of
  // "/c.txt" is "/" and not empty.
  const PartsCase cases[] = {
      {L"a/b/c.txt", L"a/b", L"c.txt", L".txt", L"c"},
      {L"c.txt", L"", L"c.txt", L".txt", L"c"},
      {L"/c.txt", L"/", L"c.txt", L".txt", L"c"},
      {L"a\\b\\c.RTF", L"a\\b", L"c.RTF", L".RTF", L"c"},
      {L"a/b/", L"a/b", L"", L"", L""},
      {L"a.b/c", L"a.b", L"c", L"", L"c"},
      {L"x/.profile", L"x", L".profile", L"", L".profile"},
      {L"x/.hidden.txt", L"x", L".hidden.txt", L".txt", L".hidden"},
      {L"x.tar.gz", L"", L"x.tar.gz", L".gz", L"x.tar"},
      {L"name.", L"", L"name.", L".", L"name"},
      {L"", L"", L"", L"", L""},
      {L"/", L"/", L"", L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(NativePath(c.path));
    EXPECT_EQ(FolderOf(c.path), c.folder);
    EXPECT_EQ(FileNameOf(c.path), c.name);
    EXPECT_EQ(ExtensionOf(c.path), c.extension);
    EXPECT_EQ(StemOf(c.path), c.stem);
  }
  EXPECT_EQ(NormalizeSlashes(L"a\\b/c\\"), L"a/b/c/");
}

TEST(Paths, ModuleAndProgramFolder) {
  const std::wstring module = ModulePath();
  EXPECT_TRUE(FileExists(module));
  // Tied to the name the test program is built under; renaming that target means changing this
  // line.
  EXPECT_EQ(ExeFileName(), L"test_platform");
  EXPECT_EQ(JoinPath(FolderOf(module), ExeFileName()), module);
  {
    ScopedEnv home("VELUMIR_HOME", std::nullopt);
    EXPECT_EQ(ProgramFolder(), FolderOf(module));
  }
  {
    // Closing slashes go, however many there are, so that paths joined to the folder compare
    // equal.
    ScopedEnv home("VELUMIR_HOME", "/opt/velumir//");
    EXPECT_EQ(ProgramFolder(), L"/opt/velumir");
  }
  {
    // Set but empty counts like unset; taken literally, it would give an empty program folder.
    ScopedEnv home("VELUMIR_HOME", "");
    EXPECT_EQ(ProgramFolder(), FolderOf(module));
  }
}

// An installed program's files stand under the prefix its executable's path gives.
TEST(Paths, InstalledDataFolderFollowsTheExecutablesPath) {
  ScratchFolder scratch;
  // The space shows that the prefix is taken as it stands.
  const std::wstring prefix = scratch.Wide(L"any where");
  ASSERT_TRUE(CreateFolders(prefix + L"/share/velumir"));
  // This prefix has the right folder for the program but no share/velumir, so the shape of the
  // path alone must not be enough.
  ASSERT_TRUE(CreateFolders(scratch.Wide(L"bare/lib/velumir")));
  struct Case {
    std::wstring executable;
    std::wstring data;
  };
  // None of these executables is created: the answer comes from the path's text and from whether
  // the data folder exists. The first two rows differ in the program's name, which plays no part.
  const Case cases[] = {
      {prefix + L"/lib/velumir/Velumir", prefix + L"/share/velumir"},
      {prefix + L"/lib/velumir/OtherName", prefix + L"/share/velumir"},
      // A build folder, another folder name, a prefix without the data folder.
      {prefix + L"/app/Velumir", L""},
      {prefix + L"/lib/other/Velumir", L""},
      {prefix + L"/usr/velumir/Velumir", L""},
      {scratch.Wide(L"bare/lib/velumir/Velumir"), L""},
      {L"Velumir", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NativePath(c.executable));
    EXPECT_EQ(InstalledDataFolderFor(c.executable), c.data);
  }
  // The test program stands in its build folder: its own files are beside it.
  EXPECT_EQ(InstalledDataFolder(), L"");
  // Without an installed data folder, the answer falls back to the folder of the running program.
  EXPECT_EQ(ProgramDataFolder(), FolderOf(ModulePath()));
}

TEST(Paths, UserFolders) {
  // Holds for the whole test, so each default below can be written out in full.
  ScopedEnv home("HOME", "/home/u");
  {
    ScopedEnv data("XDG_DATA_HOME", "/x/data/");
    EXPECT_EQ(UserDataFolder(), L"/x/data");
  }
  // Unset, empty and relative values all lead to the default under HOME. A relative one would
  // otherwise make the folder depend on the current directory.
  for (std::optional<std::string> unusable : {std::optional<std::string>(std::nullopt),
                                              std::optional<std::string>(""),
                                              std::optional<std::string>("relative/data")}) {
    ScopedEnv data("XDG_DATA_HOME", unusable);
    EXPECT_EQ(UserDataFolder(), L"/home/u/.local/share");
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/x/cfg/");
    EXPECT_EQ(UserConfigFolder(), L"/x/cfg");
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", "relative/cfg");
    EXPECT_EQ(UserConfigFolder(), L"/home/u/.config");
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(UserConfigFolder(), L"/home/u/.config");
  }
  {
    ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1000");
    EXPECT_EQ(RuntimeFolder(), L"/run/user/1000");
  }
  {
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmp("TMPDIR", "/var/tmp/");
    ScopedEnv cache("XDG_CACHE_HOME", std::nullopt);
    EXPECT_EQ(TempFolder(), L"/var/tmp");
    EXPECT_EQ(UserCacheFolder(), L"/home/u/.cache");
    // The fallback goes below the user's cache folder and not to TMPDIR, although that is set
    // here.
    EXPECT_EQ(RuntimeFolder(), L"/home/u/.cache/velumir-runtime");
  }
  {
    // An empty value is no answer either, and the fallback then follows a cache folder that has
    // been moved.
    ScopedEnv runtime("XDG_RUNTIME_DIR", "");
    ScopedEnv cache("XDG_CACHE_HOME", "/x/cache");
    EXPECT_EQ(RuntimeFolder(), L"/x/cache/velumir-runtime");
  }
  {
    ScopedEnv tmp("TMPDIR", std::nullopt);
    EXPECT_EQ(TempFolder(), L"/tmp");
  }
}

TEST(Paths, TempWorkFolderIsPrivateAndGoesWithItsContent) {
  ScratchFolder scratch;
  // Sends the work folders into the scratch folder, where the listing at the end can show that
  // nothing was left.
  ScopedEnv tmp("TMPDIR", NativePath(scratch.Wide()));
  // Lives outside the block, because the path is needed after the destructors have run.
  std::wstring kept;
  {
    TempWorkFolder first(L"velumir-convert-");
    TempWorkFolder second(L"velumir-convert-");
    ASSERT_TRUE(first.Ok() && second.Ok());
    EXPECT_NE(first.Path(), second.Path());
    const std::wstring prefix = scratch.Wide(L"velumir-convert-");
    EXPECT_EQ(first.Path().substr(0, prefix.size()), prefix);
    // The ending has six characters. The sweep test below depends on this length, as a folder with
    // a longer ending is left alone.
    EXPECT_EQ(first.Path().size(), prefix.size() + 6);
    struct stat st {};
    ASSERT_EQ(::stat(NativePath(first.Path()).c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The owner alone may enter, whatever the umask of the process running the tests allows
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Nested folders and a file make sure that removal goes all the way down; removing just the
    // top folder would fail while it has content.
    ASSERT_TRUE(CreateFolders(JoinPath(first.Path(), L"out/deep")));
    ASSERT_TRUE(WriteFileAtomic(JoinPath(first.Path(), L"out/deep/文件.rtf"), "{\\rtf1}"));
    kept = first.Path();
  }
  EXPECT_FALSE(FolderExists(kept));
  EXPECT_TRUE(ListFolder(scratch.Wide()).empty());

  // The parent is not created on demand: the object reports failure through Ok and keeps an empty
  // path.
  ScopedEnv missing("TMPDIR", NativePath(scratch.Wide(L"no/such/folder")));
  TempWorkFolder none(L"velumir-convert-");
  EXPECT_FALSE(none.Ok());
  EXPECT_TRUE(none.Path().empty());
}

// A process that makes a work folder with a document in it, tells its path and waits (standing
// for a conversion in progress) until it is killed or let go.
class WorkFolderHolder {
 public:
  // The child sends its folder's path through toParent, then waits on toChild. When the
  // constructor returns, the path has been read to its end, so the folder exists by then, or Path
  // is empty if it could not be made.
  WorkFolderHolder() {
    int toParent[2], toChild[2];
    if (::pipe(toParent) != 0 || ::pipe(toChild) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toParent[0]);
      ::close(toChild[1]);
      {
        // Stands in a block of its own because _exit runs no destructors: on a normal release,
        // leaving the block is what removes the folder.
        TempWorkFolder work(L"velumir-convert-");
        const std::string path = WideToUtf8(work.Path());
        if (work.Ok() && CreateFolders(JoinPath(work.Path(), L"in")))
          WriteFileAtomic(JoinPath(work.Path(), L"in/document.rtf"), "{\\rtf1 claim}");
        // Sent after the document has been written, so a parent that has the path can count on the
        // attempt to fill the folder being over.
        if (::write(toParent[1], path.data(), path.size()) < 0) ::_exit(1);
        ::close(toParent[1]);
        char byte;
        // Tries again only after an error such as an interrupted call. End of file gives 0 and
        // ends the wait, once the parent closes its end.
        while (::read(toChild[0], &byte, 1) < 0) {}
      }
      ::_exit(0);
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    release_ = toChild[1];
    std::string path;
    char buffer[256];
    // The path may arrive in several pieces, so reading goes on to end of file. That comes only
    // because both sides close their writing ends; the parent's copy is closed just above.
    for (ssize_t n; (n = ::read(toParent[0], buffer, sizeof buffer)) > 0;) path.append(buffer, n);
    ::close(toParent[0]);
    path_ = Utf8ToWide(path);
  }
  ~WorkFolderHolder() {
    // Closing comes before waiting: it is the child's signal to finish, and in the other order
    // both would wait for each other.
    if (release_ >= 0) ::close(release_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  // The child gets no chance to remove its folder, and once it has been waited for it holds no
  // open files. Clearing pid_ keeps the destructor from waiting a second time.
  void Kill() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::wstring& Path() const { return path_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  std::wstring path_;
};

// Conversions killed midway leave their folders; the start-up sweep takes only those.
TEST(Paths, StaleWorkFoldersOfKilledProcessesGoAndNothingElse) {
  ScratchFolder scratch;
  ScopedEnv tmp("TMPDIR", NativePath(scratch.Wide()));
  // Made after TMPDIR is changed, since each child takes over the environment at its fork. Both
  // are still running when their folders are checked.
  WorkFolderHolder killed, live;
  ASSERT_TRUE(FolderExists(killed.Path()) && FolderExists(live.Path()));
  killed.Kill();
  // Belongs to the process that does the sweeping, which must spare its own folders as well as
  // those of others.
  TempWorkFolder own(L"velumir-convert-");
  ASSERT_TRUE(own.Ok());
  // Elsewhere, what a link in the temporary folder points at.
  ScratchFolder outside;
  ASSERT_TRUE(WriteFileAtomic(outside.Wide(L"keep.txt"), "mine"));
  // The ending "linked" has the right six characters, so the name alone would qualify. Following
  // the link would remove keep.txt in a folder that has nothing to do with the sweep.
  ASSERT_EQ(::symlink(outside.Path().c_str(), NativePath(scratch.Wide(L"velumir-convert-linked")).c_str()), 0);
  ASSERT_TRUE(WriteFileAtomic(scratch.Wide(L"velumir-convert-afile1"), "x"));
  ASSERT_TRUE(CreateFolders(scratch.Wide(L"velumir-convert-longer-name")));
  ASSERT_TRUE(CreateFolders(scratch.Wide(L"other-convert-abcdef")));
  // A folder left before folders were locked holds no lock either.
  ASSERT_TRUE(CreateFolders(scratch.Wide(L"velumir-convert-old123/profile")));
  ASSERT_TRUE(WriteFileAtomic(scratch.Wide(L"velumir-convert-old123/profile/user.xcu"), "x"));

  // Two go: the killed child's folder and "old123", which nobody holds. The rest stay for a held
  // lock, for being a file or a link, for an ending longer than six characters, or for another
  // prefix.
  EXPECT_EQ(RemoveStaleWorkFolders(L"velumir-convert-"), 2);
  const struct {
    std::wstring path;
    bool stays;
  } cases[] = {
      {killed.Path(), false},
      {scratch.Wide(L"velumir-convert-old123"), false},
      {live.Path(), true},
      {own.Path(), true},
      {scratch.Wide(L"velumir-convert-afile1"), true},
      {scratch.Wide(L"velumir-convert-longer-name"), true},
      {scratch.Wide(L"other-convert-abcdef"), true},
      {outside.Wide(L"keep.txt"), true},
  };
  for (const auto& c : cases) {
    struct stat st {};
    // Uses lstat so that the check looks at the entry itself and works alike for files and
    // folders.
    EXPECT_EQ(::lstat(NativePath(c.path).c_str(), &st) == 0, c.stays) << WideToUtf8(c.path);
  }
  struct stat link {};
  EXPECT_EQ(::lstat(NativePath(scratch.Wide(L"velumir-convert-linked")).c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_TRUE(FileExists(JoinPath(live.Path(), L"in/document.rtf")));

  live.Kill();
  // With its holder dead, the folder spared before is now the single one to go. The one held by
  // this process stays a second time.
  EXPECT_EQ(RemoveStaleWorkFolders(L"velumir-convert-"), 1);
  EXPECT_FALSE(FolderExists(live.Path()));
  EXPECT_TRUE(FolderExists(own.Path()));
}

class FileSystem : public testing::Test {
 protected:
  // A failed assertion here ends just this helper; the calling test is marked as failed but runs
  // on.
  void Put(const std::wstring& name, std::string_view bytes = "x") {
    ASSERT_TRUE(WriteFileAtomic(scratch.Wide(name), bytes));
  }
  void Folder(const std::wstring& name) { ASSERT_TRUE(CreateFolders(scratch.Wide(name))); }
  ScratchFolder scratch;
};

TEST_F(FileSystem, ExistsSizeAndCreateFolders) {
  Put(L"f.txt", "12345");
  EXPECT_TRUE(FileExists(scratch.Wide(L"f.txt")));
  EXPECT_FALSE(FolderExists(scratch.Wide(L"f.txt")));
  EXPECT_TRUE(FolderExists(scratch.Wide()));
  EXPECT_FALSE(FileExists(scratch.Wide()));
  EXPECT_FALSE(FileExists(L""));
  EXPECT_EQ(FileSize(scratch.Wide(L"f.txt")), 5);
  // No value, rather than 0, keeps a folder or an absent file apart from an empty file.
  EXPECT_EQ(FileSize(scratch.Wide()), std::nullopt);
  EXPECT_EQ(FileSize(scratch.Wide(L"none")), std::nullopt);

  EXPECT_TRUE(CreateFolders(scratch.Wide(L"a/b/c")));
  // Folders that are already there count as success, so callers need not check first.
  EXPECT_TRUE(CreateFolders(scratch.Wide(L"a/b/c")));
  EXPECT_TRUE(FolderExists(scratch.Wide(L"a/b/c")));
  // A regular file stands where a parent folder would be needed, so nothing can be made below it.
  EXPECT_FALSE(CreateFolders(scratch.Wide(L"f.txt/sub")));
  EXPECT_FALSE(CreateFolders(L""));
}

TEST_F(FileSystem, WritableAndExecutableByMode) {
  Put(L"plain.txt");
  Put(L"tool.sh", "#!/bin/sh\n");
  ASSERT_EQ(::chmod(platform::NativePath(scratch.Wide(L"tool.sh")).c_str(), 0755), 0);
  EXPECT_TRUE(IsWritable(scratch.Wide(L"plain.txt")));
  EXPECT_FALSE(IsExecutable(scratch.Wide(L"plain.txt")));
  EXPECT_TRUE(IsExecutable(scratch.Wide(L"tool.sh")));
  // A folder counts as executable when it can be searched.
  EXPECT_TRUE(IsExecutable(scratch.Wide()));
  EXPECT_FALSE(IsExecutable(scratch.Wide(L"none")));
  EXPECT_FALSE(IsWritable(scratch.Wide(L"none")));
  EXPECT_FALSE(IsExecutable(L""));
  EXPECT_FALSE(IsWritable(L""));
}

struct PrivateCase {
  std::wstring name;
  bool folder;
  // The result is the old mode with the group's and others' bits cleared, 0664 & 0700 = 0600.
  // Nothing is added for the owner: 0444 becomes 0400 and not 0600.
  mode_t before, after;
};

TEST_F(FileSystem, MakePrivateTakesTheGroupsAndOthersPermissionsAway) {
  const PrivateCase cases[] = {
      {L"open.txt", false, 0664, 0600}, {L"tool.sh", false, 0755, 0700},
      {L"mine.txt", false, 0600, 0600}, {L"read-only.txt", false, 0444, 0400},
      {L"folder", true, 0755, 0700},    {L"shared", true, 0777, 0700},
  };
  for (const PrivateCase& test : cases) {
    SCOPED_TRACE(NativePath(test.name));
    if (test.folder) Folder(test.name);
    else Put(test.name);
    const std::string native = NativePath(scratch.Wide(test.name));
    ASSERT_EQ(::chmod(native.c_str(), test.before), 0);
    EXPECT_TRUE(MakePrivate(scratch.Wide(test.name)));
    struct stat st {};
    ASSERT_EQ(::stat(native.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, test.after);
  }
  EXPECT_FALSE(MakePrivate(scratch.Wide(L"none")));
  EXPECT_FALSE(MakePrivate(L""));
}

TEST_F(FileSystem, SocketExistsOnlyForASocket) {
  Put(L"plain.txt");
  const std::string socketPath = NativePath(scratch.Wide(L"bus"));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address {};
  address.sun_family = AF_UNIX;
  // The address holds the path in a small fixed array, so a deep scratch folder might not fit.
  // Strictly less leaves room for the closing zero, which the empty initialiser has already put
  // there.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  // Binding creates the entry in the folder. Nobody listens on it, so SocketExists must go by the
  // kind of entry and not by whether a connection succeeds.
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  EXPECT_TRUE(SocketExists(scratch.Wide(L"bus")));
  EXPECT_FALSE(SocketExists(scratch.Wide(L"plain.txt")));
  EXPECT_FALSE(SocketExists(scratch.Wide()));
  EXPECT_FALSE(SocketExists(scratch.Wide(L"none")));
  EXPECT_FALSE(SocketExists(L""));
  ::close(fd);
}

TEST_F(FileSystem, FindExistingFileToleratesLetterCase) {
  Folder(L"Sub");
  Put(L"Sub/Config.INI");
  // Begins with a non-ASCII capital, so comparing without case must go beyond the letters A to Z.
  Put(L"ÄRGER.txt");
  // A folder of the looked-for name must not win over a file of another case.
  Folder(L"data.tc");
  Put(L"DATA.TC");
  const std::wstring expected = scratch.Wide(L"Sub/Config.INI");
  // A path that exists as written comes back unchanged, even with its backslash. Otherwise the
  // parts take their spelling from the disk, so "sub\config.ini" gives "Sub/Config.INI", while
  // "./" is kept. A name that matches only a folder gives no value.
  struct Case {
    std::wstring lookup;
    std::optional<std::wstring> found;
  } cases[] = {
      {L"Sub/Config.INI", expected},
      {L"sub/config.ini", expected},
      {L"SUB/CONFIG.INI", expected},
      {L"Sub/./config.ini", scratch.Wide(L"Sub/./Config.INI")},
      {L"ärger.TXT", scratch.Wide(L"ÄRGER.txt")},
      {L"data.tc", scratch.Wide(L"DATA.TC")},
      {L"sub", std::nullopt},
      {L"sub/", std::nullopt},
      {L"sub/none.ini", std::nullopt},
      {L"none/config.ini", std::nullopt},
      // Written on Windows: backslashes separate.
      {L"Sub\\Config.INI", scratch.Wide(L"Sub\\Config.INI")},
      {L"sub\\config.ini", expected},
      {L"sub\\none.ini", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindExistingFile(scratch.Wide(c.lookup)), c.found) << NativePath(c.lookup);
  }
  EXPECT_EQ(FindExistingFile(L""), std::nullopt);
}

TEST_F(FileSystem, BackslashesSeparateUnlessTheNameHasThem) {
  Folder(L"知识库");
  Put(L"知识库/英中.idx");
  {
    // Made through the C library, so the backslash goes to the system as part of the name. Calls
    // of this library treat it as a separator when no such name exists.
    std::FILE* f = std::fopen((scratch.Path() / "odd\\name.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("literal", f);
    std::fclose(f);
  }
  EXPECT_TRUE(FileExists(scratch.Wide(L"知识库\\英中.idx")));
  EXPECT_TRUE(FolderExists(scratch.Wide() + L"\\知识库"));
  // The name exists literally, so it wins over a file name.txt in a folder "odd"; 7 is the length
  // of "literal".
  EXPECT_EQ(FileSize(scratch.Wide(L"odd\\name.txt")), 7);  // a Linux name with a backslash
  EXPECT_EQ(ListFolder(scratch.Wide()), (std::vector<std::wstring>{L"odd\\name.txt", L"知识库"}));
}

TEST_F(FileSystem, ListFolderMatchesPatternsWithoutCase) {
  for (const wchar_t* name : {L"a.idx", L"B.IDX", L"c.txt", L"ab.txt", L"x.idx.bak"}) Put(name);
  Folder(L"Lib1");
  Folder(L"lib2.idx");
  const std::wstring folder = scratch.Wide();
  using Names = std::vector<std::wstring>;
  // A star also matches nothing, so "*.IDX*" finds a.idx, while "?" needs exactly one character
  // and passes over ab.txt. Matching ignores case but the order does not: "B.IDX" comes before
  // "a.idx". Folders are listed among the files unless only folders are asked for.
  struct Case {
    std::wstring pattern;
    bool foldersOnly;
    Names expected;
  } cases[] = {
      {L"*.idx", false, Names{L"B.IDX", L"a.idx", L"lib2.idx"}},
      {L"*.IDX*", false, Names{L"B.IDX", L"a.idx", L"lib2.idx", L"x.idx.bak"}},
      {L"?.txt", false, Names{L"c.txt"}},
      {L"a*", false, Names{L"a.idx", L"ab.txt"}},
      {L"**b*.t?t", false, Names{L"ab.txt"}},
      {L"*", true, Names{L"Lib1", L"lib2.idx"}},
      {L"LIB*", true, Names{L"Lib1", L"lib2.idx"}},
      {L"none*", false, Names{}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ListFolder(folder, c.pattern, c.foldersOnly), c.expected) << NativePath(c.pattern);
  }
  // Without a pattern everything is listed: five files and two folders.
  EXPECT_EQ(ListFolder(folder).size(), 7u);
  EXPECT_TRUE(ListFolder(scratch.Wide(L"none")).empty());
}

}  // namespace
}  // namespace platform
