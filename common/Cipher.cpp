#include "common/Cipher.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "common/Keys.h"

namespace common {
namespace {

// ---- Base64 ----

bool IsBase64Letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// At most two "=", and no alphabet character after one.
bool IsValidBase64(const unsigned char* source, std::size_t length) {
  int pads = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (source[i] == '=') {
      if (++pads > 2) return false;
    } else if (!IsBase64Letter(source[i]) || pads > 0) {
      return false;
    }
  }
  return true;
}

// (length * 6 + 7) / 8 without overflow.
std::size_t Base64Capacity(std::size_t length) {
  return length / 4 * 3 + (length % 4 * 6 + 7) / 8;
}

// Whole groups of alphabet characters into at most capacity bytes; false when refused.
bool DecodeWholeGroups(const char* source, std::size_t length, unsigned char* destination,
                       std::size_t capacity, std::size_t& written) {
  return sodium_base642bin(destination, capacity, source, length, nullptr, &written, nullptr,
                           sodium_base64_VARIANT_ORIGINAL) == 0;
}

// ---- Triple DES ----

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Enciphers or deciphers the whole blocks of data where they are; false when the library
// refused (the blocks are then zeroed, so no plain text passes for cipher text).
bool CryptBlocksInPlace(const EVP_CIPHER* cipher, const unsigned char* key, unsigned char* data,
                        std::size_t length, bool decrypt) {
  if (length == 0) return true;
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  bool done = context && EVP_CipherInit_ex(context.get(), cipher, nullptr, key, nullptr,
                                           decrypt ? 0 : 1) == 1 &&
              EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1;
  // The library counts in int: longer data goes in slices of whole blocks.
  constexpr std::size_t kSlice = INT_MAX / 8 * 8;
  for (std::size_t at = 0; done && at < length;) {
    const std::size_t slice = std::min(length - at, kSlice);
    int written = 0;
    done = EVP_CipherUpdate(context.get(), data + at, &written, data + at,
                            static_cast<int>(slice)) == 1 &&
           static_cast<std::size_t>(written) == slice;
    at += slice;
  }
  if (!done) std::memset(data, 0, length);
  return done;
}

// ECB leaves each block on its own, so the input can be moved to the output first and worked
// there: any overlap of the two is then safe (the library itself refuses a partial one), and
// the bytes after the last whole block are already copied.
bool CryptEcb(const EVP_CIPHER* cipher, const unsigned char* key, const void* input,
              std::size_t length, void* output, int mode) {
  if (mode != kDesEncrypt && mode != kDesDecrypt) return true;
  if (output != input) std::memmove(output, input, length);
  return CryptBlocksInPlace(cipher, key, static_cast<unsigned char*>(output), length / 8 * 8,
                            mode == kDesDecrypt);
}

}  // namespace

int Base64Decode(const char* source, std::size_t sourceLength, unsigned char* destination,
                 std::size_t& destinationLength) {
  if (sourceLength == 0) {
    destinationLength = 0;
    return kBase64Done;
  }
  if (!source) return kBase64Invalid;
  if (!IsValidBase64(reinterpret_cast<const unsigned char*>(source), sourceLength))
    return kBase64Invalid;
  std::size_t needed = Base64Capacity(sourceLength);
  if (!destination || destinationLength < needed) {
    destinationLength = needed;
    return kBase64TooSmall;
  }
  const std::size_t groups = sourceLength / 4;
  if (groups == 0) {
    destinationLength = 0;
    return kBase64Done;
  }
  // Only the last whole group may hold "=", and what follows it is never decoded.
  const std::size_t leading = (groups - 1) * 4;
  std::size_t written = 0;
  if (!DecodeWholeGroups(source, leading, destination, destinationLength, written))
    return kBase64Invalid;
  // The library wants the bits after the last byte of a padded group clear; they were never
  // checked here, so the group is read with each "=" as "A" (zero bits) and the bytes the
  // padding stands for are left out.
  char last[4];
  int pads = 0;
  for (int k = 0; k < 4; ++k) {
    const char c = source[leading + k];
    pads += c == '=';
    last[k] = c == '=' ? 'A' : c;
  }
  unsigned char bytes[3];
  std::size_t lastWritten = 0;
  if (!DecodeWholeGroups(last, 4, bytes, sizeof bytes, lastWritten)) return kBase64Invalid;
  const std::size_t kept = 3 - static_cast<std::size_t>(pads);
  std::memcpy(destination + written, bytes, kept);
  destinationLength = written + kept;
  return kBase64Done;
}

namespace detail {

bool TripleDesEde3Ecb(const unsigned char* key24, const void* input, std::size_t length,
                      void* output, int mode) {
  return CryptEcb(EVP_des_ede3_ecb(), key24, input, length, output, mode);
}

}  // namespace detail

int TripleDesEcb(const unsigned char* key, const void* input, std::size_t length, void* output,
                 std::size_t* outputLength, int mode) {
  const bool done = CryptEcb(EVP_des_ede_ecb(), key, input, length, output, mode);
  if (outputLength) *outputLength = length;
  return done ? 0 : kDesRefused;
}

void ScrambleBuffer(void* buffer, std::size_t length) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  const std::size_t keyLength = kBufferScramblerKey.size();
  for (std::size_t i = 0; i < length; ++i) bytes[i] ^= kBufferScramblerKey[i % keyLength];
}

}  // namespace common
