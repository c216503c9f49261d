// The source and target passes of the Doc-mode view over small RTF documents: what each
// leaves of the segments and of the text around them, the blank questions by target language,
// the stop at hidden marks, and the target walk on an application of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WordTestSupport.h"
#include "app/AppTestSupport.h"
#include "common/Direction.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "word/DocumentPasses.h"
#include "word/WordFormView.h"

namespace {

using platform::Answer;
using word_test::Rtf;

// Two segments A./甲。 and B./乙。 with one blank between them.
constexpr wchar_t kTwoSegments[] = L"{0>A.<}00{>甲。<0} {0>B.<}00{>乙。<0}";

class PassTest : public word_test::ViewTest {
 protected:
  // The document's text without the closing paragraph mark.
  std::wstring Text() {
    std::wstring text = view_->ActiveEditor()->Text();
    if (!text.empty() && text.back() == L'\r') text.pop_back();
    return text;
  }
};

TEST_F(PassTest, WhatEachPassLeaves) {
  enum Pass { Source, Target };
  struct Case {
    const char* name;
    Pass pass;
    std::wstring direction;
    std::vector<Answer> answers;
    std::wstring text;
    std::wstring expected;
    std::vector<std::wstring> questions;
  };
  const std::wstring zh = L"自动删除译文（中文）句子之间的空格？";
  const std::wstring en = L"自动在译文（英文）句子之间增加空格？";
  const Case cases[] = {
      {"sources, one blank kept", Source, L"12", {}, kTwoSegments, L"A. B.", {}},
      {"Chinese targets, blanks removed", Target, L"12", {Answer::Yes}, kTwoSegments, L"甲。乙。",
       {zh}},
      {"Chinese targets, blanks kept", Target, L"12", {Answer::No}, kTwoSegments, L"甲。 乙。",
       {zh}},
      {"Chinese targets, two blanks go, three stay", Target, L"12", {Answer::Yes},
       L"{0>A.<}00{>甲。<0}  {0>B.<}00{>乙。<0}   {0>C.<}00{>丙。<0}", L"甲。乙。   丙。", {zh}},
      {"English targets, a blank added", Target, L"21", {Answer::Yes},
       L"{0>甲。<}00{>A.<0}{0>乙。<}00{>B.<0}", L"A. B.", {en}},
      {"English targets, none added", Target, L"21", {Answer::No},
       L"{0>甲。<}00{>A.<0}{0>乙。<}00{>B.<0}", L"A.B.", {en}},
      {"another target language asks nothing", Target, L"13", {}, kTwoSegments, L"甲。 乙。", {}},
      {"hidden segments, sources", Source, L"13", {}, L"{*>A.<}85{>甲。<*} {0>B.<}00{>乙。<0}",
       L"A. B.", {}},
      {"hidden segments, targets", Target, L"13", {}, L"{*>A.<}85{>甲。<*} {0>B.<}00{>乙。<0}",
       L"甲。 乙。", {}},
      {"text around the segments stays, sources", Source, L"13", {},
       L"Title\r{0>A.<}00{>甲。<0}\tend\rlast", L"Title\rA.\tend\rlast", {}},
      {"text around the segments stays, targets", Target, L"13", {},
       L"Title\r{0>A.<}00{>甲。<0}\tend\rlast", L"Title\r甲。\tend\rlast", {}},
      {"no segments, sources", Source, L"12", {}, L"Plain text.", L"Plain text.", {}},
      {"no segments, targets", Target, L"12", {Answer::Yes}, L"Plain text.", L"Plain text.", {zh}},
      // A segment without its close mark keeps what follows the last mark found.
      {"no close mark, sources", Source, L"13", {}, L"{0>A.<}00{>甲。 tail", L"A.00{>甲。 tail", {}},
      {"no close mark, targets", Target, L"13", {}, L"{0>A.<}00{>甲。 tail", L"甲。 tail", {}},
      // A mark found only by wrapping round lies before the segment: nothing is cut back to it.
      {"a stray mark before the segment", Source, L"13", {}, L"x<}y {0>A.{>甲。<0}",
       L"x<}y A.{>甲。<0}", {}},
      {"a stray target mark before the segment", Target, L"13", {}, L"x{>y {0>A.<}00 z",
       L"x{>y A.<}00 z", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Clear();
    ui_.answers.assign(c.answers.begin(), c.answers.end());
    common::SetDirection(common::Direction::FromCode(c.direction));
    Open(c.text);
    const bool done = c.pass == Source ? view_->ShowSourceOnly() : view_->ShowTargetOnly();
    EXPECT_TRUE(done);
    EXPECT_EQ(platform::WideToUtf8(Text()), platform::WideToUtf8(c.expected));
    EXPECT_EQ(ui_.Texts(), c.questions);
    for (const auto& shown : ui_.shown) {
      EXPECT_EQ(shown.buttons, platform::Buttons::YesNo);
      EXPECT_EQ(shown.icon, platform::Icon::Question);
    }
    EXPECT_EQ(ui_.busyDepth, 0);
    EXPECT_GT(ui_.maxBusyDepth, 0);
  }
}

// As the source-hiding setting leaves a confirmed segment: its open mark hidden.
TEST_F(PassTest, AHiddenMarkStopsThePassWithWhatItCutSoFar) {
  struct Case {
    const char* name;
    bool source;
    std::wstring text;
    std::wstring expected;  // the visible text is compared
  };
  const Case cases[] = {
      {"sources", true, L"{0>A.<}00{>甲。<0} \x01{0>\x02" L"B.<}00{>乙。<0}", L"A. {0>B.<}00{>乙。<0}"},
      {"targets", false, L"{0>A.<}00{>甲。<0} \x01{0>\x02" L"B.<}00{>乙。<0}", L"甲。 {0>B.<}00{>乙。<0}"},
      {"hidden source end", true, L"{0>A.\x01<}\x02" L"00{>甲。<0}", L"A.<}00{>甲。<0}"},
      {"hidden target start", false, L"{0>A.<}00\x01{>\x02甲。<0}", L"A.<}00{>甲。<0}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Clear();
    common::SetDirection(common::Direction::FromCode(L"13"));
    Open(c.text);
    EXPECT_FALSE(c.source ? view_->ShowSourceOnly() : view_->ShowTargetOnly());
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{word::kHiddenContentMessage});
    EXPECT_EQ(platform::WideToUtf8(Text()), platform::WideToUtf8(c.expected));
  }
}

TEST_F(PassTest, NoDocumentNoPass) {
  view_->Application()->GetDocuments().Close(word::SaveChanges::DoNotSave);
  EXPECT_FALSE(view_->ShowSourceOnly());
  EXPECT_FALSE(view_->ShowTargetOnly());
  EXPECT_TRUE(ui_.Texts().empty());
}

// The target walk needs no view: it runs on whatever application holds the document.
TEST_F(PassTest, TheTargetWalkOnAnApplicationOfItsOwn) {
  WriteFile(L"copy_Tar.rtf", Rtf(kTwoSegments));
  std::unique_ptr<word::IWordApplication> second = word::CreateWordApplication();
  second->GetDocuments().Open(Path(L"copy_Tar.rtf"));
  ASSERT_NE(second->GetSelection(), nullptr);
  EXPECT_TRUE(word::CutSegmentsToTargets(*second->GetSelection()));
  std::wstring text = second->GetActiveDocument()->Editor().Text();
  EXPECT_EQ(platform::WideToUtf8(text), platform::WideToUtf8(L"甲。 乙。"));
  EXPECT_TRUE(ui_.Texts().empty());  // no question on this road
  EXPECT_EQ(view_->ActiveEditor()->TextLength(), 0);  // the hosted document is not touched
}

}  // namespace
