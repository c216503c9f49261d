/*
 * Exercises the file layer on real files in throwaway folders: atomic rewriting, copying,
 * renaming, removing, private and exclusive creation, reads at an offset, and the sweeps for what
 * ended processes leave. The tests mostly seed files with WriteFileAtomic, call one operation,
 * then compare content, mode bits and the folder listing, where a stray temporary file shows up as
 * an extra name. Steps that need lower rights or a sudden kill run in forked children, which
 * report through an exit status or a pipe. The umask, errno and file modes are state shared
 * between steps, so their order matters.
 */
#include "platform/File.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "PlatformTestSupport.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/Utf.h"

namespace platform {
namespace {

using platform_test::ScratchFolder;

// Uses lstat, so a symbolic link reports its own type and not its target's; the link tests depend
// on that for S_ISLNK. A failed call gives 0, which no existing entry has, since its type bits are
// set.
mode_t ModeOf(const std::wstring& path) {
  struct stat st;
  return ::lstat(NativePath(path).c_str(), &st) == 0 ? st.st_mode : 0;
}

// A failed read is recorded but does not end the test, and it keeps an unreadable file from
// passing as an empty one where "" is expected.
std::string Contents(const std::wstring& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(path, bytes)) << NativePath(path);
  return bytes;
}

// Runs body in a child process that, when the tests run as root, first becomes "nobody",
// so folder permissions bind; returns whether body returned true there.
bool RunUnprivileged(const std::function<bool()>& body) {
  // The child works on a copy of the memory, so body may read what it captured, but nothing it
  // changes comes back. Expectations that fail inside it would be lost too; only the exit status
  // crosses over.
  pid_t pid = ::fork();
  if (pid == 0) {
    // The group has to go first: once setuid has given up root, the process may no longer change
    // its group. Leaving through _exit runs no destructors, so the child does not tear down
    // objects it shares with the parent's test.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The exit code means something only after a normal exit, so a child ended by a signal counts as
  // false as well.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class WriteFileAtomicTest : public testing::Test {
 protected:
  // Members are initialised in the order of declaration, and file is built from scratch, so
  // scratch must stay above it.
  ScratchFolder scratch;
  std::wstring file = scratch.Wide(L"data.txt");
};

TEST_F(WriteFileAtomicTest, CreatesFileWithUmaskModeAndLeavesNoTempFile) {
  // The umask belongs to the whole process. It is set to a known value, so a new file gets 0666
  // without 022, which is 0644, and it is put back before an assertion can leave the test.
  const mode_t oldMask = ::umask(022);
  std::string error;
  // The length 4 is passed because the literal holds a zero byte, where a plain C string would end
  // after "a". The byte 0xFF is not valid UTF-8, so the content must travel as raw bytes.
  const bool ok = WriteFileAtomic(file, std::string("a\0b\xFF", 4), &error);
  ::umask(oldMask);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(Contents(file), std::string("a\0b\xFF", 4));
  EXPECT_EQ(ModeOf(file) & 0777, 0644u);
  EXPECT_EQ(ListFolder(scratch.Wide()), std::vector<std::wstring>{L"data.txt"});
}

TEST_F(WriteFileAtomicTest, ReplacesContentAndKeepsPermissions) {
  ASSERT_TRUE(WriteFileAtomic(file, "old old old"));
  ASSERT_EQ(::chmod(NativePath(file).c_str(), 0640), 0);
  // 0640 differs from the mode a fresh file would get under a common umask, so finding it again
  // shows that it was carried over to the new content.
  ASSERT_TRUE(WriteFileAtomic(file, "new"));
  EXPECT_EQ(Contents(file), "new");
  EXPECT_EQ(ModeOf(file) & 07777, 0640u);
  // Empty content is a real rewrite that leaves an empty file, not a request to do nothing.
  ASSERT_TRUE(WriteFileAtomic(file, ""));
  EXPECT_EQ(Contents(file), "");
  EXPECT_EQ(ListFolder(scratch.Wide()), std::vector<std::wstring>{L"data.txt"});
}

// A kill between the first byte and the rename leaves the temporary file: it is no more open
// than the file it is to replace (a private key file stays private).
TEST_F(WriteFileAtomicTest, TheTemporaryFileHasTheOldFilesModeFromTheStart) {
  struct Case {
    mode_t old;  // 0: no file yet
    mode_t temporary;
  };
  const mode_t oldMask = ::umask(022);
  for (const Case c : {Case{0600, 0600}, Case{0640, 0640}, Case{0, 0644}}) {
    SCOPED_TRACE(c.old);
    // The result is ignored because the first round has no file yet. Later rounds must drop the
    // previous round's file, or the case with mode 0 would inherit its permissions.
    RemoveFile(file);
    if (c.old) {
      ASSERT_TRUE(WriteFileAtomic(file, "old"));
      ASSERT_EQ(::chmod(NativePath(file).c_str(), c.old), 0);
    }
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(file));
    // Written but not committed: this is the state a kill would leave, with the temporary file
    // beside the target.
    ASSERT_TRUE(writer.Write("secret"));
    std::wstring temporary;
    // Apart from data.txt, which is absent in the third round, the temporary file is the one entry
    // in the folder, so whatever has another name is it.
    for (const std::wstring& name : ListFolder(scratch.Wide()))
      if (name != L"data.txt") temporary = scratch.Wide(name);
    ASSERT_FALSE(temporary.empty());
    EXPECT_EQ(ModeOf(temporary) & 0777, c.temporary);
    ASSERT_TRUE(writer.Commit());
    // The commit must not change the mode again: with an old mode of 0600, both the temporary and
    // the final file have 0600.
    EXPECT_EQ(ModeOf(file) & 0777, c.temporary);
  }
  ::umask(oldMask);
}

// The library check file a killed process leaves: gone with its process, kept while the
// process lives, and nothing of another shape is touched.
TEST_F(WriteFileAtomicTest, FilesNamedAfterAGoneProcessAreSwept) {
  // Gives a process number that was real a moment ago and has now ended. The wait is needed
  // because a child not yet waited for still exists as a zombie, and its number would look alive.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const std::string gone = std::to_string(child), live = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool swept;
  };
  // The first two rows have the full shape, prefix, ended number, dash, counter and suffix. Each
  // other row breaks one part: the process lives, the ending is longer, the counter is absent, a
  // letter precedes the number, the number is absent, or the prefix differs.
  const Case cases[] = {
      {"vlmr-check-" + gone + "-1.so", true},
      {"vlmr-check-" + gone + "-17.so", true},
      {"vlmr-check-" + live + "-1.so", false},
      {"vlmr-check-" + gone + "-1.so.bak", false},
      {"vlmr-check-" + gone + ".so", false},
      {"vlmr-check-x" + gone + "-1.so", false},
      {"vlmr-check--1.so", false},
      {"other-" + gone + "-1.so", false},
  };
  for (const Case& c : cases) ASSERT_TRUE(WriteFileAtomic(scratch.Wide(Utf8ToWide(c.name)), "x"));
  // A folder of that shape is no file of ours.
  const std::wstring folder = scratch.Wide(Utf8ToWide("vlmr-check-" + gone + "-2.so"));
  ASSERT_TRUE(CreateFolders(folder));
  // The count covers removed files: the ones with counters 1 and 17. The folder with counter 2 is
  // neither removed nor counted.
  EXPECT_EQ(RemoveStaleProcessFiles(scratch.Wide(), "vlmr-check-", ".so"), 2);
  for (const Case& c : cases)
    EXPECT_EQ(FileExists(scratch.Wide(Utf8ToWide(c.name))), !c.swept) << c.name;
  EXPECT_TRUE(FolderExists(folder));
}

