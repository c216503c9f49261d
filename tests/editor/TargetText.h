// Target texts as the current-sentence view shows them, for the editors' tests: "~" is the
// boundary mark, each unit's head ("{\\" through the second "|") and end ("/}") are hidden.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "editor/UnitGuards.h"
#include "richtext/Editor.h"

namespace editor_test {

// Loads the text with its units' heads and ends hidden.
inline void LoadTarget(rt::Editor& editor, std::wstring_view shown) {
  std::wstring text(shown);
  std::replace(text.begin(), text.end(), L'~', editor::kBoundaryMark);
  rt::Document doc;
  rt::CharFormat hidden = rt::DefaultCharFormat();
  hidden.effects |= rt::cf::Hidden;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t head = text.find(L"{\\", i);
    if (head == std::wstring::npos) {
      doc.AppendText(std::wstring_view(text).substr(i), rt::DefaultCharFormat());
      break;
    }
    const std::size_t bar = text.find(L'|', text.find(L'|', head) + 1);
    const std::size_t end = text.find(L"/}", bar);
    doc.AppendText(std::wstring_view(text).substr(i, head - i), rt::DefaultCharFormat());
    doc.AppendText(std::wstring_view(text).substr(head, bar + 1 - head), hidden);
    doc.AppendText(std::wstring_view(text).substr(bar + 1, end - bar - 1), rt::DefaultCharFormat());
    doc.AppendText(L"/}", hidden);
    i = end + 2;
  }
  ASSERT_TRUE(editor.SetContent(doc));
}

// The text with "~" for each boundary mark.
inline std::wstring Shown(const rt::Editor& editor) {
  std::wstring text = editor.Text();
  std::replace(text.begin(), text.end(), editor::kBoundaryMark, L'~');
  return text;
}

}  // namespace editor_test
