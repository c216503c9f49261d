// The bilingual format transform's choice of layout: dialog 13119 "双语输出格式选择" without a
// window. Seven radio values (0 for the chosen button, 1 for the others) and the check box that
// writes a text layout over the bilingual file; choosing a TMX layout clears the check box.
// The wx dialog moves the form in and out of its controls around each click.
#pragma once
#include <array>
#include <functional>
#include <optional>

namespace doc {

// The layouts in the order of their radio buttons.
enum class BilingualLayout {
  LinePairs,          // 1077 "单行双语： 原文句|^|译文句"
  StackedLines,       // 1078 "上下两行： 原文句"
  ParagraphSegments,  // 1086 "单段双语： {0>原文段<}00{>译文段<0}"
  StackedParagraphs,  // 1087 "上下两段： 原文段"
  Tmx11,              // 1088 "TMX (1.1)"
  Tmx14,              // 1089 "TMX(1.4)"
  Tmx14b,             // 1090 "TMX(1.4B)"
};

inline constexpr std::array<int, 7> kLayoutRadioIds = {1077, 1078, 1086, 1087, 1088, 1089, 1090};
inline constexpr int kReplaceBilingualCheckId = 1213;

inline constexpr wchar_t kNotBilingualRefusal[] =
    L"当前文档不是双语文件（*_Bil.*）,不能执行此操作";
inline constexpr wchar_t kBackToBilingualRefusal[] = L"请先返回到双语对照状态下再进行此操作！";

struct DlgFileTypeSelectForm {
  std::array<int, 7> radios = {1, 1, 1, 0, 1, 1, 1};  // in the order of kLayoutRadioIds
  int replace = 0;                                    // check box 1213 "替换原有双语文件"
};

class DlgFileTypeSelectPresenter {
 public:
  // The paragraph-above-paragraph layout chosen, the check box off.
  void OnInitDialog();
  // A radio button of kLayoutRadioIds was clicked (the form holds the window's values); false
  // for another id.
  bool OnRadioClicked(int id);
  // The first chosen layout in the order of the buttons; nullopt when none is chosen.
  std::optional<BilingualLayout> Chosen() const;
  static bool IsTmx(BilingualLayout layout) { return layout >= BilingualLayout::Tmx11; }

  DlgFileTypeSelectForm form;
};

}  // namespace doc
