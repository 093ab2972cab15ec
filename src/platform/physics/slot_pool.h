#pragma once
// Generational slot storage behind the physics handles: O(1) add, lookup and removal; a removed
// entry's handle never resolves again, even after its slot is reused.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace pp {

template <class Id, class T>
class SlotPool {
 public:
  Id Add(T value) {
    uint32_t index;
    if (free_.empty()) {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    } else {
      index = free_.back();
      free_.pop_back();
    }
    Slot& slot = slots_[index];
    slot.value.emplace(std::move(value));
    ++live_;
    return Id{index, slot.generation};
  }

  T* Get(Id id) {
    if (!id || id.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.index];
    return slot.generation == id.generation && slot.value ? &*slot.value : nullptr;
  }
  const T* Get(Id id) const { return const_cast<SlotPool*>(this)->Get(id); }

  // The live entry in slot `index`, whatever its generation.
  const T* AtIndex(uint32_t index) const {
    return index < slots_.size() && slots_[index].value ? &*slots_[index].value : nullptr;
  }

  void Remove(Id id) {
    if (!Get(id)) return;
    Slot& slot = slots_[id.index];
    slot.value.reset();
    if (++slot.generation == 0) slot.generation = 1;  // 0 is reserved for the empty handle
    free_.push_back(id.index);
    --live_;
  }

  size_t size() const { return live_; }

 private:
  struct Slot {
    std::optional<T> value;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

}  // namespace pp
