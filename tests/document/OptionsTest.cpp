// The option commands of the sentence cycle: the memory, match and splitting switches with the
// keys they write, the match-rate box, the translation of a whole paragraph and the
// sentence-delimiter dialog.
#include <filesystem>
#include <map>

#include "DocTestSupport.h"
#include "app/MainFrameServices.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "document/Options.h"
#include "document/OptionsDialog.h"

namespace {

namespace cmd = common::cmd;
using doc_test::DocTest;

// A frame whose ribbon boxes show the texts a test gives them.
class BoxFrame : public app::NullMainFrame {
 public:
  // Box texts by command id; a test changes them between commands to play the user's typing.
  std::map<int, std::wstring> boxes;
  std::wstring FormatBoxText(int id) const override {
    auto found = boxes.find(id);
    // A box without a text reads as empty, like one the user left blank.
    return found == boxes.end() ? L"" : found->second;
  }
};

class OptionsTest : public DocTest {
 protected:
  // The settings are shared by the whole process, so the switches are reset before and after each
  // test and no test depends on the one before it.
  OptionsTest() { ResetSwitches(); }
  ~OptionsTest() override {
    // A test may have installed a frame of its own that lives in the test body and is gone by now,
    // so the fixture's frame goes back in.
    client_.Use(frame_);
    client_.dlgSentSet = nullptr;
    ResetSwitches();
  }
  // The starting point the tests count on: the three memory switches off, both delimiter switches
  // on.
  static void ResetSwitches() {
    common::TheSettings().localTmFirst.Set(false);
    common::TheSettings().tmPlus.Set(false);
    common::TheSettings().tmPlusPlus.Set(false);
    common::TheSettings().lineBreakDelimiter.Set(true);
    common::TheSettings().tabDelimiter.Set(true);
  }
  // Asks the update handler with a new state each time, so an earlier answer cannot carry over. A
  // command that nothing handles is reported with its id.
  bool Checked(int id) {
    app::CommandState state;
    EXPECT_TRUE(Doc().OnUpdateCommand(id, state)) << id;
    return state.checked;
  }
  void Remove(const wchar_t* name) { std::filesystem::remove(platform::NativePath(Path(name))); }
};

// The switches a case sets and reads: TM, TM+, VU++, show-only-100 %, paragraph mode and the
// user's delimiters.
struct Switches {
  // The field order is the order of the numbers in the case rows and of the digits that operator<<
  // prints. Inserting a field in the middle would shift every row.
  int tm, tmPlus, vu, only100, paragraph, custom;
  // Compares all six, so a case also fails when a command changes a switch it should have left
  // alone.
  bool operator==(const Switches&) const = default;
};

// Lets a failed comparison print readable values: {1, 1, 0, 0, 0, 0} comes out as 110000.
std::ostream& operator<<(std::ostream& out, const Switches& s) {
  return out << s.tm << s.tmPlus << s.vu << s.only100 << s.paragraph << s.custom;
}

TEST_F(OptionsTest, EachSwitchCommandChangesItsSwitchesAndWritesTheirKeysAtOnce) {
  // The keys a switch command may write, as "SECTION KEY".
  const std::vector<std::pair<std::wstring, std::wstring>> watched = {
      {L"LIB", L"TM"},  {L"PRETRANS", L"LOCALTM"}, {L"LIB", L"TM+"},
      {L"LIB", L"VU++"}, {L"LIB", L"MatchOnly100"}};
  struct Case {
    int command;
    Switches before, after;
    std::map<std::wstring, std::wstring> written;  // every other watched key stays unwritten
  };
  // The three memory switches build on each other. Switching VU++ on from 000000 gives 111000 and
  // writes three keys; switching it off again gives 110000 and writes just its own. Switching TM
  // off takes the other two with it, from 111000 to 000000.
  const Case cases[] = {
      {cmd::ID_MATCH_TM, {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0},
       {{L"LIB TM", L"1"}, {L"PRETRANS LOCALTM", L"1"}}},
      {cmd::IDC_PRETRANS_LOCALTM, {1, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
       {{L"LIB TM", L"0"}, {L"PRETRANS LOCALTM", L"0"}, {L"LIB TM+", L"0"}, {L"LIB VU++", L"0"}}},
      // TM+ and VU++ switch TM on for the run; the stored local-memory switch keeps its value.
      {cmd::ID_MATCH_TMPLUS, {0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0},
       {{L"LIB TM+", L"1"}, {L"LIB TM", L"1"}}},
      {cmd::ID_MATCH_TMPLUS, {1, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {{L"LIB TM+", L"0"}}},
      {cmd::ID_MATCH_TMPLUSPLUS, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0},
       {{L"LIB VU++", L"1"}, {L"LIB TM", L"1"}, {L"LIB TM+", L"1"}}},
      {cmd::ID_MATCH_TMPLUSPLUS, {1, 1, 1, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {{L"LIB VU++", L"0"}}},
      {cmd::ID_MATCH_ONLY100, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0}, {{L"LIB MatchOnly100", L"1"}}},
      {cmd::ID_MATCH_ONLY100, {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0}, {{L"LIB MatchOnly100", L"0"}}},
      // Paragraph mode and the user's delimiters exclude each other and are never stored.
      {cmd::ID_CHECK_PARAGRAPH, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 1, 0}, {}},
      {cmd::ID_CHECK_PARAGRAPH, {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0}, {}},
      {cmd::ID_SENT_END_SWITCH, {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1}, {}},
      {cmd::ID_SENT_END_SWITCH, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    // Without the file every key reads as "<missing>", so whatever is found after the command was
    // written by this case.
    Remove(L"config.ini");
    // The starting state is set after the file is removed. The "<missing>" expectations therefore
    // rely on these setters changing the switches without writing their keys.
    common::TheSettings().localTmFirst.Set(c.before.tm != 0);
    common::TheSettings().tmPlus.Set(c.before.tmPlus != 0);
    common::TheSettings().tmPlusPlus.Set(c.before.vu != 0);
    Doc().SetSwitch(&doc::DocSwitches::matchOnly100, c.before.only100 != 0);
    Doc().SetSwitch(&doc::DocSwitches::paragraphMode, c.before.paragraph != 0);
    Doc().SetSwitch(&doc::DocSwitches::customDelimiters, c.before.custom != 0);
    // Cleared after the setup, so that the count below belongs to the command alone.
    curSent_.stripCalls = 0;

    ASSERT_TRUE(Doc().OnCommand(c.command)) << c.command;
    const common::AppSettings& s = common::TheSettings();
    const doc::DocSwitches& d = Doc().Switches();
    // Reads the state in the field order of Switches: three values from the program's settings,
    // three from the document.
    const Switches after{s.localTmFirst.On(), s.tmPlus.On(),      s.tmPlusPlus.On(),
                         d.matchOnly100,      d.paragraphMode,    d.customDelimiters};
    EXPECT_EQ(after, c.after) << c.command << " from " << c.before;
    for (const auto& [section, key] : watched) {
      // Joined with a blank to match the map's keys, as in "PRETRANS LOCALTM"; a key not listed
      // for the case has to be missing from the file.
      const auto expected = c.written.find(section + L" " + key);
      EXPECT_EQ(Config(section, key), expected == c.written.end() ? L"<missing>" : expected->second)
          << c.command << " from " << c.before << ": " << platform::WideToUtf8(key);
    }
    // Switching VU++ off takes its unit markup out of the current-sentence editor.
    const bool vuOff = c.command == cmd::ID_MATCH_TMPLUSPLUS && c.after.vu == 0;
    // Exactly one call is expected when the VU++ command itself switches off. The local-memory
    // command also clears VU++ in the second case, and there no call is expected.
    EXPECT_EQ(curSent_.stripCalls, vuOff ? 1 : 0) << c.command;
  }
}

TEST_F(OptionsTest, UpdateHandlersCheckTheirItemsByTheSwitch) {
  struct Case {
    int command;
    // Reads the switch itself at the time of the call, so the handler's check mark is compared
    // with the real value and not with a copy taken earlier.
    std::function<int()> value;
  };
  const Case cases[] = {
      {cmd::ID_MATCH_TM, [] { return int(common::TheSettings().localTmFirst.On()); }},
      {cmd::IDC_PRETRANS_LOCALTM, [] { return int(common::TheSettings().localTmFirst.On()); }},
      {cmd::ID_MATCH_TMPLUS, [] { return int(common::TheSettings().tmPlus.On()); }},
      {cmd::ID_MATCH_TMPLUSPLUS, [] { return int(common::TheSettings().tmPlusPlus.On()); }},
      {cmd::ID_MATCH_ONLY100, [this] { return int(Doc().Switches().matchOnly100); }},
      {cmd::ID_CHECK_PARAGRAPH, [this] { return int(Doc().Switches().paragraphMode); }},
      {cmd::ID_SENT_END_SWITCH, [this] { return int(Doc().Switches().customDelimiters); }},
      {cmd::ID_SENT_END_NO_SWITCH, [this] { return int(Doc().Switches().useNonDelimiters); }},
      {cmd::IDC_PRETRANS_AUNIT, [this] { return int(Doc().Switches().wordDirect); }},
      {cmd::ID_CLOUD_NEWWORDS, [this] { return Doc().NewWordCloud() ? 1 : 0; }},
  };
  for (const Case& c : cases) {
    // Taken anew for each row, since an earlier row may leave another switch changed: TM+ switched
    // on and off again leaves TM on.
    const int before = c.value();
    EXPECT_EQ(Checked(c.command), before != 0) << c.command;
    Doc().OnCommand(c.command);
    EXPECT_NE(c.value(), before) << c.command;
    EXPECT_EQ(Checked(c.command), c.value() != 0) << c.command;
    // The second run has to bring the old value back, which shows that the command toggles and
    // does not just set.
    Doc().OnCommand(c.command);
    EXPECT_EQ(c.value(), before) << c.command;
  }
  // The three flags of the document that no command stores start on.
  EXPECT_TRUE(Doc().Switches().useNonDelimiters);
  EXPECT_TRUE(Doc().Switches().wordDirect);
  EXPECT_TRUE(Doc().NewWordCloud());
}

TEST_F(OptionsTest, MatchRateComesFromTheRibbonBoxOnly) {
  BoxFrame frame;
  client_.Use(frame);
  // With this style the command reads the ribbon box; the end of the test changes it to the
  // classic style.
  common::TheSettings().ribbonStyle = L"11";
  struct Case {
    std::wstring box;
    // The threshold is the box's percentage as a fraction, so "85" gives 0.85. Text that is no
    // number gives 0, yet it is kept and stored as typed.
    float threshold;
  } cases[] = {{L"85", 0.85f}, {L"100", 1.0f}, {L"abc", 0.0f}};
  for (const Case& c : cases) {
    frame.boxes[cmd::ID_COMBO_MATCHFACTOR] = c.box;
    ASSERT_TRUE(Doc().OnCommand(cmd::ID_COMBO_MATCHFACTOR));
    EXPECT_EQ(common::TheSettings().matchRate.Text(), c.box);
    // 0.85 has no exact binary form, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(common::TheSettings().matchRate.Threshold(), c.threshold)
        << platform::WideToUtf8(c.box);
    EXPECT_EQ(Config(L"RQX60", L"MatchRate"), c.box);
  }
  // The classic interface has no box: the command changes nothing.
  common::TheSettings().ribbonStyle = L"0";
  // A value different from the stored one, so reading the box would show. Text and key have to
  // keep "abc" from the last case above.
  frame.boxes[cmd::ID_COMBO_MATCHFACTOR] = L"60";
  Doc().OnCommand(cmd::ID_COMBO_MATCHFACTOR);
  EXPECT_EQ(common::TheSettings().matchRate.Text(), L"abc");
  EXPECT_EQ(Config(L"RQX60", L"MatchRate"), L"abc");
}

TEST_F(OptionsTest, TranslatingTheParagraphTakesItAsOneSentenceForOnce) {
  // Two sentences in the first paragraph tell the modes apart: the paragraph command takes both,
  // sentence mode stops after "First one.".
  SetText(L"First one. Second one.\nNext paragraph.");
  Doc().SetWorkViews(nullptr, nullptr);  // the segment rules on the text itself
  Doc().SetPathName(Path(L"doc_Bil.rtf"), false);
  // The caret goes back to the start before each command, so all three work from the same place
  // and differ only in mode.
  Select(0, 0);
  ASSERT_TRUE(Doc().OnCommand(cmd::ID_TRANS_PARAGRAPH));
  EXPECT_EQ(Doc().Sentence().curSource, L"First one. Second one.");
  // Paragraph mode applies to that one command and is off again afterwards, as it was before.
  EXPECT_FALSE(Doc().Switches().paragraphMode);

  Select(0, 0);
  Doc().OnCommand(cmd::ID_TRANS_ASENT);
  EXPECT_EQ(Doc().Sentence().curSource, L"First one.");

  // With the mode already on, the command has to leave it on. It must restore the earlier value,
  // not simply switch the mode off.
  Doc().SetSwitch(&doc::DocSwitches::paragraphMode, true);
  Select(0, 0);
  Doc().OnCommand(cmd::ID_TRANS_PARAGRAPH);
  EXPECT_EQ(Doc().Sentence().curSource, L"First one. Second one.");
  EXPECT_TRUE(Doc().Switches().paragraphMode);
}

// The delimiter dialog, driven as a user drives the window.
class DelimiterDialogTest : public OptionsTest {
 protected:
  // Installs a dialog that runs act over the presenter and answers ok.
  void Script(std::function<void(doc::DlgSentSetPresenter&)> act, bool ok) {
    // act and ok are captured by value because the callback runs later, when Script has returned
    // and its parameters are gone.
    client_.dlgSentSet = [this, act, ok](doc::DlgSentSetPresenter& dialog) {
      // Copied before act runs, so shownForm_ holds the dialog as it opened and not as the test
      // changed it.
      shownForm_ = dialog.form;
      act(dialog);
      return ok;
    };
  }
  doc::DlgSentSetForm shownForm_;
};

TEST_F(DelimiterDialogTest, OpensWithTheListTheSwitchesAndTheParagraphMark) {
  // No list has been stored yet, so this loads the four default delimiters expected below.
  Doc().LoadSentenceDelimiters();
  // Tab is switched off while line break stays on, so mixing up the two check boxes would be
  // noticed.
  common::TheSettings().tabDelimiter.Set(false);
  Script([](doc::DlgSentSetPresenter&) {}, false);
  ASSERT_TRUE(Doc().OnCommand(cmd::ID_SENT_END_CLASSIC));
  EXPECT_EQ(shownForm_.items,
            (std::vector<std::wstring>{L", characterized", L", wherein", L";", L"]"}));
  // The list text puts a bar before each item and none after the last.
  EXPECT_EQ(shownForm_.listText, L"|, characterized|, wherein|;|]");
  EXPECT_TRUE(shownForm_.lineBreak);
  EXPECT_FALSE(shownForm_.tab);
  EXPECT_TRUE(shownForm_.paragraph);
  // -1 means that no item is selected when the dialog opens.
  EXPECT_EQ(shownForm_.selection, -1);
}

TEST_F(DelimiterDialogTest, OkAfterDeletingEveryItemStoresAnEmptyListAndTheDefaultsReturn) {
  Doc().LoadSentenceDelimiters();
  Script(
      [](doc::DlgSentSetPresenter& dialog) {
        // An item is selected anew before each deletion. With the four defaults the loop runs four
        // times, and the next OnDelete has nothing to remove.
        while (!dialog.form.items.empty()) {
          dialog.form.selection = 0;
          EXPECT_TRUE(dialog.OnDelete());
        }
        EXPECT_FALSE(dialog.OnDelete());  // nothing selected
      },
      true);
  ASSERT_TRUE(Doc().OnCommand(cmd::ID_SENT_END));
  // The key is there with an empty value; a key that was not written would read as "<missing>".
  EXPECT_EQ(Config(L"SP", L"1"), L"");
  EXPECT_TRUE(doc::SentenceDelimiters().empty());
  // An empty stored list does not last: loading it brings the four defaults back and writes them
  // to the file, this time with a closing bar.
  Doc().LoadSentenceDelimiters();
  EXPECT_EQ(Config(L"SP", L"1"), L"|, characterized|, wherein|;|]|");
  EXPECT_EQ(doc::SentenceDelimiters().size(), 4u);
}

TEST_F(DelimiterDialogTest, AddedItemsKeepTheirBlanksAndBarOnlyEntriesAreDropped) {
  doc::SetSentenceDelimiters({L";"});
  Script(
      [](doc::DlgSentSetPresenter& dialog) {
        EXPECT_FALSE(dialog.OnAdd());  // an empty entry
        // Three entries for three rules: leading blanks are kept, an entry of bars is accepted but
        // yields no delimiter, and a duplicate is not filtered out.
        for (const wchar_t* entry : {L"  , which", L"||", L";"}) {
          dialog.form.entry = entry;
          EXPECT_TRUE(dialog.OnAdd());
          // A successful add empties the entry box, ready for the next item.
          EXPECT_EQ(dialog.form.entry, L"");
        }
        // Each add appends a bar and the entry: "|;" grows by "|  , which", then by "|||" for the
        // entry "||", then by "|;", which gives the four bars in a row.
        EXPECT_EQ(dialog.form.listText, L"|;|  , which||||;");
      },
      true);
  Doc().OnCommand(cmd::ID_SENT_END);
  EXPECT_EQ(Config(L"SP", L"1"), L"|;|  , which||||;");
  // The list is split at the bars and empty pieces are dropped, so "||" disappears while the
  // second ";" stays.
  EXPECT_EQ(doc::SentenceDelimiters(), (std::vector<std::wstring>{L";", L"  , which", L";"}));
  // The same list comes back from the file.
  Doc().LoadSentenceDelimiters();
  EXPECT_EQ(doc::SentenceDelimiters(), (std::vector<std::wstring>{L";", L"  , which", L";"}));
}

TEST_F(DelimiterDialogTest, CheckBoxesWriteWhenClickedAndCancelKeepsTheList) {
  // Both delimiter switches are on from the fixture, so the first click on either box switches it
  // off.
  SetConfig(L"RQX60", L"SlashT", L"Yes");
  SetConfig(L"SP", L"1", L"|;");
  Doc().LoadSentenceDelimiters();
  Script(
      [](doc::DlgSentSetPresenter& dialog) {
        dialog.OnTabClicked();
        // Checked while the dialog is still open: the click takes effect at once and does not wait
        // for OK.
        EXPECT_FALSE(common::TheSettings().tabDelimiter.On());
        dialog.OnTabClicked();
        dialog.OnLineBreakClicked();
        dialog.form.entry = L"x";
        dialog.OnAdd();
      },
      false);
  Doc().OnCommand(cmd::ID_SENT_END);
  // Two clicks bring tab back to on and "Yes", while the single click leaves line break off and
  // "No". Cancelling undoes neither.
  EXPECT_TRUE(common::TheSettings().tabDelimiter.On());
  EXPECT_EQ(Config(L"RQX60", L"SlashT"), L"Yes");
  EXPECT_FALSE(common::TheSettings().lineBreakDelimiter.On());
  EXPECT_EQ(Config(L"RQX60", L"SlashL"), L"No");
  // The list follows OK alone: the "x" added in the dialog reaches neither the file nor the
  // delimiters in use.
  EXPECT_EQ(Config(L"SP", L"1"), L"|;");
  EXPECT_EQ(doc::SentenceDelimiters(), std::vector<std::wstring>{L";"});
}

TEST_F(DelimiterDialogTest, HelpShowsTheSystemDelimiters) {
  // The presenter works without a window or a command, so its help is called directly.
  doc::DlgSentSetPresenter dialog;
  dialog.OnHelp();
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].text,
            L"系统设定的断句符有\". \" \"; \" \"? \" \"! \"等。\n用户可增加断句符，比如\", wherein\"，\n"
            L"系统将在\",\"之后断句。");
  EXPECT_EQ(ui_.shown[0].caption, L"温馨提示");
  EXPECT_EQ(ui_.shown[0].icon, platform::Icon::Information);
}

TEST_F(DelimiterDialogTest, WithoutAWindowTheDialogCountsAsCancelled) {
  SetConfig(L"SP", L"1", L"|;");
  Doc().LoadSentenceDelimiters();
  // This test installs no dialog callback. The call has to return without one and leave the stored
  // list as it was.
  Doc().ShowSentenceDelimiterSettings();
  EXPECT_EQ(Config(L"SP", L"1"), L"|;");
}

}  // namespace