TEST_F(WriteFileAtomicTest, WritesThroughALinkAndKeepsTheLink) {
  ASSERT_TRUE(WriteFileAtomic(file, "old"));
  const std::wstring link = scratch.Wide(L"link.txt");
  ASSERT_EQ(::symlink("data.txt", NativePath(link).c_str()), 0);
  ASSERT_TRUE(WriteFileAtomic(link, "new"));
  // A rename onto the link's own name would replace the link by a regular file, so the writer has
  // to find the target first and replace that.
  EXPECT_TRUE(S_ISLNK(ModeOf(link)));
  EXPECT_EQ(Contents(file), "new");
}

TEST_F(WriteFileAtomicTest, ADanglingLinkStaysALinkAndGetsItsTarget) {
  const std::wstring link = scratch.Wide(L"link.txt");
  // At this point neither "sub" nor data.txt exists. The system can only walk through "sub/.."
  // when "sub" is there, so the folder is made before the write.
  ASSERT_EQ(::symlink("sub/../data.txt", NativePath(link).c_str()), 0);
  ASSERT_TRUE(CreateFolders(scratch.Wide(L"sub")));
  ASSERT_TRUE(WriteFileAtomic(link, "made"));
  EXPECT_TRUE(S_ISLNK(ModeOf(link)));
  EXPECT_EQ(Contents(file), "made");
  // A link into a missing folder fails to write and stays.
  const std::wstring chain = scratch.Wide(L"into-missing.txt");
  // Shortening "gone/../gone2.txt" as text would give a writable name in the scratch folder. The
  // write must fail as the system's own path walk would, because "gone" is absent.
  ASSERT_EQ(::symlink(NativePath(scratch.Wide(L"gone/../gone2.txt")).c_str(),
                      NativePath(chain).c_str()), 0);
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(chain, "x", &error));  // its folder "gone" does not exist
  EXPECT_TRUE(S_ISLNK(ModeOf(chain)));
}

