// The word prefixes of a multiword head, which the tables hold as prefix markers so that the
// longest match keeps growing through words that only begin a longer head.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "common/StringUtil.h"

namespace dict {

// Calls onPrefix for the first word, the first two words, ... up to all but the last word of
// head, words joined by one blank (runs of blanks count as one separator), each word in lower
// case when lowerCase is set. A blank at the end makes the last word a prefix too; one at the
// start gives the empty prefix first.
void ForEachWordPrefix(std::wstring_view head, bool lowerCase,
                       const std::function<void(const std::wstring& prefix)>& onPrefix,
                       common::CaseMapping mapping = common::CaseMapping::Unicode);

}  // namespace dict
