/*
 * Checks the system layer against a real Linux host: the single-instance lock, loading shared
 * libraries, starting and timing out programs, running work in a child process, and small queries
 * such as the clock and the environment. Tests that depend on an environment variable change it
 * through ScopedEnv for their own scope and keep their files in a scratch folder. Where the
 * outcome lies in another process, it comes back as an exit code, a pipe or a file, and
 * WaitForExit and Ended tell when that process is over.
 */
#include "platform/System.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>

#include "PlatformTestSupport.h"
#include "platform/File.h"
#include "platform/Paths.h"

namespace platform {
namespace {

using platform_test::ScopedEnv;
using platform_test::ScratchFolder;

// Reaps the child and gives its exit code, or -1 when waitpid fails or a signal ended it, so a
// killed child cannot pass for one that exited with 0.
int WaitForExit(int pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SingleInstance : public testing::Test {
 protected:
  // Declared before env, which takes its path from here.
  ScratchFolder runtime;
  ScopedEnv env{"XDG_RUNTIME_DIR", platform::NativePath(runtime.Wide())};
};

TEST_F(SingleInstance, SecondHolderInThisProcessIsRefused) {
  // Held by pointer so that reset() can release it in the middle of the test, while other is still
  // held.
  auto first = std::make_unique<SingleInstanceLock>(L"Velumir-QEV 6.0");
  ASSERT_TRUE(first->Acquired()) << first->Error();
  EXPECT_TRUE(FileExists(runtime.Wide(L"Velumir-QEV 6.0.lock")));
  {
    SingleInstanceLock second(L"Velumir-QEV 6.0");
    EXPECT_FALSE(second.Acquired());
    // Refused with an empty error means that someone else holds the lock; a real failure leaves a
    // text.
    EXPECT_EQ(second.Error(), "");
  }
  SingleInstanceLock other(L"Other");
  EXPECT_TRUE(other.Acquired());
  first.reset();
  SingleInstanceLock again(L"Velumir-QEV 6.0");
  EXPECT_TRUE(again.Acquired());
}

TEST_F(SingleInstance, OtherProcessIsRefused) {
  SingleInstanceLock lock(L"Velumir");
  ASSERT_TRUE(lock.Acquired());
  pid_t pid = ::fork();
  if (pid == 0) {
    // The child answers through its exit code and leaves by _exit, so the fixture's destructors
    // and the rest of the test run do not happen a second time in it.
    SingleInstanceLock child(L"Velumir");
    ::_exit(!child.Acquired() && child.Error().empty() ? 0 : 1);
  }
  EXPECT_EQ(WaitForExit(pid), 0);
}

TEST_F(SingleInstance, StartedProgramDoesNotKeepTheLock) {
  int pid = 0;
  {
    SingleInstanceLock lock(L"Velumir");
    ASSERT_TRUE(lock.Acquired());
    // The program sleeps for 30 s and so outlives the lock's scope; if it had inherited the hold
    // on the lock, next would be refused.
    ASSERT_TRUE(StartProgram(L"/bin/sleep", {L"30"}, &pid));
  }
  SingleInstanceLock next(L"Velumir");
  EXPECT_TRUE(next.Acquired());
  ::kill(pid, SIGKILL);
  WaitForExit(pid);
}

TEST_F(SingleInstance, SeparatorsStayInsideTheRuntimeFolder) {
  // Both kinds of separator become underscores; a slash left in the name would point into a
  // subfolder.
  SingleInstanceLock lock(L"a/b\\c");
  EXPECT_TRUE(lock.Acquired()) << lock.Error();
  EXPECT_TRUE(FileExists(runtime.Wide(L"a_b_c.lock")));
}

TEST(SingleInstanceErrors, MissingRuntimeFolderIsAnErrorNotAnotherInstance) {
  ScratchFolder scratch;
  // This folder is never made: a runtime folder that is set but missing gives an error, not the
  // fallback under the cache.
  const std::string missing = NativePath(scratch.Wide(L"gone"));
  ScopedEnv env("XDG_RUNTIME_DIR", missing);
  SingleInstanceLock lock(L"Velumir");
  EXPECT_FALSE(lock.Acquired());
  EXPECT_EQ(lock.Error(),
            "Cannot open the lock file " + missing + "/Velumir.lock: No such file or directory");
}

// Without a session runtime folder the lock lives in a private folder under the user's cache.
class SingleInstanceFallback : public testing::Test {
 protected:
  ScratchFolder cache;
  ScopedEnv runtime{"XDG_RUNTIME_DIR", std::nullopt};
  ScopedEnv cacheHome{"XDG_CACHE_HOME", NativePath(cache.Wide(L"cache"))};
  // Neither cache nor velumir-runtime exists at the start, so the lock makes both levels unless a
  // test makes them first.
  std::string folder = NativePath(cache.Wide(L"cache/velumir-runtime"));
};

TEST_F(SingleInstanceFallback, MakesAPrivateFolderAndRefusesASecondHolder) {
  SingleInstanceLock lock(L"Velumir");
  ASSERT_TRUE(lock.Acquired()) << lock.Error();
  struct stat st;
  // lstat does not follow a link, so a link to a folder would fail the S_ISDIR check.
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(FileExists(Utf8ToWide(folder + "/Velumir.lock")));
  SingleInstanceLock second(L"Velumir");
  EXPECT_FALSE(second.Acquired());
  EXPECT_EQ(second.Error(), "");
}

TEST_F(SingleInstanceFallback, AnOpenFolderIsMadePrivate) {
  ASSERT_TRUE(CreateFolders(Utf8ToWide(folder)));
  // chmod ignores the umask, so the folder really starts out open to everyone.
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  SingleInstanceLock lock(L"Velumir");
  ASSERT_TRUE(lock.Acquired()) << lock.Error();
  struct stat st;
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SingleInstanceFallback, LinksAreNotFollowedAndAreReported) {
  const std::string elsewhere = NativePath(cache.Wide(L"elsewhere"));
  ASSERT_TRUE(CreateFolders(Utf8ToWide(elsewhere)));
  // Makes the parent only, which leaves the name velumir-runtime free for the link.
  ASSERT_TRUE(CreateFolders(cache.Wide(L"cache")));
  ASSERT_EQ(::symlink(elsewhere.c_str(), folder.c_str()), 0);
  {
    SingleInstanceLock lock(L"Velumir");
    EXPECT_FALSE(lock.Acquired());
    EXPECT_EQ(lock.Error(), "The lock folder " + folder + " is not a folder of this user");
  }
  // Removes the link itself, not the folder it points to; the second half then uses a real folder
  // with a link in place of the lock file.
  ASSERT_EQ(::unlink(folder.c_str()), 0);
  ASSERT_TRUE(CreateFolders(Utf8ToWide(folder)));
  // The target does not exist, so an open that followed the link and created the file would leave
  // it behind; its absence at the end shows that this did not happen.
  ASSERT_EQ(::symlink((elsewhere + "/target").c_str(), (folder + "/Velumir.lock").c_str()), 0);
  SingleInstanceLock lock(L"Velumir");
  EXPECT_FALSE(lock.Acquired());
  EXPECT_EQ(lock.Error(), "Cannot open the lock file " + folder +
                              "/Velumir.lock: Too many levels of symbolic links");
  EXPECT_FALSE(FileExists(Utf8ToWide(elsewhere + "/target")));
}

TEST(DynamicLibrary, LoadsRealLibraryAndItsSymbols) {
  DynamicLibrary lib;
  // A name without a slash is searched for by the dynamic linker in its usual places.
  ASSERT_TRUE(lib.Open(L"libm.so.6")) << lib.Error();
  EXPECT_TRUE(lib.IsOpen());
  // Symbol gives an untyped address, so the cast must match the C signature of cos exactly.
  auto cosine = reinterpret_cast<double (*)(double)>(lib.Symbol("cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(lib.Error(), "");

  EXPECT_EQ(lib.Symbol("velumir_no_such_export"), nullptr);
  EXPECT_NE(lib.Error().find("velumir_no_such_export"), std::string::npos) << lib.Error();

  lib.Close();
  EXPECT_FALSE(lib.IsOpen());
  // After Close a lookup fails with its own message; cosine must not be called from here on, since
  // its library may be unloaded.
  EXPECT_EQ(lib.Symbol("cos"), nullptr);
  EXPECT_EQ(lib.Error(), "No library is open");
}

TEST(DynamicLibrary, MissingOrInvalidFileIsReported) {
  ScratchFolder scratch;
  const std::wstring missing = scratch.Wide(L"Dorvane.so");
  const std::wstring text = scratch.Wide(L"text.so");
  ASSERT_TRUE(WriteFileAtomic(text, "not a library"));
  // One path has no file, the other a file that is no shared library; both errors must name the
  // path.
  for (const std::wstring& path : {missing, text}) {
    DynamicLibrary lib;
    EXPECT_FALSE(lib.Open(path));
    EXPECT_FALSE(lib.IsOpen());
    EXPECT_NE(lib.Error().find(NativePath(path)), std::string::npos) << lib.Error();
  }
}

TEST(StartProgram, RunsWithoutShellAndPassesArguments) {
  int pid = 0;
  ASSERT_TRUE(StartProgram(L"/bin/true", {}, &pid));
  EXPECT_EQ(WaitForExit(pid), 0);
  ASSERT_TRUE(StartProgram(L"/bin/false", {}, &pid));
  EXPECT_EQ(WaitForExit(pid), 1);
  // Arguments arrive one by one, unchanged, with no shell splitting or expansion.
  ASSERT_TRUE(StartProgram(L"/bin/sh",
                           {L"-c", L"[ \"$0\" = '中文 $(x);*' ] && [ $# -eq 1 ]", L"中文 $(x);*", L"2"},
                           &pid));
  // With -c, sh puts the first word after the script in $0 and counts the rest in $#: the odd text
  // is $0 and 2 is the one argument left, so exit code 0 means that both arrived whole.
  EXPECT_EQ(WaitForExit(pid), 0);
  // A bare name is looked up on PATH.
  ASSERT_TRUE(StartProgram(L"true", {}, &pid));
  EXPECT_EQ(WaitForExit(pid), 0);
  // A program that cannot be started shows in the return value, so no child has to be waited for;
  // the pid pointer may also be left out.
  EXPECT_FALSE(StartProgram(L"/nonexistent/program", {}, &pid));
  EXPECT_FALSE(StartProgram(L"velumir-no-such-program", {}));
}

// True once the process pid has ended (a zombie or gone): waits on its exit through a pidfd.
bool Ended(pid_t pid) {
  // The helpers waited for are not children of this process, so waitpid cannot be used on them; a
  // pidfd can be polled for other processes too.
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  // ESRCH means that the pid is already gone, which counts as ended; another error counts as not
  // ended.
  if (fd < 0) return errno == ESRCH;
  pollfd ready{fd, POLLIN, 0};
  // The helpers sleep for 30 s, so one that was not killed is still alive when these 10 s are over
  // and cannot pass by ending on its own.
  const bool ended = ::poll(&ready, 1, 10000) == 1;  // a generous bound against a hang only
  ::close(fd);
  return ended;
}

struct RunCase {
  const wchar_t* program;
  std::vector<std::wstring> args;
  RunResult result;
  // -1 where there is no exit code: killed by a signal or never started.
  int exitCode;
};

TEST(RunProgram, TellsHowTheProgramEnded) {
  const RunCase cases[] = {
      {L"/bin/sh", {L"-c", L"exit 0"}, RunResult::Exited, 0},
      {L"/bin/sh", {L"-c", L"exit 3"}, RunResult::Exited, 3},
      {L"sh", {L"-c", L"[ \"$0\" = 'a b;$(x)' ]", L"a b;$(x)"}, RunResult::Exited, 0},
      // The three standard streams are /dev/null.
      {L"/bin/sh",
       {L"-c", L"for n in 0 1 2; do [ \"$(readlink /proc/$$/fd/$n)\" = /dev/null ] || exit 1; done"},
       RunResult::Exited, 0},
      // The program leads its own group.
      {L"/bin/sh", {L"-c", L"[ \"$(ps -o pgid= -p $$ | tr -d ' ')\" = $$ ]"}, RunResult::Exited, 0},
      {L"/bin/sh", {L"-c", L"kill -9 $$"}, RunResult::Exited, -1},
      {L"/nonexistent/program", {}, RunResult::NotStarted, -1},
      {L"velumir-no-such-program", {}, RunResult::NotStarted, -1},
  };
  for (const RunCase& c : cases) {
    // Names the failing case by its last argument, or by the program when it has none.
    SCOPED_TRACE(platform::WideToUtf8(c.args.empty() ? c.program : c.args.back()));
    const ProgramRun run = RunProgram(c.program, c.args, 60000);
    EXPECT_EQ(run.result, c.result);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.Succeeded(), c.result == RunResult::Exited && c.exitCode == 0);
  }
}

TEST(RunProgram, HelpersEndWithTheRunAndTheTimeLimitEndsAll) {
  ScratchFolder scratch;
  const std::string pidFile = NativePath(scratch.Wide(L"helper.pid"));
  // Gives 0 while the file is missing or empty, so the checks for a pid above 0 show that the
  // helper really started.
  const auto helperPid = [&] {
    std::string bytes;
    return ReadFileBytes(Utf8ToWide(pidFile), bytes) ? std::atoi(bytes.c_str()) : 0;
  };
  // The program ends and leaves a helper behind in its group.
  const ProgramRun left =
      RunProgram(L"/bin/sh", {L"-c", Utf8ToWide("sleep 30 & echo $! > '" + pidFile + "'")}, 60000);
  // The shell exits at once with 0; the helper it leaves behind neither delays the run nor spoils
  // its success.
  EXPECT_TRUE(left.Succeeded());
  ASSERT_GT(helperPid(), 0);
  EXPECT_TRUE(Ended(helperPid()));

  // The program waits for its helper past the time limit.
  ASSERT_TRUE(RemoveFile(Utf8ToWide(pidFile)));
  const ProgramRun hanging = RunProgram(
      L"/bin/sh", {L"-c", Utf8ToWide("sleep 30 & echo $! > '" + pidFile + "'; wait")}, 1000);
  // Here wait keeps the shell alive for the helper's 30 s, far past the limit of 1000 ms.
  EXPECT_EQ(hanging.result, RunResult::TimedOut);
  EXPECT_FALSE(hanging.Succeeded());
  ASSERT_GT(helperPid(), 0) << "the helper was not started within the time limit";
  EXPECT_TRUE(Ended(helperPid()));
}

// Work that may crash or hang runs in a child: what it gives comes back, anything else is
// nothing, and this process goes on.
TEST(AnswerOfChild, GivesTheAnswerOnlyOfAChildThatEndedWell) {
  struct Case {
    const char* what;
    std::function<std::optional<std::string>()> work;
    std::optional<std::string> answer;
  };
  // Longer than the limit of 4096 used below: exactly 4096 bytes still come back, while 10000 give
  // nothing rather than a cut answer.
  const std::string big(10000, 'b');
  const Case cases[] = {
      {"an answer", [] { return std::optional<std::string>("v1.2"); }, "v1.2"},
      {"an empty answer", [] { return std::optional<std::string>(""); }, ""},
      {"a long answer up to the limit", [big] { return std::optional<std::string>(big.substr(0, 4096)); },
       big.substr(0, 4096)},
      {"an answer beyond the limit", [big] { return std::optional<std::string>(big); }, std::nullopt},
      {"no answer", [] { return std::optional<std::string>(); }, std::nullopt},
      {"a throw", []() -> std::optional<std::string> { throw std::runtime_error("x"); }, std::nullopt},
      {"a fault", []() -> std::optional<std::string> { ::raise(SIGSEGV); return "after"; }, std::nullopt},
      {"a bus error", []() -> std::optional<std::string> { ::raise(SIGBUS); return "after"; }, std::nullopt},
      {"an exit of its own", []() -> std::optional<std::string> { ::_exit(0); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AnswerOfChild(c.work, 4096, 60000), c.answer);
  }
}

TEST(AnswerOfChild, TheTimeLimitEndsTheChildAndWhatItStarted) {
  ScratchFolder scratch;
  const std::string pidFile = NativePath(scratch.Wide(L"helper.pid"));
  // The child starts a helper and then hangs.
  const auto answer = AnswerOfChild(
      [&]() -> std::optional<std::string> {
        ::system(("sleep 30 & echo $! > '" + pidFile + "'").c_str());
        // pause returns after a handled signal, so the loop keeps the child hanging until the
        // limit of 1000 ms ends it.
        for (;;) ::pause();
      },
      100, 1000);
  EXPECT_EQ(answer, std::nullopt);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(Utf8ToWide(pidFile), bytes)) << "the helper was not started";
  EXPECT_TRUE(Ended(std::atoi(bytes.c_str())));
}

TEST(FindProgramOnPath, TakesTheFirstFileOfPathThatRuns) {
  ScratchFolder scratch;
  // Here tool is itself a folder; folders usually carry execute bits, so a test of those bits
  // alone would take it for a program.
  ASSERT_TRUE(CreateFolders(scratch.Wide(L"folder/tool")));
  for (const wchar_t* folder : {L"plain", L"first", L"second"}) {
    ASSERT_TRUE(CreateFolders(scratch.Wide(folder)));
    ASSERT_TRUE(WriteFileAtomic(scratch.Wide(std::wstring(folder) + L"/tool"), "#!/bin/sh\n"));
  }
  // Only the files in first and second become executable; the one in plain stays as written.
  ASSERT_EQ(::chmod(NativePath(scratch.Wide(L"first/tool")).c_str(), 0755), 0);
  ASSERT_EQ(::chmod(NativePath(scratch.Wide(L"second/tool")).c_str(), 0755), 0);
  const std::string root = NativePath(scratch.Wide());
  {
    // Empty entries are passed over, as are a file that does not run and a folder.
    ScopedEnv path("PATH", ":" + root + "/plain::" + root + "/folder:" + root + "/first:" + root +
                               "/second:");
    // The search passes an empty entry, plain, another empty entry and folder before it stops at
    // first; second would fit as well but comes later.
    EXPECT_EQ(FindProgramOnPath(L"tool"), scratch.Wide(L"first/tool"));
    EXPECT_EQ(FindProgramOnPath(L"no-such-tool"), L"");
    EXPECT_EQ(FindProgramOnPath(L""), L"");
  }
  {
    // An unset PATH finds nothing; no default list of folders takes its place.
    ScopedEnv path("PATH", std::nullopt);
    EXPECT_EQ(FindProgramOnPath(L"tool"), L"");
  }
}

TEST(EnvironmentValue, EmptyWhenUnsetOrEmpty) {
  {
    ScopedEnv value("VELUMIR_TEST_VALUE", "a b=c");
    EXPECT_EQ(EnvironmentValue("VELUMIR_TEST_VALUE"), "a b=c");
  }
  {
    ScopedEnv value("VELUMIR_TEST_VALUE", "");
    EXPECT_EQ(EnvironmentValue("VELUMIR_TEST_VALUE"), "");
  }
  // Unset and empty give the same result, so a caller cannot tell them apart; a null name is
  // accepted too.
  ScopedEnv value("VELUMIR_TEST_VALUE", std::nullopt);
  EXPECT_EQ(EnvironmentValue("VELUMIR_TEST_VALUE"), "");
  EXPECT_EQ(EnvironmentValue(nullptr), "");
}

TEST(ProcessId, AChildHasItsOwn) {
  const int parent = ProcessId();
  EXPECT_GT(parent, 0);
  // The id must be that of the process that asks: a value remembered from before the fork would
  // match the parent's.
  const std::optional<std::string> child = AnswerOfChild(
      [] { return std::optional<std::string>(std::to_string(ProcessId())); }, 32, 60000);
  ASSERT_TRUE(child.has_value()) << "no answer from the child within 60 s";
  EXPECT_NE(*child, std::to_string(parent));
  EXPECT_NE(*child, "0");
}

TEST(ShellOpen, HandsTheArgumentToXdgOpenUnchanged) {
  ScratchFolder scratch;
  const std::wstring script = scratch.Wide(L"xdg-open");
  const std::string out = NativePath(scratch.Wide(L"args.txt"));
  ASSERT_TRUE(WriteFileAtomic(script, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" '" +
                                          out + "'\n"));
  ASSERT_EQ(::chmod(NativePath(script).c_str(), 0755), 0);
  // The scratch folder comes first so that this xdg-open wins over an installed one; the other two
  // folders are there for mv.
  ScopedEnv path("PATH", NativePath(scratch.Wide()) + ":/usr/bin:/bin");
  ASSERT_TRUE(ShellOpen(L"/tmp/a b;$(touch x)'.rtf"));
  std::string bytes;
  // The script may still be running when ShellOpen returns, so this looks again every 10 ms, up to
  // 500 times or about 5 s.
  for (int i = 0; i < 500 && !ReadFileBytes(Utf8ToWide(out), bytes); ++i) SleepMs(10);
  EXPECT_EQ(bytes, "/tmp/a b;$(touch x)'.rtf|");
}

TEST(Clock, TickCountIsMillisecondsAndLocalTimeIsNow) {
  const std::uint64_t start = TickCount();
  SleepMs(30);
  // Only a lower bound: a sleep may last longer on a busy host.
  EXPECT_GE(TickCount() - start, 30u);

  {
    // timegm reads the fields as UTC, so local time has to be UTC for the comparison to hold. The
    // scope ends before the last tzset, which then picks up the restored zone.
    ScopedEnv tz("TZ", "UTC");
    ::tzset();
    std::tm now = LocalTimeNow();
    EXPECT_LE(std::llabs(static_cast<long long>(::timegm(&now) - std::time(nullptr))), 2);
  }
  ::tzset();
}

TEST(SystemInfo, NamesTheKernel) {
  const SystemIdentity info = SystemInfo();
  EXPECT_EQ(info.name, "Linux");
  // Release and machine differ from host to host, so they need only be present.
  EXPECT_FALSE(info.release.empty());
  EXPECT_FALSE(info.machine.empty());
}

TEST(EndProcessNow, EndsWithTheCodeAfterFlushingButRunsNoDestructor) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  // Output still buffered here would be copied into the child by fork and written a second time by
  // its flush.
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    std::FILE* stream = ::fdopen(out[1], "w");
    // If the child's locals were destroyed on the way out, this would add its word to the pipe.
    struct Noisy {
      std::FILE* f;
      ~Noisy() { std::fputs("destructor", f); }
    } noisy{stream};
    std::fputs("flushed", stream);  // still in the stream's buffer
    EndProcessNow(7);
  }
  ::close(out[1]);
  std::string text;
  char buffer[64];
  // read gives 0 only when no write end is left open: the parent has just closed its own, and the
  // child's goes with its exit.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(out[0]);
  EXPECT_EQ(WaitForExit(pid), 7);
  EXPECT_EQ(text, "flushed");
}

TEST(ErrnoText, GivesTheSystemText) {
  EXPECT_EQ(ErrnoText(ENOENT), "No such file or directory");
  EXPECT_EQ(ErrnoText(EACCES), "Permission denied");
}

}  // namespace
}  // namespace platform
