// Records of one kind kept for the whole process in blocks: a record that
// is freed leaves its place to the next record of its kind, so commands
// made and destroyed by the thousand never go back to the allocator for
// their records. Records are remembered by address (a dialog open on an
// entry checks that the entry still stands), so a freed place is not
// handed out again at once: free places queue, and a place waits behind
// at least a block's worth of others before its turn. A sanitized build
// keeps no pool: each record comes from the sanitizer's allocator, whose
// quarantine keeps a freed record's address out of use long enough for a
// use of it to be caught. Either way, a test can ask for places to be
// reused at once, the way a plain allocator may hand an address back, to
// show that a remembered record is never taken for the one made after it.
#pragma once
#include <cstddef>
#include <new>
#include <vector>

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

// Free places in the order they were freed. A ring that doubles when full:
// places come and go by the hundred thousand, and a queue that allocated a
// chunk for every few dozen of them would cost more than the places save.
template <class P> class place_ring {
public:
  std::size_t size() const { return size_; }
  void clear() {
    ring_.clear();
    head_ = size_ = 0;
  }
  void push(P place) {
    if (size_ == ring_.size())
      grow();
    ring_[(head_ + size_) & (ring_.size() - 1)] = place;
    ++size_;
  }
  P pop() {
    P place = ring_[head_];
    head_ = (head_ + 1) & (ring_.size() - 1);
    --size_;
    return place;
  }

private:
  static constexpr std::size_t FIRST_CAPACITY = 1024;
  void grow() {
    std::vector<P> bigger(ring_.empty() ? FIRST_CAPACITY : ring_.size() * 2);
    for (std::size_t i = 0; i < size_; ++i)
      bigger[i] = ring_[(head_ + i) & (ring_.size() - 1)];
    ring_.swap(bigger);
    head_ = 0;
  }
  std::vector<P> ring_; // its size is a power of two
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

// While on, a freed place is the next one handed out (tests only).
inline bool reuse_places_at_once = false;

// Each place starts at a multiple of `PlaceAlign` bytes (a cache line, for
// records read on every click), whatever the record's own alignment.
template <class T, std::size_t PlaceAlign = alignof(T)> class record_pool {
public:
  record_pool() = default;
  record_pool(const record_pool &) = delete;
  record_pool &operator=(const record_pool &) = delete;

  // A new record, made default.
  T *make() {
    if (!at_once_.empty()) {
      T *place = at_once_.back();
      at_once_.pop_back();
      return ::new (static_cast<void *>(place)) T();
    }
    if constexpr (!records_pooled)
      return new T();
    if (free_.size() <= PER_BLOCK)
      add_block();
    T *place = free_.pop();
    return ::new (static_cast<void *>(place)) T();
  }

  // The record goes; its place waits for the next one.
  void release(T *record) noexcept {
    if (reuse_places_at_once) {
      record->~T();
      at_once_.push_back(record);
      return;
    }
    if constexpr (!records_pooled) {
      delete record;
      return;
    }
    record->~T();
    free_.push(record);
  }

private:
  static constexpr std::size_t PER_BLOCK = 512;
  static_assert(PlaceAlign >= alignof(T) && PlaceAlign % alignof(T) == 0);
  static constexpr std::size_t STRIDE = (sizeof(T) + PlaceAlign - 1) / PlaceAlign * PlaceAlign;

  void add_block() {
    auto *block = static_cast<std::byte *>(::operator new(STRIDE * PER_BLOCK, std::align_val_t{PlaceAlign}));
    // Handed out from the block's start, so records made together lie
    // together.
    for (std::size_t i = 0; i < PER_BLOCK; ++i)
      free_.push(reinterpret_cast<T *>(block + i * STRIDE));
    blocks_.push_back(block);
  }

  std::vector<std::byte *> blocks_;
  place_ring<T *> free_;
  std::vector<T *> at_once_;
};

} // namespace kvui::amx
