// The program's own fixed keys. Files scrambled with them can only be read with the same
// values, so they never change once files exist.
#pragma once
#include <array>

namespace common {

// ScrambleBuffer, for the block base lists (.bnd): every byte non-zero and below 0x80.
extern const std::array<unsigned char, 9> kBufferScramblerKey;
// The memory's block scrambler (.pec, the block word indexes): printable ASCII.
extern const std::array<char, 21> kBlockScramblerKey;
// The knowledge-base information fields: each character "0" or "1".
extern const std::array<char, 13> kInfoScramblerKey;
// Triple-DES key of the engine credentials from the account server: key 1, then key 2.
extern const std::array<unsigned char, 16> kEngineCredentialKey;

}  // namespace common