TEST_F(WriteFileAtomicTest, RefusesAFolderAndLeavesIt) {
  const std::wstring folder = scratch.Wide(L"sub");
  ASSERT_TRUE(CreateFolders(folder));
  // The content makes a loss visible: had the folder been emptied or replaced, keep.txt would be
  // gone from the listing below.
  ASSERT_TRUE(WriteFileAtomic(JoinPath(folder, L"keep.txt"), "x"));
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(folder, "bytes", &error));
  EXPECT_EQ(error, "Cannot write " + NativePath(folder) + ": it is not a regular file");
  EXPECT_TRUE(FolderExists(folder));
  EXPECT_EQ(ListFolder(folder), std::vector<std::wstring>{L"keep.txt"});
  EXPECT_EQ(ListFolder(scratch.Wide()), std::vector<std::wstring>{L"sub"});
}

TEST_F(WriteFileAtomicTest, MissingFolderIsReported) {
  const std::wstring missing = scratch.Wide(L"missing");
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(JoinPath(missing, L"x.txt"), "bytes", &error));
  EXPECT_EQ(error, "Cannot create a temporary file in " + NativePath(missing) +
                       ": No such file or directory");
  // An empty path has no folder to name in the message, so it gets a text of its own.
  EXPECT_FALSE(WriteFileAtomic(L"", "bytes", &error));
  EXPECT_EQ(error, "Cannot write a file without a name");
}

