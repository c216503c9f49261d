#include "memory/BlockFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "common/Keys.h"
#include "platform/Utf.h"

namespace memory {
namespace {

constexpr char kContinued = '\xFF';

// ~(b ^ k) is b ^ ~k: scrambling is an XOR with the complemented key repeated, so a mask as
// long as the larger block (a whole number of keys) serves every call.
struct ScrambleMask {
  static constexpr std::size_t kKeys = (kIndexBlockSize + 20) / 21 + 1;
  std::array<unsigned char, 21 * kKeys> bytes{};
  std::size_t length = 0;
  ScrambleMask() {
    const auto& key = common::kBlockScramblerKey;
    length = key.size() * (bytes.size() / key.size());
    for (std::size_t i = 0; i < length; ++i)
      bytes[i] = static_cast<unsigned char>(~static_cast<unsigned char>(key[i % key.size()]));
  }
};

const ScrambleMask& Mask() {
  static const ScrambleMask mask;
  return mask;
}

}  // namespace

void ScrambleBlock(unsigned char* bytes, std::size_t count) {
  const ScrambleMask& mask = Mask();
  while (count > 0) {
    const std::size_t n = std::min(count, mask.length);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t word, key;
      std::memcpy(&word, bytes + i, 8);
      std::memcpy(&key, mask.bytes.data() + i, 8);
      word ^= key;
      std::memcpy(bytes + i, &word, 8);
    }
    for (; i < n; ++i) bytes[i] ^= mask.bytes[i];
    bytes += n;
    count -= n;
  }
}

BlockWriter::BlockWriter(std::size_t blockSize, Sink sink)
    : blockSize_(blockSize), sink_(std::move(sink)) {
  if (sink_) out_.reserve(kSinkBytes + 2 * blockSize_);
}

void BlockWriter::Reserve(std::size_t bytes) {
  // Blocks lose on average half a line to their 0 filler; a tenth more is ample.
  if (!sink_) out_.reserve(bytes + bytes / 10 + blockSize_);
}

void BlockWriter::Pass(std::size_t count) {
  if (!failed_ && !sink_(std::string_view(out_).substr(0, count))) failed_ = true;
  out_.erase(0, count);
}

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
  if (out_.size() - blockStart_ + size > blockSize_) FlushFullBlock();
  out_.append(bytes);
  if (continued) out_.push_back(kContinued);
  out_.push_back('\n');
}

void BlockWriter::FlushFullBlock() {
  // The rest of a full block is a 0 byte and 0 filler; readers stop at the 0.
  out_.resize(blockStart_ + blockSize_, '\0');
  ScrambleBlock(reinterpret_cast<unsigned char*>(out_.data() + blockStart_), blockSize_);
  blockStart_ = out_.size();
  if (sink_ && blockStart_ >= kSinkBytes) {
    Pass(blockStart_);
    blockStart_ = 0;
  }
}

std::string BlockWriter::Finish() {
  // The last block is written at its own length, without a 0 byte.
  ScrambleBlock(reinterpret_cast<unsigned char*>(out_.data() + blockStart_),
                out_.size() - blockStart_);
  blockStart_ = 0;
  if (sink_) {
    if (!out_.empty()) Pass(out_.size());
    return {};
  }
  return std::move(out_);
}

bool ReadBlockLines(std::string& bytes, std::size_t blockSize,
                    const std::function<void(std::string_view utf8)>& fn) {
  bool sound = true;
  std::string joined;  // the pieces of a long line read so far
  bool joining = false;
  auto deliver = [&](std::string_view line) {
    if (sound && !platform::IsValidUtf8(line)) sound = false;
    fn(line);
  };
  for (std::size_t start = 0; start < bytes.size(); start += blockSize) {
    const std::size_t size = std::min(blockSize, bytes.size() - start);
    auto* block = reinterpret_cast<unsigned char*>(bytes.data() + start);
    ScrambleBlock(block, size);
    std::string_view text(reinterpret_cast<const char*>(block), size);
    const std::size_t zero = text.find('\0');
    if (zero != std::string_view::npos) {
      const bool last = start + size == bytes.size();
      if (last || text.find_first_not_of('\0', zero) != std::string_view::npos) sound = false;
      text = text.substr(0, zero);
    }
    if (text.empty() || text.back() != '\n') sound = false;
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
          deliver(joined);
          joined.clear();
        }
      } else {
        deliver(line);
      }
    }
  }
  if (joining) {  // a cut file: keep what there is of its last line
    sound = false;
    deliver(joined);
  }
  return sound;
}

}  // namespace memory
