#include "common/Cipher.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "common/Keys.h"

namespace common {
namespace {

// ---- Base64 ----

constexpr signed char kNotBase64 = -1;

constexpr std::array<signed char, 256> MakeBase64Values() {
  std::array<signed char, 256> values{};
  for (auto& v : values) v = kNotBase64;
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i)
    values[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
  return values;
}
constexpr auto kBase64Values = MakeBase64Values();

// At most two "=", and no alphabet character after one.
bool IsValidBase64(const unsigned char* source, std::size_t length) {
  int pads = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (source[i] == '=') {
      if (++pads > 2) return false;
    } else if (kBase64Values[source[i]] == kNotBase64 || pads > 0) {
      return false;
    }
  }
  return true;
}

// (length * 6 + 7) / 8 without overflow.
std::size_t Base64Capacity(std::size_t length) {
  return length / 4 * 3 + (length % 4 * 6 + 7) / 8;
}

// ---- DES (FIPS 46-3); bit 1 is the most significant bit of a block ----

constexpr std::uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr std::uint8_t kFinalPermutation[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

constexpr std::uint8_t kExpansion[48] = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
    12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
    22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

constexpr std::uint8_t kRoundPermutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23,
                                                26, 5, 18, 31, 10, 2,  8,  24, 14, 32, 27,
                                                3,  9, 19, 13, 30, 6,  22, 11, 4,  25};

constexpr std::uint8_t kKeyChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
    35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
    46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr std::uint8_t kKeyChoice2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
    26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
    51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

constexpr std::uint8_t kKeyShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr std::uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,
     0,  15, 7,  4, 14, 2,  13, 1,  10, 6,  12, 11, 9,  5,  3, 8,
     4,  1,  14, 8, 13, 6,  2,  11, 15, 12, 9,  7,  3,  10, 5, 0,
     15, 12, 8,  2, 4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6, 13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10,
     3,  13, 4,  7,  15, 2,  8,  14, 12, 0, 1,  10, 6,  9, 11, 5,
     0,  14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,  9,  3, 2,  15,
     13, 8,  10, 1,  3,  15, 4,  2,  11, 6, 7,  12, 0,  5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,
     13, 7,  0,  9,  3, 4,  6,  10, 2,  8,  5,  14, 12, 11, 15, 1,
     13, 6,  4,  9,  8, 15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7,
     1,  10, 13, 0,  6, 9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2, 8, 5,  11, 12, 4,  15,
     13, 8,  11, 5, 6,  15, 0,  3,  4,  7, 2, 12, 1,  10, 14, 9,
     10, 6,  9,  0, 12, 11, 7,  13, 15, 1, 3, 14, 5,  2,  8,  4,
     3,  15, 0,  6, 10, 1,  13, 8,  9,  4, 5, 11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9,
     14, 11, 2,  12, 4,  7,  13, 1,  5,  0,  15, 10, 3,  9, 8,  6,
     4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,  6,  3, 0,  14,
     11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4, 5,  3},
    {12, 1,  10, 15, 9, 2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11,
     10, 15, 4,  2,  7, 12, 9,  5,  6,  1,  13, 14, 0,  11, 3,  8,
     9,  14, 15, 5,  2, 8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6,
     4,  3,  2,  12, 9, 5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0, 8,  13, 3,  12, 9, 7,  5,  10, 6, 1,
     13, 0,  11, 7,  4,  9, 1,  10, 14, 3,  5, 12, 2,  15, 8, 6,
     1,  4,  11, 13, 12, 3, 7,  14, 10, 15, 6, 8,  0,  5,  9, 2,
     6,  11, 13, 8,  1,  4, 10, 7,  9,  5,  0, 15, 14, 2,  3, 12},
    {13, 2,  8,  4, 6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,
     1,  15, 13, 8, 10, 3,  7,  4,  12, 5,  6,  11, 0,  14, 9,  2,
     7,  11, 4,  1, 9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8,
     2,  1,  14, 7, 4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Output bit i (from the top) is input bit table[i], counting from 1 at the top of inBits.
std::uint64_t Permute(std::uint64_t in, int inBits, const std::uint8_t* table, int outBits) {
  std::uint64_t out = 0;
  for (int i = 0; i < outBits; ++i) out = (out << 1) | ((in >> (inBits - table[i])) & 1);
  return out;
}

std::uint64_t LoadBlock(const unsigned char* bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | bytes[i];
  return v;
}

void StoreBlock(std::uint64_t v, unsigned char* bytes) {
  for (int i = 7; i >= 0; --i, v >>= 8) bytes[i] = static_cast<unsigned char>(v);
}

struct KeySchedule {
  std::uint64_t round[16];
};

KeySchedule MakeSchedule(const unsigned char* key) {
  constexpr std::uint32_t kMask28 = 0x0FFFFFFF;
  std::uint64_t cd = Permute(LoadBlock(key), 64, kKeyChoice1, 56);
  std::uint32_t c = static_cast<std::uint32_t>(cd >> 28) & kMask28;
  std::uint32_t d = static_cast<std::uint32_t>(cd) & kMask28;
  KeySchedule schedule{};
  for (int r = 0; r < 16; ++r) {
    int s = kKeyShifts[r];
    c = ((c << s) | (c >> (28 - s))) & kMask28;
    d = ((d << s) | (d >> (28 - s))) & kMask28;
    schedule.round[r] = Permute((std::uint64_t{c} << 28) | d, 56, kKeyChoice2, 48);
  }
  return schedule;
}

std::uint32_t Feistel(std::uint32_t right, std::uint64_t roundKey) {
  std::uint64_t x = Permute(right, 32, kExpansion, 48) ^ roundKey;
  std::uint32_t s = 0;
  for (int box = 0; box < 8; ++box) {
    unsigned six = static_cast<unsigned>(x >> (42 - 6 * box)) & 0x3F;
    unsigned row = ((six >> 4) & 2) | (six & 1);
    unsigned column = (six >> 1) & 0xF;
    s = (s << 4) | kSBoxes[box][row * 16 + column];
  }
  return static_cast<std::uint32_t>(Permute(s, 32, kRoundPermutation, 32));
}

std::uint64_t Des(std::uint64_t block, const KeySchedule& schedule, bool decrypt) {
  std::uint64_t permuted = Permute(block, 64, kInitialPermutation, 64);
  std::uint32_t left = static_cast<std::uint32_t>(permuted >> 32);
  std::uint32_t right = static_cast<std::uint32_t>(permuted);
  for (int r = 0; r < 16; ++r) {
    std::uint32_t next = left ^ Feistel(right, schedule.round[decrypt ? 15 - r : r]);
    left = right;
    right = next;
  }
  return Permute((std::uint64_t{right} << 32) | left, 64, kFinalPermutation, 64);
}

}  // namespace

