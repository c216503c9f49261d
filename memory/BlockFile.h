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
  // Takes finished bytes of the file in order; false stops the writing.
  using Sink = std::function<bool(std::string_view bytes)>;

  // Without a sink the whole file is kept for Finish; with one, finished blocks are passed on
  // as about a megabyte gathers, so a large file is never held whole in memory.
  explicit BlockWriter(std::size_t blockSize, Sink sink = nullptr);
  // Room for about this many bytes of lines, so the output is not regrown as it fills.
  void Reserve(std::size_t bytes);
  // One line of UTF-8 text without its line feed.
  void AddLine(std::string_view utf8);
  // The whole file (empty with a sink, which has then had all of it); the writer is empty
  // afterwards.
  std::string Finish();
  // The sink refused bytes.
  bool Failed() const { return failed_; }

 private:
  static constexpr std::size_t kSinkBytes = std::size_t{1} << 20;

  void AddPiece(std::string_view bytes, bool continued);
  void FlushFullBlock();
  void Pass(std::size_t count);

  std::size_t blockSize_;
  Sink sink_;
  bool failed_ = false;
  std::size_t blockStart_ = 0;  // where the pending block begins in out_
  std::string out_;
};

// Calls fn with every line of a block file (UTF-8, without its line feed), in file order.
// The bytes are descrambled in place. Returns whether the file is laid out as BlockWriter
// writes it: every block ends its text with a line feed, only the bytes after a full block's
// text are 0 (a 0 followed by other bytes is damage, as is a 0 in the last block), marked
// pieces end before a line feed, and every line is UTF-8. A damaged file, one scrambled with
// another key and random bytes all fail; the lines are delivered as read all the same.
bool ReadBlockLines(std::string& bytes, std::size_t blockSize,
                    const std::function<void(std::string_view utf8)>& fn);

}  // namespace memory
