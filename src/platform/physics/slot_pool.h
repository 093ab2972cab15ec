#pragma once
// Generational slot storage behind the physics handles: O(1) add, lookup and removal; a removed
// entry's handle never resolves again, even after its slot is reused. A removed entry stays in
// its slot, so AddReusing can refill it and keep what it had allocated.
#include <cstdint>
#include <utility>
#include <vector>

namespace pp {

template <class Id, class T>
class SlotPool {
 public:
  Id Add(T value) {
    return AddReusing([&value](T& slot) { slot = std::move(value); });
  }

  // `fill(entry)` sets every field of an entry that may hold a removed one's values.
  template <class Fill>
  Id AddReusing(Fill&& fill) {
    uint32_t index;
    if (free_.empty()) {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    } else {
      index = free_.back();
      free_.pop_back();
    }
    Slot& slot = slots_[index];
    fill(slot.value);
    slot.live = true;
    ++live_;
    return Id{index, slot.generation};
  }

  T* Get(Id id) {
    if (!id || id.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.index];
    return slot.generation == id.generation && slot.live ? &slot.value : nullptr;
  }
  const T* Get(Id id) const { return const_cast<SlotPool*>(this)->Get(id); }

  // The live entry in slot `index`, whatever its generation.
  const T* AtIndex(uint32_t index) const {
    return index < slots_.size() && slots_[index].live ? &slots_[index].value : nullptr;
  }

  void Remove(Id id) {
    if (!Get(id)) return;
    Slot& slot = slots_[id.index];
    slot.live = false;
    if (++slot.generation == 0) slot.generation = 1;  // 0 is reserved for the empty handle
    free_.push_back(id.index);
    --live_;
  }

  size_t size() const { return live_; }

 private:
  struct Slot {
    T value{};
    bool live = false;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

}  // namespace pp
