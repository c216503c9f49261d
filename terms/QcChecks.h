// The QC rules of a translated sentence: untranslated or too short targets, templates and terms
// whose preferred translation is missing, numbers and special words the target lost, misplaced
// blanks and wrong capitals. Pure functions of the analysis units, the text, the switches and
// the direction; the findings are Chinese texts that the QA pane shows.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/DictEntry.h"
#include "common/Direction.h"
#include "terms/QcSettings.h"

namespace terms {

using QcUnits = std::vector<common::CDictEntry>;

// The result text of a check without findings.
inline constexpr std::wstring_view kQcClean = L"未发现质量问题";

// A machine translation before it is taken. repaired always gets the trimmed result after the
// repairs: an empty one-unit result takes the unit's dictionary translation, and every other
// alternative of a dictionary term is replaced by the preferred one. True with the findings in
// qaText; false with qaText = kQcClean.
bool QcCloudResult(const QcUnits& units, const std::wstring& result, std::wstring& repaired,
                   std::wstring& qaText, const QcSwitches& switches, common::Direction direction);

// The current target while the translator works; the target is read only.
bool QcCurrentSentence(const QcUnits& units, const std::wstring& target, std::wstring& qaText,
                       const QcSwitches& switches, common::Direction direction);

// A pair being confirmed: the empty-target and unit checks only, with the shorter texts of the
// confirm.
bool QcSentencePair(const QcUnits& units, const std::wstring& target, std::wstring& qaText,
                    const QcSwitches& switches, common::Direction direction);

}  // namespace terms
