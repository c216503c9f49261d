// The repair over many generated sentence pairs: hits over a small vocabulary (words with and
// without dictionary entries, a phrase the analysis joins, numbers and reference codes), new
// sentences made from them by changing, adding and dropping units, and targets that carry
// some of their units' markup and leave others plain. The outputs of the whole repair and of
// the rewriting alone are folded into one digest per direction: a change of the repair that
// moves any output, meant or not, shows here; one that is meant records the new digests once
// its outputs have been looked at.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/DictEntry.h"
#include "common/Direction.h"
#include "dict/CDict.h"
#include "memory/FakeDict.h"
#include "memory/MemoryTestSupport.h"
#include "memory/SentLib.h"
#include "platform/Utf.h"

namespace {

using memory::LastRepairState;
using memory::SentLib;
using Units = std::vector<std::wstring>;
using Positions = std::vector<unsigned>;

// Words with a dictionary value ("translations^association^part of speech^date").
struct Known {
  const wchar_t* word;
  const wchar_t* value;
};
constexpr Known kKnown[] = {
    {L"device", L"设备|器件^^n^"},       {L"housing", L"外壳|壳体^^n^"},
    {L"comprises", L"包括^^v^"},         {L"lid", L"盖^^n^"},
    {L"first", L"第一^^adj^"},           {L"second", L"第二^^adj^"},
    {L"battery pack", L"电池组^^n^"},    {L"it", L"它^^pron^"},
    {L"connected", L"连接|相连^^^"},     {L"to", L"到^^|^"},
};
constexpr const wchar_t* kNumbers[] = {L"1", L"2", L"10", L"12a", L"3.5", L"20"};
constexpr const wchar_t* kUnknown[] = {L"the", L"a", L"wherein", L"and", L"of", L"claim",
                                       L"1",   L"2", L"10",      L"12a", L"3.5", L"x"};

class RepairCorpus : public memory_test::RepairTest {
 protected:
  void SetUp() override {
    RepairTest::SetUp();
    for (const Known& known : kKnown) dictionary->baseTable->Set(known.word, known.value);
  }

  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(rng() % n); }
  bool Chance(unsigned percent) { return rng() % 100 < percent; }

  std::wstring Word() {
    if (numbers && Chance(50)) return kNumbers[Below(std::size(kNumbers))];
    constexpr std::size_t known = std::size(kKnown), unknown = std::size(kUnknown);
    const std::size_t k = Below(known + unknown);
    return k < known ? kKnown[k].word : kUnknown[k - known];
  }

  // A translation of a unit as a target holds it: its first dictionary alternative, or a text
  // made from the unit.
  std::wstring TranslationOf(const std::wstring& unit) {
    if (const std::wstring* value = dictionary->baseTable->Find(unit))
      return value->substr(0, value->find_first_of(L"|^"));
    if (!unit.empty() && unit[0] >= L'0' && unit[0] <= L'9') return unit;
    return L"T" + unit;
  }

  Units HitUnits() {
    Units units(2 + Below(11));
    for (std::wstring& unit : units) unit = Word();
    return units;
  }

  // The hit with some units changed, added or dropped.
  Units NewUnits(Units units) {
    for (std::size_t edits = 1 + Below(4); edits > 0; --edits) {
      switch (Below(4)) {
        case 0:
        case 1:
          units[Below(units.size())] = Word();
          break;
        case 2:
          units.insert(units.begin() + static_cast<std::ptrdiff_t>(Below(units.size() + 1)),
                       Word());
          break;
        default:
          if (units.size() > 1)
            units.erase(units.begin() + static_cast<std::ptrdiff_t>(Below(units.size())));
      }
    }
    return units;
  }

  // The hit's target: most units in their markup, some plain, a filler here and there.
  std::wstring Target(const Units& hit, bool spaced) {
    std::wstring target;
    for (std::size_t k = 0; k < hit.size(); ++k) {
      if (spaced && !target.empty()) target += L' ';
      const std::wstring translation = TranslationOf(hit[k]);
      if (Chance(80))
        target += L"{\\" + hit[k] + L"|" + std::to_wstring(k) + L"|" + translation + L"/}";
      else
        target += translation;
      if (Chance(10)) target += spaced ? L" ," : L"的";
    }
    return target + (spaced ? L"." : L"。");
  }

