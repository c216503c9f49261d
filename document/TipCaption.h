// The caption of the document's information and question boxes.
#pragma once

namespace doc {

inline constexpr wchar_t kTipCaption[] = L"温馨提示";

}  // namespace doc
