// The main of the test programs that start the toolkit or the program itself. GTK starts once
// per process and the program's start-up expects a fresh process, so these tests run one per
// process. Asked for one test by its full name (as ctest asks), once, or for the list of tests,
// the program runs in this process; run by hand without a filter, or with a filter that names
// several tests, it runs each chosen test in a process of its own, one after the other, and
// sums up at the end: a test that crashes fails alone and the others still run.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

// Set in the environment of each test's own process.
constexpr const char* kChildMark = "VELUMIR_TEST_IN_OWN_PROCESS";

bool StartsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

// One test named in full: no pattern, no list, no exclusion.
bool NamesOneTest(const std::string& filter) {
  return !filter.empty() && filter.find_first_of("*?:-") == std::string::npos &&
         filter.find('.') != std::string::npos;
}

// The environment of a test's own process: the mark set, and what would make that process
// repeat or shard its one test taken out (the parent does that part).
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text(*entry);
    if (StartsWith(text, kChildMark) || StartsWith(text, "GTEST_REPEAT=") ||
        StartsWith(text, "GTEST_TOTAL_SHARDS=") || StartsWith(text, "GTEST_SHARD_INDEX=") ||
        StartsWith(text, "GTEST_SHARD_STATUS_FILE=") || StartsWith(text, "GTEST_FILTER="))
      continue;
    env.emplace_back(text);
  }
  env.push_back(std::string(kChildMark) + "=1");
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Runs this program again with args, its output on this one's. Returns the wait status, or
// -1 when it could not start.
int RunSelf(std::vector<std::string> args, std::string* problem) {
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data());
  if (error != 0) {
    *problem = std::string("could not start the test program again: ") + std::strerror(error);
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) == -1) {
    if (errno != EINTR) {
      *problem = std::string("lost the test's process: ") + std::strerror(errno);
      return -1;
    }
  }
  return status;
}

// The full names of the tests the flags choose, as the program itself lists them.
bool ListTests(std::vector<std::string> args, bool withDisabled, std::vector<std::string>* names,
               std::string* problem) {
  int fds[2];
  if (pipe(fds) != 0) {
    *problem = std::string("could not list the tests: ") + std::strerror(errno);
    return false;
  }
  args.push_back("--gtest_list_tests");
  std::string text;
  FILE* in = fdopen(fds[0], "r");
  // Read while the lister runs, so a long list never blocks it on a full pipe.
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (error != 0) {
    fclose(in);
    *problem = std::string("could not list the tests: ") + std::strerror(error);
    return false;
  }
  char buffer[4096];
  std::size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
  fclose(in);
  int status = 0;
  while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *problem = "listing the tests failed:\n" + text;
    return false;
  }
  // "Suite.\n  Test  # GetParam() = ...": a suite line, then its tests indented by two.
  std::string suite;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (const std::size_t comment = line.find("  #"); comment != std::string::npos)
      line.erase(comment);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (line.empty()) continue;
    if (!StartsWith(line, "  ")) {
      suite = line;
      continue;
    }
    const std::string name = suite + line.substr(2);
    if (!withDisabled && name.find("DISABLED_") != std::string::npos) continue;
    names->push_back(name);
  }
  return true;
}

std::string Outcome(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    const char* name = strsignal(WTERMSIG(status));
    return std::string("killed by signal ") + std::to_string(WTERMSIG(status)) +
           (name ? std::string(" (") + name + ")" : std::string());
  }
  return "ended oddly";
}

}  // namespace

int main(int argc, char** argv) {
  // The command line as given, before the test framework takes its flags out of it.
  std::vector<std::string> given(argv, argv + argc);
  ::testing::InitGoogleTest(&argc, argv);
  const std::string filter = ::testing::GTEST_FLAG(filter);
  if (std::getenv(kChildMark) || ::testing::GTEST_FLAG(list_tests) ||
      (NamesOneTest(filter) && ::testing::GTEST_FLAG(repeat) == 1))
    return RUN_ALL_TESTS();

  // Each chosen test's own process gets the same command line, its one test as the filter.
  std::vector<std::string> common;
  for (const std::string& arg : given) {
    if (StartsWith(arg, "--gtest_filter") || StartsWith(arg, "--gtest_repeat") ||
        StartsWith(arg, "--gtest_list_tests"))
      continue;
    common.push_back(arg);
  }
  std::vector<std::string> listArgs = common;
  listArgs.push_back("--gtest_filter=" + filter);
  std::vector<std::string> names;
  std::string problem;
  if (!ListTests(listArgs, ::testing::GTEST_FLAG(also_run_disabled_tests), &names, &problem)) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  // Shards, when asked for, are taken over the chosen tests as the framework takes them.
  const char* shards = std::getenv("GTEST_TOTAL_SHARDS");
  const char* shard = std::getenv("GTEST_SHARD_INDEX");
  if (shards && shard && std::atoi(shards) > 1) {
    const int total = std::atoi(shards), index = std::atoi(shard);
    std::vector<std::string> mine;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (static_cast<int>(i % total) == index) mine.push_back(names[i]);
    names.swap(mine);
  }

  const int repeat = ::testing::GTEST_FLAG(repeat);
  std::vector<std::string> failed;
  int runs = 0;
  for (int round = 0; repeat < 0 || round < repeat; ++round) {
    for (const std::string& name : names) {
      std::vector<std::string> args = common;
      args.push_back("--gtest_filter=" + name);
      std::fflush(stdout);
      const int status = RunSelf(args, &problem);
      ++runs;
      if (status == -1) {
        failed.push_back(name + " (" + problem + ")");
      } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failed.push_back(name + " (" + Outcome(status) + ")");
      }
    }
    if (repeat < 0 && !failed.empty()) break;
  }

  std::printf("\n[==========] %d test run%s, each in a process of its own\n", runs,
              runs == 1 ? "" : "s");
  std::printf("[  PASSED  ] %zu (passed or skipped)\n", runs - failed.size());
  for (const std::string& name : failed) std::printf("[  FAILED  ] %s\n", name.c_str());
  if (!failed.empty()) std::printf("\n%zu FAILED TEST%s\n", failed.size(), failed.size() == 1 ? "" : "S");
  return failed.empty() ? 0 : 1;
}
