// Byte-level routines in caller-owned buffers: Base64 decoding (libsodium's), two-key triple DES
// in ECB mode (OpenSSL's; engine credentials from the account server) and the exclusive-or
// scrambler of the block base lists. None keeps state between calls, so any thread may call
// them.
#pragma once
#include <cstddef>

namespace common {

constexpr int kBase64Done = 0;
constexpr int kBase64Invalid = -4;
constexpr int kBase64TooSmall = -6;

// Decodes standard Base64 ("=" padding, no white space). destinationLength is the capacity on
// entry and the number of bytes written on return (0 for an empty source). An incomplete last
// group yields nothing. kBase64TooSmall sets destinationLength to (length * 6 + 7) / 8 and
// writes nothing; kBase64Invalid writes nothing. A null destination has capacity 0.
int Base64Decode(const char* source, std::size_t sourceLength, unsigned char* destination,
                 std::size_t& destinationLength);

constexpr int kDesEncrypt = 0;
constexpr int kDesDecrypt = 1;
constexpr int kDesRefused = -1;

// Two-key triple DES (key 1 = key[0..7], key 2 = key[8..15]), each 8-byte block on its own:
// encrypt C = E1(D2(E1(P))), decrypt P = D1(E2(D1(C))); any other mode writes nothing. The
// input is never changed; output may be the input itself or overlap it. Bytes after the last
// whole block are copied unchanged. *outputLength (when given) becomes length. Returns 0, or
// kDesRefused when the cipher library failed: the whole blocks of output are then zero.
int TripleDesEcb(const unsigned char* key, const void* input, std::size_t length, void* output,
                 std::size_t* outputLength, int mode);

// XORs byte i with kBufferScramblerKey[i % 9], restarting at every call; its own inverse.
void ScrambleBuffer(void* buffer, std::size_t length);

namespace detail {
// The three-key form (key 1, key 2, key 3 in 24 bytes; the two-key form is this with
// key 3 = key 1), same modes and buffer rules; false when the cipher library failed.
bool TripleDesEde3Ecb(const unsigned char* key24, const void* input, std::size_t length,
                      void* output, int mode);
}  // namespace detail

}  // namespace common
