// The block layout of the scrambled library files (.pec, the "P" word index, .tws): lines packed
// whole into blocks of a fixed size, each block scrambled on its own. The text is UTF-8.
//
// A line longer than a block is kept, not dropped: it is cut into pieces that each end with the
// byte 0xFF before their line feed, and the reader joins a piece so marked to the next line.
// 0xFF never occurs in UTF-8, so no ordinary line can look like a piece.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace memory {

inline constexpr std::size_t kRecordBlockSize = 4000;
inline constexpr std::size_t kIndexBlockSize = 40000;

// Each byte becomes ~(byte ^ key[k]) with k restarting at 0 on every call; its own inverse.
void ScrambleBlock(unsigned char* bytes, std::size_t count);

// Collects lines into scrambled blocks.
class BlockWriter {
 public:
  explicit BlockWriter(std::size_t blockSize);
  // One line of UTF-8 text without its line feed.
  void AddLine(std::string_view utf8);
  // The whole file; the writer is empty afterwards.
  std::string Finish();

 private:
  void AddPiece(std::string_view bytes, bool continued);
  void FlushFullBlock();

  std::size_t blockSize_;
  std::string pending_;
  std::string out_;
};

// Calls fn with every line of a block file (UTF-8, without its line feed), in file order.
// The bytes are descrambled in place.
void ReadBlockLines(std::string& bytes, std::size_t blockSize,
                    const std::function<void(std::string_view utf8)>& fn);

}  // namespace memory
