// The in-place editor's typing aids over an engine of canned answers: the candidate order of
// the scheme settings, one place per candidate, labels and pages, single candidates, punctuation
// and digit codes, misses and Esc; the word completion from the sentence's meanings, its commit
// and list; meaning insertion; and the upkeep after key releases and clicks.
#include "common/AppSettings.h"
#include "editor/TypingAids.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "common/CommandId.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "document/DocTestSupport.h"
#include "editor/FormatCommands.h"
#include "editor/FakeEditorClient.h"
#include "editor/TargetText.h"
#include "editor/VelumirView.h"
#include "platform/Profile.h"
#include "platform/RecordingUi.h"

namespace {

using editor::CInPlaceRichEdit;
using editor::IListPopup;
using editor::KeyMods;
using editor::PopupSlot;
using editor_test::LoadTarget;
using rt::Pos;
namespace vk = editor::vk;

// Canned answers per look-up and code; every call is recorded.
class FakeEngine : public editor::IImeEngine {
 public:
  // Static, because the editor gets its engine from the client's factory and the test never holds
  // that object. All engines share these tables, so they must be cleared between tests.
  static inline std::map<std::wstring, std::wstring> answers;  // "kind:code" -> answer
  static inline std::vector<std::wstring> calls;
  static inline std::wstring preferred;
  static inline std::map<std::wstring, std::size_t> parts;  // candidate -> leading letters

  std::wstring Answer(const std::wstring& kind, std::wstring_view code) {
    const std::wstring key = kind + L":" + std::wstring(code);
    // Recorded before the look-up, so that misses are listed as well. A code without an entry
    // gives an empty answer, which the aids treat as a miss.
    calls.push_back(key);
    const auto it = answers.find(key);
    return it == answers.end() ? L"" : it->second;
  }
  std::wstring GetPinyinKeyCandidates(std::wstring_view c) override { return Answer(L"pykey", c); }
  std::wstring GetWubiKeyCandidates(std::wstring_view c) override { return Answer(L"wbkey", c); }
  std::wstring GetPreferredQuanpinCandidates(std::wstring_view c) override { return Answer(L"qp", c); }
  std::wstring GetPreferredJianpinCandidates(std::wstring_view c) override { return Answer(L"jp", c); }
  std::wstring GetPreferredWubiCandidates(std::wstring_view c) override { return Answer(L"wb", c); }
  std::wstring LookupPinyinPhrases(std::wstring_view c, int max) override {
    // A limit other than 10 gives a text that no test expects, so a changed limit shows up in the
    // candidate lists.
    return max == 10 ? Answer(L"pyph", c) : L"bad max";
  }
  std::wstring LookupWubiPhrases(std::wstring_view c, int max) override {
    return max == 10 ? Answer(L"wbph", c) : L"bad max";
  }
  void SetPreferredWords(std::wstring_view words) override { preferred = words; }
  std::size_t CodeLettersOf(std::wstring_view candidate) const override {
    const auto it = parts.find(std::wstring(candidate));
    // Not listed means npos, which stands for a candidate of the whole code. Only candidates for
    // leading letters need an entry in parts.
    return it == parts.end() ? std::wstring_view::npos : it->second;
  }
};

// Resets the shared settings, pop-up slots and engine tables when it is built and again when it
// goes, so a test starts from known values even if the one before stopped early.
struct AidsSwitches {
  AidsSwitches() { Reset(); }
  ~AidsSwitches() { Reset(); }
  static void Reset() {
    doc::ResetDocumentGlobals();
    common::TheSettings().proofMark.Set(false);
    common::TheSettings().tmPlusPlus.Set(false);
    common::SetDirection(common::Direction::FromCode(L"12"));
    common::TheSettings().inputMethod = {};
    common::TheSettings().englishPrompt.Set(true);
    common::TheSettings().ribbonStyle = L"11";
    editor::ForgetAllPopups();
    editor::SetKeyboardActive(false);
    editor::UseInputAids({});
    editor::SetLastActiveEditor(0);
    FakeEngine::answers.clear();
    FakeEngine::calls.clear();
    FakeEngine::preferred.clear();
    FakeEngine::parts.clear();
  }
};

int KeyOf(wchar_t c) {
  // Letters give the code of their capital, so 'n' becomes 78. Digits and the blank already have
  // the same code as their keys and pass unchanged.
  return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c == L',' ? 188 : c;
}

// A key as the window delivers it: pre-translation, key-down, the control's own deletion for
// Backspace, then the character.
void AidsType(CInPlaceRichEdit& ed, std::wstring_view text) {
  for (wchar_t c : text) {
    const int key = c == L'\b' ? vk::Back : KeyOf(c);
    // A key taken at this stage gets neither a key-down nor a character. This is how a digit can
    // pick a candidate without being typed.
    if (ed.PreTranslateKeyDown(key, {})) continue;
    const bool taken = ed.OnKeyDown(key, {});
    // The deletion comes before the character, so that the aids see the text already shortened. It
    // is left out when the key-down handled the Backspace itself.
    if (c == L'\b' && !taken) ed.Editor().DeleteBackward();
    ed.OnChar(c);
  }
}

// For keys that produce no character, such as the arrows, Return and Esc.
void AidsPress(CInPlaceRichEdit& ed, int key) {
  if (ed.PreTranslateKeyDown(key, {})) return;
  ed.OnKeyDown(key, {});
}

std::vector<std::wstring> Rows(IListPopup* popup) {
  std::vector<std::wstring> rows;
  for (int i = 0; popup && i < popup->RowCount(); ++i) rows.push_back(popup->RowText(i));
  return rows;
}

class AidsTest : public ::testing::Test {
 protected:
  AidsTest() {
    // The aids get the address of the fixture's own list, so a test can refill entries later
    // without installing again. This runs after the switches member is built, whose reset would
    // otherwise remove the aids.
    editor::InstallTypingAids({.entries = [this] { return &entries; }});
    client.imeEngine = [] { return std::make_unique<FakeEngine>(); };
  }
  std::unique_ptr<CInPlaceRichEdit> MakeEditor(const wchar_t* direction) {
    // The direction is set first, so that it is already in force while the editor is built.
    common::SetDirection(common::Direction::FromCode(direction));
    return std::make_unique<CInPlaceRichEdit>();
  }
  editor::CChineseInput* Ime(CInPlaceRichEdit& ed) {
    return dynamic_cast<editor::CChineseInput*>(ed.InputMethodAid());
  }
  editor::CWordCompletion* Completion(CInPlaceRichEdit& ed) {
    return dynamic_cast<editor::CWordCompletion*>(ed.CompletionAid());
  }
  // The slot is the sign: hiding a pop-up empties it, so a null slot means that no list is shown.
  bool CandidatesShown() { return editor::PopupIn(PopupSlot::Candidates) != nullptr; }
  bool CompletionShown() { return editor::PopupIn(PopupSlot::Completion) != nullptr; }

