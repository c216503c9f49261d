// Small text helpers of the cloud client's fixed-size fields.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace cloud {

// At most maxBytes of text, cut at a UTF-8 character boundary.
std::string CutUtf8(std::string_view text, std::size_t maxBytes);
// Copies text into a field of size bytes, cut at a UTF-8 boundary, always terminated.
void CopyToField(char* field, std::size_t size, const std::string& text);

}  // namespace cloud
