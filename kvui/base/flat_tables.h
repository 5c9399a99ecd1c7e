// Open tables for indexes over many records (the command model's, the
// menubar's key index). A session holds tens of thousands of records, each
// entered in several indexes; a node-based table costs an allocation per
// entry and a chain of cold nodes per look-up, which made destroying a
// command many times dearer than the hash look-up it needs. Here an entry lives in one array slot, a look-up is a probe or two
// in that array, and erasing moves the entries behind back towards their
// home slot, so no look-up ever stops early at a hole.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace kvui {

// Slots are found by key and hash; `Traits` says what an empty slot is,
// how a key hashes and which keys are equal.
template <class Traits, class Value> class flat_table {
public:
  using key_t = typename Traits::key_t;
  // A place no entry lies in (what place() answers for an absent key).
  static constexpr std::size_t NO_PLACE = static_cast<std::size_t>(-1);

  static std::size_t hash_of(const key_t &key) { return Traits::hash(key); }

  Value *find(const key_t &key) {
    const std::size_t at = place(key);
    return at == NO_PLACE ? nullptr : &slots_[at].value;
  }
  const Value *find(const key_t &key) const { return const_cast<flat_table *>(this)->find(key); }
  bool contains(const key_t &key) const { return find(key) != nullptr; }

  // Where the entry of `key` lies, or NO_PLACE. The place stands until the
  // table next changes; the calls that take one spare a second look-up.
  std::size_t place(const key_t &key, std::size_t hash) const {
    if (size_ == 0)
      return NO_PLACE;
    const std::size_t at = locate(key, hash);
    return Traits::empty(slots_[at].stored) ? NO_PLACE : at;
  }
  std::size_t place(const key_t &key) const { return place(key, Traits::hash(key)); }
  // The place of an entry of hash `hash` that `match` accepts (given what
  // the slot stores and its value), or NO_PLACE: for a caller that knows
  // its entry by what it holds and would rather not compare keys.
  template <class Match> std::size_t place_where(std::size_t hash, Match match) const {
    if (size_ == 0)
      return NO_PLACE;
    for (std::size_t at = home(hash); !Traits::empty(slots_[at].stored); at = next(at))
      if (Traits::stored_hash(slots_[at].stored) == hash && match(slots_[at].stored, slots_[at].value))
        return at;
    return NO_PLACE;
  }
  // Starts reading the slot an entry of `hash` is looked for first, for a
  // caller that will look there after other work.
  void prefetch(std::size_t hash) const {
    if (size_ != 0)
      __builtin_prefetch(&slots_[home(hash)]);
  }
  Value &value_at(std::size_t at) { return slots_[at].value; }
  typename Traits::stored_s &stored_at(std::size_t at) { return slots_[at].stored; }
  const typename Traits::stored_s &stored_at(std::size_t at) const { return slots_[at].stored; }

  // The entry of `key`, made from `value` when it is new; true when made.
  std::pair<Value *, bool> try_emplace(const key_t &key, Value value = Value{}) {
    return try_emplace(key, Traits::hash(key), std::move(value));
  }
  std::pair<Value *, bool> try_emplace(const key_t &key, std::size_t hash, Value value) {
    const auto [at, made] = emplace_at(key, hash, std::move(value));
    return {&slots_[at].value, made};
  }
  // The same, answering the entry's place.
  std::pair<std::size_t, bool> emplace_at(const key_t &key, std::size_t hash, Value value) {
    if ((size_ + 1) * 4 > slots_.size() * 3)
      grow();
    const std::size_t at = locate(key, hash);
    if (!Traits::empty(slots_[at].stored))
      return {at, false};
    Traits::fill(slots_[at].stored, key, hash);
    slots_[at].value = std::move(value);
    ++size_;
    return {at, true};
  }

  bool erase(const key_t &key) {
    const std::size_t at = place(key);
    if (at == NO_PLACE)
      return false;
    erase_at(at);
    return true;
  }

  // Takes out the entry at a place that place() answered.
  void erase_at(std::size_t hole) {
    --size_;
    // In locals: the compiler would read them again after each move.
    slot_s *const slots = slots_.data();
    const std::size_t mask = mask_;
    const int shift = shift_;
    for (std::size_t at = (hole + 1) & mask; !Traits::empty(slots[at].stored); at = (at + 1) & mask) {
      const std::size_t want = home(Traits::stored_hash(slots[at].stored), shift);
      // Stays unless its home lies cyclically outside (hole, at].
      const bool stays = hole < at ? (hole < want && want <= at) : (hole < want || want <= at);
      if (stays)
        continue;
      slots[hole] = std::move(slots[at]);
      hole = at;
    }
    slots[hole] = slot_s{};
  }

  std::size_t size() const { return size_; }
  // Room for `count` entries without growing.
  void reserve(std::size_t count) {
    while (count * 4 > slots_.size() * 3)
      grow();
  }

private:
  struct slot_s {
    typename Traits::stored_s stored;
    [[no_unique_address]] Value value{}; // a table whose slots hold all it needs takes no room for it
  };

  static std::size_t home(std::size_t hash, int shift) {
    // The high bits of a multiplicative hash spread neighbouring keys.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ull) >> shift);
  }
  std::size_t home(std::size_t hash) const { return home(hash, shift_); }
  std::size_t next(std::size_t at) const { return (at + 1) & mask_; }
  std::size_t locate(const key_t &key, std::size_t hash) const {
    std::size_t at = home(hash);
    while (!Traits::empty(slots_[at].stored) && !Traits::holds(slots_[at].stored, key, hash))
      at = next(at);
    return at;
  }
  void grow() {
    const std::size_t count = slots_.empty() ? 16 : slots_.size() * 2;
    std::vector<slot_s> old = std::exchange(slots_, std::vector<slot_s>(count));
    shift_ = 64 - std::countr_zero(count);
    mask_ = count - 1;
    for (slot_s &slot : old) {
      if (Traits::empty(slot.stored))
        continue;
      std::size_t at = home(Traits::stored_hash(slot.stored));
      while (!Traits::empty(slots_[at].stored))
        at = next(at);
      slots_[at] = std::move(slot);
    }
  }

  std::vector<slot_s> slots_;
  std::size_t mask_ = 0; // the slot count less one: a probe steps round without reading the array's bounds
  int shift_ = 64;
  std::size_t size_ = 0;
};