// A folder or a file the user may not write: the write fails with the system's reason, the
// old content stays and no temporary file is left.
TEST_F(WriteFileAtomicTest, WithoutWriteAccessOldContentStays) {
  // In the first case the file is writable but the folder takes no new names, so making the
  // temporary file fails. In the second the folder is open and the file is read-only: a rename
  // needs only the folder's permission and would succeed, so the writer must respect the file's
  // own mode.
  const struct {
    const wchar_t* folder;
    mode_t folderMode, fileMode;
    bool blamesFolder;
  } cases[] = {{L"ro", 0555, 0666, true}, {L"open", 0777, 0444, false}};
  // A child that has become another user must be able to pass through the scratch folder to reach
  // the one under test.
  ASSERT_EQ(::chmod(scratch.Path().c_str(), 0755), 0);
  for (const auto& c : cases) {
    const std::wstring folder = scratch.Wide(c.folder);
    const std::wstring target = JoinPath(folder, L"data.txt");
    ASSERT_TRUE(CreateFolders(folder));
    // The old content goes in while both are still writable; the restricting modes follow.
    ASSERT_TRUE(WriteFileAtomic(target, "old"));
    ASSERT_EQ(::chmod(NativePath(target).c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(NativePath(folder).c_str(), c.folderMode), 0);
    const std::string expected =
        c.blamesFolder ? "Cannot create a temporary file in " + NativePath(folder) + ": Permission denied"
                       : "Cannot write " + NativePath(target) + ": Permission denied";
    // The message is compared inside the child, since its error string never reaches the parent.
    EXPECT_TRUE(RunUnprivileged([&] {
      std::string error;
      return !WriteFileAtomic(target, "new", &error) && error == expected;
    })) << expected;
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(ListFolder(folder), std::vector<std::wstring>{L"data.txt"});
  }
}

TEST(ReadFileBytes, MissingFileOrFolderClearsOutput) {
  ScratchFolder scratch;
  std::string out = "stale";
  EXPECT_FALSE(ReadFileBytes(scratch.Wide(L"none"), out));
  EXPECT_EQ(out, "");
  out = "stale";
  // On Linux a folder can be opened for reading and fails only at the read, so it takes another
  // path to failure than an absent file and must clear the output as well.
  EXPECT_FALSE(ReadFileBytes(scratch.Wide(), out));
  EXPECT_EQ(out, "");
}

TEST(ReadFileBytes, ReadsLargeFileWhole) {
  ScratchFolder scratch;
  // The zero byte in the middle would cut the result to 123456 bytes if the content were handled
  // as a C string. The non-ASCII name takes the path conversion along.
  std::string big(300000, 'x');
  big[123456] = '\0';
  ASSERT_TRUE(WriteFileAtomic(scratch.Wide(L"中文.bin"), big));
  EXPECT_EQ(Contents(scratch.Wide(L"中文.bin")), big);
}

// Each test starts with a and b in place and with c as a name that has no file yet. The mode 0600
// on a makes it possible to tell whether a copy took the source's mode.
class FileOperations : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running on half-made files.
  void SetUp() override {
    ASSERT_TRUE(WriteFileAtomic(a, "AAA"));
    ASSERT_TRUE(WriteFileAtomic(b, "BBB"));
    ASSERT_EQ(::chmod(NativePath(a).c_str(), 0600), 0);
  }
  ScratchFolder scratch;
  std::wstring a = scratch.Wide(L"a.txt");
  std::wstring b = scratch.Wide(L"b.txt");
  std::wstring c = scratch.Wide(L"c.txt");
};

TEST_F(FileOperations, CopyRespectsOverwriteAndTakesMode) {
  EXPECT_FALSE(CopyFileTo(a, b, false));
  EXPECT_EQ(Contents(b), "BBB");
  EXPECT_TRUE(CopyFileTo(a, b, true));
  EXPECT_EQ(Contents(b), "AAA");
  EXPECT_TRUE(CopyFileTo(a, c, false));
  EXPECT_EQ(Contents(c), "AAA");
  EXPECT_EQ(ModeOf(c) & 0777, 0600u);
  EXPECT_EQ(ListFolder(scratch.Wide()), (std::vector<std::wstring>{L"a.txt", L"b.txt", L"c.txt"}));
}