  AidsSwitches switches;
  platform::ScopedRecordingUi ui;
  std::vector<common::CDictEntry> entries;
  editor_test::FakeEditorClient client;
};

// ---------------------------------------------------------------- candidate lists

void CannedN() {
  auto& a = FakeEngine::answers;
  // Candidates stand between bars, with or without a code and tabs in front. "你" and "女" come from
  // more than one source on purpose, to show that a repeated candidate keeps its first place.
  a[L"pykey:n"] = L"|你|呢|";
  a[L"qp:n"] = L"|年|";
  a[L"pyph:n"] = L"n\t\t|那|";
  a[L"jp:n"] = L"|女|你|";
  a[L"wbkey:n"] = L"|民|";
  a[L"wb:n"] = L"|怒|";
  a[L"wbph:n"] = L"nn\t|弄|";
  a[L"qp:ni"] = L"|泥|";
  a[L"pyph:ni"] = L"ni\t|你|尼|";
  a[L"jp:ni"] = L"|女|";
  a[L"wbph:ni"] = L"ni\t|拟|";
}

TEST_F(AidsTest, SchemeOrderKeyRowsAndDuplicatesFollowTheSettings) {
  CannedN();
  struct Case {
    const wchar_t* option;
    const wchar_t* code;
    std::vector<std::wstring> expected;
  } cases[] = {
      // The abbreviated key row repeats the full one and adds nothing.
      {L"Option3", L"n", {L"你", L"呢", L"年", L"那", L"女", L"民", L"怒", L"弄"}},
      {L"Option3", L"ni", {L"泥", L"你", L"尼", L"女", L"拟"}},
      {L"Option1", L"n", {L"你", L"呢", L"女", L"年", L"那", L"民", L"怒", L"弄"}},
      {L"Option5", L"n", {L"民", L"怒", L"弄", L"你", L"呢", L"年", L"那", L"女"}},
      // Outside the table: fixed order with the key rows even for longer codes.
      {L"Other", L"n", {L"女", L"你", L"呢", L"年", L"那", L"怒", L"民", L"弄"}},
  };
  // For Option3 and "n" the rows are joined as pykey, qp, pyph, jp, wbkey, wb, wbph; the "你" from
  // jp has already come from pykey and drops out. For "ni" the two key rows are left out, so "泥"
  // from qp leads.
  for (const Case& c : cases) {
    common::TheSettings().inputMethod.scheme = common::ImeSchemeNumber(c.option);
    FakeEngine engine;
    EXPECT_EQ(editor::SplitCandidates(editor::JoinCandidateSources(engine, c.code), c.code), c.expected)
        << c.option << " " << c.code;
  }
  // A scheme that is off is not asked.
  common::TheSettings().inputMethod.wubi.Set(false);
  FakeEngine::calls.clear();
  FakeEngine engine;
  editor::JoinCandidateSources(engine, L"n");
  // All three look-ups of that scheme have kinds beginning with "wb", and the code "n" cannot add
  // those letters, so one search covers them.
  for (const std::wstring& call : FakeEngine::calls) EXPECT_EQ(call.find(L"wb"), std::wstring::npos) << call;
}

TEST_F(AidsTest, SplitCandidatesReadsTheEnginesLines) {
  struct Case {
    const wchar_t* joined;
    const wchar_t* code;
    std::vector<std::wstring> expected;
  } cases[] = {
      {L"\n\n|一|二|\n", L"y", {L"一", L"二"}},
      {L"k1\t|甲|乙|\r\nk2\t\t|丙|\n", L"j", {L"甲", L"乙", L"丙"}},
      {L"|a||b|\n|b|c|\n", L"x", {L"a", L"b", L"c"}},
      {L"?\n|一|\n", L"y", {L"一"}},
      {L"?\n|一|\n", L"?", {L"?", L"一"}},
      {L"", L"y", {}},
  };
  // Whatever stands before a line's first bar is skipped, empty candidates are dropped and repeats
  // count once: "|a||b|" and "|b|c|" give a, b, c. A line without bars counts only when it equals
  // the code, as "?" does.
  for (const Case& c : cases) {
    EXPECT_EQ(editor::SplitCandidates(c.joined, c.code), c.expected) << c.joined;
  }
}

TEST_F(AidsTest, LabelsDigitCodesAndPunctuation) {
  // Labels follow the digit keys: the tenth row has "0", and from the eleventh on the plain number
  // is shown.
  EXPECT_EQ(editor::CandidateLabel(1), L"1");
  EXPECT_EQ(editor::CandidateLabel(9), L"9");
  EXPECT_EQ(editor::CandidateLabel(10), L"0");
  EXPECT_EQ(editor::CandidateLabel(11), L"11");
  // "8z" shows that a digit code may go on with another character. "9" passes alone, but "90" does
  // not.
  for (const wchar_t* code : {L"0", L"5", L"56", L"8z", L"9"}) EXPECT_TRUE(editor::IsDigitCode(code)) << code;
  for (const wchar_t* code : {L"90", L"a", L"", L"/"}) EXPECT_FALSE(editor::IsDigitCode(code)) << code;
  EXPECT_EQ(editor::PunctuationAtOnce(L","), L"，");
  EXPECT_EQ(editor::PunctuationAtOnce(L"\\"), L"、");
  EXPECT_EQ(editor::PunctuationAtOnce(L"!"), L"！");
  EXPECT_EQ(editor::PunctuationAtOnce(L",,"), L"");
}

TEST_F(AidsTest, FullStopsAndClosingBracketsFollowWhatStandsBefore) {
  struct Stop {
    std::wstring before;
    wchar_t key;
    bool kept;
  };
  const Stop stops[] = {
      {L"1", L'.', true},   {L"claim 10", L'.', true}, {L"１", L'.', true}, {L"a", L'.', false},
      {L"1 ", L'.', false}, {L"", L'.', false},        {L"1", L',', false},
  };
  // Two things must hold: the key is the full stop and the character right before it is a digit,
  // narrow or wide. A blank between them, as in "1 ", is enough to fail.
  for (const Stop& s : stops) EXPECT_EQ(editor::KeepsFullStop(s.before, s.key), s.kept) << s.before;
  struct Bracket {
    std::wstring before;
    wchar_t key;
    wchar_t closing;
  };
  // The answer is the partner of the innermost bracket still open. In "（a(b)c" the narrow pair is
  // complete, so the wide one decides. 0 means there is nothing of that kind to close, as in
  // "(10)", or "(1" with a square bracket.
  const Bracket brackets[] = {
      {L"PCB(70", L')', L')'},        {L"（10", L')', L'）'},  {L"（a(b)c", L')', L'）'},
      {L"(a（b）c", L')', L')'},      {L"【1", L']', L'】'},   {L"［1", L']', L'］'},
      {L"[1", L']', L']'},            {L"『a", L'}', L'』'},   {L"{a", L'}', L'}'},
      {L"(10)", L')', 0},             {L"(1", L']', 0},        {L"", L')', 0},
  };
  for (const Bracket& b : brackets) {
    EXPECT_EQ(editor::ClosingBracketFor(b.before, b.key), b.closing) << b.before;
  }
}

// ---------------------------------------------------------------- composing in the editor

TEST_F(AidsTest, ZhongThenOnePicksTheFirstCandidate) {
  // The code is looked up after each letter and two misses in a row end the composition, so the
  // shorter codes need answers too.
  for (const wchar_t* code : {L"z", L"zh", L"zho", L"zhon", L"zhong"}) {
    FakeEngine::answers[std::wstring(L"qp:") + code] = L"|中|种|重|";
  }
  auto ed = MakeEditor(L"12");
  AidsType(*ed, L"zhon");
  // While composing, the typed code stays selected in the text, which lets a picked candidate take
  // its place.
  EXPECT_EQ(ed->Editor().GetSelText(), L"zhon");
  AidsType(*ed, L"g");
  ASSERT_TRUE(CandidatesShown());
  EXPECT_EQ(ed->candidateStart, 0);
  EXPECT_EQ(ed->missMark, -1);
  EXPECT_EQ(ed->Editor().GetSelText(), L"zhong");
  EXPECT_EQ(Rows(Ime(*ed)->Popup()), (std::vector<std::wstring>{L"中", L"种", L"重"}));
  AidsType(*ed, L"1");
  EXPECT_EQ(ed->Editor().Text(), L"中");
  EXPECT_EQ(ed->candidateStart, -1);
  EXPECT_FALSE(CandidatesShown());
  EXPECT_EQ(ed->Editor().GetSel().start, 1);
}

// A candidate for the code's leading syllables takes only those letters: the rest stays the
// code, with its own candidates, until a candidate of the whole rest ends the composition. So
// do the digit, the space and the click.
TEST_F(AidsTest, APhraseOfTheLeadingSyllablesLeavesTheRestOfTheCode) {
  const std::wstring code = L"bianhuanqi";
  // All leading parts of the code get the same list, so the composition survives up to its last
  // letter.
  for (std::size_t n = 1; n <= code.size(); ++n)
    FakeEngine::answers[L"qp:" + code.substr(0, n)] = L"|变换起|变换|变|";
  FakeEngine::answers[L"qp:huanqi"] = L"|换气|换|";
  FakeEngine::answers[L"qp:qi"] = L"|器|起|";
  // "变换" uses the 8 letters of "bianhuan" and leaves "qi"; "变" uses the 4 of "bian" and leaves
  // "huanqi". "变换起" has no entry and so takes the whole code.
  FakeEngine::parts = {{L"变换", 8}, {L"变", 4}, {L"换", 4}};
  struct Case {
    const char* name;
    std::function<void(CInPlaceRichEdit&)> pick;  // the second of the candidates of the code
    std::wstring text, rest;
  };
  // Rows count from 0, so row 1 is the same candidate as the digit 2.
  const auto clickSecond = [this](CInPlaceRichEdit& ed) { Ime(ed)->Popup()->onPick(1); };
  const auto digitTwo = [](CInPlaceRichEdit& ed) { AidsType(ed, L"2"); };
  const auto downAndSpace = [](CInPlaceRichEdit& ed) {
    AidsPress(ed, vk::Down);
    AidsType(ed, L" ");
  };
  const Case cases[] = {
      {"digit", digitTwo, L"变换qi", L"qi"},
      {"space", downAndSpace, L"变换qi", L"qi"},
      {"click", clickSecond, L"变换qi", L"qi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ed = MakeEditor(L"12");
    AidsType(*ed, L"bianhuanqi");
    ASSERT_TRUE(CandidatesShown());
    c.pick(*ed);
    EXPECT_EQ(ed->Editor().Text(), c.text);
    // The rest of the code begins after the two characters just put in, and it is selected and
    // looked up like a freshly typed one.
    EXPECT_EQ(ed->candidateStart, 2);
    EXPECT_EQ(ed->Editor().GetSelText(), c.rest);
    ASSERT_TRUE(CandidatesShown());
    EXPECT_EQ(Rows(Ime(*ed)->Popup()), (std::vector<std::wstring>{L"器", L"起"}));
    AidsType(*ed, L"1");
    EXPECT_EQ(ed->Editor().Text(), L"变换器");
    EXPECT_EQ(ed->candidateStart, -1);
    EXPECT_FALSE(CandidatesShown());
    EXPECT_EQ(ed->Editor().GetSel().start, 3);
  }
  // One character first, then the rest's phrase: two steps of the same code.
  auto ed = MakeEditor(L"12");
  AidsType(*ed, L"bianhuanqi3");
  EXPECT_EQ(ed->Editor().Text(), L"变huanqi");
  EXPECT_EQ(Rows(Ime(*ed)->Popup()), (std::vector<std::wstring>{L"换气", L"换"}));
  AidsType(*ed, L"1");
  EXPECT_EQ(ed->Editor().Text(), L"变换气");
  EXPECT_FALSE(CandidatesShown());
  // A candidate for the whole code ends the composition at once.
  ed = MakeEditor(L"12");
  AidsType(*ed, L"bianhuanqi1");
  EXPECT_EQ(ed->Editor().Text(), L"变换起");
  EXPECT_EQ(ed->candidateStart, -1);
  EXPECT_FALSE(CandidatesShown());
}

TEST_F(AidsTest, ElevenCandidatesPageByTenWithTheLabelsOfTheFirstPage) {
  common::TheSettings().inputMethod.candidateCount = 10;
  FakeEngine::answers[L"qp:a"] = L"|一|二|三|四|五|六|七|八|九|十|十一|";
  auto ed = MakeEditor(L"12");
  AidsType(*ed, L"a");
  auto* popup = dynamic_cast<editor::ListPopup*>(Ime(*ed)->Popup());
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->RowCount(), 11);
  EXPECT_EQ(popup->LabelText(0), L"1");
  EXPECT_EQ(popup->LabelText(9), L"0");
  EXPECT_EQ(popup->LabelText(10), L"11");
  // The row height and width come from the pop-up itself, since they depend on the font. The
  // checks below add only the fixed margins.
  const int line = popup->CalcListExtent().lineHeight;
  const int width = popup->CalcListExtent().widest + 36;
  EXPECT_EQ(popup->Placed().window, (editor::PopupRect{10, 20, width, 10 * line + 6}));
  EXPECT_EQ(popup->Placed().numbers, (editor::PopupRect{0, 0, 16, 10 * line + 4}));
  EXPECT_EQ(popup->Placed().list, (editor::PopupRect{16, 0, width, 10 * line + 4}));

  AidsPress(*ed, vk::Next);
  EXPECT_EQ(popup->TopRow(), 10);
  EXPECT_EQ(popup->Selection(), 10);
  // The second page holds the eleventh candidate alone, so the window shrinks from ten rows to
  // one.
  EXPECT_EQ(popup->Placed().window.height, line + 6);
  EXPECT_EQ(popup->LabelText(0), L"1");
  // The toggle set by the page makes the next page request only clear it.
  AidsPress(*ed, vk::Prior);
  EXPECT_EQ(popup->TopRow(), 10);
  EXPECT_EQ(ed->pagingToggle, 0);
  // The digit counts from the top of the page shown: 1 on the second page is row 10, the eleventh
  // candidate.
  AidsType(*ed, L"1");
  EXPECT_EQ(ed->Editor().Text(), L"十一");
}

TEST_F(AidsTest, MovingAndPagingShareTheToggle) {
  FakeEngine::answers[L"qp:a"] = L"|1|2|3|4|5|6|7|";
  auto ed = MakeEditor(L"12");
  AidsType(*ed, L"a");
  IListPopup* popup = Ime(*ed)->Popup();
  AidsPress(*ed, vk::Down);
  EXPECT_EQ(popup->Selection(), 1);
  AidsPress(*ed, vk::Up);
  EXPECT_EQ(popup->Selection(), 0);
  AidsPress(*ed, vk::Next);  // only clears the toggle of the last move
  EXPECT_EQ(popup->TopRow(), 0);
  // With the reset settings a page has five rows, so the second begins at row 5 and holds rows 5
  // and 6. That is why the 3 typed at the end points at no row.
  AidsPress(*ed, vk::Next);
  EXPECT_EQ(popup->TopRow(), 5);
  AidsPress(*ed, vk::Up);  // no wrap at the page's top
  EXPECT_EQ(popup->Selection(), 5);
  // A position past the rows shown is typed into the code.
  AidsType(*ed, L"3");
  EXPECT_EQ(ed->Editor().Text(), L"a3");
}

TEST_F(AidsTest, SingleCandidateGoesInAtOnceOnlyWithTheSwitch) {
  FakeEngine::answers[L"qp:a"] = L"|啊|";
  FakeEngine::answers[L"qp:b"] = L"|不|吧|";
  common::TheSettings().inputMethod.singleCandidate.Set(true);
  auto ed = MakeEditor(L"12");
  // One candidate needs no choice, so it replaces the code without a digit. The "b" that follows
  // has two and waits in the list.
  AidsType(*ed, L"a");
  EXPECT_EQ(ed->Editor().Text(), L"啊");
  EXPECT_FALSE(CandidatesShown());
  AidsType(*ed, L"b");
  EXPECT_TRUE(CandidatesShown());
  EXPECT_EQ(ed->Editor().Text(), L"啊b");
}

TEST_F(AidsTest, PunctuationAtOnceOnlyForASpacedSource) {
  common::TheSettings().inputMethod.punctuation.Set(true);
  auto ed = MakeEditor(L"12");
  AidsType(*ed, L",");
  EXPECT_EQ(ed->Editor().Text(), L"，");
  EXPECT_EQ(ed->candidateStart, -1);
  // After a digit the full stop is the number's own.
  AidsType(*ed, L"1.5.");
  // Both full stops here follow a digit, the 1 and the 5, so neither becomes the Chinese one.
  // After the blank typed next, the same key does.
  EXPECT_EQ(ed->Editor().Text(), L"，1.5.");
  EXPECT_EQ(ed->candidateStart, -1);
  AidsType(*ed, L" .");
  EXPECT_EQ(ed->Editor().Text(), L"，1.5. 。");

  FakeEngine::answers[L"pykey:,"] = L"|，|";
  auto japanese = MakeEditor(L"32");
  AidsType(*japanese, L",");
  // With this direction the comma is not replaced. It stays as a code in the text, and its
  // candidates are offered in the list.
  EXPECT_EQ(japanese->Editor().Text(), L",");
  EXPECT_TRUE(CandidatesShown());
}

TEST_F(AidsTest, DigitCodes) {
  auto ed = MakeEditor(L"12");
  AidsType(*ed, L"5");
  EXPECT_EQ(ed->Editor().Text(), L"5");
  EXPECT_FALSE(CandidatesShown());
  EXPECT_EQ(ed->candidateStart, -1);
  // With the digit keys off the engine is not even asked, so no miss is counted either.
  EXPECT_TRUE(FakeEngine::calls.empty());

  common::TheSettings().inputMethod.digitKeys.Set(true);
  FakeEngine::answers[L"pykey:5"] = L"|五|伍|";
  FakeEngine::answers[L"qp:56"] = L"|五六|";
  auto digits = MakeEditor(L"12");
  AidsType(*digits, L"5");
  EXPECT_TRUE(CandidatesShown());
  EXPECT_TRUE(digits->digitCodeMark);
  // After a digit code a further digit makes the code longer and does not pick from the list, so
  // "56" is looked up as a whole.
  AidsType(*digits, L"6");
  EXPECT_EQ(digits->Editor().Text(), L"56");
  EXPECT_EQ(Rows(Ime(*digits)->Popup()), std::vector<std::wstring>{L"五六"});
  // Space picks; the mark of the digit code survives into the next composition.
  AidsPress(*digits, vk::Space);
  EXPECT_EQ(digits->Editor().Text(), L"五六");
  EXPECT_TRUE(digits->digitCodeMark);
  FakeEngine::answers[L"qp:a"] = L"|啊|阿|";
  // The mark left over from "56" makes the 1 count as typed text: it joins the code although "a"
  // has a first candidate to pick. Handling it clears the mark.
  AidsType(*digits, L"a1");
  EXPECT_FALSE(digits->digitCodeMark);
  EXPECT_EQ(digits->Editor().Text(), L"五六a1");
}

// Keys as a US layout gives them: "(" and ")" are the shifted 9 and 0, other marks their
// own code.
void TypeKeys(CInPlaceRichEdit& ed, std::wstring_view text) {
  for (wchar_t c : text) {
    const bool shifted = c == L'(' || c == L')';
    // '(' has the character code 40, which as a key is the Down arrow, and '-' has 45, which is
    // Insert. They need their real keys, or the aids would take them for navigation.
    const int key = c == L'(' ? '9' : c == L')' ? '0' : c == L'-' ? vk::OemMinus : KeyOf(c);
    KeyMods mods;
    mods.shift = shifted;
    if (ed.PreTranslateKeyDown(key, mods)) continue;
    ed.OnKeyDown(key, mods);
    ed.OnChar(c);
  }
}

// Reference signs and ranges: a digit goes in as typed, whatever candidates a mark before it
// offered, and a bracket typed where no code stands becomes the key row's bracket at once. A
// letter code's candidates are still picked by their digits.
TEST_F(AidsTest, ReferenceSignsAndRangesAreTypedAsWritten) {
  auto& a = FakeEngine::answers;
  a[L"pykey:("] = L"|（|(|";
  a[L"pykey:)"] = L"|）|)|";
  a[L"pykey:["] = L"|［|【|[|";
  a[L"pykey:]"] = L"|］|】|]|";
  a[L"pykey:-"] = L"|－|—|-|";
  a[L"pykey:."] = L"|。|.|";
  a[L"pykey:1."] = L"|１|一|";
  // Digits get candidates of their own, so the cases with the digit keys on would show it if a
  // digit or the mark after it picked one.
  a[L"pykey:1"] = a[L"pykey:10"] = a[L"pykey:2"] = a[L"pykey:20"] = L"|１|一|";
  a[L"qp:ke"] = L"|壳|可|";
  struct Case {
    const char* name;
    bool digitKeys;
    std::wstring keys;
    std::wstring text;
  };
  const Case cases[] = {
      {"a reference sign", false, L"(10)", L"（10）"},
      {"a reference sign with the digit keys on", true, L"(10)", L"（10）"},
      {"two of them", false, L"(10)(20)", L"（10）（20）"},
      {"a square bracket", false, L"[1]", L"［1］"},
      {"a range", false, L"1-2", L"1-2"},
      {"a mark then a digit", false, L"-5", L"-5"},
      {"a letter code's candidate picked by its digit", false, L"ke2(10)", L"可（10）"},
      // A closing bracket is as wide as the bracket it closes.
      {"a sign after a word in Latin letters", false, L"PCB(70)", L"PCB(70)"},
      {"a sign after a word, digit keys on", true, L"PCB(70)", L"PCB(70)"},
      {"a wide sign then a narrow one", false, L"(10)PCB(70)", L"（10）PCB(70)"},
      {"nested narrow brackets", false, L"f(g(1))", L"f(g(1))"},
      {"a square bracket after a narrow one", false, L"x[2]", L"x[2]"},
      {"a closing bracket with nothing to close", false, L"1)", L"1）"},
      // A full stop after a digit stays a full stop; after a word it is the Chinese one.
      {"a claim's number", false, L"1. ", L"1. "},
      {"a decimal number", false, L"1.5", L"1.5"},
      {"a decimal number, digit keys on", true, L"1.5", L"1.5"},
  };
  // In "(10)PCB(70)" the first bracket stands at the start and becomes wide, the second follows a
  // Latin letter and stays narrow. Each closing bracket then takes the width of its opening one,
  // giving "（10）PCB(70)".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    common::TheSettings().inputMethod.digitKeys.Set(c.digitKeys);
    auto ed = MakeEditor(L"12");
    TypeKeys(*ed, c.keys);
    // The composition of a last digit code or mark ends with the next key; Return ends it here.
    AidsPress(*ed, vk::Return);
    EXPECT_EQ(ed->Editor().Text(), c.text);
    EXPECT_EQ(ed->candidateStart, -1);
    EXPECT_FALSE(CandidatesShown());
  }
}

