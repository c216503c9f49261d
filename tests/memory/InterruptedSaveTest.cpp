// A knowledge base whose saving process is killed: every record whose save had returned is
// found after reopening, and an index that a kill left behind its records is made again from
// them, with one message.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "memory/MemoryTestSupport.h"
#include "memory/SentLib.h"
#include "platform/Paths.h"
#include "platform/Utf.h"

namespace {

using memory::SentLib;

const std::wstring kRebuilt =
    L"上次保存知识库时被中断，句库索引与句库文件不一致，已根据句库文件重建索引：";

// Records of the library before the kills: enough that a save takes a while.
constexpr int kSeedRecords = 4000;
// A wait for the child gives up after this long (a loaded machine takes far less).
constexpr int kWaitLimitMs = 120000;

std::wstring Word(long long position) { return L"word" + std::to_wstring(position); }

bool AddRecord(SentLib& lib) {
  const long long position = lib.GetPairCount();
  return lib.AddImportedPair(Word(position) + L" filler alpha beta",
                             L"目标" + std::to_wstring(position));
}

// A child that appends one record and saves for each byte it is sent, and reports the
// record's position through a pipe once the save has returned.
class SavingChild {
 public:
  explicit SavingChild(const std::wstring& idx) {
    int go[2], report[2];
    if (::pipe(go) != 0 || ::pipe(report) != 0) return;
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(go[1]);
      ::close(report[0]);
      SentLib lib;
      if (!lib.OpenLibrary(idx)) ::_exit(2);
      char byte;
      while (::read(go[0], &byte, 1) == 1) {
        if (!AddRecord(lib)) ::_exit(3);
        const std::int64_t position = lib.GetPairCount() - 1;
        if (lib.SaveLibrary() && ::write(report[1], &position, sizeof position) != sizeof position)
          ::_exit(4);
      }
      ::_exit(0);
    }
    ::close(go[0]);
    ::close(report[1]);
    go_ = go[1];
    report_ = report[0];
  }
  ~SavingChild() { Kill(); }

