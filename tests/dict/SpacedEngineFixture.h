// A small English knowledge base for the sentence engine tests: a packed base list, a user
// file with one phrase and one deletion, two phrase templates, two irregular forms, opened
// afresh for every test (remembered misses make results depend on earlier analyses).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "DictTestSupport.h"
#include "dict/DictE.h"
#include "dict/DictFiles.h"
#include "dict/SpacedEngine.h"

namespace dict_test {

using EnglishMember = dict::DictE;

inline const std::vector<std::wstring> kEnglishBaseList = {
    L"the^该^|^art^|",
    L"device^装置|设备^|^n^|",
    L"claim^权利要求^|^n^|",
    L"according to^根据^|^Phr^|",
    L"set up^建立^|^Phr^|",
    L"up to^多达^|^Phr^|",
    L"power^电源|功率^|^n^|",
    L"company^公司^|^n^|",
    L"go^去^|^v^|",
    L"run^运行^|^v^|",
    L"New York^纽约^|^n^|",
    L"New York City Hall^纽约市政厅^|^n^|",
    L"abc^甲乙丙^|^n^|",
};

inline const std::wstring kClaimTemplate =
    L"{\\replacable1/} according to claim {\\digit1/}^根据权利要求{\\digit1/}所述的{\\replacable1/}^|^Phr^|";
inline const std::wstring kDaysTemplate = L"within {\\digit1/} days^在{\\digit1/}天内^|^Phr^|";

class EngineTest : public DictTest {
 protected:
  void SetUp() override {
    DictTest::SetUp();
    WriteSideLists();
    PackBnd(Prog(L"engkx.bnd"), kEnglishBaseList);
    WriteUtf16(Prog(L"KXtrans.APS"), {L"went^go", L"ran^run"});
    FreshKnowledgeBase();
  }

  // A fresh member over the knowledge base's files as they are now (closing the old member
  // saves its user entries).
  void Reopen() {
    member.reset();
    member = std::make_unique<EnglishMember>();
    ASSERT_TRUE(member->Open(IndexPath(), common::Direction::FromCode(L"12")));
    ui.Clear();
  }

  // A fresh member over the knowledge base's files as the fixture writes them.
  void FreshKnowledgeBase() {
    member.reset();
    WriteUtf16(Kb(L"kb.usr"), {L"n^carbon fiber^碳纤维^|^n^|", L"d^run"});
    WriteUtf16(Kb(L"kb.Kxu"), {kClaimTemplate, kDaysTemplate});
    Reopen();
  }

  struct Analysis {
    std::vector<std::wstring> units, secondUnits, entries;
  };
  // The sentence as the knowledge base analyses it: normalised, then translated.
  Analysis Translate(const std::wstring& sentence, bool normalize = true) {
    dict::SentenceUnits t =
        member->TranslateSentence(normalize ? member->NormalizeText(sentence) : sentence);
    return {std::move(t.units), std::move(t.sourceUnits), std::move(t.entries)};
  }

  std::unique_ptr<EnglishMember> member;
};

}  // namespace dict_test
