// Unicode case mapping and letter tests that never depend on the process locale: ASCII by
// rule, the rest through a private C.UTF-8 locale object (only ASCII changes without one).
#pragma once

namespace platform {

wchar_t UpperChar(wchar_t c);
wchar_t LowerChar(wchar_t c);
// Letters and digits of any script.
bool IsAlnumChar(wchar_t c);

}  // namespace platform
