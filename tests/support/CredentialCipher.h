// Enciphers an engine credential the way the account server sends it: Base64 of two-key
// triple DES (ECB) over a 4-byte big-endian length, the bytes and zero padding to 8 bytes.
// Header only; the caller links velumir_common.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Cipher.h"

namespace test_support {

// The key the tests configure as [CLOUDS] CredentialKey, and its setting text.
inline constexpr std::array<unsigned char, 16> kTestCredentialKey = {
    0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
inline constexpr std::wstring_view kTestCredentialKeyText = L"1032547698BADCFE0123456789ABCDEF";

inline std::string Base64Encode(const std::vector<unsigned char>& bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) |
                                (i + 1 < bytes.size() ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (i + 2 < bytes.size() ? std::uint32_t{bytes[i + 2]} : 0);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
  }
  return out;
}

// declaredLength overrides the length field (to make texts the client must refuse).
inline std::string EncipherCredential(std::string_view plain,
                                      const std::array<unsigned char, 16>& key = kTestCredentialKey,
                                      std::int64_t declaredLength = -1) {
  const auto length = static_cast<std::uint32_t>(declaredLength < 0 ? plain.size() : declaredLength);
  std::vector<unsigned char> data = {static_cast<unsigned char>(length >> 24),
                                     static_cast<unsigned char>(length >> 16),
                                     static_cast<unsigned char>(length >> 8),
                                     static_cast<unsigned char>(length)};
  data.insert(data.end(), plain.begin(), plain.end());
  data.resize((data.size() + 7) / 8 * 8, 0);
  common::TripleDesEcb(key.data(), data.data(), data.size(), data.data(), nullptr,
                       common::kDesEncrypt);
  return Base64Encode(data);
}

}  // namespace test_support
