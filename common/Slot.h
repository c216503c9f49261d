// One thing handed over from above and asked for below: a subsystem's client or host that the
// application installs at start-up, or the document a neighbour works on. The slot owns nothing
// and is empty until something is installed; each subsystem keeps its own and names the
// functions that install into it and answer from it.
#pragma once
#include <type_traits>
#include <utility>

namespace common {

template <typename T>
class Slot {
 public:
  // Puts the item in (nullptr empties the slot); answers the one it held.
  T* Install(T* item) { return std::exchange(item_, item); }
  // The item installed; nullptr while there is none.
  T* Get() const { return item_; }
  // The item installed, else the one that stands in while none is.
  T& GetOr(T& standIn) const { return item_ ? *item_ : standIn; }
  // The same with a stand-in that make answers, asked only while none is installed.
  template <typename Make>
    requires std::is_invocable_r_v<T&, Make&>
  T& GetOr(Make&& make) const {
    return item_ ? *item_ : make();
  }

 private:
  T* item_ = nullptr;
};

}  // namespace common
