// A map from object addresses to values kept in one open table: a look-up
// is a multiply and a probe or two, and an entry costs no allocation of its
// own. The layer looks up widget handles many times in every layout pass,
// so a node per entry and a division per look-up would dominate it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace hl {

template <class Value> class pointer_map {
public:
  // Null for a key that is not in the map (null is never a key).
  Value *find(const void *key) {
    if (key == nullptr || size_ == 0)
      return nullptr;
    for (std::size_t i = home(key);; i = (i + 1) & mask_) {
      if (slots_[i].key == key)
        return &slots_[i].value;
      if (slots_[i].key == nullptr)
        return nullptr;
    }
  }
  const Value *find(const void *key) const { return const_cast<pointer_map *>(this)->find(key); }
  bool contains(const void *key) const { return find(key) != nullptr; }

  // The value of `key`, made default when it is new. `key` is not null.
  Value &operator[](const void *key) {
    if (Value *found = find(key))
      return *found;
    if ((size_ + 1) * 2 > slots_.size())
      grow();
    std::size_t i = home(key);
    while (slots_[i].key != nullptr)
      i = (i + 1) & mask_;
    slots_[i].key = key;
    ++size_;
    return slots_[i].value;
  }

  // Entries after the freed slot move back towards their home, so no
  // look-up ever stops early at the hole.
  bool erase(const void *key) {
    return erase(key, [](Value &) {});
  }

  // The same, handing the value to `last_look` before it goes.
  template <class LastLook> bool erase(const void *key, LastLook last_look) {
    if (key == nullptr || size_ == 0)
      return false;
    std::size_t i = home(key);
    while (slots_[i].key != key) {
      if (slots_[i].key == nullptr)
        return false;
      i = (i + 1) & mask_;
    }
    last_look(slots_[i].value);
    slots_[i] = slot_s{};
    --size_;
    for (std::size_t hole = i, j = (i + 1) & mask_; slots_[j].key != nullptr; j = (j + 1) & mask_) {
      const std::size_t want = home(slots_[j].key);
      // Moves back unless its home lies cyclically in (hole, j].
      const bool stays = hole <= j ? (hole < want && want <= j) : (hole < want || want <= j);
      if (stays)
        continue;
      slots_[hole] = std::move(slots_[j]);
      slots_[j] = slot_s{};
      hole = j;
    }
    return true;
  }

  void clear() {
    slots_.clear();
    mask_ = 0;
    size_ = 0;
  }
  std::size_t size() const { return size_; }

  // Calls visit(key, value) for every entry, in no particular order.
  template <class Visit> void for_each(Visit visit) const {
    for (const slot_s &slot : slots_)
      if (slot.key != nullptr)
        visit(slot.key, slot.value);
  }

private:
  struct slot_s {
    const void *key = nullptr;
    Value value{};
  };

  std::size_t home(const void *key) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 24) & mask_;
  }

  void grow() {
    std::vector<slot_s> old = std::exchange(slots_, std::vector<slot_s>(slots_.empty() ? 16 : slots_.size() * 2));
    mask_ = slots_.size() - 1;
    for (slot_s &slot : old) {
      if (slot.key == nullptr)
        continue;
      std::size_t i = home(slot.key);
      while (slots_[i].key != nullptr)
        i = (i + 1) & mask_;
      slots_[i] = std::move(slot);
    }
  }

  std::vector<slot_s> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

} // namespace hl
