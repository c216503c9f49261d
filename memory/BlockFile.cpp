#include "memory/BlockFile.h"

#include <algorithm>
#include <cstring>

#include "common/Keys.h"

namespace memory {
namespace {

constexpr char kContinued = '\xFF';

}  // namespace

void ScrambleBlock(unsigned char* bytes, std::size_t count) {
  const auto& key = common::kBlockScramblerKey;
  std::size_t k = 0;
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i] = static_cast<unsigned char>(~(bytes[i] ^ static_cast<unsigned char>(key[k])));
    if (++k == key.size()) k = 0;
  }
}

BlockWriter::BlockWriter(std::size_t blockSize) : blockSize_(blockSize) {}

void BlockWriter::AddLine(std::string_view utf8) {
  // A piece that goes on takes the marker and the line feed; the last piece only the feed.
  const std::size_t room = blockSize_ - 2;
  while (utf8.size() + 1 > blockSize_) {
    AddPiece(utf8.substr(0, room), true);
    utf8.remove_prefix(room);
  }
  AddPiece(utf8, false);
}

void BlockWriter::AddPiece(std::string_view bytes, bool continued) {
  const std::size_t size = bytes.size() + (continued ? 2 : 1);
  if (pending_.size() + size > blockSize_) FlushFullBlock();
  pending_.append(bytes);
  if (continued) pending_.push_back(kContinued);
  pending_.push_back('\n');
}

void BlockWriter::FlushFullBlock() {
  // The rest of a full block is a 0 byte and filler; readers stop at the 0.
  pending_.resize(blockSize_, '\0');
  ScrambleBlock(reinterpret_cast<unsigned char*>(pending_.data()), pending_.size());
  out_ += pending_;
  pending_.clear();
}

std::string BlockWriter::Finish() {
  if (!pending_.empty()) {
    // The last block is written at its own length, without a 0 byte.
    ScrambleBlock(reinterpret_cast<unsigned char*>(pending_.data()), pending_.size());
    out_ += pending_;
    pending_.clear();
  }
  return std::move(out_);
}

void ReadBlockLines(std::string& bytes, std::size_t blockSize,
                    const std::function<void(std::string_view utf8)>& fn) {
  std::string joined;  // the pieces of a long line read so far
  bool joining = false;
  for (std::size_t start = 0; start < bytes.size(); start += blockSize) {
    const std::size_t size = std::min(blockSize, bytes.size() - start);
    auto* block = reinterpret_cast<unsigned char*>(bytes.data() + start);
    ScrambleBlock(block, size);
    std::string_view text(reinterpret_cast<const char*>(block), size);
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    // Only text that a line feed ends is a line; the rest of the block is not.
    for (std::size_t lf; (lf = text.find('\n')) != std::string_view::npos;
         text.remove_prefix(lf + 1)) {
      std::string_view line = text.substr(0, lf);
      const bool continued = !line.empty() && line.back() == kContinued;
      if (continued) line.remove_suffix(1);
      if (continued || joining) {
        joined.append(line);
        joining = continued;
        if (!joining) {
          fn(joined);
          joined.clear();
        }
      } else {
        fn(line);
      }
    }
  }
  if (joining) fn(joined);  // a cut file: keep what there is of its last line
}

}  // namespace memory
