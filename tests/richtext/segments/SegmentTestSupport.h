// A bilingual view over a headless editor, with recorded messages and fixed sentence settings.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/RecordingUi.h"
#include "richtext/Editor.h"
#include "richtext/RtfFile.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/segments/SegmentView.h"

namespace segtest {

// A document of the text whose marks ("{0>", "<}" match value "{>", "<0}") carry the markup
// format, as a confirm writes them; other text in the default format.
inline rt::Document MarkedUp(std::wstring_view text) {
  rt::Document doc;
  doc.AppendText(rt::ToParagraphMarks(text), rt::DefaultCharFormat());
  const std::wstring story = doc.Story();
  const rt::CharFormat markup = rt::seg::MarkupFormat();
  const auto mark = [&](std::size_t a, std::size_t b) {
    doc.FormatRange(static_cast<rt::Pos>(a), static_cast<rt::Pos>(b), markup);
  };
  for (std::size_t i = story.find(L"{0>"); i != std::wstring::npos; i = story.find(L"{0>", i + 3))
    mark(i, i + 3);
  for (std::size_t i = story.find(L"<}"); i != std::wstring::npos; i = story.find(L"<}", i + 2)) {
    const std::size_t v = story.find(L"{>", i);
    if (v != std::wstring::npos) mark(i, v + 2);
  }
  for (std::size_t i = story.find(L"<0}"); i != std::wstring::npos; i = story.find(L"<0}", i + 3))
    mark(i, i + 3);
  return doc;
}

// The same document after a trip through the RTF writer and reader: a bilingual file as saved.
inline rt::Document SavedBilingual(std::wstring_view text) {
  return rt::ReadRtfDocument(rt::WriteRtf(MarkedUp(text)));
}

class SegmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editor.SetProtectionHook(rt::MarkupGuardHook());
    rt::SetProtectMarkup(true);
    rt::seg::SetLastSelStart(-1);
    rt::seg::SetLastSelEnd(-1);
  }

  // The document loads its files with the guard lowered.
  void Load(const rt::Document& doc) {
    rt::ProtectMarkupOff guard;
    ASSERT_TRUE(editor.SetContent(doc));
  }
  void LoadBilingual(std::wstring_view text) { Load(SavedBilingual(text)); }
  void LoadPlain(std::wstring_view text) {
    rt::ProtectMarkupOff guard;
    ASSERT_TRUE(editor.SetText(text));
  }
  void LoadRtf(std::string_view rtf) {
    rt::RtfReadResult result;
    const rt::Document doc = rt::ReadRtfDocument(rtf, {}, &result);
    ASSERT_TRUE(result.ok) << result.error;
    Load(doc);
  }

  std::wstring Text() const { return editor.Text(); }
  rt::Range Sel() const { return editor.GetSel(); }
  const rt::CharFormat& FormatAt(rt::Pos p) const { return editor.Doc().FormatAt(p); }
  rt::Pos PosOf(std::wstring_view what, rt::Pos from = 0) const {
    const std::size_t i = editor.Text().find(what, static_cast<std::size_t>(from));
    return i == std::wstring::npos ? -1 : static_cast<rt::Pos>(i);
  }

  platform::ScopedRecordingUi ui;
  rt::seg::FixedSentenceSettings settings;
  rt::Editor editor;
  rt::seg::SegmentView view{editor, settings};
};

// Whether [a, b) carries the markup format exactly.
inline ::testing::AssertionResult HasMarkupFormat(const rt::Document& doc, rt::Pos a, rt::Pos b) {
  for (rt::Pos p = a; p < b; ++p) {
    const rt::CharFormat& f = doc.FormatAt(p);
    if (f.face != L"Courier New" || f.height != 130 || f.color != rt::Rgb(188, 60, 188) ||
        f.Is(rt::cf::AutoColor) || f.Is(rt::cf::Bold) || !f.Is(rt::cf::Protected))
      return ::testing::AssertionFailure() << "position " << p << " is not in the markup format";
  }
  return ::testing::AssertionSuccess();
}

inline bool AnyProtected(const rt::Document& doc, rt::Pos a, rt::Pos b) {
  return doc.AnyHasEffect(a, b, rt::cf::Protected);
}

}  // namespace segtest
