// Records of one kind kept for the whole process in blocks: a record that
// is freed leaves its place to a later record of its kind, so commands made
// and destroyed by the thousand never go back to the allocator for their
// records. Records are remembered by address (a dialog open on an entry
// checks that the entry still stands), so a freed place is not handed out
// again at once: it waits until a block's worth of others have been freed
// after it. Places then go out in address order, so that records made
// together (the entries of a bar, commands made in a row) lie together
// whatever order the earlier ones went in. A test can ask for places to be
// reused at once, the way a plain allocator may hand an address back, to
// show that a remembered record is never taken for the one made after it.
//
// Under the address sanitizer the pools stay as they are, so that tests and
// fuzzing run the code users run: a freed place is poisoned until it is
// handed out again, so a use of a freed record is still caught, and the
// pool's memory is shown to the leak checker, which otherwise would not
// look there for the blocks live records hold.
//
// A tracked pool also answers whether a record of its own stands at an
// address, whatever the address (one remembered from a record freed since,
// or never a record's), by a bit per place, found from the address by its
// distance from the bottom of the run of addresses it lies in.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define KVUI_RECORD_POOL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVUI_RECORD_POOL_SANITIZED 1
#endif
#endif
#ifdef KVUI_RECORD_POOL_SANITIZED
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace kvui::amx {

// What the sanitizer is told about a pool's memory; nothing without one.
// A freed place is poisoned, and cleared first, so that a pointer left in
// it neither hides a leak from the leak checker nor looks like a live one.
inline void show_to_leak_checker([[maybe_unused]] const void *at, [[maybe_unused]] std::size_t bytes) {
#ifdef KVUI_RECORD_POOL_SANITIZED
  __lsan_register_root_region(at, bytes);
#endif
}
inline void hide_from_leak_checker([[maybe_unused]] const void *at, [[maybe_unused]] std::size_t bytes) {
#ifdef KVUI_RECORD_POOL_SANITIZED
  __lsan_unregister_root_region(at, bytes);
#endif
}
inline void poison_place([[maybe_unused]] void *at, [[maybe_unused]] std::size_t record_bytes,
                         [[maybe_unused]] std::size_t place_bytes) {
#ifdef KVUI_RECORD_POOL_SANITIZED
  std::memset(at, 0, record_bytes);
  __asan_poison_memory_region(at, place_bytes);
#endif
}
// Fresh memory is clear already: it is only poisoned.
inline void poison_fresh([[maybe_unused]] const void *at, [[maybe_unused]] std::size_t bytes) {
#ifdef KVUI_RECORD_POOL_SANITIZED
  __asan_poison_memory_region(at, bytes);
#endif
}
inline void unpoison_place([[maybe_unused]] const void *at, [[maybe_unused]] std::size_t bytes) {
#ifdef KVUI_RECORD_POOL_SANITIZED
  __asan_unpoison_memory_region(at, bytes);
#endif
}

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

// Memory for a pool, given a part at a time: small parts until a run
// holds a large page's worth, then a large page each, so that a pool of a
// few records takes a few small pages. Only the parts given take address
// space, so that a process whose address space is limited is not spent on
// pools. Each part lies just above the one before, so that a pool's places
// stay in one run of addresses; when something else has taken the
// addresses there, a new run starts elsewhere, and the parts already given
// stay where they are. A run starts at the bottom of the widest free
// stretch of addresses the system grants (tried and let go again), aligned
// to a large page, so that it has room to grow above it.
// std::bad_alloc when the system gives no memory for a part.
class place_memory {
public:
  static constexpr std::size_t SMALL_PART_BYTES = std::size_t{64} * 1024;
  static constexpr std::size_t LARGE_PART_BYTES = std::size_t{2} * 1024 * 1024;

  struct run_s {
    std::byte *bottom = nullptr;
    std::size_t bytes = 0; // given, from the bottom
  };

  place_memory() = default;
  place_memory(const place_memory &) = delete;
  place_memory &operator=(const place_memory &) = delete;
  ~place_memory() {
    for (const run_s &run : runs_) {
      hide_from_leak_checker(run.bottom, run.bytes);
      unpoison_place(run.bottom, run.bytes); // the addresses may serve others next
      ::munmap(run.bottom, run.bytes);
    }
  }

  // Memory for the next part, poisoned until its places are handed out;
  // true when the part starts a new run.
  bool grow() {
    if (!runs_.empty()) {
      run_s &last = runs_.back();
      const std::size_t part = part_bytes_after(last.bytes);
      if (map_at(last.bottom + last.bytes, part)) {
        hide_from_leak_checker(last.bottom, last.bytes);
        given(last.bottom + last.bytes, part);
        last.bytes += part;
        show_to_leak_checker(last.bottom, last.bytes);
        return false;
      }
    }
    runs_.reserve(runs_.size() + 1); // so that the push below cannot throw with the run mapped
    runs_.push_back({open_run(SMALL_PART_BYTES), SMALL_PART_BYTES});
    given(runs_.back().bottom, SMALL_PART_BYTES);
    show_to_leak_checker(runs_.back().bottom, SMALL_PART_BYTES);
    return true;
  }
  const run_s &last_run() const { return runs_.back(); }
  std::size_t run_count() const { return runs_.size(); }

private:
  // The widest stretch tried for a new run, and the flags of every part.
  static constexpr std::size_t WIDEST_ROOM_BYTES = std::size_t{4} << 30;
  static constexpr int PART_FLAGS = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;

  // The parts tile a run from its bottom, so that each large part is a
  // whole large page.
  static std::size_t part_bytes_after(std::size_t bytes) {
    return bytes < LARGE_PART_BYTES ? SMALL_PART_BYTES : LARGE_PART_BYTES;
  }

  static void given(std::byte *at, std::size_t bytes) {
    // A hint: records read at random in a large session then miss no
    // address translation each; the part works the same without.
    if (bytes == LARGE_PART_BYTES)
      ::madvise(at, bytes, MADV_HUGEPAGE);
    poison_fresh(at, bytes);
  }

  // Memory at exactly `at`, if nothing else lies there.
  static bool map_at(std::byte *at, std::size_t bytes) {
    void *mapped = ::mmap(at, bytes, PROT_READ | PROT_WRITE, PART_FLAGS | MAP_FIXED_NOREPLACE, -1, 0);
    if (mapped == at)
      return true;
    if (mapped != MAP_FAILED) // a system that takes the address as a hint put it elsewhere
      ::munmap(mapped, bytes);
    return false;
  }

  // The bottom of a new run with memory for its first `bytes`: the widest
  // stretch the system grants is taken with no memory under it, and all
  // but the run's first part is let go again.
  static std::byte *open_run(std::size_t bytes) {
    for (std::size_t room = WIDEST_ROOM_BYTES; room >= bytes + LARGE_PART_BYTES; room /= 2) {
      void *mapping = ::mmap(nullptr, room, PROT_NONE, PART_FLAGS, -1, 0);
      if (mapping == MAP_FAILED)
        continue;
      auto *low = static_cast<std::byte *>(mapping);
      const auto at = reinterpret_cast<std::uintptr_t>(mapping);
      std::byte *bottom = low + (LARGE_PART_BYTES - at % LARGE_PART_BYTES) % LARGE_PART_BYTES;
      if (::mprotect(bottom, bytes, PROT_READ | PROT_WRITE) != 0) {
        ::munmap(mapping, room);
        throw std::bad_alloc();
      }
      if (bottom != low)
        ::munmap(low, static_cast<std::size_t>(bottom - low));
      ::munmap(bottom + bytes, room - static_cast<std::size_t>(bottom - low) - bytes);
      return bottom;
    }
    throw std::bad_alloc();
  }

  std::vector<run_s> runs_;
};

// While on, a freed place is the next one handed out (tests only).
inline bool reuse_places_at_once = false;

// Each place starts at a multiple of `PlaceAlign` bytes (a cache line, for
// records read on every click), whatever the record's own alignment. Places
// are numbered in the order their memory was given: a place's number is
// its distance from the bottom of its run, found from its address without
// reading memory (the first run, where all of a usual session's records
// lie, with one comparison). `Tracked` pools know which of their records
// stand (holds()); the others spare the bookkeeping.
template <class T, std::size_t PlaceAlign = alignof(T), bool Tracked = false> class record_pool {
  static_assert(PlaceAlign >= alignof(T) && PlaceAlign % alignof(T) == 0);
  static constexpr std::size_t STRIDE = (sizeof(T) + PlaceAlign - 1) / PlaceAlign * PlaceAlign;

public:
  // Places a small part of the pool's memory holds, and how many others
  // must be freed after a place before it is handed out again.
  static constexpr std::size_t PER_BLOCK = place_memory::SMALL_PART_BYTES / STRIDE;
  static_assert(PER_BLOCK >= 64, "a record this large wants larger blocks");

  record_pool() = default;
  record_pool(const record_pool &) = delete;
  record_pool &operator=(const record_pool &) = delete;
  ~record_pool() = default;

  // A new record, made default.
  T *make() {
    void *place = nullptr;
    if (!at_once_.empty()) {
      place = at_once_.back();
      at_once_.pop_back();
    } else {
      place = take_place();
    }
    unpoison_place(place, sizeof(T));
    T *record = ::new (place) T();
    note_standing(record, true);
    return record;
  }

  // The record goes; its place waits for a later one.
  void release(T *record) noexcept {
    note_standing(record, false);
    record->~T();
    poison_place(record, sizeof(T), STRIDE);
    if (reuse_places_at_once) [[unlikely]] {
      at_once_.push_back(record);
      return;
    }
    freed_.free(static_cast<std::uint32_t>(number_of(record)));
  }

  // Whether one of this pool's records, made and not released since, stands at `address`.
  bool holds(const void *address) const {
    static_assert(Tracked, "only a tracked pool knows which records stand");
    const std::size_t number = number_at(address);
    return number < handed_out_ && standing(number);
  }

private:
  // A later run's places, numbered on from those before it.
  struct later_run_s {
    std::uintptr_t bottom = 0;
    std::size_t first = 0;  // the number of its first place
    std::size_t places = 0; // wholly in its memory
  };
  static constexpr std::size_t NOT_A_PLACE = static_cast<std::size_t>(-1);

  static std::uintptr_t address_of(const void *at) { return reinterpret_cast<std::uintptr_t>(at); }

  T *place_at(std::size_t number) const {
    if (number < first_run_places_) [[likely]]
      return reinterpret_cast<T *>(base_ + number * STRIDE);
    return place_in_later_run(number);
  }
  std::size_t number_of(const T *record) const {
    const std::uintptr_t offset = address_of(record) - address_of(base_);
    if (offset < first_run_bytes_) [[likely]]
      return offset / STRIDE;
    return number_at(record);
  }
  // The number of the place that starts at `address`, or NOT_A_PLACE.
  std::size_t number_at(const void *address) const {
    const std::uintptr_t offset = address_of(address) - address_of(base_);
    if (offset < first_run_bytes_)
      return offset % STRIDE == 0 ? offset / STRIDE : NOT_A_PLACE;
    return number_in_later_run(address);
  }
  [[gnu::noinline]] T *place_in_later_run(std::size_t number) const {
    for (const later_run_s &run : later_runs_)
      if (number - run.first < run.places)
        return reinterpret_cast<T *>(run.bottom + (number - run.first) * STRIDE);
    return nullptr;
  }
  [[gnu::noinline]] std::size_t number_in_later_run(const void *address) const {
    for (const later_run_s &run : later_runs_) {
      const std::uintptr_t offset = address_of(address) - run.bottom;
      if (offset < run.places * STRIDE)
        return offset % STRIDE == 0 ? run.first + offset / STRIDE : NOT_A_PLACE;
    }
    return NOT_A_PLACE;
  }

  void note_standing(const T *record, bool stands) {
    if constexpr (Tracked) {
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
      add_part();
    return place_at(handed_out_++);
  }

  // Every place so far is handed out: the places of the next part follow
  // them, in the run the part lies in.
  [[gnu::noinline]] void add_part() {
    const bool starts_run = memory_.grow();
    const place_memory::run_s &run = memory_.last_run();
    if (memory_.run_count() == 1) {
      base_ = run.bottom;
      first_run_places_ = run.bytes / STRIDE;
      first_run_bytes_ = first_run_places_ * STRIDE;
      usable_ = first_run_places_;
    } else {
      if (starts_run)
        later_runs_.push_back({address_of(run.bottom), usable_, 0});
      later_run_s &later = later_runs_.back();
      later.places = run.bytes / STRIDE;
      usable_ = later.first + later.places;
    }
    freed_.cover(usable_);
    if constexpr (Tracked)
      standing_.resize((usable_ + 63) / 64);
  }

  std::byte *base_ = nullptr;        // the bottom of the first run
  std::size_t first_run_places_ = 0; // places wholly in the first run's memory
  std::size_t first_run_bytes_ = 0;  // the bytes they take
  std::size_t usable_ = 0;           // places in every run
  std::size_t handed_out_ = 0;       // places ever handed out: the lowest numbers
  freed_places<PER_BLOCK> freed_;
  std::vector<later_run_s> later_runs_;
  place_memory memory_;
  std::vector<void *> at_once_;
  std::vector<std::uint64_t> standing_; // a bit per place, set while a record stands
};

} // namespace kvui::amx
