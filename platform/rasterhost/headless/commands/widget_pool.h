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

#include "basesvc/memory/place_pool.h"

namespace hl::commands {

// How many widgets of a kind go after a destroyed one before its slot (and
// so its handle) is handed out again, whatever the size of the widget.
inline constexpr std::size_t REUSE_DELAY = 1024;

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
      free_ = std::exchange(other.free_, sm::pool::freed_places<REUSE_DELAY>{});
    }
    return *this;
  }
  ~widget_pool() { clear(); }

  // A new widget, made default.
  [[gnu::always_inline]] T *make() {
    const std::size_t place = take_place();
    slot_s *slot = slot_at(place);
    sm::pool::unpoison_place(slot->storage, sizeof(T));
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
    sm::pool::poison_place(found.widget, sizeof(T), sizeof(slot_s));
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
    free_ = sm::pool::freed_places<REUSE_DELAY>{};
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
    const sm::pool::place_memory::run_s &run = memory_.last_run();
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
  sm::pool::place_memory memory_;
  sm::pool::freed_places<REUSE_DELAY> free_;
};

} // namespace hl::commands
