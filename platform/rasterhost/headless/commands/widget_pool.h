// The command widgets of one kind, in one range of addresses the pool
// reserves when it makes its first widget and gives memory to as it grows.
// A handle's slot number is its distance from the bottom of the range, so
// that a handle is checked without reading memory first: an address outside
// the slots handed out, or inside a slot rather than at its start, is not a
// widget; the slot's mark then says whether it holds one now. Only then is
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
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#include <sanitizer/lsan_interface.h>
#define HL_WIDGETS_LEAK_CHECKED 1
#endif
#endif

namespace hl::commands {

// A leak checker looks for the heap's pointers in the heap, the stacks and
// the globals, not in mapped ranges: the widgets' memory is shown to it, so
// that what a live widget holds (its texts, a bar's entries) is not taken
// for a leak.
inline void show_to_leak_checker([[maybe_unused]] const void *at, [[maybe_unused]] std::size_t bytes) {
#ifdef HL_WIDGETS_LEAK_CHECKED
  __lsan_register_root_region(at, bytes);
#endif
}
inline void hide_from_leak_checker([[maybe_unused]] const void *at, [[maybe_unused]] std::size_t bytes) {
#ifdef HL_WIDGETS_LEAK_CHECKED
  __lsan_unregister_root_region(at, bytes);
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

// An address range with no memory under it until parts of it are given
// some, its bottom aligned to a large page. Parts are small until the range
// holds a large page's worth, then a large page each: a process that makes
// a few widgets of a kind takes a few small pages, not a large one. A
// process whose address space is limited gets a smaller range (halved until
// the system grants one). std::bad_alloc when the system refuses even the
// least, or memory for a part.
class [[gnu::visibility("hidden")]] widget_range {
public:
  static constexpr std::size_t SMALL_PART_BYTES = std::size_t{64} * 1024;
  static constexpr std::size_t LARGE_PART_BYTES = std::size_t{2} * 1024 * 1024;

  widget_range() = default;
  widget_range(const widget_range &) = delete;
  widget_range &operator=(const widget_range &) = delete;
  widget_range(widget_range &&other) noexcept { *this = std::move(other); }
  widget_range &operator=(widget_range &&other) noexcept {
    if (this != &other) {
      release();
      mapping_ = std::exchange(other.mapping_, nullptr);
      mapped_ = std::exchange(other.mapped_, 0);
      bottom_ = std::exchange(other.bottom_, nullptr);
      given_ = std::exchange(other.given_, 0);
      usable_ = std::exchange(other.usable_, 0);
    }
    return *this;
  }
  ~widget_range() { release(); }

  std::byte *bottom() const { return bottom_; }
  // Bytes from the bottom with memory under them.
  std::size_t given() const { return given_; }

  // Memory for the next part; reserves the range first if need be.
  void grow() {
    if (bottom_ == nullptr)
      reserve();
    const std::size_t part = part_bytes_after(given_);
    if (given_ + part > usable_ || ::mprotect(bottom_ + given_, part, PROT_READ | PROT_WRITE) != 0)
      throw std::bad_alloc();
    // A hint: widgets read at random in a large session then miss no
    // address translation each; the part works the same without.
    if (part == LARGE_PART_BYTES)
      ::madvise(bottom_ + given_, part, MADV_HUGEPAGE);
    show_to_leak_checker(bottom_ + given_, part);
    given_ += part;
  }

  void release() {
    for (std::size_t at = 0; at < given_; at += part_bytes_after(at))
      hide_from_leak_checker(bottom_ + at, part_bytes_after(at));
    if (mapping_ != nullptr)
      ::munmap(mapping_, mapped_);
    mapping_ = bottom_ = nullptr;
    mapped_ = given_ = usable_ = 0;
  }

private:
  // The size of the part given after `given` bytes: the parts tile the
  // range from its bottom, so that each large part is a whole large page.
  static std::size_t part_bytes_after(std::size_t given) {
    return given < LARGE_PART_BYTES ? SMALL_PART_BYTES : LARGE_PART_BYTES;
  }

  static constexpr std::size_t MOST_BYTES = std::size_t{4} << 30;
  static constexpr std::size_t LEAST_BYTES = std::size_t{64} << 20;

  void reserve() {
    for (std::size_t bytes = MOST_BYTES; bytes >= LEAST_BYTES; bytes /= 2) {
      void *mapping = ::mmap(nullptr, bytes + LARGE_PART_BYTES, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      if (mapping == MAP_FAILED)
        continue;
      mapping_ = static_cast<std::byte *>(mapping);
      mapped_ = bytes + LARGE_PART_BYTES;
      usable_ = bytes;
      const auto at = reinterpret_cast<std::uintptr_t>(mapping);
      bottom_ = mapping_ + ((LARGE_PART_BYTES - at % LARGE_PART_BYTES) % LARGE_PART_BYTES);
      return;
    }
    throw std::bad_alloc();
  }

  std::byte *bottom_ = nullptr; // first: a handle's check reads it
  std::size_t given_ = 0;
  std::byte *mapping_ = nullptr;
  std::size_t mapped_ = 0;
  std::size_t usable_ = 0;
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
      range_ = std::move(other.range_);
      marks_ = std::move(other.marks_);
      free_ = std::exchange(other.free_, freed_places{});
      made_ = std::exchange(other.made_, 0);
      live_ = std::exchange(other.live_, 0);
      other.marks_.clear();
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
    std::size_t place = NO_PLACE;
    // Tested by the place, which the check worked out already, not by the
    // widget's address, which it did not test.
    bool live() const { return place != NO_PLACE; }
  };

  // The widget goes; its slot waits for the next one. The widget is live
  // in this pool (find() answered it, or the owner holds it as live).
  [[gnu::always_inline]] void destroy(T *widget) { destroy({widget, offset_of(widget) / sizeof(slot_s)}); }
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
    range_.release();
    marks_.clear();
    free_ = freed_places{};
    made_ = live_ = 0;
  }

private:
  slot_s *slot_at(std::size_t place) const { return reinterpret_cast<slot_s *>(range_.bottom()) + place; }
  // The distance of an address from the bottom of the range: past the
  // slots handed out for any address below it or above them.
  std::uintptr_t offset_of(const void *address) const {
    return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(range_.bottom());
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
    const std::uintptr_t offset = offset_of(handle);
    std::size_t place = 0;
    if constexpr (std::has_single_bit(sizeof(slot_s))) {
      // Rotated, an offset inside a slot keeps its low bits at the top, and
      // so lies past every slot handed out: one comparison checks both.
      place = std::rotr(offset, std::countr_zero(sizeof(slot_s)));
      if (place >= made_)
        return NO_PLACE;
    } else {
      place = offset / sizeof(slot_s);
      if (place >= made_ || offset % sizeof(slot_s) != 0)
        return NO_PLACE;
    }
    return (mark(place) & LIVE) != 0 ? place : NO_PLACE;
  }

  std::size_t take_place() {
    if (free_.any_ready())
      return free_.take();
    if ((made_ + 1) * sizeof(slot_s) > range_.given())
      add_part();
    return made_++;
  }

  void add_part() {
    range_.grow();
    const std::size_t places = range_.given() / sizeof(slot_s);
    marks_.resize((places + MARKS_PER_WORD - 1) / MARKS_PER_WORD);
    free_.cover(places);
  }

  // What checking a handle reads lies in the pool's first line: the slots
  // handed out, their marks and the range's bottom.
  std::size_t made_ = 0; // places handed out at least once, from the first
  std::vector<std::uint64_t> marks_; // two bits for each slot, by place
  widget_range range_;
  std::size_t live_ = 0;
  freed_places free_;
};

} // namespace hl::commands