// Keys that are addresses (never null).
struct pointer_keys_s {
  using key_t = const void *;
  struct stored_s {
    const void *key = nullptr;
  };
  static std::size_t hash(const void *key) { return reinterpret_cast<std::uintptr_t>(key) >> 4; }
  static std::size_t stored_hash(const stored_s &slot) { return hash(slot.key); }
  static bool empty(const stored_s &slot) { return slot.key == nullptr; }
  static bool holds(const stored_s &slot, const void *key, std::size_t) { return slot.key == key; }
  static void fill(stored_s &slot, const void *key, std::size_t) { slot.key = key; }
};

// Keys that are views of names the records own. A slot keeps a 32-bit hash
// and the length beside the view, so that neither a probe nor a move reads
// the text again, and a slot is two words.
struct name_keys_s {
  using key_t = std::string_view;
  struct stored_s {
    const char *text = nullptr; // null: the slot is empty
    std::uint32_t hash = 0;
    std::uint32_t length = 0;
  };
  static std::size_t hash(std::string_view key) {
    const std::uint64_t full = std::hash<std::string_view>{}(key);
    return static_cast<std::uint32_t>(full ^ (full >> 32));
  }
  static std::size_t stored_hash(const stored_s &slot) { return slot.hash; }
  static bool empty(const stored_s &slot) { return slot.text == nullptr; }
  static bool holds(const stored_s &slot, std::string_view key, std::size_t hash) {
    if (slot.hash != static_cast<std::uint32_t>(hash) || slot.length != key.size())
      return false;
    // A record leaving finds the slot that views its own name.
    return key.empty() || slot.text == key.data() || std::memcmp(slot.text, key.data(), key.size()) == 0;
  }
  static void fill(stored_s &slot, std::string_view key, std::size_t hash) {
    static constexpr char NO_TEXT[] = "";
    slot.text = key.data() != nullptr ? key.data() : NO_TEXT;
    slot.hash = static_cast<std::uint32_t>(hash);
    slot.length = static_cast<std::uint32_t>(key.size());
  }
};

template <class Value> using pointer_table_t = flat_table<pointer_keys_s, Value>;
template <class Value> using name_table_t = flat_table<name_keys_s, Value>;

} // namespace kvui
