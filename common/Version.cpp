/*
 * Defines the version text once, as a constant pointer to constant characters.
 */
#include "common/Version.h"

namespace common {
const wchar_t* const kSoftVersion = L"V60.5.5.3";
}
