// A map from names to values kept in one open table, beside the hash of
// each name: a click by name is a hash of the name and a probe or two, with
// no chain of separately allocated nodes to follow. A short name is copied
// into its slot, so that the probe compares it without leaving the slot; a
// longer key is a view of a text the caller keeps alive while it is a key.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace hl {

template <class Value> class name_map {
public:
  // A place no entry lies in (what place() answers for an absent name).
  static constexpr std::size_t NO_PLACE = static_cast<std::size_t>(-1);

  static std::size_t hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

  // Null for a name that is not in the map.
  Value *find(std::string_view key) { return find(key, hash(key)); }
  // The same, for a caller that kept the name's hash from when it entered it.
  Value *find(std::string_view key, std::size_t h) {
    const std::size_t at = place(key, h);
    return at == NO_PLACE ? nullptr : &slots_[at].value;
  }

  // Where the entry of `key` lies, or NO_PLACE. The place stands until the
  // map next changes; the calls that take one spare a second look-up.
  std::size_t place(std::string_view key, std::size_t h) const {
    if (size_ == 0)
      return NO_PLACE;
    const std::size_t at = locate(key, h);
    return slots_[at].used ? at : NO_PLACE;
  }
  Value &value_at(std::size_t at) { return slots_[at].value; }

  // The value of `key`, made default when new; true when made.
  std::pair<Value *, bool> try_emplace(std::string_view key) { return try_emplace(key, hash(key)); }
  std::pair<Value *, bool> try_emplace(std::string_view key, std::size_t h) {
    if ((size_ + 1) * 4 > slots_.size() * 3)
      grow();
    slot_s &slot = slots_[locate(key, h)];
    if (slot.used)
      return {&slot.value, false};
    slot = slot_s{};
    slot.set_key(key);
    slot.hash = h;
    slot.used = true;
    ++size_;
    return {&slot.value, true};
  }

  // The entry at `at` now views `same`, another copy of its text.
  void rekey_at(std::size_t at, std::string_view same) { slots_[at].set_key(same); }

  // Entries after the freed slot move back towards their home, so no
  // look-up ever stops early at the hole.
  void erase_at(std::size_t hole) {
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
  }

  void clear() {
    slots_.clear();
    shift_ = 64;
    size_ = 0;
  }
  std::size_t size() const { return size_; }

private:
  // The largest key kept in the slot itself: with a value of three
  // pointers, a slot fills one cache line.
  static constexpr std::size_t SHORT_KEY = 24;

  struct alignas(64) slot_s {
    std::size_t hash = 0;
    Value value{};
    std::uint32_t size = 0;
    bool used = false;
    union {
      const char *far = nullptr; // a longer key, where its owner keeps it
      char text[SHORT_KEY];
    };

    std::string_view key() const { return {size <= SHORT_KEY ? text : far, size}; }
    void set_key(std::string_view key) {
      size = static_cast<std::uint32_t>(key.size());
      if (key.size() <= SHORT_KEY) {
        if (!key.empty())
          std::memcpy(text, key.data(), key.size());
      }
      else
        far = key.data();
    }
  };

  std::size_t home(std::size_t h) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(h) * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  std::size_t next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }
  std::size_t locate(std::string_view key, std::size_t h) const {
    std::size_t at = home(h);
    while (slots_[at].used && !(slots_[at].hash == h && slots_[at].key() == key))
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
