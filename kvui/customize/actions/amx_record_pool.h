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
// fuzzing run the code users run (the allocator under them,
// basesvc/memory/place_pool.h, tells the sanitizer what it holds).
//
// A tracked pool also answers whether a record of its own stands at an
// address, whatever the address (one remembered from a record freed since,
// or never a record's), by a bit per place, found from the address by its
// distance from the bottom of the run of addresses it lies in.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "basesvc/memory/place_pool.h"

namespace kvui::amx {

// While on, a freed place is the next one handed out (tests only).
inline bool reuse_places_at_once = false;

// Each place starts at a multiple of `PlaceAlign` bytes (a cache line, for
// records read on every click), whatever the record's own alignment. Places
// are numbered in the order their memory was given: a place's number is
// its distance from the bottom of its run, found from its address without
// reading memory (the first run, where all of a usual session's records
// lie, with one comparison). `Tracked` pools know which of their records
// stand (holds()); the others spare the bookkeeping.
template <class T, std::size_t PlaceAlign = alignof(T), bool Tracked = false>
class [[gnu::visibility("hidden")]] record_pool {
  static_assert(PlaceAlign >= alignof(T) && PlaceAlign % alignof(T) == 0);
  static constexpr std::size_t STRIDE = (sizeof(T) + PlaceAlign - 1) / PlaceAlign * PlaceAlign;

public:
  // Places a small part of the pool's memory holds, and how many others
  // must be freed after a place before it is handed out again.
  static constexpr std::size_t PER_BLOCK = sm::pool::place_memory::SMALL_PART_BYTES / STRIDE;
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
    sm::pool::unpoison_place(place, sizeof(T));
    T *record = ::new (place) T();
    note_standing(record, true);
    return record;
  }

  // The record goes; its place waits for a later one.
  void release(T *record) noexcept {
    note_standing(record, false);
    record->~T();
    sm::pool::poison_place(record, sizeof(T), STRIDE);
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
    const sm::pool::place_memory::run_s &run = memory_.last_run();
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
  sm::pool::freed_places<PER_BLOCK> freed_;
  std::vector<later_run_s> later_runs_;
  sm::pool::place_memory memory_;
  std::vector<void *> at_once_;
  std::vector<std::uint64_t> standing_; // a bit per place, set while a record stands
};

} // namespace kvui::amx
