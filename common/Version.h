// The program's own version text, compared with the one the account server reports.
#pragma once

namespace common {
extern const wchar_t* const kSoftVersion;
}
