// The command widgets of one kind, kept in blocks the store owns. A block is
// aligned to its own size, so the block a handle would lie in is its address
// with the low bits cleared; a small table of the pool's blocks (a few
// hundred at most, always in cache) says whether that block is ours and
// which it is, and the slot's mark whether it holds a widget now. Only
// then is the handle read, so a handle the layer never made or has
// destroyed is answered without touching it. The marks of all the pool's
// slots lie together in one array of their own, two bits a slot: at the
// blocks' heads, whose addresses share their low bits, they would all
// compete for the same few sets of a cache, and at a byte a slot a session
// of many thousand widgets would spread them over more lines than stay in
// cache. A mark's second bit is a flag of the owner's: a question that flag
// answers reads only the marks, which the questions about other widgets
// keep in cache, and not the widget's own record. A destroyed widget's
// slot goes to a later widget of its kind, so making and destroying
// commands in bulk never goes back to the allocator; since callers remember
// handles, a slot is reused only once a thousand or so others have been
// destroyed after it, and then in address order, so that widgets made
// together lie together whatever order the earlier ones went in.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "pointer_map.h"

namespace hl::commands {

inline constexpr std::size_t WIDGET_BLOCK_BYTES = std::size_t{256} * 1024;
// How many widgets of a kind go after a destroyed one before its slot (and
// so its handle) is handed out again, whatever the size of the widget.
inline constexpr std::size_t REUSE_DELAY = 1024;

// Places freed, by number. A freed place waits until `delay` others have
// been freed after it (callers remember addresses, so a place is not handed
// straight back); then it is ready. Ready places go out in address order,
// from a cursor that sweeps up through the pool and starts again at its
// bottom: records made together after a round of frees in any order then
// lie together again, as they did when the pool was new. A bit per place
// says which are ready, and a bit per word of those says where to look, so
// that the next ready place is found without a walk.
class [[gnu::visibility("hidden")]] freed_places {
public:
  explicit freed_places(std::size_t delay) : delay_(delay) {}