TEST_F(FileOperations, CopyOntoItselfOrFromMissingFailsAndKeepsData) {
  // Opening the target for overwriting would empty the source before it is read, so a copy onto
  // itself has to be refused even with overwriting allowed.
  EXPECT_FALSE(CopyFileTo(a, a, true));
  EXPECT_EQ(Contents(a), "AAA");
  EXPECT_FALSE(CopyFileTo(scratch.Wide(L"none"), c, true));
  // A source that cannot be read must be found out before the target is made, or at least leave no
  // empty target behind.
  EXPECT_FALSE(FileExists(c));
  EXPECT_FALSE(CopyFileTo(scratch.Wide(), c, true));
}

// A failed copy or rewrite leaves errno at the failing call's value, so that a message can say
// why: a name that is a folder, a folder the user may not write, a full disk, a name taken.
TEST_F(FileOperations, AFailedCopyOrRewriteLeavesTheReasonInErrno) {
  const std::wstring folder = scratch.Wide(L"folder");
  const std::wstring locked = scratch.Wide(L"locked");
  ASSERT_TRUE(CreateFolders(folder));
  ASSERT_TRUE(CreateFolders(locked));
  ASSERT_EQ(::chmod(scratch.Path().c_str(), 0755), 0);
  // SetUp gave a the mode 0600. Left so, the unprivileged copy would fail with EACCES at reading
  // a, and the case would pass without ever trying the locked folder.
  ASSERT_EQ(::chmod(NativePath(a).c_str(), 0644), 0);
  ASSERT_EQ(::chmod(NativePath(locked).c_str(), 0555), 0);
  const std::wstring inLocked = JoinPath(locked, L"new.txt");
  // Says where a case runs: in this process, in a child without root's rights, or in this process
  // under a file size limit that stands for the full disk.
  enum class Way { Plain, Unprivileged, DiskFull };
  struct Case {
    const char* name;
    Way way;
    // True means that the operation failed, which is what each case wants.
    std::function<bool()> fails;
    int reason;
  };
  const Case cases[] = {
      {"copy onto a folder", Way::Plain, [&] { return !CopyFileTo(a, folder, true); }, EISDIR},
      {"rewrite of a folder", Way::Plain, [&] { return !WriteFileAtomic(folder, "x"); }, EISDIR},
      {"copy from a folder", Way::Plain, [&] { return !CopyFileTo(folder, c, true); }, EISDIR},
      {"copy from a missing file", Way::Plain,
       [&] { return !CopyFileTo(scratch.Wide(L"none"), c, true); }, ENOENT},
      {"copy onto a file kept", Way::Plain, [&] { return !CopyFileTo(a, b, false); }, EEXIST},
      {"copy into a read-only folder", Way::Unprivileged,
       [&] { return !CopyFileTo(a, inLocked, true); }, EACCES},
      {"rewrite in a read-only folder", Way::Unprivileged,
       [&] { return !WriteFileAtomic(inLocked, "x"); }, EACCES},
      {"copy onto a full disk", Way::DiskFull, [&] { return !CopyFileTo(a, c, true); }, EFBIG},
      {"rewrite on a full disk", Way::DiskFull, [&] { return !WriteFileAtomic(c, "0123456789"); },
       EFBIG},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto failsWithReason = [&] {
      // Cleared first, so a value left by an earlier call cannot pass for the reason. The && then
      // makes sure that errno is read after the operation has run.
      errno = 0;
      return k.fails() && errno == k.reason;
    };
    switch (k.way) {
      case Way::Plain:
        EXPECT_TRUE(failsWithReason()) << ErrnoText(errno);
        break;
      case Way::Unprivileged:
        // The child has its own errno, so the comparison has to happen there.
        EXPECT_TRUE(RunUnprivileged(failsWithReason));
        break;
      case Way::DiskFull: {
        // The limit of 2 must stay below what the two cases write, the 3 bytes of a and 10 digits;
        // a write beyond such a limit gives EFBIG. The braces end the object's life before the
        // checks after the switch.
        platform_test::ScopedFileSizeLimit full(2);
        ASSERT_TRUE(full.Ok());
        EXPECT_TRUE(failsWithReason()) << ErrnoText(errno);
        break;
      }
    }
    // The cases share these files, so this shows that a failure left nothing half done and also
    // that the next case starts from the same state.
    EXPECT_EQ(Contents(b), "BBB");
    EXPECT_FALSE(FileExists(c));
    EXPECT_FALSE(FileExists(inLocked));
  }
}

