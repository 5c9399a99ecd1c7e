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
// by its distance from the bottom of the pool's range; unpooled, by a set
// of the records standing.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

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
// that the next ready place is found without a walk. The delay is fixed
// with the pool's kind, so that a free reads no length.
template <std::size_t Delay> class freed_places {
public:
  freed_places() { waiting_.fill(NONE_WAITING); }

  // Room for places numbered below `count`; only those are freed.
  void cover(std::size_t count) {
    words_.resize((count + BITS - 1) / BITS);
    summary_.resize((words_.size() + BITS - 1) / BITS);
  }

  // Each place freed takes the slot of the oldest waiting, which has then
  // waited for `delay` others and is ready (the slots start empty).
  void free(std::uint32_t place) {
    const std::uint32_t oldest = std::exchange(waiting_[oldest_], place);
    if (++oldest_ == Delay)
      oldest_ = 0;
    if (oldest != NONE_WAITING) [[likely]]
      set_ready(oldest);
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

private:
  static constexpr std::size_t BITS = 64;
  static constexpr std::uint64_t ALL = ~std::uint64_t{0};
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  static constexpr std::uint32_t NONE_WAITING = UINT32_MAX;

  void set_ready(std::uint32_t place) {
    const std::size_t word = place / BITS;
    const std::uint64_t before = words_[word];
    words_[word] = before | std::uint64_t{1} << (place % BITS);
    if (before == 0)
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

  // The places waiting, in the order they were freed from `oldest_` on
  // round to just before it; NONE_WAITING in a slot no place took yet.
  std::array<std::uint32_t, Delay> waiting_;
  std::size_t oldest_ = 0;
  std::vector<std::uint64_t> words_;   // a bit per place: ready
  std::vector<std::uint64_t> summary_; // a bit per word: it has a ready place
  std::size_t cursor_ = 0;
  std::size_t ready_ = 0;
};

// An address range kept for a pool, with no memory under it yet, its
// bottom aligned to `align` bytes; memory is given to parts of it as the
// pool grows. A process whose address space is limited gets a smaller
// range (halved until the system grants one, down to `least` bytes).
// std::bad_alloc when the system refuses even that, or memory for a part.
class reserved_range {
public:
  reserved_range() = default;
  reserved_range(const reserved_range &) = delete;
  reserved_range &operator=(const reserved_range &) = delete;
  ~reserved_range() {
    if (mapping_ != nullptr)
      ::munmap(mapping_, mapped_);
  }

  std::byte *reserve(std::size_t bytes, std::size_t least, std::size_t align) {
    for (; bytes >= least; bytes /= 2) {
      void *mapping = ::mmap(nullptr, bytes + align, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      if (mapping == MAP_FAILED)
        continue;
      mapping_ = mapping;
      mapped_ = bytes + align;
      usable_ = bytes;
      const auto at = reinterpret_cast<std::uintptr_t>(mapping);
      return reinterpret_cast<std::byte *>((at + align - 1) / align * align);
    }
    throw std::bad_alloc();
  }
  // Bytes from the aligned bottom that parts may be given.
  std::size_t usable() const { return usable_; }
  // `large`: the part is a whole number of aligned large pages, which the
  // system may back as such.
  static void commit(std::byte *at, std::size_t bytes, bool large) {
    if (::mprotect(at, bytes, PROT_READ | PROT_WRITE) != 0)
      throw std::bad_alloc();
    if (large)
      ::madvise(at, bytes, MADV_HUGEPAGE); // a hint: the part works the same without
  }

private:
  void *mapping_ = nullptr;
  std::size_t mapped_ = 0;
  std::size_t usable_ = 0;
};

// While on, a freed place is the next one handed out (tests only).
inline bool reuse_places_at_once = false;

// Each place starts at a multiple of `PlaceAlign` bytes (a cache line, for
// records read on every click), whatever the record's own alignment. The
// places of a pool lie in one range of addresses reserved when the pool
// first grows, given memory a block at a time: a place's number is its
// distance from the bottom of the range, found from its address without
// reading memory. `Pooled` is for tests, which check the pooled path in a
// sanitized build. `Tracked` pools know which of their records stand
// (holds()); the others spare the bookkeeping.
template <class T, std::size_t PlaceAlign = alignof(T), bool Pooled = records_pooled, bool Tracked = false>
class record_pool {
  static_assert(PlaceAlign >= alignof(T) && PlaceAlign % alignof(T) == 0);
  static constexpr std::size_t STRIDE = (sizeof(T) + PlaceAlign - 1) / PlaceAlign * PlaceAlign;
  // How much memory the pool takes at a time, and the most it ever holds
  // (less in a process whose address space is limited): only the address
  // range is reserved up front, not the memory. Once it
  // holds a large page's worth, it takes a large page at a time: a session
  // of many thousand records then reads them at random without missing an
  // address translation on each.
  static constexpr std::size_t BLOCK_BYTES = std::size_t{64} * 1024;
  static constexpr std::size_t LARGE_PAGE_BYTES = std::size_t{2} * 1024 * 1024;
  static constexpr std::size_t RESERVED_BYTES = std::size_t{4} << 30;
  static constexpr std::size_t LEAST_RESERVED_BYTES = std::size_t{64} << 20;

public:
  // Places a block's memory holds, and how many others must be freed after
  // a place before it is handed out again.
  static constexpr std::size_t PER_BLOCK = BLOCK_BYTES / STRIDE;
  static_assert(PER_BLOCK >= 64, "a record this large wants larger blocks");

  record_pool() = default;
  record_pool(const record_pool &) = delete;
  record_pool &operator=(const record_pool &) = delete;
  ~record_pool() = default;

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
    if (reuse_places_at_once) [[unlikely]] {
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
      const auto base = reinterpret_cast<std::uintptr_t>(base_);
      if (at < base || at - base >= handed_out_ * STRIDE || (at - base) % STRIDE != 0)
        return false;
      return standing((at - base) / STRIDE);
    }
  }

private:
  T *place_at(std::size_t number) const { return reinterpret_cast<T *>(base_ + number * STRIDE); }
  std::uint32_t number_of(const T *record) const {
    return static_cast<std::uint32_t>((reinterpret_cast<const std::byte *>(record) - base_) / STRIDE);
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
    if (handed_out_ == usable_)
      add_block();
    return place_at(handed_out_++);
  }

  // The range is reserved with the first block; each block after it is
  // given memory next to the last.
  [[gnu::noinline]] void add_block() {
    if (base_ == nullptr)
      base_ = range_.reserve(RESERVED_BYTES, LEAST_RESERVED_BYTES, LARGE_PAGE_BYTES);
    const bool large = committed_ >= LARGE_PAGE_BYTES;
    const std::size_t step = large ? LARGE_PAGE_BYTES : BLOCK_BYTES;
    if (committed_ + step > range_.usable())
      throw std::bad_alloc();
    reserved_range::commit(base_ + committed_, step, large);
    committed_ += step;
    usable_ = committed_ / STRIDE;
    freed_.cover(usable_);
    if constexpr (Tracked)
      standing_.resize((usable_ + 63) / 64);
  }

  reserved_range range_;
  std::byte *base_ = nullptr;   // the bottom of the reserved range
  std::size_t committed_ = 0;   // bytes from the bottom with memory under them
  std::size_t usable_ = 0;      // places that lie wholly in those bytes
  std::size_t handed_out_ = 0;  // places ever handed out: the lowest ones
  freed_places<PER_BLOCK> freed_;
  std::vector<T *> at_once_;
  std::vector<std::uint64_t> standing_;      // pooled: a bit per place, set while a record stands
  kvui::pointer_table_t<bool> standing_set_; // unpooled: the records standing
};

} // namespace kvui::amx