TEST_F(AidsTest, TwoMissesEndTheCompositionAndLeaveTheCode) {
  auto ed = MakeEditor(L"12");
  // The engine has no answers here, so this is the first miss. It is only noted, and the
  // composition stays open because a longer code may still have candidates.
  AidsType(*ed, L"x");
  EXPECT_EQ(ed->missMark, 1);
  EXPECT_EQ(ed->candidateStart, 0);
  EXPECT_FALSE(CandidatesShown());
  // The second miss in a row gives up: both letters stay as plain text and are no longer selected,
  // so the next key does not overwrite them.
  AidsType(*ed, L"q");
  EXPECT_EQ(ed->missMark, -1);
  EXPECT_EQ(ed->candidateStart, -1);
  EXPECT_EQ(ed->Editor().Text(), L"xq");
  EXPECT_TRUE(ed->Editor().GetSel().Empty());
}

TEST_F(AidsTest, EscKeepsTheCodeSelectedSoALetterReplacesIt) {
  FakeEngine::answers[L"qp:z"] = L"|在|";
  FakeEngine::answers[L"qp:zh"] = L"|这|";
  auto ed = MakeEditor(L"12");
  editor::SetKeyboardActive(true);
  AidsType(*ed, L"zh");
  AidsPress(*ed, vk::Escape);
  EXPECT_FALSE(CandidatesShown());
  EXPECT_EQ(ed->candidateStart, -1);
  EXPECT_EQ(ed->Editor().GetSelText(), L"zh");
  // Esc ended the composition but left "zh" selected, so the control's normal typing replaces it.
  AidsType(*ed, L"k");
  EXPECT_EQ(ed->Editor().Text(), L"k");
}