TEST_F(FileOperations, RenameNeverReplaces) {
  // The system's plain rename replaces an existing target silently, so the refusal has to come
  // from RenameFile, with both files left as they were.
  EXPECT_FALSE(RenameFile(a, b));
  EXPECT_EQ(Contents(a), "AAA");
  EXPECT_EQ(Contents(b), "BBB");
  EXPECT_TRUE(RenameFile(a, c));
  EXPECT_FALSE(FileExists(a));
  EXPECT_EQ(Contents(c), "AAA");
}

TEST_F(FileOperations, RemoveTakesFilesOnly) {
  EXPECT_TRUE(RemoveFile(a));
  EXPECT_FALSE(FileExists(a));
  EXPECT_FALSE(RemoveFile(a));
  EXPECT_FALSE(RemoveFile(scratch.Wide()));
  EXPECT_TRUE(FolderExists(scratch.Wide()));
}

TEST_F(FileOperations, CreatePrivateFileMakesOrNarrowsAndKeepsTheContent) {
  // Starts wider than private, so the call has to narrow 0664 to 0600 without emptying the file.
  ASSERT_EQ(::chmod(NativePath(b).c_str(), 0664), 0);
  EXPECT_TRUE(CreatePrivateFile(b));
  EXPECT_EQ(ModeOf(b) & 0777, 0600u);
  EXPECT_EQ(Contents(b), "BBB");
  EXPECT_TRUE(CreatePrivateFile(c));
  EXPECT_EQ(ModeOf(c) & 0777, 0600u);
  EXPECT_EQ(Contents(c), "");
  // The parent folder is not made on the way, as the next check confirms.
  EXPECT_FALSE(CreatePrivateFile(scratch.Wide(L"none/d.txt")));
  EXPECT_FALSE(FolderExists(scratch.Wide(L"none")));
  EXPECT_FALSE(CreatePrivateFile(scratch.Wide()));
  EXPECT_FALSE(CreatePrivateFile(L""));
}

struct NewFileCase {
  std::wstring name;
  NewFileResult expected;
};

TEST_F(FileOperations, CreateNewFileMakesOnlyWhatIsNotThere) {
  ASSERT_TRUE(CreateFolders(scratch.Wide(L"sub")));
  // In order: the second try at c finds the file the first made.
  const NewFileCase cases[] = {
      {L"c.txt", NewFileResult::Created}, {L"c.txt", NewFileResult::Exists},
      {L"a.txt", NewFileResult::Exists},  {L"sub", NewFileResult::Exists},
      {L"none/d.txt", NewFileResult::Failed},
  };
  for (const NewFileCase& test : cases) {
    SCOPED_TRACE(NativePath(test.name));
    EXPECT_EQ(CreateNewFile(scratch.Wide(test.name)), test.expected);
  }
  // Stands outside the table because the loop puts the scratch folder before each name, and the
  // path would no longer be empty.
  EXPECT_EQ(CreateNewFile(L""), NewFileResult::Failed);
  // "Exists" must mean untouched: neither the content nor the mode 0600 of a may change.
  EXPECT_EQ(Contents(a), "AAA");
  EXPECT_EQ(ModeOf(a) & 0777, 0600u);
  EXPECT_EQ(Contents(c), "");
}

struct ReadAtCase {
  long long offset;
  std::size_t size;
  // Its length is also the number of bytes ReadAt must return.
  std::string expected;
};

