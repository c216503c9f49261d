// What the find/replace/mark dialog ("查找/替换/标记") does in the main bilingual view, without
// the window: the search over the view's whole text (segment markup included), replacing
// through the view's replace-selection (revisions kept), marking with the mark background, the
// two histories and the messages. The dialog (editor/ui) exchanges its controls with the
// fields here and calls the button handlers.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/FindDirection.h"
#include "richtext/Document.h"

namespace editor {

class CVelumirView;

// Searched and replacement texts of this run, newest first, each once; never stored on disk.
// The find commands remember them (RememberFind, RememberReplacement).
const std::vector<std::wstring>& FindHistory();
const std::vector<std::wstring>& ReplaceHistory();
void RememberFind(std::wstring_view text);
void RememberReplacement(std::wstring_view text);
// Empties both histories; for tests.
void ForgetFindHistory();
// The options the find dialog searched with last; F3 repeats that search, with the newest
// searched text, downwards.
struct FindOptions {
  bool wholeWord = false;
  bool matchCase = false;
};
FindOptions LastFindOptions();
void SetLastFindOptions(FindOptions options);

// Puts text in front of the history; an equal entry further back goes away. An empty text is
// not remembered.
void RememberInHistory(std::vector<std::wstring>& history, std::wstring_view text);
// The newest entry, "" while there is none.
std::wstring NewestInHistory(const std::vector<std::wstring>& history);

// The most characters the find and replace fields take.
inline constexpr std::size_t kFindFieldLimit = 256;

namespace findmsg {
inline constexpr std::wstring_view kCountCaption = L"信息提示";
inline constexpr std::wstring_view kEnterFindOrReplace = L"请输入需要查找（替换）的字符串！";
inline constexpr std::wstring_view kEnterFind = L"请输入需要查找的字符串！";
inline constexpr std::wstring_view kNotFound = L"已完成搜索，未找到搜索项";
inline constexpr std::wstring_view kDocumentSearched = L"已完成对文档的搜索";
// Counts: "%d" is the number.
inline constexpr std::wstring_view kReplacedCount = L"已替换%d个匹配项";
inline constexpr std::wstring_view kMarkedCount = L"查找标记匹配字符串共 %d个";
}  // namespace findmsg

using FindDirection = common::FindDirection;

class RichTextReplace {
 public:
  explicit RichTextReplace(CVelumirView& view);

  // ---- the controls' values (the dialog exchanges them before and after each handler)
  std::wstring findText;
  std::wstring replaceText;
  FindDirection direction = FindDirection::All;
  bool wholeWord = false;
  bool matchCase = false;
  // The count of the last replace all or mark all.
  std::wstring statusText;

  // The dialog opens: the fields from the histories, "全部", the start remembered at the
  // selection, and a selected text as the find text.
  void Open();
  // "全部" is picked: the search ends again where the selection starts now.
  void OnAllDirection();

  // The buttons; false when nothing (more) was found.
  bool OnFindNext();
  // True when the selection was a match and was replaced.
  bool OnReplace();
  // The number of matches replaced.
  int OnReplaceAll();
  void OnMark();
  // The number of matches marked.
  int OnMarkAll();

  bool Found() const { return found_; }
  rt::Pos RememberedStart() const { return position_; }

 private:
  bool FindFromSelection();
  // Replaces the selection when it is the find text; true when the text was replaced.
  bool ReplaceCurrentMatch();
  void MarkCurrentMatch();
  // The selection is the find text (in either case while match case is off) and holds no
  // text a revision removed.
  bool SelectionMatches() const;
  void SelectHit(rt::Range hit);
  // The selection, with a hit that could not be selected (hidden text) standing for it.
  rt::Range SearchSelection() const;
  std::uint32_t SearchFlags() const;
  // "全部" has gone round the end of the text: the selection lies before the remembered start,
  // or is where the round behind the end left it.
  bool PastTheEnd(rt::Range sel) const;
  // The last position a match found behind the end of the text may reach: one that begins
  // before the remembered start.
  rt::Pos RoundEnd() const;
  bool EmptyFindText(std::wstring_view message) const;
  void ShowCount(std::wstring_view text);

  CVelumirView& view_;
  rt::Pos position_ = 0;
  bool found_ = false;
  bool markFlag_ = false;
  rt::Range lastHit_{-1, -1};
  // The round of "全部" went past the end of the text, and the selection it left then.
  bool wrapped_ = false;
  rt::Range leftSel_{-1, -1};
};

}  // namespace editor
