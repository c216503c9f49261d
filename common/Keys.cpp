/*
 * Defines the fixed scrambling and credential keys as constant data with no logic; the extern
 * declarations in Keys.h give these const objects external linkage.
 */
#include "common/Keys.h"

namespace common {

const std::array<unsigned char, 9> kBufferScramblerKey = {'V', 'l', '7', '#', 'q', 'R',
                                                          '2', 'x', '!'};

// No terminating zero follows the characters, so a user must go by size().
const std::array<char, 21> kBlockScramblerKey = {'k', '7', 'V', 'q', '#', 'M', '2',
                                                 'p', '!', 'L', 'w', '9', 'z', 'R',
                                                 '4', 't', '&', 'X', 'c', '8', 'e'};

const std::array<char, 13> kInfoScramblerKey = {'1', '0', '1', '1', '0', '0', '1',
                                                '1', '1', '0', '1', '0', '0'};

const std::array<unsigned char, 16> kEngineCredentialKey = {
    0x5E, 0xA3, 0x1C, 0x79, 0xD4, 0x08, 0x6B, 0xF2, 0x37, 0xC1, 0x9D, 0x46, 0x82, 0xEB, 0x15, 0x6F};

}  // namespace common
