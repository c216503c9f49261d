// The boxes of the translation settings ("翻译设置") switch as they are clicked: each click runs
// the document's toggle of that switch (which writes its key) and the form then shows the
// switches as the toggle left them; OK stores the form as doc::ShowPreTranslationSettings does.
#pragma once
#include "document/PreTranslate.h"

namespace doc {

// The boxes' control ids.
namespace prebox {
inline constexpr int kLocalTm = 1067;
inline constexpr int kF2 = 1068;
inline constexpr int kWordDirect = 1070;
inline constexpr int kGiftTraffic = 1111;
inline constexpr int kAccountEngines = 1121;
inline constexpr int kF2Term = 1213;
}  // namespace prebox

// The form as the boxes show it after a click of box (read from the boxes first). Without a
// document the switches stay as they are.
void RunPreTransSettingBox(CVelumirDoc* document, int box, PreTransSettingForm& form);

// The switches' members of the form from the switches (word-direct is the box's own).
void ShowPreTransSwitches(PreTransSettingForm& form);

}  // namespace doc
