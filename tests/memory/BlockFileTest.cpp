#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory/BlockFile.h"

namespace {

using memory::BlockWriter;

std::string Write(const std::vector<std::string>& lines, std::size_t blockSize) {
  BlockWriter writer(blockSize);
  for (const std::string& line : lines) writer.AddLine(line);
  return writer.Finish();
}

std::vector<std::string> Read(std::string bytes, std::size_t blockSize) {
  std::vector<std::string> lines;
  memory::ReadBlockLines(bytes, blockSize, [&](std::string_view l) { lines.emplace_back(l); });
  return lines;
}

std::string Descrambled(std::string bytes, std::size_t from, std::size_t count) {
  std::string block = bytes.substr(from, count);
  memory::ScrambleBlock(reinterpret_cast<unsigned char*>(block.data()), block.size());
  return block;
}

TEST(ScrambleBlock, IsItsOwnInverseAndRestartsTheKey) {
  std::string bytes(100, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  std::string copy = bytes;
  auto* p = reinterpret_cast<unsigned char*>(copy.data());
  memory::ScrambleBlock(p, copy.size());
  EXPECT_NE(copy, bytes);
  memory::ScrambleBlock(p, copy.size());
  EXPECT_EQ(copy, bytes);
  // Two calls on halves equal one call on each half: the key starts again at every call.
  std::string a = bytes.substr(0, 50), whole = bytes;
  memory::ScrambleBlock(reinterpret_cast<unsigned char*>(a.data()), a.size());
  memory::ScrambleBlock(reinterpret_cast<unsigned char*>(whole.data()), 50);
  EXPECT_EQ(a, whole.substr(0, 50));
}

TEST(BlockLayout, LinesFillBlocksWithoutCrossingThem) {
  const std::size_t size = 40;
  const std::string exact(size - 1, 'x');  // with its line feed exactly one block
  const std::string short1 = "alpha", short2 = "beta";
  const std::string bytes = Write({short1, exact, short2}, size);
  // "alpha\n" is padded to a full block; the exact line fills the next with no 0 byte; the
  // last block is written at its own length.
  ASSERT_EQ(bytes.size(), size + size + short2.size() + 1);
  const std::string first = Descrambled(bytes, 0, size);
  EXPECT_EQ(first.substr(0, 7), std::string("alpha\n\0", 7));
  EXPECT_EQ(Descrambled(bytes, size, size), exact + "\n");
  EXPECT_EQ(Descrambled(bytes, 2 * size, 5), "beta\n");
  EXPECT_EQ(Read(bytes, size), (std::vector<std::string>{short1, exact, short2}));
}

TEST(BlockLayout, TextAfterTheLastLineFeedOfABlockIsNoLine) {
  std::string block = "one\ntwo\nhalf";
  memory::ScrambleBlock(reinterpret_cast<unsigned char*>(block.data()), block.size());
  EXPECT_EQ(Read(block, 40), (std::vector<std::string>{"one", "two"}));
  std::string filler = std::string("a\n\0junk\nmore", 12);
  memory::ScrambleBlock(reinterpret_cast<unsigned char*>(filler.data()), filler.size());
  EXPECT_EQ(Read(filler, 12), (std::vector<std::string>{"a"}));
}

TEST(BlockLayout, LinesLongerThanABlockAreKept) {
  const std::size_t size = 40;
  const std::vector<std::string> lines{
      "head", std::string(size, 'a'),     std::string(3 * size + 7, 'b'),
      "",     std::string(size - 1, 'c'), "\xE4\xB8\xAD\xE6\x96\x87"};
  const std::string bytes = Write(lines, size);
  EXPECT_EQ(Read(bytes, size), lines);
  EXPECT_EQ(Read(Write(lines, memory::kRecordBlockSize), memory::kRecordBlockSize), lines);
}

TEST(BlockLayout, EmptyInputsAndCutFiles) {
  EXPECT_TRUE(Write({}, 40).empty());
  EXPECT_TRUE(Read("", 40).empty());
  // A file cut inside a long line still gives what there is of it.
  std::string bytes = Write({std::string(100, 'z')}, 40);
  bytes.resize(40);
  EXPECT_EQ(Read(bytes, 40), (std::vector<std::string>{std::string(38, 'z')}));
}

TEST(BlockLayout, ManyRecordsRoundTripAtTheRealBlockSize) {
  std::vector<std::string> lines;
  for (int i = 0; i < 5000; ++i)
    lines.push_back(std::string(static_cast<std::size_t>(i % 997), 'r') + std::to_string(i));
  const std::string bytes = Write(lines, memory::kRecordBlockSize);
  EXPECT_EQ(Read(bytes, memory::kRecordBlockSize), lines);
}

}  // namespace