int Base64Decode(const char* source, std::size_t sourceLength, unsigned char* destination,
                 std::size_t& destinationLength) {
  if (sourceLength == 0) {
    destinationLength = 0;
    return kBase64Done;
  }
  if (!source) return kBase64Invalid;
  const auto* bytes = reinterpret_cast<const unsigned char*>(source);
  if (!IsValidBase64(bytes, sourceLength)) return kBase64Invalid;
  std::size_t needed = Base64Capacity(sourceLength);
  if (!destination || destinationLength < needed) {
    destinationLength = needed;
    return kBase64TooSmall;
  }
  std::size_t written = 0;
  std::uint32_t bits = 0;
  int count = 0, pads = 0;
  for (std::size_t i = 0; i < sourceLength; ++i) {
    if (bytes[i] == '=') ++pads;
    auto value = bytes[i] == '=' ? 0u : static_cast<std::uint32_t>(kBase64Values[bytes[i]]);
    bits = (bits << 6) | value;
    if (++count < 4) continue;
    for (int k = 0; k < 3 - pads; ++k)
      destination[written++] = static_cast<unsigned char>(bits >> (16 - 8 * k));
    bits = 0;
    count = 0;
  }
  destinationLength = written;
  return kBase64Done;
}

namespace detail {

void TripleDesEde3Ecb(const unsigned char* key24, const void* input, std::size_t length,
                      void* output, int mode) {
  if (mode != kDesEncrypt && mode != kDesDecrypt) return;
  const bool decrypt = mode == kDesDecrypt;
  const KeySchedule k1 = MakeSchedule(key24), k2 = MakeSchedule(key24 + 8),
                    k3 = MakeSchedule(key24 + 16);
  const auto* in = static_cast<const unsigned char*>(input);
  auto* out = static_cast<unsigned char*>(output);
  const std::size_t blocks = length / 8, tail = length % 8;
  // Each block is read whole before its output is stored; walking away from the overlap makes
  // any placement of the output safe, as with memmove.
  const auto from = reinterpret_cast<std::uintptr_t>(in);
  const auto to = reinterpret_cast<std::uintptr_t>(out);
  const bool backward = to > from && to < from + length;
  auto process = [&](std::size_t b) {
    std::uint64_t v = LoadBlock(in + 8 * b);
    v = decrypt ? Des(Des(Des(v, k3, true), k2, false), k1, true)
                : Des(Des(Des(v, k1, false), k2, true), k3, false);
    StoreBlock(v, out + 8 * b);
  };
  if (backward) {
    if (tail) std::memmove(out + 8 * blocks, in + 8 * blocks, tail);
    for (std::size_t b = blocks; b-- > 0;) process(b);
  } else {
    for (std::size_t b = 0; b < blocks; ++b) process(b);
    if (tail && out != in) std::memmove(out + 8 * blocks, in + 8 * blocks, tail);
  }
}

}  // namespace detail

int TripleDesEcb(const unsigned char* key, const void* input, std::size_t length, void* output,
                 std::size_t* outputLength, int mode) {
  unsigned char key24[24];
  std::memcpy(key24, key, 16);
  std::memcpy(key24 + 16, key, 8);
  detail::TripleDesEde3Ecb(key24, input, length, output, mode);
  if (outputLength) *outputLength = length;
  return 0;
}

void ScrambleBuffer(void* buffer, std::size_t length) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  const std::size_t keyLength = kBufferScramblerKey.size();
  for (std::size_t i = 0; i < length; ++i) bytes[i] ^= kBufferScramblerKey[i % keyLength];
}

}  // namespace common
