// The heights of the grid's rows (or widths of its columns) with their running sums in a
// Fenwick tree: a size change, the top of an item and the item at a pixel offset are all
// O(log n), so fitting 10,000 rows one by one and scrolling stay fast.
#pragma once
#include <cstdint>
#include <vector>

namespace table {

class SizeTree {
 public:
  int Count() const { return static_cast<int>(sizes_.size()); }
  int Size(int i) const { return sizes_[i]; }
  void Set(int i, int size);
  // Count changes keep the existing sizes; new items get size.
  void Resize(int count, int size);
  void Insert(int i, int size);
  void Erase(int i);
  void Clear();

  // The sum of the sizes of items [0, i).
  std::int64_t Before(int i) const;
  std::int64_t Total() const { return Before(Count()); }
  // The first item i with Before(i + 1) > offset (the item the offset falls in); Count() when
  // the offset lies at or beyond the total.
  int ItemAt(std::int64_t offset) const;
  // The first i with Before(i) >= offset; Count() when none.
  int FirstReaching(std::int64_t offset) const;

 private:
  void Rebuild();
  std::vector<int> sizes_;
  std::vector<std::int64_t> tree_;  // 1-based Fenwick sums
  int topBit_ = 0;
};

}  // namespace table
