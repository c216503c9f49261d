// One cloud request of the document: languages, purpose, the texts and the answer of the road
// that ran last. Each entry operation keeps one and refills it on every call.
#pragma once
#include <cstdint>
#include <string>

namespace cloud {

struct CloudRequest {
  // Language values: the direction-code character minus "1" ("1" 0, "A" 16, "U" 36, "Y" 40),
  // or a number the purpose sets.
  std::int32_t source = 0;
  std::int32_t target = 0;
  // Below 10 a sentence of the document; 11 back-translation; 1300.. and 1400.. references.
  std::int16_t purpose = 0;
  std::int32_t value = -1;    // the caller's, passed through
  std::wstring text;          // the text to translate
  std::wstring text2;         // the text with term markers
  std::wstring answer;        // the answer of the road that ran last
  std::wstring termMarkers;   // the marker list of the text; empty unless purpose 1
  // Instructions put before the text for the language-model engines (Chinese, English);
  // empty for plain translation.
  std::wstring instructionZh;
  std::wstring instructionEn;
};

}  // namespace cloud
