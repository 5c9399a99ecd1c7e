// Records of one kind kept for the whole process in blocks: a record that
// is freed leaves its place to a later record of its kind, so commands made
// and destroyed by the thousand never go back to the allocator for their
// records. Records are remembered by address (a dialog open on an entry
// checks that the entry still stands), so a freed place is not handed out
// again at once: it waits until a block's worth of others have been freed
// after it. Places then go out in address order, so that records made
// together (the entries of a bar, commands made in a row) lie together
// whatever order the earlier ones went in. A sanitized build keeps no pool:
// each record comes from the sanitizer's allocator, whose quarantine keeps
// a freed record's address out of use long enough for a use of it to be
// caught. Either way, a test can ask for places to be reused at once, the
// way a plain allocator may hand an address back, to show that a
// remembered record is never taken for the one made after it.
//
// A tracked pool also answers whether a record of its own stands at an
// address, whatever the address (one remembered from a record freed since,
// or never a record's): pooled, by a bit per place, found from the address
// through the block it lies in; unpooled, by a set of the records standing.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "kvui/base/flat_tables.h"

#if defined(__SANITIZE_ADDRESS__)
#define KVUI_RECORD_POOL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVUI_RECORD_POOL_SANITIZED 1
#endif
#endif

namespace kvui::amx {

#ifdef KVUI_RECORD_POOL_SANITIZED
inline constexpr bool records_pooled = false;
#else
inline constexpr bool records_pooled = true;
#endif

// Places freed, by number. A freed place waits until `delay` others have
// been freed after it (callers remember addresses, so a place is not handed
// straight back); then it is ready. Ready places go out in address order,
// from a cursor that sweeps up through the pool and starts again at its
// bottom: records made together after a round of frees in any order then
// lie together again, as they did when the pool was new. A bit per place
// says which are ready, and a bit per word of those says where to look, so
// that the next ready place is found without a walk.
class freed_places {
public:
  explicit freed_places(std::size_t delay) : delay_(delay) {}

  // Once `delay` places wait, each place freed takes the slot of the
  // oldest, which has then waited for `delay` others and is ready.
  void free(std::uint32_t place) {
    if (waiting_.size() < delay_) [[unlikely]] {
      start_waiting(place);
      return;
    }
    set_ready(std::exchange(waiting_[oldest_], place));
    if (++oldest_ == delay_)
      oldest_ = 0;
  }
  bool any_ready() const { return ready_ != 0; }

  // The ready place at or after the cursor, else the lowest; at least one
  // must be ready.
  std::uint32_t take() {
    std::size_t word = cursor_ / BITS;
    std::uint64_t bits = word < words_.size() ? words_[word] & (ALL << (cursor_ % BITS)) : 0;
    if (bits == 0) {
      word = next_word(word + 1);
      if (word == NONE)
        word = next_word(0);
      bits = words_[word];
    }
    const std::size_t place = word * BITS + static_cast<std::size_t>(std::countr_zero(bits));
    words_[word] &= ~(std::uint64_t{1} << (place % BITS));
    if (words_[word] == 0)
      summary_[word / BITS] &= ~(std::uint64_t{1} << (word % BITS));
    --ready_;
    cursor_ = place + 1;
    return static_cast<std::uint32_t>(place);
  }

  void clear() {
    waiting_.clear();
    words_.clear();
    summary_.clear();
    oldest_ = cursor_ = ready_ = 0;
  }

private:
  static constexpr std::size_t BITS = 64;
  static constexpr std::uint64_t ALL = ~std::uint64_t{0};
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

  // The rare steps stay out of line, so that a free is a short call that
  // saves few registers.
  [[gnu::noinline]] void start_waiting(std::uint32_t place) {
    if (waiting_.empty())
      waiting_.reserve(delay_);
    waiting_.push_back(place);
  }
  [[gnu::noinline]] void cover(std::size_t word) {
    words_.resize(word + 1);
    summary_.resize(word / BITS + 1);
  }

  void set_ready(std::uint32_t place) {
    const std::size_t word = place / BITS;
    if (word >= words_.size()) [[unlikely]]
      cover(word);
    words_[word] |= std::uint64_t{1} << (place % BITS);
    summary_[word / BITS] |= std::uint64_t{1} << (word % BITS);
    ++ready_;
  }

  // The first word at or after `from` with a ready place, or NONE.
  std::size_t next_word(std::size_t from) const {
    for (std::size_t at = from / BITS; at < summary_.size(); ++at) {
      std::uint64_t bits = summary_[at];
      if (at == from / BITS)
        bits &= ALL << (from % BITS);
      if (bits != 0)
        return at * BITS + static_cast<std::size_t>(std::countr_zero(bits));
    }
    return NONE;
  }