TEST_F(AidsTest, BackspaceShortensTheCodeAndEndsBeforeItsStart) {
  FakeEngine::answers[L"qp:n"] = L"|你|";
  FakeEngine::answers[L"qp:ni"] = L"|泥|";
  auto ed = MakeEditor(L"12");
  // Backspace takes one letter off the code and looks up what is left: "ni" becomes "n" with its
  // own candidate. The second one empties the code and ends the composition.
  AidsType(*ed, L"ni\b");
  EXPECT_EQ(Rows(Ime(*ed)->Popup()), std::vector<std::wstring>{L"你"});
  AidsType(*ed, L"\b");
  EXPECT_EQ(ed->candidateStart, -1);
  EXPECT_FALSE(CandidatesShown());
  EXPECT_EQ(ed->Editor().Text(), L"");
}

TEST_F(AidsTest, ReplayedClosingParenthesisSkipsTheAids) {
  auto ed = MakeEditor(L"12");
  // The second argument says the character is a replay: it goes into the text without a look-up.
  // It takes up position 0, so the code begun by the next one starts at 1.
  ed->OnChar(L')', true);
  EXPECT_EQ(ed->candidateStart, -1);
  EXPECT_TRUE(FakeEngine::calls.empty());
  ed->OnChar(L')');
  EXPECT_EQ(ed->candidateStart, 1);
  EXPECT_FALSE(FakeEngine::calls.empty());
}

