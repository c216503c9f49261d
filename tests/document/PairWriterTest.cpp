// The writer of the whole-file runs on its own: a new pair and the target of a found pair's
// copy, through a scripted Doc-mode view and into a bilingual text, and the state every write
// leaves (markup protected, the caret off the pair's copy).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/DocGlobals.h"
#include "document/PairWriter.h"
#include "fakes/FakeServices.h"
#include "platform/Utf.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/Protection.h"

namespace {

// Word over its text: a search finds from the selection's start; the segment writer is noted.
class SearchingWordView : public fakes::FakeWordView {
 public:
  struct Written {
    std::wstring target, match;
    bool caretOnPair, protect;
  };
  std::vector<Written> written;
  bool FindText(const std::wstring& what, rt::Pos& start, rt::Pos& end) override {
    const std::size_t at = text.find(what, static_cast<std::size_t>(selStart));
    if (at == std::wstring::npos) return false;
    start = static_cast<rt::Pos>(at);
    end = start + static_cast<rt::Pos>(what.size());
    return true;
  }
  void WriteSegmentTranslation(const std::wstring& target, std::wstring_view match,
                               bool caretOnPair, bool protect) override {
    written.push_back({target, std::wstring(match), caretOnPair, protect});
  }
};

TEST(PairWriterTest, DocModeWritesThroughTheView) {
  struct Case {
    const char* name;
    std::wstring text;
    rt::Pos selStart, selEnd;
    bool onCopy;
    std::wstring textAfter;
    std::size_t segmentWrites;  // the view's segment writer, for a new pair
    rt::Pos caretAfter;
  };
  const std::wstring pair = L"{0>One.<}00{>old<0} Two.";
  const Case cases[] = {
      // A new pair is the view's to write; the caret goes to the end of what was selected.
      {"a new pair", L"One. Two.", 0, 4, false, L"One. Two.", 1, 4},
      // On the copy only the target between "{>" and "<0}" is replaced; the match stays.
      {"the found pair's copy", pair, 0, 0, true, L"{0>One.<}00{>T<0} Two.", 0, 17},
      {"a copy without its marks", L"One. Two.", 0, 0, true, L"One. Two.", 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchingWordView word;
    word.text = c.text;
    word.SetSelectionRange(c.selStart, c.selEnd);
    rt::COleRichEditCtrl text;
    doc::SetCaretOnPairCopy(c.onCopy);
    rt::SetProtectMarkup(false);
    doc::PairWriter(text, true, &word).Write(L"85", L"T");
    EXPECT_EQ(word.text, c.textAfter) << platform::WideToUtf8(word.text);
    ASSERT_EQ(word.written.size(), c.segmentWrites);
    if (c.segmentWrites) {
      EXPECT_EQ(word.written[0].target, L"T");
      EXPECT_EQ(word.written[0].match, L"85");
      EXPECT_FALSE(word.written[0].caretOnPair);
    }
    EXPECT_EQ(word.selStart, c.caretAfter);
    EXPECT_EQ(word.selEnd, c.caretAfter);
    EXPECT_TRUE(rt::ProtectMarkup());
    EXPECT_FALSE(doc::CaretOnPairCopy());
    EXPECT_EQ(text.Text(), L"");
  }
}

TEST(PairWriterTest, DocModeWithoutAViewWritesNothing) {
  rt::COleRichEditCtrl text;
  text.ReplaceSel(L"One. Two.");
  text.SetSel(0, 4);
  doc::SetCaretOnPairCopy(true);
  rt::SetProtectMarkup(false);
  doc::PairWriter(text, true, nullptr).Write(L"85", L"T");
  EXPECT_EQ(text.Text(), L"One. Two.");
  EXPECT_TRUE(rt::ProtectMarkup());
  EXPECT_FALSE(doc::CaretOnPairCopy());
}

TEST(PairWriterTest, TextModeMarksUpTheSelectionOrFillsTheCopy) {
  struct Case {
    const char* name;
    std::wstring text;
    rt::Pos selStart, selEnd;
    bool onCopy;
    std::wstring target;
    std::wstring textAfter;
  };
  const Case cases[] = {
      {"a new pair", L"One. Two.", 0, 4, false, L"T", L"{0>One.<}85{>T<0} Two."},
      {"a new pair without a target", L"One. Two.", 0, 4, false, L"", L"{0>One.<}85{> <0} Two."},
      // On the copy the match field is rewritten too.
      {"the found pair's copy", L"{0>One.<}00{>old<0} Two.", 0, 0, true, L"T",
       L"{0>One.<}85{>T<0} Two."},
  };
  SearchingWordView word;  // not asked outside Doc mode
  word.text = L"untouched";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::COleRichEditCtrl text;
    text.ReplaceSel(c.text);
    text.SetSel(c.selStart, c.selEnd);
    doc::SetCaretOnPairCopy(c.onCopy);
    doc::PairWriter(text, false, &word).Write(L"85", c.target);
    EXPECT_EQ(text.Text(), c.textAfter) << platform::WideToUtf8(text.Text());
    EXPECT_TRUE(rt::ProtectMarkup());
    EXPECT_FALSE(doc::CaretOnPairCopy());
  }
  EXPECT_EQ(word.text, L"untouched");
  EXPECT_TRUE(word.written.empty());
}

// A run's target is nobody's typing yet: the source's picture goes into it where it names the
// placeholder, else after its end, so the written pair loses no object; a blank target (nothing
// found) stays blank and the pair untranslated.
TEST(PairWriterTest, TextModeKeepsTheSourcesObjectsInTheTarget) {
  const std::wstring picture = L"{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a0001}";
  const std::wstring sentence = L"Fig. \uFFFC shows it.";
  struct Case {
    const char* name;
    std::wstring rtfBody;  // the text, in RTF
    bool onCopy;
    std::wstring target;
    std::wstring textAfter;
    std::size_t pictures;
  };
  const Case cases[] = {
      {"a target without the placeholder", L"Fig. " + picture + L" shows it. Next.", false,
       L"图中示出。", L"{0>" + sentence + L"<}85{>图中示出。\uFFFC<0} Next.", 2},
      {"a target naming it", L"Fig. " + picture + L" shows it. Next.", false,
       L"图{Picture#1}示出。", L"{0>" + sentence + L"<}85{>图\uFFFC示出。<0} Next.", 2},
      {"nothing found", L"Fig. " + picture + L" shows it. Next.", false, L"",
       L"{0>" + sentence + L"<}85{> <0} Next.", 1},
      {"the found pair's copy", L"\\{0>Fig. " + picture + L" shows it.<\\}00\\{>old<0\\} Next.",
       true, L"T", L"{0>" + sentence + L"<}85{>T\uFFFC<0} Next.", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::COleRichEditCtrl text;
    text.SetRtf(L"{\\rtf1\\ansi " + c.rtfBody + L"}");
    if (c.onCopy) {
      text.SetSel(0, 0);
    } else {
      text.SetSel(0, static_cast<rt::Pos>(sentence.size()));
    }
    doc::SetCaretOnPairCopy(c.onCopy);
    doc::PairWriter(text, false, nullptr).Write(L"85", c.target);
    std::wstring rtf;
    text.GetRtf(rtf, true);
    EXPECT_EQ(std::wstring(text.Text()).substr(0, c.textAfter.size()), c.textAfter)
        << platform::WideToUtf8(std::wstring(text.Text()));
    std::size_t pictures = 0;
    for (std::size_t at = rtf.find(L"\\pict"); at != std::wstring::npos; at = rtf.find(L"\\pict", at + 1))
      ++pictures;
    EXPECT_EQ(pictures, c.pictures) << platform::WideToUtf8(rtf);
    EXPECT_TRUE(rt::ProtectMarkup());
  }
}

}  // namespace
