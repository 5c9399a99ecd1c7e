// The allocator both record pools stand on: the library's pools of its
// action records and the headless layer's pools of its widgets. A pool
// takes its memory a part at a time in runs of addresses (place_memory)
// and numbers its places from the bottom of their run, so that a place is
// found from its address without reading memory; a freed place goes to a
// later record of its kind only once a number of others have been freed
// after it (freed_places), since callers remember addresses, and then in
// address order, so that records made together lie together whatever order
// the earlier ones went in.
//
// Under the address sanitizer a freed place is cleared and poisoned until
// it is handed out again, so that a use of a freed record is still caught
// and nothing left in the place hides a leak; the pools' memory is shown
// to the leak checker, which looks for the heap's pointers in the heap,
// the stacks and the globals, not in mapped ranges.
//
// Every piece is hidden: a pool serves the library that made it, and its
// calls into these are direct calls.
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
#define SM_POOL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SM_POOL_SANITIZED 1
#endif
#endif
#ifdef SM_POOL_SANITIZED
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace sm::pool {

// What the sanitizer is told about a pool's memory; nothing without one.
inline void show_to_leak_checker([[maybe_unused]] const void *at, [[maybe_unused]] std::size_t bytes) {
#ifdef SM_POOL_SANITIZED
  __lsan_register_root_region(at, bytes);
#endif
}
inline void hide_from_leak_checker([[maybe_unused]] const void *at, [[maybe_unused]] std::size_t bytes) {
#ifdef SM_POOL_SANITIZED
  __lsan_unregister_root_region(at, bytes);
#endif
}
// `record_bytes` of the place held a record: they are cleared first, so
// that a pointer left in them neither hides a leak nor looks like a live one.
inline void poison_place([[maybe_unused]] void *at, [[maybe_unused]] std::size_t record_bytes,
                         [[maybe_unused]] std::size_t place_bytes) {
#ifdef SM_POOL_SANITIZED
  std::memset(at, 0, record_bytes);
  __asan_poison_memory_region(at, place_bytes);
#endif
}
// Fresh memory is clear already: it is only poisoned.
inline void poison_fresh([[maybe_unused]] const void *at, [[maybe_unused]] std::size_t bytes) {
#ifdef SM_POOL_SANITIZED
  __asan_poison_memory_region(at, bytes);
#endif
}
inline void unpoison_place([[maybe_unused]] const void *at, [[maybe_unused]] std::size_t bytes) {
#ifdef SM_POOL_SANITIZED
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
template <std::size_t Delay> class [[gnu::visibility("hidden")]] freed_places {
public:
  freed_places() { waiting_.fill(NONE_WAITING); }

  // Room for places numbered below `count`; only those are freed. The pool
  // says so as it grows, so that a free never checks.
  void cover(std::size_t count) {
    const std::size_t words = (count + BITS - 1) / BITS;
    if (words > words_.size()) {
      words_.resize(words);
      summary_.resize((words + BITS - 1) / BITS);
    }
  }

  // Each place freed takes the slot of the oldest waiting, which has then
  // waited for `delay` others and is ready (the slots start empty).
  void free(std::uint32_t place) {
    const std::uint32_t oldest = std::exchange(waiting_[oldest_], place);
    if constexpr (std::has_single_bit(Delay))
      oldest_ = (oldest_ + 1) & (Delay - 1);
    else if (++oldest_ == Delay)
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

// Memory for a pool, given a part at a time: small parts until a run holds
// a large page's worth, then a large page each, so that a process that
// makes a few records of a kind takes a few small pages, not a large one.
// Only the parts given take address space, so that a process whose address
// space is limited is not spent on pools. Each part lies just above the one
// before, so that the pool's places stay in one run of addresses; when
// something else has taken the addresses there, a new run starts elsewhere
// and the parts already given stay where they are. A run starts at the
// bottom of the widest free stretch of addresses the system grants (tried
// and let go again), aligned to a large page, so that it has room to grow.
// std::bad_alloc when the system gives no memory for a part.
class [[gnu::visibility("hidden")]] place_memory {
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
  place_memory(place_memory &&other) noexcept : runs_(std::exchange(other.runs_, {})) {}
  place_memory &operator=(place_memory &&other) noexcept {
    if (this != &other) {
      release();
      runs_ = std::exchange(other.runs_, {});
    }
    return *this;
  }
  ~place_memory() { release(); }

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

  void release() {
    for (const run_s &run : runs_) {
      hide_from_leak_checker(run.bottom, run.bytes);
      unpoison_place(run.bottom, run.bytes); // the addresses may serve others next
      ::munmap(run.bottom, run.bytes);
    }
    runs_.clear();
  }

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

} // namespace sm::pool