  std::size_t delay_;
  // The places waiting, in the order they were freed from `oldest_` on
  // round to just before it.
  std::vector<std::uint32_t> waiting_;
  std::size_t oldest_ = 0;
  std::vector<std::uint64_t> words_;   // a bit per place: ready
  std::vector<std::uint64_t> summary_; // a bit per word: it has a ready place
  std::size_t cursor_ = 0;
  std::size_t ready_ = 0;
};

// While on, a freed place is the next one handed out (tests only).
inline bool reuse_places_at_once = false;

// Each place starts at a multiple of `PlaceAlign` bytes (a cache line, for
// records read on every click), whatever the record's own alignment. A
// block is aligned to its own size, and its head says which block it is,
// so a place's number is found from its address alone. `Pooled` is for
// tests, which check the pooled path in a sanitized build.
// `Tracked` pools know which of their records stand (holds()); the others
// spare the bookkeeping.
template <class T, std::size_t PlaceAlign = alignof(T), bool Pooled = records_pooled, bool Tracked = false>
class record_pool {
  static_assert(PlaceAlign >= alignof(T) && PlaceAlign % alignof(T) == 0);
  static constexpr std::size_t STRIDE = (sizeof(T) + PlaceAlign - 1) / PlaceAlign * PlaceAlign;
  static constexpr std::size_t BLOCK_BYTES = std::size_t{64} * 1024;
  struct block_head_s {
    std::size_t number;
  };
  // The head takes the block's first place-aligned bytes.
  static constexpr std::size_t FIRST = (sizeof(block_head_s) + PlaceAlign - 1) / PlaceAlign * PlaceAlign;

public:
  // Places in a block, and how many others must be freed after a place
  // before it is handed out again.
  static constexpr std::size_t PER_BLOCK = (BLOCK_BYTES - FIRST) / STRIDE;
  static_assert(PER_BLOCK >= 64, "a record this large wants larger blocks");

  record_pool() = default;
  record_pool(const record_pool &) = delete;
  record_pool &operator=(const record_pool &) = delete;
  ~record_pool() {
    for (std::byte *block : blocks_)
      std::free(block);
  }

  // A new record, made default.
  T *make() {
    T *record = nullptr;
    if (!at_once_.empty()) {
      record = ::new (static_cast<void *>(at_once_.back())) T();
      at_once_.pop_back();
    } else if constexpr (!Pooled) {
      record = new T();
    } else {
      record = ::new (static_cast<void *>(take_place())) T();
    }
    note_standing(record, true);
    return record;
  }

  // The record goes; its place waits for a later one.
  void release(T *record) noexcept {
    note_standing(record, false);
    if (reuse_places_at_once) {
      record->~T();
      at_once_.push_back(record);
      return;
    }
    if constexpr (!Pooled) {
      delete record;
    } else {
      record->~T();
      freed_.free(number_of(record));
    }
  }

  // Whether one of this pool's records, made and not released since, stands at `address`.
  bool holds(const void *address) const {
    static_assert(Tracked, "only a tracked pool knows which records stand");
    if (address == nullptr)
      return false;
    if constexpr (!Pooled) {
      return standing_set_.contains(address);
    } else {
      const auto at = reinterpret_cast<std::uintptr_t>(address);
      const std::uintptr_t block = at & ~(std::uintptr_t{BLOCK_BYTES} - 1);
      const std::uint32_t *number = block_numbers_.find(reinterpret_cast<const void *>(block));
      if (number == nullptr || at - block < FIRST || (at - block - FIRST) % STRIDE != 0)
        return false;
      const std::size_t in_block = (at - block - FIRST) / STRIDE;
      return in_block < PER_BLOCK && standing(*number * PER_BLOCK + in_block);
    }
  }

private:
  T *place_at(std::size_t number) const {
    return reinterpret_cast<T *>(blocks_[number / PER_BLOCK] + FIRST + number % PER_BLOCK * STRIDE);
  }
  std::uint32_t number_of(const T *record) const {
    const auto address = reinterpret_cast<std::uintptr_t>(record);
    const std::uintptr_t block = address & ~(std::uintptr_t{BLOCK_BYTES} - 1);
    const std::size_t in_block = (address - block - FIRST) / STRIDE;
    return static_cast<std::uint32_t>(reinterpret_cast<const block_head_s *>(block)->number * PER_BLOCK + in_block);
  }

  void note_standing(const T *record, bool stands) {
    if constexpr (!Tracked) {
      return;
    } else if constexpr (!Pooled) {
      if (stands)
        standing_set_.try_emplace(record);
      else
        standing_set_.erase(record);
    } else {
      const std::size_t number = number_of(record);
      const std::uint64_t bit = std::uint64_t{1} << (number % 64);
      if (stands)
        standing_[number / 64] |= bit;
      else
        standing_[number / 64] &= ~bit;
    }
  }
  bool standing(std::size_t number) const { return (standing_[number / 64] >> (number % 64) & 1) != 0; }

  void *take_place() {
    if (freed_.any_ready())
      return place_at(freed_.take());
    if (fresh_ == 0)
      add_block();
    return place_at(blocks_.size() * PER_BLOCK - fresh_--);
  }

  void add_block() {
    void *block = std::aligned_alloc(BLOCK_BYTES, BLOCK_BYTES);
    if (block == nullptr)
      throw std::bad_alloc();
    ::new (block) block_head_s{blocks_.size()};
    if constexpr (Tracked)
      block_numbers_.try_emplace(block, static_cast<std::uint32_t>(blocks_.size()));
    blocks_.push_back(static_cast<std::byte *>(block));
    if constexpr (Tracked)
      standing_.resize((blocks_.size() * PER_BLOCK + 63) / 64);
    fresh_ = PER_BLOCK;
  }

  std::vector<std::byte *> blocks_;
  std::size_t fresh_ = 0; // places of the newest block never handed out
  freed_places freed_{PER_BLOCK};
  std::vector<T *> at_once_;
  kvui::pointer_table_t<std::uint32_t> block_numbers_; // pooled: each block's number by its address
  std::vector<std::uint64_t> standing_;                // pooled: a bit per place, set while a record stands
  kvui::pointer_table_t<bool> standing_set_;           // unpooled: the records standing
};

} // namespace kvui::amx