  // Each place freed takes the slot of the one freed `delay` places before
  // it, which has then waited long enough and is ready. The ring starts
  // full of no place, so that the first `delay` frees take the same short
  // path as the rest.
  void free(std::uint32_t place) {
    if (waiting_.empty()) [[unlikely]]
      start_waiting();
    const std::uint32_t ready = std::exchange(waiting_[oldest_], place);
    if (++oldest_ == delay_)
      oldest_ = 0;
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

  static constexpr std::uint32_t NO_PLACE = ~std::uint32_t{0};

  // Out of line, so that a free is a short call that saves few registers.
  [[gnu::noinline]] void start_waiting() { waiting_.assign(delay_, NO_PLACE); }

  void set_ready(std::uint32_t place) {
    const std::size_t word = place / BITS;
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
  // round to just before it; NO_PLACE where none has been freed yet.
  std::vector<std::uint32_t> waiting_;
  std::size_t oldest_ = 0;
  std::vector<std::uint64_t> words_;   // a bit per place: ready
  std::vector<std::uint64_t> summary_; // a bit per word: it has a ready place
  std::size_t cursor_ = 0;
  std::size_t ready_ = 0;
};

// Hidden, so that the layer's own calls into a pool are direct calls.
template <class T> class [[gnu::visibility("hidden")]] widget_pool {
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
  static constexpr std::size_t SLOTS = WIDGET_BLOCK_BYTES / sizeof(slot_s);
  struct block_s {
    slot_s slots[SLOTS];
  };
  static_assert(SLOTS > 0 && sizeof(block_s) <= WIDGET_BLOCK_BYTES);

public:
  widget_pool() = default;
  widget_pool(const widget_pool &) = delete;
  widget_pool &operator=(const widget_pool &) = delete;
  widget_pool(widget_pool &&other) noexcept { *this = std::move(other); }
  widget_pool &operator=(widget_pool &&other) noexcept {
    if (this != &other) {
      clear();
      blocks_ = std::move(other.blocks_);
      known_ = std::move(other.known_);
      marks_ = std::move(other.marks_);
      free_ = std::move(other.free_);
      made_ = std::exchange(other.made_, 0);
      live_ = std::exchange(other.live_, 0);
      last_block_ = std::exchange(other.last_block_, nullptr);
      last_number_ = other.last_number_;
      other.blocks_.clear();
      other.known_.clear();
      other.marks_.clear();
      other.free_.clear();
    }
    return *this;
  }
  ~widget_pool() { clear(); }

  // A new widget, made default.
  [[gnu::always_inline]] T *make() {
    const std::size_t place = take_place();
    T *widget = ::new (static_cast<void *>(slot_at(place)->storage)) T();
    set_mark(place, LIVE);
    ++live_;
    return widget;
  }

  // A live widget and the number of its slot, which a destroy soon after
  // takes back without working it out again.
  struct found_s {
    T *widget = nullptr;
    std::size_t place = 0;
  };

  // The widget goes; its slot waits for the next one. The widget is live
  // in this pool (find() answered it, or the owner holds it as live).
  [[gnu::always_inline]] void destroy(T *widget) { destroy({widget, place_of(widget)}); }
  [[gnu::always_inline]] void destroy(found_s found) {
    const std::size_t place = found.place;
    found.widget->~T();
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
    for (block_s *block : blocks_) {
      block->~block_s();
      std::free(block);
    }
    blocks_.clear();
    known_.clear();
    marks_.clear();
    free_.clear();
    made_ = 0;
    live_ = 0;
    last_block_ = nullptr;
  }

private:
  static block_s *block_at(std::uintptr_t address) {
    return reinterpret_cast<block_s *>(address & ~(std::uintptr_t{WIDGET_BLOCK_BYTES} - 1));
  }
  slot_s *slot_at(std::size_t place) const { return &blocks_[place / SLOTS]->slots[place % SLOTS]; }

  // The number of one of our blocks, or null for any other address. The
  // answer is kept for the next question: a destroy follows the find that
  // answered its widget.
  const std::uint32_t *number_of(const block_s *block) const {
    if (block != last_block_ || block == nullptr) {
      const std::uint32_t *number = known_.find(block);
      if (number == nullptr)
        return nullptr;
      last_block_ = block;
      last_number_ = *number;
    }
    return &last_number_;
  }

  // The place of a widget in one of our blocks.
  std::size_t place_of(const void *widget) const {
    const auto address = reinterpret_cast<std::uintptr_t>(widget);
    const block_s *block = block_at(address);
    return *number_of(block) * SLOTS + (address - reinterpret_cast<std::uintptr_t>(block)) / sizeof(slot_s);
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
  // slot never handed out is not live.
  std::size_t live_place(const void *handle) const {
    const auto address = reinterpret_cast<std::uintptr_t>(handle);
    const block_s *block = block_at(address);
    const std::uint32_t *number = number_of(block);
    if (number == nullptr)
      return NO_PLACE;
    const std::uintptr_t offset = address - reinterpret_cast<std::uintptr_t>(block);
    if (offset % sizeof(slot_s) != 0 || offset / sizeof(slot_s) >= SLOTS)
      return NO_PLACE;
    const std::size_t place = *number * SLOTS + offset / sizeof(slot_s);
    return (mark(place) & LIVE) != 0 ? place : NO_PLACE;
  }

  std::size_t take_place() {
    if (free_.any_ready())
      return free_.take();
    if (made_ == blocks_.size() * SLOTS)
      add_block();
    return made_++;
  }

  void add_block() {
    void *memory = std::aligned_alloc(WIDGET_BLOCK_BYTES, WIDGET_BLOCK_BYTES);
    if (memory == nullptr)
      throw std::bad_alloc();
    auto *block = ::new (memory) block_s;
    known_[block] = static_cast<std::uint32_t>(blocks_.size());
    blocks_.push_back(block);
    const std::size_t places = blocks_.size() * SLOTS;
    marks_.resize((places + MARKS_PER_WORD - 1) / MARKS_PER_WORD);
    free_.cover(places);
  }

  std::vector<block_s *> blocks_;
  hl::pointer_map<std::uint32_t> known_; // each block's place in blocks_
  std::vector<std::uint64_t> marks_; // two bits for each slot, by place
  freed_places free_{REUSE_DELAY};
  std::size_t made_ = 0; // places handed out at least once, from the first
  std::size_t live_ = 0;
  mutable const block_s *last_block_ = nullptr;
  mutable std::uint32_t last_number_ = 0;
};

} // namespace hl::commands
