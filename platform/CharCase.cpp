/*
 * Maps case and classifies characters, with one locale object made at the first non-ASCII
 * character and kept for the process; a failed creation is not retried.
 */
#include "platform/CharCase.h"

#include <locale.h>

#include <cwctype>

namespace platform {
namespace {

locale_t UnicodeLocale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

wchar_t UpperChar(wchar_t c) {
  if (c < 0x80) return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
  const locale_t locale = UnicodeLocale();
  // towupper_l is undefined for a null locale, so the character then comes back unchanged.
  return locale ? static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), locale)) : c;
}

wchar_t LowerChar(wchar_t c) {
  if (c < 0x80) return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
  const locale_t locale = UnicodeLocale();
  return locale ? static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), locale)) : c;
}

bool IsAlnumChar(wchar_t c) {
  if (c < 0x80)
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
  const locale_t locale = UnicodeLocale();
  // Without the locale, no character from 0x80 up counts as alphanumeric.
  return locale && iswalnum_l(static_cast<wint_t>(c), locale);
}

}  // namespace platform