  bool Started() const { return pid_ > 0; }
  bool Go(int saves) {
    const std::string bytes(static_cast<std::size_t>(saves), 'g');
    return ::write(go_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // The next reported position; -1 when the child ended or the wait gave up.
  std::int64_t NextReport() {
    pollfd ready{report_, POLLIN, 0};
    std::int64_t position = -1;
    if (::poll(&ready, 1, kWaitLimitMs) != 1 ||
        ::read(report_, &position, sizeof position) != sizeof position)
      return -1;
    return position;
  }
  // Kills the child with -9 and returns the positions it reported that were not read yet.
  std::vector<std::int64_t> Kill() {
    std::vector<std::int64_t> rest;
    if (pid_ <= 0) return rest;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    ::close(go_);
    for (std::int64_t position; ::read(report_, &position, sizeof position) == sizeof position;)
      rest.push_back(position);
    ::close(report_);
    return rest;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1, report_ = -1;
};

// Waits until a file whose name starts with prefix is made in the watched folder.
bool WaitForCreated(int watch, const std::string& prefix) {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    pollfd ready{watch, POLLIN, 0};
    if (::poll(&ready, 1, kWaitLimitMs) != 1) return false;
    const ssize_t n = ::read(watch, buffer, sizeof buffer);
    if (n <= 0) return false;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && std::string(event->name).starts_with(prefix)) return true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

class InterruptedSave : public memory_test::MemoryTest {
 protected:
  std::wstring Path(const std::wstring& extension) const { return scratch.Wide(L"kb" + extension); }

  // Opens the library, expects the messages told, every record whose save returned in the
  // file, and every record of the file found under its word; then closes it (which saves it).
  void ExpectFound(const std::set<std::int64_t>& returned,
                   const std::function<void(const std::vector<std::wstring>&)>& expectTold) {
    ui.Clear();
    SentLib lib;
    ASSERT_TRUE(lib.OpenLibrary(Path(L".idx")));
    expectTold(ui.Texts());
    const long long count = lib.GetPairCount();
    if (!returned.empty()) ASSERT_LT(*returned.rbegin(), count) << "a returned save was lost";
    for (long long position = 0; position < count; ++position) {
      const std::wstring list = lib.LibraryIndex->ListOf(Word(position));
      ASSERT_NE(list.find(L"|" + SentLib::EncodeSentenceNumber(position) + L"|"), std::wstring::npos)
          << "record " << position << (returned.contains(position) ? ", whose save returned," : "")
          << " is not found under its word";
    }
  }
};

TEST_F(InterruptedSave, EveryRecordWhoseSaveReturnedIsFoundAfterAKill) {
  const std::wstring idx = MakeKnowledgeBase(L"kb");
  {
    SentLib lib;
    ASSERT_TRUE(lib.OpenLibrary(idx));
    for (int i = 0; i < kSeedRecords; ++i) ASSERT_TRUE(AddRecord(lib));
    ASSERT_TRUE(lib.SaveLibrary());
  }
  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, scratch.Path().c_str(), IN_CREATE), 0);

  // The moments of the kill, each several times in random order.
  enum Moment { AfterASave, WritingRecords, WritingIndex, DuringARunOfSaves };
  const char* const kMomentNames[] = {"after a save returned", "while the records are written",
                                      "while the index is written", "during a run of saves"};
  std::vector<Moment> moments;
  for (int i = 0; i < 4; ++i)
    for (Moment m : {AfterASave, WritingRecords, WritingIndex, DuringARunOfSaves}) moments.push_back(m);
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::shuffle(moments.begin(), moments.end(), random);
  SCOPED_TRACE("seed " + std::to_string(seed));

  std::set<std::int64_t> returned;
  for (const Moment moment : moments) {
    SCOPED_TRACE(kMomentNames[moment]);
    SavingChild child(idx);
    ASSERT_TRUE(child.Started());
    const int before = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < before; ++i) {
      ASSERT_TRUE(child.Go(1));
      const std::int64_t position = child.NextReport();
      ASSERT_GE(position, 0) << "the child reported no save";
      returned.insert(position);
    }
    // Only one save is under way at the kill: the files tell how far it got.
    const std::string pecBefore = Bytes(Path(L".pec")), pwsBefore = Bytes(Path(L".pws"));
    bool oneSave = true;
    switch (moment) {
      case AfterASave:
        ASSERT_TRUE(child.Go(1));
        ASSERT_GE(child.NextReport(), 0) << "the child reported no save";
        break;
      case WritingRecords:
      case WritingIndex: {
        // Events of the saves before are read first.
        for (pollfd ready{watch, POLLIN, 0}; ::poll(&ready, 1, 0) == 1;) {
          char drain[4096];
          if (::read(watch, drain, sizeof drain) <= 0) break;
        }
        ASSERT_TRUE(child.Go(1));
        const std::string prefix = moment == WritingRecords ? ".kb.pec.tmp" : ".kb.pws.tmp";
        ASSERT_TRUE(WaitForCreated(watch, prefix)) << "the child never began writing " << prefix;
        break;
      }
      case DuringARunOfSaves: {
        oneSave = false;
        ASSERT_TRUE(child.Go(30));
        for (int reports = static_cast<int>(random() % 30); reports > 0; --reports) {
          const std::int64_t position = child.NextReport();
          ASSERT_GE(position, 0) << "the child reported no save";
          returned.insert(position);
        }
        break;
      }
    }
    for (const std::int64_t position : child.Kill()) returned.insert(position);

    const bool recordsWritten = Bytes(Path(L".pec")) != pecBefore;
    const bool indexWritten = Bytes(Path(L".pws")) != pwsBefore;
    const std::wstring rebuilt = kRebuilt + Path(L".pws");
    ExpectFound(returned, [&](const std::vector<std::wstring>& told) {
      if (oneSave) {
        // The index is made again, with its one message, exactly when the kill fell between
        // the two files.
        EXPECT_EQ(told, recordsWritten && !indexWritten ? std::vector<std::wstring>{rebuilt}
                                                        : std::vector<std::wstring>{});
      } else {
        EXPECT_LE(told.size(), 1u);
        for (const std::wstring& text : told) EXPECT_EQ(text, rebuilt);
      }
    });
    if (HasFatalFailure()) break;
    // The open above closed the library and saved it whole: nothing is left of the kill.
    EXPECT_EQ(platform::ListFolder(scratch.Wide(), L".*"), std::vector<std::wstring>{});
    EXPECT_EQ(platform::ListFolder(scratch.Wide(), L"kb.*"),
              (std::vector<std::wstring>{L"kb.idx", L"kb.pec", L"kb.pws"}));
  }
  ::close(watch);
  // Once saved whole, the library opens without a word.
  ExpectFound(returned, [](const std::vector<std::wstring>& told) { EXPECT_TRUE(told.empty()); });
}

}  // namespace
