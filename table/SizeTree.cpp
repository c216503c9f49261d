/*
 * Keeps the sizes and a 1-based tree of partial sums in step. Set patches only the sums covering
 * one item, while a changed count rebuilds the tree in O(n). The searches descend from topBit_ and
 * need sizes that are not negative.
 */
#include "table/SizeTree.h"

namespace table {

void SizeTree::Rebuild() {
  const int n = Count();
  tree_.assign(n + 1, 0);
  for (int i = 1; i <= n; ++i) {
    tree_[i] += sizes_[i - 1];
    const int parent = i + (i & -i);
    // The parent's index is higher, so tree_[i] is already complete here and one pass suffices.
    if (parent <= n) tree_[parent] += tree_[i];
  }
  topBit_ = 1;
  while (topBit_ * 2 <= n) topBit_ *= 2;
  // Zero keeps the search loops from running on an empty tree.
  if (n == 0) topBit_ = 0;
}

void SizeTree::Set(int i, int size) {
  const std::int64_t delta = static_cast<std::int64_t>(size) - sizes_[i];
  if (delta == 0) return;
  sizes_[i] = size;
  for (int k = i + 1; k <= Count(); k += k & -k) tree_[k] += delta;
}

void SizeTree::Resize(int count, int size) {
  if (count == Count()) return;
  sizes_.resize(count, size);
  Rebuild();
}

void SizeTree::Insert(int i, int size) {
  sizes_.insert(sizes_.begin() + i, size);
  Rebuild();
}

void SizeTree::Erase(int i) {
  sizes_.erase(sizes_.begin() + i);
  Rebuild();
}

void SizeTree::Clear() {
  sizes_.clear();
  Rebuild();
}

std::int64_t SizeTree::Before(int i) const {
  std::int64_t sum = 0;
  for (int k = i; k > 0; k -= k & -k) sum += tree_[k];
  return sum;
}

int SizeTree::ItemAt(std::int64_t offset) const {
  if (offset < 0) return 0;
  // The largest prefix length whose sum is <= offset; that many items end at or before it.
  int pos = 0;
  std::int64_t rest = offset;
  for (int step = topBit_; step > 0; step >>= 1) {
    const int next = pos + step;
    // Sizes 10, 20, 30 with offset 30: tree_[2] = 30 is taken, tree_[3] = 30 exceeds the rest 0,
    // giving item 2.
    if (next <= Count() && tree_[next] <= rest) {
      pos = next;
      rest -= tree_[next];
    }
  }
  return pos;
}

int SizeTree::FirstReaching(std::int64_t offset) const {
  if (offset <= 0) return 0;
  // The largest prefix length whose sum is < offset, plus one.
  int pos = 0;
  std::int64_t rest = offset;
  for (int step = topBit_; step > 0; step >>= 1) {
    const int next = pos + step;
    // Strict, so a prefix exactly reaching the offset is not skipped.
    if (next <= Count() && tree_[next] < rest) {
      pos = next;
      rest -= tree_[next];
    }
  }
  return pos + 1 > Count() ? Count() : pos + 1;
}

}  // namespace table