TEST_F(AidsTest, HidingByCodeAndPreferredWordsAndClose) {
  FakeEngine::answers[L"qp:a"] = L"|啊|阿|";
  auto ed = MakeEditor(L"12");
  AidsType(*ed, L"a");
  editor::HidePopupWindows(editor::kMeaningPopups);
  EXPECT_TRUE(CandidatesShown());
  editor::HidePopupWindows(editor::PopupSlot::Candidates);
  EXPECT_FALSE(CandidatesShown());

  // 1 means the words were refused, here because they are blank and below because the input method
  // is off; 0 means the engine got them.
  EXPECT_EQ(ed->SetPreferredWords(L" "), 1);
  EXPECT_EQ(ed->SetPreferredWords(L"中国 泵"), 0);
  EXPECT_EQ(FakeEngine::preferred, L"中国 泵");
  common::TheSettings().inputMethod.enabled.Set(false);
  EXPECT_EQ(ed->SetPreferredWords(L"x"), 1);

  common::TheSettings().inputMethod.enabled.Set(true);
  AidsType(*ed, L"a");
  ASSERT_TRUE(CandidatesShown());
  // Closing drops the aid and hides its list, so no slot is left pointing at a pop-up that has
  // lost its owner.
  ed->OnClose();
  EXPECT_EQ(ed->InputMethodAid(), nullptr);
  EXPECT_FALSE(CandidatesShown());
}

