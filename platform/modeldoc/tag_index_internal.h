// The model's objects found by tag: an open-addressed table of small slots
// that also holds each object's type and subtype. A pick asks an object's
// type many times over; answered from the slot, a question touches one
// cache line instead of a bucket, a node and the object's record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "modeldoc/model.h"

namespace modeldoc {

class tag_index_s {
public:
  struct slot_s {
    MODEL_tag_t tag = 0; // 0: empty (no object has tag 0)
    std::uint32_t at = 0; // the object's place in the table
    std::int32_t type = 0;
    std::int32_t subtype = 0;
  };

  const slot_s *find(MODEL_tag_t tag) const {
    const std::size_t i = slot_of(tag);
    return i == NONE ? nullptr : &slots_[i];
  }
  std::size_t count(MODEL_tag_t tag) const { return find(tag) != nullptr ? 1 : 0; }
  std::size_t size() const { return used_; }

  // False when the tag is there already.
  bool insert(const slot_s &slot) {
    if (slot.tag == 0 || find(slot.tag) != nullptr)
      return false;
    if ((used_ + 1) * LOAD_DENOMINATOR > slots_.size() * LOAD_NUMERATOR)
      grow();
    place(slot);
    ++used_;
    return true;
  }
  // Moves a listed object to another place in the table.
  void move(MODEL_tag_t tag, std::uint32_t at) {
    if (const std::size_t i = slot_of(tag); i != NONE)
      slots_[i].at = at;
  }
  // Removes a tag, moving later slots of its run back so that every tag
  // stays reachable from its home slot.
  bool erase(MODEL_tag_t tag) {
    std::size_t hole = slot_of(tag);
    if (hole == NONE)
      return false;
    for (std::size_t i = (hole + 1) & mask(); slots_[i].tag != 0; i = (i + 1) & mask()) {
      const std::size_t wanted = home(slots_[i].tag);
      // The slot may fill the hole when its home is not inside (hole, i].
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
  void reserve(std::size_t count) {
    while (count * LOAD_DENOMINATOR > slots_.size() * LOAD_NUMERATOR)
      grow();
  }

private:
  // At most half full, so that a run of filled slots stays short.
  static constexpr std::size_t LOAD_NUMERATOR = 1, LOAD_DENOMINATOR = 2;
  static constexpr std::size_t FIRST_SIZE = 64;
  static constexpr std::size_t NONE = ~std::size_t{0};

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

  std::size_t mask() const { return slots_.size() - 1; }
  // Fibonacci hashing: consecutive tags spread over the table.
  std::size_t home(MODEL_tag_t tag) const {
    constexpr std::uint64_t GOLDEN = 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>((static_cast<std::uint64_t>(tag) * GOLDEN) >> shift_);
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
    shift_ = 64;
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