TEST_F(FileOperations, ReadOnlyFileReadsAtAnyOffsetWithoutASharedPosition) {
  ASSERT_TRUE(WriteFileAtomic(c, "0123456789"));
  ReadOnlyFile file;
  ASSERT_TRUE(file.Open(c));
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 10);
  // Offset 8 with size 10 is cut at the end of the 10 bytes and gives 2. Offsets at or past the
  // end, a negative one and a size of 0 give nothing. Offsets jump back and forth, so a result
  // that depended on the previous read would be wrong.
  const ReadAtCase cases[] = {
      {6, 4, "6789"}, {0, 4, "0123"}, {8, 10, "89"}, {10, 3, ""},
      {20, 3, ""},    {-1, 3, ""},    {3, 0, ""},    {2, 3, "234"},
  };
  for (const ReadAtCase& test : cases) {
    SCOPED_TRACE(std::to_string(test.offset) + "+" + std::to_string(test.size));
    // The 16 marks exceed the largest request, so a write beyond the returned count lands inside
    // the buffer and is seen: for "89", the other 14 must still be '#'.
    std::string buffer(16, '#');
    const std::size_t got = file.ReadAt(test.offset, buffer.data(), test.size);
    EXPECT_EQ(buffer.substr(0, got), test.expected);
    EXPECT_EQ(buffer.substr(got), std::string(16 - got, '#'));
  }
  // A rewrite puts another file in its place; the open one still reads what it opened.
  ASSERT_TRUE(WriteFileAtomic(c, "abc"));
  std::string buffer(4, '#');
  // A replaced file lives on while a descriptor holds it, so the results are those of the 10 old
  // bytes, not of the 3 in "abc".
  EXPECT_EQ(file.ReadAt(0, buffer.data(), 4), 4u);
  EXPECT_EQ(buffer, "0123");
  EXPECT_EQ(file.Size(), 10);

  // A failed open leaves no file open, also when one was open before.
  EXPECT_FALSE(file.Open(scratch.Wide(L"none")));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Size(), 0);
  char byte = '#';
  // Reading without an open file is allowed: it returns 0 and leaves the buffer alone.
  EXPECT_EQ(file.ReadAt(0, &byte, 1), 0u);
  EXPECT_EQ(byte, '#');
  EXPECT_FALSE(file.Open(L""));
}

// ---------------------------------------------------------------- temporary files left by a kill

// A child that begins a rewrite of path, says so through the pipe and waits to be killed.
class WriterChild {
 public:
  // The pipe said carries one byte of report and hold keeps the child waiting. The constructor
  // blocks until the report comes, so when Begun is true the temporary file already exists. If a
  // pipe cannot be made, pid_ stays -1 and Begun is false.
  explicit WriterChild(const std::wstring& path) {
    int said[2], hold[2];
    if (::pipe(said) != 0 || ::pipe(hold) != 0) return;
    // Empties the stdio buffers, so the child does not start with a copy of output still waiting
    // to be written.
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(said[0]);
      ::close(hold[1]);
      AtomicFileWriter writer;
      const bool begun = writer.Open(path) && writer.Write("half a file");
      const char report = begun ? 'w' : 'x';
      if (::write(said[1], &report, 1) != 1) ::_exit(1);
      char never;
      // Ends at end of file, when the parent's end of hold closes, so the child also goes if the
      // parent dies. For that it had to close its own copy of the writing end.
      while (::read(hold[0], &never, 1) != 0) {
      }
      ::_exit(0);
    }
    ::close(said[1]);
    ::close(hold[0]);
    hold_ = hold[1];
    char report = 0;
    // The parent has closed its copy of the writing end, so a child that dies without a report
    // gives 0 here instead of blocking for good.
    begun_ = pid_ > 0 && ::read(said[0], &report, 1) == 1 && report == 'w';
    ::close(said[0]);
  }
  ~WriterChild() { Kill(); }
  bool Begun() const { return begun_; }
  pid_t Pid() const { return pid_; }
  // SIGKILL cannot be caught, so the writer's destructor does not run and its temporary file
  // stays. Waiting then frees the process number, which is what makes the file count as left
  // behind.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(hold_);
    // Lets the destructor call Kill again without effect, and keeps a second signal from reaching
    // whoever gets the number next.
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int hold_ = -1;
  bool begun_ = false;
};