// ---------------------------------------------------------------- word completion

common::CDictEntry Entry(const wchar_t* meanings) {
  common::CDictEntry entry;
  // One entry may hold several meanings separated by bars, and each can be completed on its own.
  entry.translations = meanings;
  return entry;
}

class CompletionTest : public AidsTest {
 protected:
  CompletionTest() {
    entries = {Entry(L"device|apparatus"), Entry(L"deliver")};
    ed = MakeEditor(L"21");
  }
  void Load(const wchar_t* text, Pos caret) {
    LoadTarget(ed->Editor(), text);
    ed->Editor().SetSel(caret, caret);
    // SetSel alone runs none of the editor's handlers. The button release makes it take note of
    // the new caret, so the next word is measured from there.
    ed->OnLButtonUp();
  }
  std::vector<std::wstring> Listed() {
    return CompletionShown() ? Rows(Completion(*ed)->Popup()) : std::vector<std::wstring>{};
  }
  std::unique_ptr<CInPlaceRichEdit> ed;
};

TEST_F(CompletionTest, LettersAfterABlankOrMarkListTheMeaningsThatBeginWithThem) {
  struct Case {
    const wchar_t* text;
    Pos caret;
    const wchar_t* typed;
    std::vector<std::wstring> expected;
  } cases[] = {
      {L"the ", 4, L"de", {L"device", L"deliver"}},
      {L"the ", 4, L"dev", {L"device"}},
      {L"the ", 4, L"De", {}},
      {L"", 0, L"ap", {L"apparatus"}},
      {L"the", 3, L"de", {}},          // inside another word
      {L"x~", 2, L"de", {L"device", L"deliver"}},  // after a boundary mark
  };
  for (const Case& c : cases) {
    Load(c.text, c.caret);
    // The comparison minds the case, so "De" finds nothing. A word may also begin at the start of
    // the text, as "ap" does.
    AidsType(*ed, c.typed);
    EXPECT_EQ(Listed(), c.expected) << c.text << "+" << c.typed;
    editor::HidePopupWindows(editor::PopupSlot::Completion);
  }
}

TEST_F(CompletionTest, BackspacePastTheWordForgetsIt) {
  Load(L"the ", 4);
  AidsType(*ed, L"d");
  EXPECT_FALSE(Listed().empty());
  AidsType(*ed, L"\b");
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(ed->completionPrefix, L"");
  // The word's start falls back to the caret at 4, where the next letter begins a word again.
  EXPECT_EQ(ed->completionStart, 4);
}

