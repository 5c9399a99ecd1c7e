// A map from names to records kept in one open table: a click by name is a
// hash of the name and a probe or two, with no chain of separately
// allocated nodes to follow. The map keeps no copy of a name: each value
// is a pointer to a record that says its own key (KeyOf reads it), and a
// slot keeps 32 bits of the name's hash beside the pointer, so that a
// probe reads a key only where those bits match, and moving or erasing an
// entry reads no key at all. A slot is 16 bytes, four to a cache line, so
// that a table of many names costs few lines.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace hl {

template <class Value, class KeyOf> class name_map {
public:
  // The bits of a name's hash the map keeps; callers may keep them too,
  // to find the name again without hashing it.
  using tag_t = std::uint32_t;
  // A place no entry lies in (what place() answers for an absent name).
  static constexpr std::size_t NO_PLACE = static_cast<std::size_t>(-1);

  // The top bits of the mixed hash: their own top bits are an entry's home
  // in a table of any size.
  static tag_t tag(std::string_view key) {
    constexpr std::uint64_t GOLDEN = 0x9E3779B97F4A7C15ull;
    return static_cast<tag_t>((static_cast<std::uint64_t>(std::hash<std::string_view>{}(key)) * GOLDEN) >> 32);
  }

  // Null for a name that is not in the map.
  Value *find(std::string_view key) { return find(key, tag(key)); }
  Value *find(std::string_view key, tag_t t) {
    const std::size_t at = place(key, t);
    return at == NO_PLACE ? nullptr : &slots_[at].value;
  }

  // Where the entry of `key` lies, or NO_PLACE. The place stands until the
  // map next changes; the calls that take one spare a second look-up.
  std::size_t place(std::string_view key, tag_t t) const {
    return place_where(t, [key](const Value &value) { return KeyOf{}(value) == key; });
  }
  // The same, for the entry whose value `is` accepts, among those whose
  // name has the tag `t`: a caller that knows the value finds its place
  // without reading the key.
  template <class Is> std::size_t place_where(tag_t t, Is is) const {
    if (size_ == 0)
      return NO_PLACE;
    for (std::size_t at = home(t); slots_[at].used; at = next(at))
      if (slots_[at].tag == t && is(slots_[at].value))
        return at;
    return NO_PLACE;
  }
  Value &value_at(std::size_t at) { return slots_[at].value; }
  // Starts reading the home slot of a name with the tag `t`, for a caller
  // that looks there after other work.
  void prefetch(tag_t t) const {
    if (size_ != 0)
      __builtin_prefetch(&slots_[home(t)]);
  }

  // The value of `key`, made default when new; true when made. The caller
  // gives a new value its key before the map is next used.
  std::pair<Value *, bool> try_emplace(std::string_view key) { return try_emplace(key, tag(key)); }
  std::pair<Value *, bool> try_emplace(std::string_view key, tag_t t) {
    if ((size_ + 1) * 4 > slots_.size() * 3)
      grow();
    // One probe: the entry of the name, else the empty slot that ends it.
    std::size_t at = home(t);
    for (; slots_[at].used; at = next(at))
      if (slots_[at].tag == t && KeyOf{}(slots_[at].value) == key)
        return {&slots_[at].value, false};
    slots_[at] = slot_s{t, true, Value{}};
    ++size_;
    return {&slots_[at].value, true};
  }

  // Entries after the freed slot move back towards their home, so no
  // look-up ever stops early at the hole.
  void erase_at(std::size_t hole) {
    // Kept in locals: the moves below could alias the vector's own fields.
    slot_s *const slots = slots_.data();
    const std::size_t mask = mask_;
    const int shift = shift_;
    --size_;
    for (std::size_t at = (hole + 1) & mask; slots[at].used; at = (at + 1) & mask) {
      const auto want = static_cast<std::size_t>(std::uint64_t{slots[at].tag} >> shift);
      const bool stays = hole < at ? (hole < want && want <= at) : (hole < want || want <= at);
      if (stays)
        continue;
      slots[hole] = std::move(slots[at]);
      hole = at;
    }
    // An unused slot's other fields are never read.
    slots[hole].used = false;
  }

  void clear() {
    slots_.clear();
    mask_ = 0;
    shift_ = TAG_BITS;
    size_ = 0;
  }
  std::size_t size() const { return size_; }

private:
  static constexpr int TAG_BITS = 32;

  // Aligned to its size, so that no slot straddles two cache lines.
  struct alignas(16) slot_s {
    tag_t tag = 0;
    bool used = false;
    Value value{};
  };
  static_assert(sizeof(slot_s) == 16, "a value is a pointer to the record that says its key");

  // Shifted as 64 bits, so that the empty table's shift of all 32 is defined.
  std::size_t home(tag_t t) const { return static_cast<std::size_t>(std::uint64_t{t} >> shift_); }
  std::size_t next(std::size_t at) const { return (at + 1) & mask_; }
  void grow() {
    const std::size_t count = slots_.empty() ? 16 : slots_.size() * 2;
    std::vector<slot_s> old = std::exchange(slots_, std::vector<slot_s>(count));
    mask_ = count - 1;
    shift_ = TAG_BITS - std::countr_zero(count);
    for (slot_s &slot : old) {
      if (!slot.used)
        continue;
      std::size_t at = home(slot.tag);
      while (slots_[at].used)
        at = next(at);
      slots_[at] = std::move(slot);
    }
  }

  std::vector<slot_s> slots_;
  std::size_t mask_ = 0; // the slot count less one: a probe wraps round without reading the count
  int shift_ = TAG_BITS;
  std::size_t size_ = 0;
};

} // namespace hl
