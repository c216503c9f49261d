// Shared pieces of the memory tests: a fixture with its own program folder (config.ini), a
// recording message box, a reset memory state, and knowledge bases made on disk.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "dict/CDict.h"
#include "memory/FakeDict.h"
#include "memory/SentLib.h"
#include "memory/MemoryState.h"
#include "platform/File.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"

namespace memory_test {

class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memory::ResetMemoryState();
    savedFolder_ = common::ProgramFolder();
    common::SetProgramFolder(scratch.Wide());
    common::SetDirection(common::Direction::FromCode(L"12"));
    common::TheSettings().ribbonStyle = L"0";
    common::TheSettings().account.userName.clear();
    common::TheSettings().account.userCode.clear();
  }
  void TearDown() override {
    memory::ResetMemoryState();
    common::SetProgramFolder(savedFolder_);
    common::SetDirection({});
  }

  // An empty knowledge base as knowledge-base creation leaves it: <name>.idx, an empty .pec
  // and a .pws holding only FF FE. Returns the index path.
  std::wstring MakeKnowledgeBase(const std::wstring& name, const std::string& pec = "",
                                 const std::string& pws = "\xFF\xFE") {
    const std::wstring base = scratch.Wide(name);
    platform::WriteFileAtomic(base + L".idx", "\xFF\xFE");
    platform::WriteFileAtomic(base + L".pec", pec);
    platform::WriteFileAtomic(base + L".pws", pws);
    return base + L".idx";
  }

  std::string Bytes(const std::wstring& path) {
    std::string bytes;
    platform::ReadFileBytes(path, bytes);
    return bytes;
  }

  platform_test::ScratchFolder scratch;
  platform::ScopedRecordingUi ui;

 private:
  std::wstring savedFolder_;
};

// An empty knowledge base "kb" opened, its dictionary holder holding a FakeDict.
class OpenLibraryTest : public MemoryTest {
 protected:
  void SetUp() override {
    MemoryTest::SetUp();
    holder.member = std::make_unique<FakeDict>();
    lib.SetDictionary(&holder);
    ASSERT_TRUE(lib.OpenLibrary(MakeKnowledgeBase(L"kb")));
  }

  dict::CDict holder;
  memory::SentLib lib;
};

// A MemoryTest whose dictionary holder holds a FakeDict.
class FakeDictionaryTest : public MemoryTest {
 protected:
  void SetUp() override {
    MemoryTest::SetUp();
    auto fake = std::make_unique<FakeDict>();
    dictionary = fake.get();
    holder.member = std::move(fake);
  }

  dict::CDict holder;
  FakeDict* dictionary = nullptr;
};

// A library with a fake dictionary and the analysis entries of the new sentence, as the
// fuzzy-match repair reads them.
class RepairTest : public FakeDictionaryTest {
 protected:
  void SetUp() override {
    FakeDictionaryTest::SetUp();
    lib.SetDictionary(&holder);
    lib.SetAnalysisEntries(&entries);
  }
  void TearDown() override {
    lib.SetDictionary(nullptr);
    FakeDictionaryTest::TearDown();
  }

  // The new sentence as the analysis leaves it: its units and one entry per unit.
  void Analysed(const std::vector<std::wstring>& units) {
    memory::SetSentenceUnitList(units);
    entries.clear();
    for (const std::wstring& unit : units) {
      common::CDictEntry entry;
      entry.unit = entry.head = unit;
      if (const std::wstring* value = dictionary->baseTable->Find(unit))
        entry.translations = value->substr(0, value->find(L'^'));
      entries.push_back(entry);
    }
  }
  // A knowledge-base record of the hit: its header, its source units and its target.
  static std::wstring HitRecord(const std::vector<std::wstring>& source,
                                const std::wstring& target) {
    int joins = 0;
    return memory::SentLib::MakeHeader(static_cast<int>(source.size()), 0) + L"| " +
           memory::SentLib::JoinUnits(source, joins) + L"|^|" + target;
  }

  std::vector<common::CDictEntry> entries;
  memory::SentLib lib;
};

}  // namespace memory_test