TEST_F(CompletionTest, EnterCommitsInPlaceOfTheTypedLetters) {
  Load(L"the ", 4);
  editor::SetKeyboardActive(true);
  AidsType(*ed, L"de");
  // The first row is selected when the list opens, so one Down reaches "deliver".
  AidsPress(*ed, vk::Down);
  AidsPress(*ed, vk::Return);
  EXPECT_EQ(ed->Editor().Text(), L"the deliver");
  // The meaning replaces the two typed letters: 4 characters of "the " and 7 of "deliver" put the
  // caret at 11.
  EXPECT_EQ(ed->Editor().GetSel().start, 11);
  EXPECT_FALSE(CompletionShown());
  EXPECT_EQ(ed->completionStart, 11);
  // Straight after the meaning a letter begins no new word.
  AidsType(*ed, L"d");
  EXPECT_TRUE(Listed().empty());
  AidsType(*ed, L" de");
  EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(CompletionTest, MoreThanSixRowsScrollAndUpWrapsToTheLast) {
  entries = {Entry(L"a1|a2|a3|a4|a5|a6|a7|a8")};
  Load(L"", 0);
  editor::SetKeyboardActive(true);
  AidsType(*ed, L"a");
  auto* popup = dynamic_cast<editor::ListPopup*>(Completion(*ed)->Popup());
  ASSERT_EQ(popup->RowCount(), 8);
  const int line = popup->CalcListExtent().lineHeight;
  EXPECT_EQ(popup->Placed().window.height, 6 * line + 2);
  // Up from the first row goes to the last, unlike in the candidate list, where Up stops at the
  // top of the page.
  AidsPress(*ed, vk::Up);
  EXPECT_EQ(popup->Selection(), 7);
  AidsPress(*ed, vk::Down);
  EXPECT_EQ(popup->Selection(), 0);
}

TEST_F(CompletionTest, PromptOffShowsNothing) {
  common::TheSettings().englishPrompt.Set(false);
  Load(L"the ", 4);
  AidsType(*ed, L"de");
  EXPECT_FALSE(CompletionShown());
}

TEST_F(CompletionTest, InsertMeaningSkipsATextThatAlreadyIsTheMeaning) {
  Load(L"device", 6);
  // The text before the caret already is this meaning, so nothing goes in. With the caret at 0
  // further down nothing stands before it, and the same call does insert.
  ed->InsertMeaning(0, L"设备", L"device", L"n");
  EXPECT_EQ(ed->Editor().Text(), L"device");
  ed->InsertMeaning(0, L"设备", L"", L"n");
  EXPECT_EQ(ed->Editor().Text(), L"device");
  ed->Editor().SetSel(0, 0);
  ed->InsertMeaning(0, L"设备", L"device", L"n");
  EXPECT_EQ(ed->Editor().Text(), L"devicedevice");
  EXPECT_EQ(ed->Editor().GetSel().start, 6);
}

TEST_F(CompletionTest, ResetTypingStateForgetsTheWord) {
  Load(L"the ", 4);
  AidsType(*ed, L"de");
  ed->ResetTypingState();
  EXPECT_EQ(ed->completionPrefix, L"");
  // The letters stay in the text. Only the record of the word is emptied, with start and end both
  // at the caret: 4 + 2 = 6.
  EXPECT_EQ(ed->completionStart, 6);
  EXPECT_EQ(ed->completionEnd, 6);
}

// ---------------------------------------------------------------- upkeep

TEST_F(CompletionTest, NavigationOutOfTheWordForgetsItInsideKeepsIt) {
  Load(L"the ", 4);
  AidsType(*ed, L"de");
  // The word runs from 4 to 6, so 5 lies inside and 3 outside. The selection is moved by hand
  // because the control has done so by the time the key is released.
  ed->Editor().SetSel(5, 5);
  ed->OnKeyUp(vk::Left, {});
  EXPECT_EQ(ed->completionPrefix, L"de");
  EXPECT_TRUE(CompletionShown());
  ed->Editor().SetSel(3, 3);
  ed->OnKeyUp(vk::Left, {});
  EXPECT_EQ(ed->completionPrefix, L"");
  EXPECT_FALSE(CompletionShown());
  EXPECT_EQ(ed->completionStart, 3);
}

TEST_F(AidsTest, SelectAllIsCtrlAOnly) {
  auto ed = MakeEditor(L"21");
  ed->Editor().SetText(L"abc");
  ed->Editor().SetSel(1, 1);
  ed->OnKeyUp('A', {});
  EXPECT_EQ(ed->Editor().GetSel().end, 1);
  ed->OnKeyUp('A', {.ctrl = true});
  EXPECT_EQ(ed->Editor().GetSel().start, 0);
  // Compared with "at least", since a rich edit control may count its closing paragraph mark in a
  // full selection.
  EXPECT_GE(ed->Editor().GetSel().end, 3);
}

TEST_F(AidsTest, UnitCaretPlacementOnClick) {
  common::TheSettings().tmPlusPlus.Set(true);
  auto ed = MakeEditor(L"21");
  // Positions: the first mark is 2, the hidden head 3 to 11, the target "泵" 12, the hidden end 13
  // and 14, the second mark 15, then "cd" up to the length 18. A caret in the text around the unit
  // is put at 12 or 13, the edges of the target.
  const std::wstring text = L"ab~{\\pump|=|泵/}~cd";
  LoadTarget(ed->Editor(), text);
  struct Case {
    Pos start, end, expectStart, expectEnd;
  } cases[] = {
      {3, 3, 12, 12},   // after the mark before the head: the target's start
      {15, 15, 13, 13}, // after "/}" before its mark: before the end
      {1, 1, 1, 1},     // plain text stays
      {0, 18, 0, 18},   // the whole text stays
  };
  for (const Case& c : cases) {
    ed->Editor().SetSel(c.start, c.end);
    ed->OnLButtonUp();
    EXPECT_EQ(ed->Editor().GetSel().start, c.expectStart) << c.start;
    EXPECT_EQ(ed->Editor().GetSel().end, c.expectEnd) << c.start;
  }
}

TEST_F(AidsTest, ClickEndsACompositionAndKeepsTheCode) {
  FakeEngine::answers[L"qp:a"] = L"|啊|阿|";
  auto ed = MakeEditor(L"12");
  AidsType(*ed, L"a");
  ed->OnLButtonDown();
  EXPECT_TRUE(CandidatesShown());  // a press hides the completion only
  // It is the release that ends the composition; the code typed so far stays as ordinary text.
  ed->OnLButtonUp();
  EXPECT_EQ(ed->candidateStart, -1);
  EXPECT_EQ(ed->Editor().Text(), L"a");
}

// A meaning pop-up as the record sees it.
struct AidsPopup : editor::IPopupWindow {
  bool visible = true;
  bool IsVisible() const override { return visible; }
  void Hide() override { visible = false; }
};

TEST_F(AidsTest, MouseMoveHidesTheMeaningPopupsActivationMarksTheEditor) {
  auto ed = MakeEditor(L"21");
  AidsPopup inter, source, completion;
  editor::PopupIn(PopupSlot::InterPartMeaning) = &inter;
  editor::PopupIn(PopupSlot::SourceMeaning) = &source;
  editor::PopupIn(PopupSlot::Completion) = &completion;
  ed->OnMouseMove();
  EXPECT_FALSE(inter.visible);
  EXPECT_FALSE(source.visible);
  EXPECT_TRUE(completion.visible);
  ed->OnLButtonDown();
  EXPECT_FALSE(completion.visible);

  ed->OnSetFocus();
  EXPECT_EQ(editor::LastActiveEditor(), editor::kInPlaceEditorActive);
  // Another value is set first, so that the check below proves the activation itself writes the
  // editor's number.
  editor::SetLastActiveEditor(3);
  ed->OnNcActivate();
  EXPECT_EQ(editor::LastActiveEditor(), 1);

  EXPECT_TRUE(ed->OnCommand(editor::ipe::RevokeDrop));
  EXPECT_FALSE(ed->DropTarget());
  EXPECT_NE(ed->Editor().GetEventMask() & rt::ev::Link, 0u);
}

}  // namespace

