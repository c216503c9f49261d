/*
 * Shortens UTF-8 text to a byte limit without splitting a character.
 */
#include "cloud/CloudText.h"

#include <algorithm>
#include <cstring>

namespace cloud {

std::string CutUtf8(std::string_view text, std::size_t maxBytes) {
  std::size_t length = std::min(text.size(), maxBytes);
  // Steps back while the first byte left out is a continuation byte: "aé" limited to 2 bytes gives
  // "a".
  while (length > 0 && length < text.size() &&
         (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
    --length;
  return std::string(text.substr(0, length));
}

void CopyToField(char* field, std::size_t size, const std::string& text) {
  // size must be at least 1, since 0 would wrap around.
  const std::string cut = CutUtf8(text, size - 1);
  std::memcpy(field, cut.data(), cut.size());
  field[cut.size()] = '\0';
}

}  // namespace cloud
