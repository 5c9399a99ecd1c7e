// A map from names to values kept in one open table, beside the hash of
// each name: a click by name is a hash of the name and a probe or two, with
// no chain of separately allocated nodes to follow. The keys are views of
// texts the caller keeps alive while they are keys.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace hl {

template <class Value> class name_map {
public:
  // Null for a name that is not in the map.
  Value *find(std::string_view key) {
    if (size_ == 0)
      return nullptr;
    slot_s &slot = slots_[locate(key, hash(key))];
    return slot.used ? &slot.value : nullptr;
  }

  // The value of `key`, made default when new; true when made.
  std::pair<Value *, bool> try_emplace(std::string_view key) {
    if ((size_ + 1) * 4 > slots_.size() * 3)
      grow();
    const std::size_t h = hash(key);
    slot_s &slot = slots_[locate(key, h)];
    if (slot.used)
      return {&slot.value, false};
    slot = slot_s{key, h, true, Value{}};
    ++size_;
    return {&slot.value, true};
  }

  // The entry of `key` now views `same`, another copy of the same text.
  void rekey(std::string_view key, std::string_view same) {
    if (size_ == 0)
      return;
    slot_s &slot = slots_[locate(key, hash(key))];
    if (slot.used)
      slot.key = same;
  }

  // Entries after the freed slot move back towards their home, so no
  // look-up ever stops early at the hole.
  bool erase(std::string_view key) {
    if (size_ == 0)
      return false;
    std::size_t hole = locate(key, hash(key));
    if (!slots_[hole].used)
      return false;
    slots_[hole] = slot_s{};
    --size_;
    for (std::size_t at = next(hole); slots_[at].used; at = next(at)) {
      const std::size_t want = home(slots_[at].hash);
      const bool stays = hole < at ? (hole < want && want <= at) : (hole < want || want <= at);
      if (stays)
        continue;
      slots_[hole] = std::move(slots_[at]);
      slots_[at] = slot_s{};
      hole = at;
    }
    return true;
  }

  void clear() {
    slots_.clear();
    shift_ = 64;
    size_ = 0;
  }
  std::size_t size() const { return size_; }

private:
  struct slot_s {
    std::string_view key;
    std::size_t hash = 0;
    bool used = false;
    Value value{};
  };

  static std::size_t hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
  std::size_t home(std::size_t h) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(h) * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  std::size_t next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }
  std::size_t locate(std::string_view key, std::size_t h) const {
    std::size_t at = home(h);
    while (slots_[at].used && !(slots_[at].hash == h && slots_[at].key == key))
      at = next(at);
    return at;
  }
  void grow() {
    const std::size_t count = slots_.empty() ? 16 : slots_.size() * 2;
    std::vector<slot_s> old = std::exchange(slots_, std::vector<slot_s>(count));
    shift_ = 64 - std::countr_zero(count);
    for (slot_s &slot : old) {
      if (!slot.used)
        continue;
      std::size_t at = home(slot.hash);
      while (slots_[at].used)
        at = next(at);
      slots_[at] = std::move(slot);
    }
  }

  std::vector<slot_s> slots_;
  int shift_ = 64;
  std::size_t size_ = 0;
};

} // namespace hl