namespace {

TEST_F(AidsTest, ANewFontSizeRecreatesThePopupOnTheNextKey) {
  const std::string dir = ::testing::TempDir() + "aids-font";
  std::filesystem::create_directories(dir);
  const std::wstring saved = common::ProgramFolder();
  // A folder of its own keeps the test from writing the real configuration. The file is removed
  // first, since one left by an earlier run would change the starting height of 12.
  common::SetProgramFolder(std::filesystem::path(dir).wstring());
  std::filesystem::remove(std::filesystem::path(common::ConfigFilePath()));
  FakeEngine::answers[L"qp:a"] = L"|啊|阿|";
  FakeEngine::answers[L"qp:ab"] = L"|阿伯|";
  auto ed = MakeEditor(L"12");
  AidsType(*ed, L"a");
  IListPopup* before = Ime(*ed)->Popup();
  EXPECT_EQ(before->FontHeight(), 12);
  ASSERT_TRUE(platform::WriteProfileInt(L"CURSNET", L"FontSize", 16, common::ConfigFilePath()));
  AidsType(*ed, L"b");
  // The list is fetched again, because the one noted in before has been replaced and must not be
  // used after this key.
  EXPECT_EQ(Ime(*ed)->Popup()->FontHeight(), 16);
  EXPECT_EQ(Rows(Ime(*ed)->Popup()), std::vector<std::wstring>{L"阿伯"});
  EXPECT_TRUE(CandidatesShown());
  // The program folder is not among the values AidsSwitches resets, so it is put back here.
  common::SetProgramFolder(saved);
}

TEST_F(AidsTest, NavigationReleaseWithVuPlusPlusTakesTheCaretIntoTheUnit) {
  common::TheSettings().tmPlusPlus.Set(true);
  auto ed = MakeEditor(L"21");
  LoadTarget(ed->Editor(), L"ab~{\\pump|=|泵/}~cd");
  ed->rememberedSelStart = 3;
  ed->Editor().SetSel(3, 3);
  // The release moves the caret from 3, in front of the hidden head, to 12, the target's first
  // character. The remembered start keeps the position from before the move.
  ed->OnKeyUp(vk::Left, {});
  EXPECT_EQ(ed->Editor().GetSel().start, 12);
  EXPECT_EQ(ed->rememberedSelStart, 3);
  // A typed key only notes the selection.
  ed->Editor().SetSel(1, 1);
  ed->OnKeyUp('X', {});
  EXPECT_EQ(ed->Editor().GetSel().start, 1);
  EXPECT_EQ(ed->rememberedSelStart, 1);
}

}  // namespace

namespace {

TEST_F(AidsTest, ClickSyncsTheRibbonOrLeavesItToTheClassicFrame) {
  auto ed = MakeEditor(L"21");
  rt::CharFormat boldRed = rt::DefaultCharFormat();
  // The automatic colour has to be off for the red to count, both on screen and for the toggle
  // checked below.
  boldRed.effects = (boldRed.effects | rt::cf::Bold) & ~rt::cf::AutoColor;
  boldRed.color = rt::Rgb(255, 0, 0);
  boldRed.face = L"Arial";
  // Heights are in twentieths of a point, so 280 is the "14" expected in the size box.
  boldRed.height = 280;
  rt::Document doc;
  doc.AppendText(L"plain ", rt::DefaultCharFormat());
  doc.AppendText(L"loud", boldRed);
  ASSERT_TRUE(ed->Editor().SetContent(doc));
  // The toggles are shared and not reset by the fixture. Centred is then set to show that a click
  // leaves the alignment alone.
  editor::SharedFormatToggles() = {};
  editor::SharedFormatToggles().centred = 1;

  // "loud" runs from 6 to 10, so 8 lies inside the bold red text and 2 in the plain text.
  ed->Editor().SetSel(8, 8);
  ed->OnLButtonUp();
  EXPECT_EQ(editor::SharedFormatToggles().bold, 1);
  EXPECT_EQ(editor::SharedFormatToggles().red, 1);
  EXPECT_EQ(editor::SharedFormatToggles().centred, 1);  // alignment never changes here
  EXPECT_EQ(client.boxes[common::cmd::ID_COMBO_FONTNAME], L"Arial");
  EXPECT_EQ(client.boxes[common::cmd::ID_COMBO_FONTSIZE], L"14");
  ed->Editor().SetSel(2, 2);
  ed->OnLButtonUp();
  EXPECT_EQ(editor::SharedFormatToggles().red, 0);
  EXPECT_EQ(client.classicSyncs, 0);

  common::TheSettings().ribbonStyle = L"0";
  // 7 is a value the ribbon update would not write, so finding it unchanged proves that the click
  // went to the classic frame alone.
  editor::SharedFormatToggles().bold = 7;
  ed->Editor().SetSel(8, 8);
  ed->OnLButtonUp();
  EXPECT_EQ(client.classicSyncs, 1);
  EXPECT_EQ(editor::SharedFormatToggles().bold, 7);
}

}  // namespace