// The number of a process that has ended.
pid_t EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// For "big.txt" the pattern is ".big.txt.tmp*": a leading dot, the target's name, then the mark
// before the process number.
std::vector<std::wstring> TempFilesOf(const std::wstring& folder, const std::wstring& name) {
  return ListFolder(folder, L"." + name + L".tmp*");
}

// A kill in the middle of a rewrite leaves the temporary file; it goes at the next sweep of
// its folder (by itself, or by the next rewrite there), while the files of a live writer,
// the files another process holds and every other name stay.
TEST(StaleTempFiles, TheTempFilesOfEndedWritersGoAndNothingElse) {
  struct Road {
    const char* name;
    // Returns nothing because ASSERT_TRUE, used in the second road, needs a function without a
    // result.
    std::function<void(const std::wstring& folder)> sweep;
  } roads[] = {
      {"sweep of the folder", [](const std::wstring& folder) { RemoveStaleTempFiles(folder); }},
      {"next rewrite in the folder",
       [](const std::wstring& folder) { ASSERT_TRUE(WriteFileAtomic(folder + L"/other.txt", "x")); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    ScratchFolder scratch;
    const std::wstring folder = scratch.Wide();
    ASSERT_TRUE(WriteFileAtomic(scratch.Wide(L"big.txt"), "old"));
    WriterChild killed(scratch.Wide(L"big.txt"));
    ASSERT_TRUE(killed.Begun());
    killed.Kill();
    // The exact name is noted before the sweep, as afterwards only its absence can be checked.
    const std::vector<std::wstring> left = TempFilesOf(folder, L"big.txt");
    ASSERT_EQ(left.size(), 1u);
    WriterChild live(scratch.Wide(L"live.txt"));
    ASSERT_TRUE(live.Begun());
    const std::vector<std::wstring> writing = TempFilesOf(folder, L"live.txt");
    ASSERT_EQ(writing.size(), 1u);

    const std::wstring ended = std::to_wstring(EndedProcess());
    // The first five names each miss one part of the shape: the leading dot, a plain number, the
    // counter, the proper end, the target's name. The held one has the full shape and stands last,
    // because a further rewrite here before it is locked could sweep it.
    const std::vector<std::wstring> kept = {
        L"big.txt.tmp" + ended + L"-0",         L".big.txt.tmpx" + ended + L"-0",
        L".big.txt.tmp" + ended + L"-",         L".big.txt.tmp" + ended + L"-0.bak",
        L".tmp" + ended + L"-0",                L".held.txt.tmp" + ended + L"-3",
    };
    for (const std::wstring& name : kept) ASSERT_TRUE(WriteFileAtomic(scratch.Wide(name), "keep"));
    ASSERT_TRUE(CreateFolders(scratch.Wide(L".dir.tmp" + ended + L"-1")));
    // Held as a writer holds its file, by a process this system does not know of.
    const int held = ::open(NativePath(scratch.Wide(L".held.txt.tmp" + ended + L"-3")).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // The number in this name belongs to an ended process, so the lock alone protects the file.
    // Such locks belong to the opened file and not to the process, so a sweep in this same process
    // meets it too.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    road.sweep(folder);

    EXPECT_FALSE(FileExists(scratch.Wide(left[0]))) << NativePath(left[0]);
    EXPECT_EQ(Contents(scratch.Wide(L"big.txt")), "old");
    EXPECT_TRUE(FileExists(scratch.Wide(writing[0]))) << NativePath(writing[0]);
    for (const std::wstring& name : kept) EXPECT_TRUE(FileExists(scratch.Wide(name))) << NativePath(name);
    EXPECT_TRUE(FolderExists(scratch.Wide(L".dir.tmp" + ended + L"-1")));
    ::close(held);
    live.Kill();
  }
}

}  // namespace
}  // namespace platform
