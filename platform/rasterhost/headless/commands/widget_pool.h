// The command widgets of one kind, in a run of addresses the pool gives
// memory to a part at a time as it grows (a run more should something else
// stand where the run would grow). A handle's slot number is its distance
// from the bottom of its run, so that a handle is checked without reading
// memory first: an address outside the slots given, or inside a slot rather
// than at its start, is not a widget; the slot's mark then says whether it
// holds one now. Only then is
// the handle read, so a handle the layer never made or has destroyed is
// answered without touching it. The marks of all the pool's slots lie
// together in one array of their own, two bits a slot, so that a session of
// many thousand widgets keeps them in few lines. A mark's second bit is a
// flag of the owner's: a question that flag answers reads only the marks,
// which the questions about other widgets keep in cache, and not the
// widget's own record. A destroyed widget's slot goes to a later widget of
// its kind, so making and destroying commands in bulk never goes back to
// the system; since callers remember handles, a slot is reused only once a
// thousand or so others have been destroyed after it, and then in address
// order, so that widgets made together lie together whatever order the
// earlier ones went in.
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
#define HL_WIDGETS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HL_WIDGETS_SANITIZED 1
#endif
#endif
#ifdef HL_WIDGETS_SANITIZED
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace hl::commands {

// A leak checker looks for the heap's pointers in the heap, the stacks and
// the globals, not in mapped ranges: the widgets' memory is shown to it, so
// that what a live widget holds (its texts, a bar's entries) is not taken
// for a leak. A destroyed widget's slot is cleared and poisoned until it is
// handed out again, so that a use of the widget is caught and nothing left
// in the slot hides a leak.
inline void show_to_leak_checker([[maybe_unused]] const void *at, [[maybe_unused]] std::size_t bytes) {
#ifdef HL_WIDGETS_SANITIZED
  __lsan_register_root_region(at, bytes);
#endif
}
inline void hide_from_leak_checker([[maybe_unused]] const void *at, [[maybe_unused]] std::size_t bytes) {
#ifdef HL_WIDGETS_SANITIZED
  __lsan_unregister_root_region(at, bytes);
#endif
}
// `widget_bytes` of the slot held a widget (none for fresh memory, which is
// clear already).
inline void poison_slot([[maybe_unused]] void *at, [[maybe_unused]] std::size_t widget_bytes,
                        [[maybe_unused]] std::size_t slot_bytes) {
#ifdef HL_WIDGETS_SANITIZED
  std::memset(at, 0, widget_bytes);
  __asan_poison_memory_region(at, slot_bytes);
#endif
}
inline void unpoison_slot([[maybe_unused]] const void *at, [[maybe_unused]] std::size_t bytes) {
#ifdef HL_WIDGETS_SANITIZED
  __asan_unpoison_memory_region(at, bytes);
#endif
}

// How many widgets of a kind go after a destroyed one before its slot (and
// so its handle) is handed out again, whatever the size of the widget.
inline constexpr std::size_t REUSE_DELAY = 1024;
static_assert(std::has_single_bit(REUSE_DELAY), "the ring of waiting places wraps round with a mask");

// Places freed, by number. A freed place waits until REUSE_DELAY others
// have been freed after it (callers remember addresses, so a place is not
// handed straight back); then it is ready. Ready places go out in address
// order, from a cursor that sweeps up through the pool and starts again at
// its bottom: records made together after a round of frees in any order
// then lie together again, as they did when the pool was new. A bit per
// place says which are ready, and a bit per word of those says where to
// look, so that the next ready place is found without a walk.
class [[gnu::visibility("hidden")]] freed_places {
public:
  // The ring starts full of no place, so that the first frees take the same
  // short path as the rest.
  freed_places() { waiting_.fill(NO_PLACE); }

  // Each place freed takes the slot of the one freed REUSE_DELAY places
  // before it, which has then waited long enough and is ready.
  void free(std::uint32_t place) {
    const std::uint32_t ready = std::exchange(waiting_[oldest_], place);
    oldest_ = (oldest_ + 1) & (REUSE_DELAY - 1);
    if (ready != NO_PLACE) [[likely]]
      set_ready(ready);
  }
  // Room for a bit for each of `places`; the pool says so as it grows, so
  // that a free never checks.
  void cover(std::size_t places) {
    const std::size_t words = (places + BITS - 1) / BITS;
    if (words > words_.size()) {
      words_.resize(words);
      summary_.resize((words + BITS - 1) / BITS);
    }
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

  static constexpr std::uint32_t NO_PLACE = ~std::uint32_t{0};

  void set_ready(std::uint32_t place) {
    const std::size_t word = place / BITS;
    const std::uint64_t before = words_[word];
    words_[word] = before | std::uint64_t{1} << (place % BITS);
    // A word with a ready place already has its summary bit.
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
  // round to just before it; NO_PLACE where none has been freed yet.
  std::array<std::uint32_t, REUSE_DELAY> waiting_;
  std::size_t oldest_ = 0;
  std::vector<std::uint64_t> words_;   // a bit per place: ready
  std::vector<std::uint64_t> summary_; // a bit per word: it has a ready place
  std::size_t cursor_ = 0;
  std::size_t ready_ = 0;
};

// Memory for a pool, given a part at a time: small parts until a run holds
// a large page's worth, then a large page each, so that a process that
// makes a few widgets of a kind takes a few small pages, not a large one.
// Only the parts given take address space, so that a process whose address
// space is limited is not spent on pools. Each part lies just above the one
// before, so that the pool's slots stay in one run of addresses; when
// something else has taken the addresses there, a new run starts elsewhere
// and the parts already given stay where they are. A run starts at the
// bottom of the widest free stretch of addresses the system grants (tried
// and let go again), aligned to a large page, so that it has room to grow.
// std::bad_alloc when the system gives no memory for a part.
class [[gnu::visibility("hidden")]] widget_memory {
public:
  static constexpr std::size_t SMALL_PART_BYTES = std::size_t{64} * 1024;
  static constexpr std::size_t LARGE_PART_BYTES = std::size_t{2} * 1024 * 1024;

  struct run_s {
    std::byte *bottom = nullptr;
    std::size_t bytes = 0; // given, from the bottom
  };

  widget_memory() = default;
  widget_memory(const widget_memory &) = delete;
  widget_memory &operator=(const widget_memory &) = delete;
  widget_memory(widget_memory &&other) noexcept : runs_(std::exchange(other.runs_, {})) {}
  widget_memory &operator=(widget_memory &&other) noexcept {
    if (this != &other) {
      release();
      runs_ = std::exchange(other.runs_, {});
    }
    return *this;
  }
  ~widget_memory() { release(); }

  // Memory for the next part, poisoned until its slots are handed out;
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
      unpoison_slot(run.bottom, run.bytes); // the addresses may serve others next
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
    // A hint: widgets read at random in a large session then miss no
    // address translation each; the part works the same without.
    if (bytes == LARGE_PART_BYTES)
      ::madvise(at, bytes, MADV_HUGEPAGE);
    poison_slot(at, 0, bytes);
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

// Hidden, so that the layer's own calls into a pool are direct calls.
template <class T> class [[gnu::visibility("hidden")]] alignas(64) widget_pool {
  static constexpr std::size_t CACHE_LINE = 64;
  // A slot starts a cache line, so that the widget's first fields lie in
  // one line.
  struct alignas(CACHE_LINE) slot_s {
    alignas(T) std::byte storage[sizeof(T)];
  };
  // Each slot's mark: whether it holds a widget, and the owner's flag.
  static constexpr unsigned LIVE = 1;
  static constexpr unsigned FLAG = 2;
  static constexpr unsigned MARK_BITS = 2;
  static constexpr unsigned MARK_MASK = LIVE | FLAG;
  static constexpr std::size_t MARKS_PER_WORD = 64 / MARK_BITS;
  static constexpr std::size_t NO_PLACE = static_cast<std::size_t>(-1);
  static constexpr std::size_t SPREAD_PLACES = 4096;

public:
  widget_pool() = default;
  widget_pool(const widget_pool &) = delete;
  widget_pool &operator=(const widget_pool &) = delete;
  widget_pool(widget_pool &&other) noexcept { *this = std::move(other); }
  widget_pool &operator=(widget_pool &&other) noexcept {
    if (this != &other) {
      clear();
      first_slots_ = std::exchange(other.first_slots_, 0);
      marks_ = std::exchange(other.marks_, {});
      bottom_ = std::exchange(other.bottom_, nullptr);
      made_ = std::exchange(other.made_, 0);
      slots_ = std::exchange(other.slots_, 0);
      live_ = std::exchange(other.live_, 0);
      later_runs_ = std::exchange(other.later_runs_, {});
      memory_ = std::move(other.memory_);
      free_ = std::exchange(other.free_, freed_places{});
    }
    return *this;
  }
  ~widget_pool() { clear(); }

  // A new widget, made default.
  [[gnu::always_inline]] T *make() {
    const std::size_t place = take_place();
    slot_s *slot = slot_at(place);
    unpoison_slot(slot->storage, sizeof(T));
    T *widget = ::new (static_cast<void *>(slot->storage)) T();
    set_mark(place, LIVE);
    ++live_;
    return widget;
  }

  // A live widget and the number of its slot, which a destroy soon after
  // takes back without working it out again.
  struct found_s {
    T *widget = nullptr;
    std::size_t place = NO_PLACE;
    // Tested by the place, which the check worked out already, not by the
    // widget's address, which it did not test.
    bool live() const { return place != NO_PLACE; }
  };

  // The widget goes; its slot waits for the next one. The widget is live
  // in this pool (find() answered it, or the owner holds it as live).
  [[gnu::always_inline]] void destroy(T *widget) { destroy({widget, place_of(widget)}); }
  [[gnu::always_inline]] void destroy(found_s found) {
    const std::size_t place = found.place;
    found.widget->~T();
    poison_slot(found.widget, sizeof(T), sizeof(slot_s));
    set_mark(place, 0);
    --live_;
    free_.free(static_cast<std::uint32_t>(place));
  }

  // The live widget at `handle`, or null for any other address.
  T *find(const void *handle) const { return find_placed(handle).widget; }
  found_s find_placed(const void *handle) const {
    const std::size_t place = live_place(handle);
    if (place == NO_PLACE)
      return {};
    return {std::launder(reinterpret_cast<T *>(const_cast<void *>(handle))), place};
  }

  // Whether the pool has held so many widgets at once that they may have
  // left the cache: reading their records ahead then pays.
  bool spread() const { return made_ >= SPREAD_PLACES; }

  std::size_t size() const { return live_; }

  // The owner's flag of the live widget at `handle`; false for any other
  // address. The widget's record is not read.
  bool flagged(const void *handle) const {
    const std::size_t place = live_place(handle);
    return place != NO_PLACE && (mark(place) & FLAG) != 0;
  }
  void set_flag(const T *widget, bool on) {
    if (const std::size_t place = live_place(widget); place != NO_PLACE)
      set_mark(place, on ? LIVE | FLAG : LIVE);
  }

  // Calls visit(widget) for every live widget, in no particular order.
  template <class Visit> void for_each(Visit visit) const {
    for (std::size_t place = 0; place < made_; ++place)
      if (mark(place) != 0)
        visit(*std::launder(reinterpret_cast<T *>(slot_at(place)->storage)));
  }

  void clear() {
    for (std::size_t place = 0; place < made_; ++place)
      if (mark(place) != 0)
        std::launder(reinterpret_cast<T *>(slot_at(place)->storage))->~T();
    memory_.release();
    first_slots_ = made_ = slots_ = live_ = 0;
    marks_.clear();
    bottom_ = nullptr;
    later_runs_.clear();
    free_ = freed_places{};
  }

private:
  // A later run's slots, numbered on from those before it.
  struct later_run_s {
    std::uintptr_t bottom = 0;
    std::size_t first = 0; // the place of its first slot
    std::size_t slots = 0; // wholly in its memory
  };

  static std::uintptr_t address_of(const void *at) { return reinterpret_cast<std::uintptr_t>(at); }

  slot_s *slot_at(std::size_t place) const {
    if (place < first_slots_) [[likely]]
      return reinterpret_cast<slot_s *>(bottom_) + place;
    return slot_in_later_run(place);
  }
  // The place of a widget the pool holds.
  std::size_t place_of(const T *widget) const {
    const std::uintptr_t offset = address_of(widget) - address_of(bottom_);
    if (offset < first_slots_ * sizeof(slot_s)) [[likely]]
      return offset / sizeof(slot_s);
    return place_in_later_run(widget);
  }

  // A slot's two bits: LIVE and the owner's FLAG.
  unsigned mark(std::size_t place) const {
    return static_cast<unsigned>(marks_[place / MARKS_PER_WORD] >> (place % MARKS_PER_WORD * MARK_BITS)) & MARK_MASK;
  }
  void set_mark(std::size_t place, unsigned value) {
    const unsigned shift = place % MARKS_PER_WORD * MARK_BITS;
    std::uint64_t &word = marks_[place / MARKS_PER_WORD];
    word = (word & ~(std::uint64_t{MARK_MASK} << shift)) | std::uint64_t{value} << shift;
  }

  // The place of the slot whose live widget is at `handle`, or NO_PLACE. A
  // slot never handed out is not live: its mark is clear.
  std::size_t live_place(const void *handle) const {
    const std::uintptr_t offset = address_of(handle) - address_of(bottom_);
    std::size_t place = 0;
    if constexpr (std::has_single_bit(sizeof(slot_s))) {
      // Rotated, an offset inside a slot keeps its low bits at the top, and
      // so lies past every slot of the first run: one comparison checks both.
      place = std::rotr(offset, std::countr_zero(sizeof(slot_s)));
      if (place >= first_slots_) [[unlikely]]
        return live_place_in_later_run(handle);
    } else {
      place = offset / sizeof(slot_s);
      if (place >= first_slots_ || offset % sizeof(slot_s) != 0) [[unlikely]]
        return live_place_in_later_run(handle);
    }
    return (mark(place) & LIVE) != 0 ? place : NO_PLACE;
  }

  // The same for the slots of the later runs, which a usual session never
  // starts.
  [[gnu::noinline]] std::size_t live_place_in_later_run(const void *handle) const {
    const std::size_t place = place_in_later_run(handle);
    return place != NO_PLACE && (mark(place) & LIVE) != 0 ? place : NO_PLACE;
  }
  [[gnu::noinline]] std::size_t place_in_later_run(const void *address) const {
    for (const later_run_s &run : later_runs_) {
      const std::uintptr_t offset = address_of(address) - run.bottom;
      if (offset < run.slots * sizeof(slot_s))
        return offset % sizeof(slot_s) == 0 ? run.first + offset / sizeof(slot_s) : NO_PLACE;
    }
    return NO_PLACE;
  }
  [[gnu::noinline]] slot_s *slot_in_later_run(std::size_t place) const {
    for (const later_run_s &run : later_runs_)
      if (place - run.first < run.slots)
        return reinterpret_cast<slot_s *>(run.bottom) + (place - run.first);
    return nullptr;
  }

  std::size_t take_place() {
    if (free_.any_ready())
      return free_.take();
    if (made_ == slots_)
      add_part();
    return made_++;
  }

  // Every slot so far is handed out: the slots of the next part follow
  // them, in the run the part lies in.
  [[gnu::noinline]] void add_part() {
    const bool starts_run = memory_.grow();
    const widget_memory::run_s &run = memory_.last_run();
    if (memory_.run_count() == 1) {
      bottom_ = run.bottom;
      first_slots_ = run.bytes / sizeof(slot_s);
      slots_ = first_slots_;
    } else {
      if (starts_run)
        later_runs_.push_back({address_of(run.bottom), slots_, 0});
      later_run_s &later = later_runs_.back();
      later.slots = run.bytes / sizeof(slot_s);
      slots_ = later.first + later.slots;
    }
    marks_.resize((slots_ + MARKS_PER_WORD - 1) / MARKS_PER_WORD);
    free_.cover(slots_);
  }

  // What checking a handle reads lies in the pool's first line: the slots
  // of the first run, their marks and the run's bottom.
  std::size_t first_slots_ = 0;      // slots wholly in the first run's memory
  std::vector<std::uint64_t> marks_; // two bits for each slot, by place
  std::byte *bottom_ = nullptr;      // the first run's
  std::size_t made_ = 0;             // places handed out at least once, from the first
  std::size_t slots_ = 0;            // slots in every run
  std::size_t live_ = 0;
  std::vector<later_run_s> later_runs_;
  widget_memory memory_;
  freed_places free_;
};

} // namespace hl::commands
