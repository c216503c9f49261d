// The sentence cycle of Doc mode in the started program: translate puts the sentence at the
// cursor between the working marks, confirm writes the segment and saves the file, translate
// next takes the marks away and moves on, and the proof-mode command switches the document's
// revision tracking.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/CommandId.h"
#include "app/program/StartedProgram.h"
#include "app/ui/MainFrame.h"
#include "common/Globals.h"
#include "document/VelumirDoc.h"
#include "services/editor/ICurSent.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "richtext/ui/RichEditCtrl.h"
#include "support/ProgramDocument.h"
#include "word/WordAutomation.h"
#include "word/ui/WordFormViewWindow.h"
#include "DocModeProgram.h"

namespace {

class DocModeCycleTest : public word_ui_test::DocModeProgramTest {
 protected:
  std::string Rtf() const override {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
           "The device has a motor. The motor drives a wheel.\\par}";
  }
  editor::ICurSent& CurSent() { return *test_support::ProgramDocument()->Links().curSent; }
  // The pairs the memory holds.
  int Stored() {
    const memory::SentLib* library = test_support::ProgramDocument()->Knowledge().Library.get();
    return library ? library->GetPairCount() : -1;
  }
};

TEST_F(DocModeCycleTest, TranslateConfirmAndMoveOn) {
  rt::Editor& text = OpenInDocMode();
  text.SetSel(0, 0);  // before the first sentence
  Run(common::cmd::ID_TRANS_ASENT);
  EXPECT_EQ(text.Text(), L"{*]The device has a motor.[*} The motor drives a wheel.");
  EXPECT_EQ(text.GetSelText(), L"The device has a motor.");

  CurSent().LoadTranslationRtf(L"{\\rtf1\\ansi Das Gerät hat einen Motor.}");
  const int stored = Stored();
  ASSERT_GE(stored, 0);
  Run(common::cmd::ID_TRANS_OK);
  EXPECT_TRUE(ui_->Texts().empty());
  EXPECT_EQ(Stored(), stored + 1);
  const std::wstring segment = L"{0>The device has a motor.<}00K{>Das Gerät hat einen Motor.<0}";
  EXPECT_EQ(text.Text(), segment + L" The motor drives a wheel.");
  // The confirm saved the file; the marks read back in their format.
  auto check = word::CreateWordApplication();
  check->GetDocuments().Open(Wide(File("a.rtf")));
  const rt::Editor& saved = check->GetActiveDocument()->Editor();
  EXPECT_EQ(saved.Text(), segment + L" The motor drives a wheel.");
  EXPECT_EQ(saved.Doc().FormatAt(0).face, L"Courier New");
  EXPECT_TRUE(saved.Doc().FormatAt(0).Is(rt::cf::Subscript));
  const rt::Pos target = static_cast<rt::Pos>(segment.find(L"Das"));
  EXPECT_EQ(saved.Doc().FormatAt(target).face, L"Times New Roman");

  Run(common::cmd::ID_TRANS_GONEXT);
  EXPECT_EQ(text.Text(), segment + L" {*]The motor drives a wheel.[*}");
  // Leaving the sentence unconfirmed takes its marks away.
  Run(common::cmd::ID_TRANS_GONEXT);
  EXPECT_EQ(text.Text(), segment + L" The motor drives a wheel.");

  word::IWordDocument* document = View()->Application()->GetActiveDocument();
  ASSERT_NE(document, nullptr);
  const bool tracking = document->GetTrackRevisions();
  Run(common::cmd::ID_TRANS_CHECKSTATE);
  EXPECT_NE(document->GetTrackRevisions(), tracking);
  Run(common::cmd::ID_TRANS_CHECKSTATE);
  EXPECT_EQ(document->GetTrackRevisions(), tracking);
}

// A working mark the translator deleted: the confirm says so and leaves the text, the file
// and the memory as they were.
TEST_F(DocModeCycleTest, AConfirmWithoutItsWorkingMarkChangesNothing) {
  rt::Editor& text = OpenInDocMode();
  text.SetSel(0, 0);
  Run(common::cmd::ID_TRANS_ASENT);
  const std::wstring marked = L"{*]The device has a motor.[*} The motor drives a wheel.";
  ASSERT_EQ(text.Text(), marked);
  const rt::Pos close = static_cast<rt::Pos>(marked.find(L"[*}"));
  ASSERT_TRUE(text.ReplaceRangeAt(close, close + 3, std::wstring_view(L"")));
  const std::wstring broken = text.Text();
  CurSent().LoadTranslationRtf(L"{\\rtf1\\ansi Eins.}");
  const int stored = Stored();
  ASSERT_GE(stored, 0);
  Run(common::cmd::ID_TRANS_OK);
  EXPECT_EQ(ui_->Texts(), std::vector<std::wstring>{L"翻译格式符[*}未找到。"});
  EXPECT_EQ(text.Text(), broken);
  EXPECT_EQ(Stored(), stored);
  auto check = word::CreateWordApplication();
  check->GetDocuments().Open(Wide(File("a.rtf")));
  EXPECT_EQ(check->GetActiveDocument()->Editor().Text(),
            L"The device has a motor. The motor drives a wheel.");
}

// The sentence under work stays selected: translating it again marks it once, and add content
// takes the next sentence into it.
TEST_F(DocModeCycleTest, TranslateAgainAndAddContent) {
  rt::Editor& text = OpenInDocMode();
  text.SetSel(0, 0);
  Run(common::cmd::ID_TRANS_ASENT);
  const std::wstring marked = L"{*]The device has a motor.[*} The motor drives a wheel.";
  ASSERT_EQ(text.Text(), marked);
  Run(common::cmd::ID_TRANS_ASENT);
  EXPECT_EQ(text.Text(), marked);
  EXPECT_EQ(test_support::ProgramDocument()->Sentence().curSource, L"The device has a motor.");

  Run(common::cmd::ID_TRANS_ASENT_PLUS);
  EXPECT_EQ(text.Text(), L"{*]The device has a motor. The motor drives a wheel.[*}");
  EXPECT_EQ(test_support::ProgramDocument()->Sentence().curSource,
            L"The device has a motor. The motor drives a wheel.");
  EXPECT_TRUE(ui_->Texts().empty());
}

// The translator changed the sentence in the document: the confirm takes the text between the
// working marks as the source, after asking whether the memory is to keep it.
TEST_F(DocModeCycleTest, ASentenceEditedInTheDocumentIsConfirmedBetweenItsMarks) {
  rt::Editor& text = OpenInDocMode();
  text.SetSel(0, 0);
  Run(common::cmd::ID_TRANS_ASENT);
  const rt::Pos motor = static_cast<rt::Pos>(text.Text().find(L"motor."));
  ASSERT_TRUE(text.ReplaceRangeAt(motor, motor, std::wstring_view(L"big ")));
  text.SetSel(0, 0);
  CurSent().LoadTranslationRtf(L"{\\rtf1\\ansi Eins.}");
  ui_->answers = {platform::Answer::Yes};
  Run(common::cmd::ID_TRANS_OK);
  EXPECT_EQ(ui_->Texts(), std::vector<std::wstring>{L"原文已改变，是否继续保存句库？"});
  EXPECT_EQ(text.Text(),
            L"{0>The device has a big motor.<}00K{>Eins.<0} The motor drives a wheel.");
}

// A bilingual file with a confirmed segment: the cursor in its match value or target takes the
// whole segment, as from its source; its target comes into the sentence editor and no working
// mark goes inside the segment.
class DocModeConfirmedSegmentTest : public DocModeCycleTest {
 protected:
  std::string Rtf() const override {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
           "\\{0>The device has a motor.<\\}100K\\{>Das Ger\\u228?t hat einen Motor.<0\\} "
           "The motor drives a wheel.\\par}";
  }
};

TEST_F(DocModeConfirmedSegmentTest, TheCursorInATargetTakesTheWholeSegment) {
  const std::wstring segment =
      L"{0>The device has a motor.<}100K{>Das Gerät hat einen Motor.<0}";
  const std::wstring text = segment + L" The motor drives a wheel.";
  struct Case {
    const char* where;
    std::wstring_view before;  // the cursor stands in front of this
  };
  const Case cases[] = {
      {"in the target", L"hat einen"}, {"in the match value", L"00K"}, {"before the close", L"<0}"}};
  rt::Editor& document = OpenInDocMode();
  ASSERT_EQ(document.Text(), text);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const rt::Pos caret = static_cast<rt::Pos>(text.find(c.before));
    document.SetSel(caret, caret);
    Run(common::cmd::ID_TRANS_ASENT);
    EXPECT_EQ(document.Text(), text);
    EXPECT_EQ(test_support::ProgramDocument()->Sentence().curPair, segment);
    EXPECT_TRUE(test_support::ProgramDocument()->Sentence().caretOnPair);
    EXPECT_EQ(document.GetSelText(), segment);
    std::wstring shown;
    CurSent().GetTranslation(shown, false);
    EXPECT_EQ(shown, L"Das Gerät hat einen Motor.");
    EXPECT_TRUE(ui_->Texts().empty());
  }
}

}  // namespace
