// The sentence-delimiter dialog (381 "断句设置") without a window: the user's delimiters of the
// source language as a list and as one "|" text, the line-break and tab switches that its check
// boxes flip at once, and the help text. The wx dialog moves the form in and out of its controls
// around each handler; tests drive the handlers directly.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace doc {

struct DlgSentSetForm {
  std::wstring listText;            // every item of the list preceded by "|"
  std::vector<std::wstring> items;  // list box 1225
  int selection = -1;               // the list box's selected item, -1 for none
  std::wstring entry;               // edit box 1221
  bool lineBreak = false;           // check box 1226 "手动换行符(^l)"
  bool tab = false;                 // check box 1227 "制表符（^t）"
  bool paragraph = false;           // check box 1228 "段落符（^p）": always checked, never read
};

inline constexpr wchar_t kDlgSentSetHelp[] =
    L"系统设定的断句符有\". \" \"; \" \"? \" \"! \"等。\n用户可增加断句符，比如\", wherein\"，\n"
    L"系统将在\",\"之后断句。";

class DlgSentSetPresenter {
 public:
  // The list from SentenceDelimiters(), the list text built from it, the paragraph check set.
  void OnInitDialog();
  // "添加 =>": appends the entry (duplicates too) and empties it; false, with nothing done, for
  // an empty entry. True when the OK button is to take the focus.
  bool OnAdd();
  // "<= 删除": deletes the selected item; false without a selection.
  bool OnDelete();
  // The check boxes: flip LineBreakDelimiter / TabDelimiter and write them at once.
  void OnLineBreakClicked();
  void OnTabClicked();
  // "帮助"; the OK button takes the focus afterwards.
  void OnHelp();
  DlgSentSetForm form;

 private:
  void RebuildListText();
};

}  // namespace doc