  // The new sentence as the analysis leaves it, some of its entries with alternatives of
  // their own, some found under the unit without its blanks.
  void AnalysedWithVariants(const Units& units) {
    Analysed(units);
    for (common::CDictEntry& entry : entries) {
      if (Chance(10)) entry.translations = L"甲" + entry.unit + L"|乙";
      if (Chance(5)) std::erase(entry.head, L' ');
    }
  }

  // About three in four of the positions.
  Positions Some(const Positions& all) {
    Positions some;
    for (unsigned p : all)
      if (rng() % 4 != 0) some.push_back(p);
    return some;
  }

  void Fold(std::uint64_t& digest, const std::wstring& text) {
    for (unsigned char c : platform::WideToUtf8(text) + '\n') {
      digest ^= c;
      digest *= 1099511628211ull;
    }
  }
  void Fold(std::uint64_t& digest, const Positions& positions) {
    std::wstring text;
    for (unsigned p : positions) text += std::to_wstring(p) + L",";
    Fold(digest, text);
  }

  // Folds the outputs of one case into the digest: the whole repair of the hit for the new
  // sentence, with its marked sources and its state, and the rewriting alone on the aligned
  // differences and on part of them, at more than one factor.
  std::uint64_t Case(const Units& hit, const Units& now, const std::wstring& target,
                     std::uint64_t digest) {
    AnalysedWithVariants(now);
    LastRepairState().Clear();
    const memory::FuzzyRepair repair = lib.RepairFuzzyMatch(HitRecord(hit, target), 0.8f);
    Fold(digest, repair.target);
    Fold(digest, repair.markedNew);
    Fold(digest, repair.markedHit);
    Fold(digest, LastRepairState().markedHitSource);
    Fold(digest, LastRepairState().repairedUnits);
    Fold(digest, LastRepairState().hitDifferences);
    Fold(digest, LastRepairState().wordByWord ? L"w" : L"u");
    for (float factor : {0.8f, 0.6f}) {
      Positions newDiffs, hitDiffs;
      SentLib::AlignUnits(now, hit, newDiffs, hitDiffs, factor);
      Fold(digest, lib.RewriteHitTarget(target, hit, hitDiffs, now, newDiffs, factor));
      const Positions someHit = Some(hitDiffs);
      const Positions someNew = Some(newDiffs);
      Fold(digest, lib.RewriteHitTarget(target, hit, someHit, now, someNew, factor));
    }
    return digest;
  }

  // The digest of count generated cases in the current direction.
  std::uint64_t Digest(int count) {
    const bool spaced = common::TheDirection().Code()[1] != L'2';
    std::uint64_t digest = 14695981039346656037ull;
    for (int n = 0; n < count; ++n) {
      const Units hit = HitUnits();
      const Units now = NewUnits(hit);
      digest = Case(hit, now, Target(hit, spaced), digest);
    }
    return digest;
  }

  std::mt19937 rng{20261217};
  bool numbers = false;  // half the words numbers and reference signs
};

struct DirectionCase {
  const wchar_t* direction;  // source and target language codes
  bool numbers;
  std::uint64_t digest;
};

TEST_F(RepairCorpus, GeneratedPairsGiveTheRecordedOutputs) {
  const DirectionCase cases[] = {
      {L"12", false, 0x924f178f35cc60fbull},  // English into Chinese: a target without blanks
      {L"21", false, 0xbd777f4dc2546a0dull},  // Chinese into English: the hit's source as stored
      {L"15", false, 0x1848bd8e6b6a14dbull},  // English into German: blanks on both sides
      {L"12", true, 0x645d44d0495ade4full},  // claims full of reference signs
  };
  for (const DirectionCase& c : cases) {
    common::SetDirection(common::Direction::FromCode(c.direction));
    numbers = c.numbers;
    EXPECT_EQ(Digest(4000), c.digest) << platform::WideToUtf8(c.direction);
  }
}

}  // namespace
