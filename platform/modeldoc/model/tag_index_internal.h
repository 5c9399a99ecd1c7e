// A table from tag to a small value, open-addressed: a look-up reads one
// cache line of slots, where a node-based map reads a bucket and a node
// made by an allocation of its own. The model finds objects of far-flung
// tags through one, and a tag set its members.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "modeldoc/model/model.h"

namespace modeldoc {

template <typename Value> class tag_map_s {
public:
  Value *find(MODEL_tag_t tag) {
    const std::size_t i = slot_of(tag);
    return i == NONE ? nullptr : &slots_[i].value;
  }
  const Value *find(MODEL_tag_t tag) const {
    const std::size_t i = slot_of(tag);
    return i == NONE ? nullptr : &slots_[i].value;
  }
  std::size_t count(MODEL_tag_t tag) const { return slot_of(tag) != NONE ? 1 : 0; }
  std::size_t size() const { return used_; }
  bool empty() const { return used_ == 0; }

  // False when the tag is there already or is the null tag.
  bool insert(MODEL_tag_t tag, const Value &value) {
    if (tag == 0 || slot_of(tag) != NONE)
      return false;
    if ((used_ + 1) * LOAD_DENOMINATOR > slots_.size() * LOAD_NUMERATOR)
      grow();
    place({tag, value});
    ++used_;
    return true;
  }
  // Removes a tag, moving later slots of its run back so that every tag
  // stays reachable from its home slot.
  bool erase(MODEL_tag_t tag) {
    std::size_t hole = slot_of(tag);
    if (hole == NONE)
      return false;
    for (std::size_t i = (hole + 1) & mask(); slots_[i].tag != 0; i = (i + 1) & mask()) {
      const std::size_t wanted = home(slots_[i].tag);
      // The slot may fill the hole unless its home lies in (hole, i].
      const bool home_after_hole = hole <= i ? (wanted > hole && wanted <= i) : (wanted > hole || wanted <= i);
      if (!home_after_hole) {
        slots_[hole] = slots_[i];
        hole = i;
      }
    }
    slots_[hole] = slot_s{};
    --used_;
    return true;
  }
  void clear() {
    slots_.clear();
    used_ = 0;
  }
  void reserve(std::size_t count) {
    while (count * LOAD_DENOMINATOR > slots_.size() * LOAD_NUMERATOR)
      grow();
  }

private:
  struct slot_s {
    MODEL_tag_t tag = 0; // 0: empty
    Value value{};
  };
  // At most half full, so that a run of filled slots stays short.
  static constexpr std::size_t LOAD_NUMERATOR = 1, LOAD_DENOMINATOR = 2;
  static constexpr std::size_t FIRST_SIZE = 16;
  static constexpr std::size_t NONE = ~std::size_t{0};

  std::size_t mask() const { return slots_.size() - 1; }
  // Objects made together have neighbouring tags and are walked together:
  // a run of neighbouring tags keeps neighbouring slots, one cache line of
  // them, and the runs are spread by Fibonacci hashing (the top bits of the
  // run's number times the golden ratio).
  static constexpr unsigned RUN_BITS = sizeof(slot_s) <= 8 ? 3 : sizeof(slot_s) <= 16 ? 2 : 0;
  std::size_t home(MODEL_tag_t tag) const {
    constexpr std::uint64_t GOLDEN = 0x9E3779B97F4A7C15ULL;
    const std::uint64_t run = (static_cast<std::uint64_t>(tag >> RUN_BITS) * GOLDEN) >> shift_;
    return static_cast<std::size_t>(run << RUN_BITS | (tag & ((1u << RUN_BITS) - 1)));
  }
  std::size_t slot_of(MODEL_tag_t tag) const {
    if (tag == 0 || slots_.empty())
      return NONE;
    for (std::size_t i = home(tag);; i = (i + 1) & mask()) {
      if (slots_[i].tag == tag)
        return i;
      if (slots_[i].tag == 0)
        return NONE;
    }
  }
  void place(const slot_s &slot) {
    std::size_t i = home(slot.tag);
    while (slots_[i].tag != 0)
      i = (i + 1) & mask();
    slots_[i] = slot;
  }
  void grow() {
    std::vector<slot_s> old;
    old.swap(slots_);
    const std::size_t size = old.empty() ? FIRST_SIZE : old.size() * 2;
    slots_.assign(size, slot_s{});
    shift_ = 64 + static_cast<int>(RUN_BITS);
    for (std::size_t s = size; s > 1; s >>= 1)
      --shift_;
    for (const slot_s &slot : old)
      if (slot.tag != 0)
        place(slot);
  }

  std::vector<slot_s> slots_;
  std::size_t used_ = 0;
  int shift_ = 64;
};

} // namespace modeldoc
