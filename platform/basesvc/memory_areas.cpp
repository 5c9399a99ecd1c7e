// System-services memory: every block carries a header naming its area, and
// the allocator keeps the set of live blocks, so that a free of a block it
// does not know (freed before, or never its own) is reported without the
// foreign memory ever being touched.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc_internal.h"

namespace {

constexpr std::uint32_t kLiveMagic = 0x4b42534d;  // "MSBK"
constexpr std::uint32_t kFreedMagic = 0x44455246; // "FRED"

struct alignas(std::max_align_t) BlockHeader {
  std::uint32_t magic;
  SM_area_id_t area; // SM_null_area_id for persistent and transient blocks
  std::size_t size;
  // The area's blocks in the order they were made (null outside an area).
  BlockHeader *previous_in_area;
  BlockHeader *next_in_area;
};

// An area's blocks are chained through their headers, oldest first: a block
// joins or leaves in a few stores, and freeing the area returns them to the
// allocator in the order it handed them out, which keeps its free lists in
// order, rather than in a table's order of addresses.
struct Area {
  std::string name;
  int granule;
  BlockHeader *first = nullptr;
  BlockHeader *last = nullptr;
  std::size_t count = 0;

  void append(BlockHeader *header) {
    header->previous_in_area = last;
    header->next_in_area = nullptr;
    (last != nullptr ? last->next_in_area : first) = header;
    last = header;
    ++count;
  }

  void unlink(BlockHeader *header) {
    (header->previous_in_area != nullptr ? header->previous_in_area->next_in_area : first) = header->next_in_area;
    (header->next_in_area != nullptr ? header->next_in_area->previous_in_area : last) = header->previous_in_area;
    header->previous_in_area = header->next_in_area = nullptr;
    --count;
  }
};

// The live blocks by address. Every allocation and free asks it, so it is
// one table of addresses (open addressing, linear probing, an erased entry's
// followers moved back into its place) rather than a node per block.
class BlockSet {
public:
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

  // The slot holding `header`, or kNoSlot: a free finds the block and takes
  // it out in one probe.
  std::size_t slot_of(const BlockHeader *header) const {
    if (slots_.empty())
      return kNoSlot;
    for (std::size_t i = home(header);; i = next(i)) {
      if (slots_[i] == header)
        return i;
      if (slots_[i] == nullptr)
        return kNoSlot;
    }
  }

  bool contains(const BlockHeader *header) const { return slot_of(header) != kNoSlot; }

  void insert(BlockHeader *header) {
    if (2 * (used_ + 1) > slots_.size())
      grow();
    std::size_t i = home(header);
    while (slots_[i] != nullptr && slots_[i] != header)
      i = next(i);
    if (slots_[i] == nullptr)
      ++used_;
    slots_[i] = header;
  }

  void erase(const BlockHeader *header) {
    if (const std::size_t slot = slot_of(header); slot != kNoSlot)
      erase_at(slot);
  }

  void erase_at(std::size_t hole) {
    slots_[hole] = nullptr;
    --used_;
    // Each follower whose home does not lie cyclically in (hole, at] moves
    // back into the hole, so that no probe stops early.
    for (std::size_t at = next(hole); slots_[at] != nullptr; at = next(at)) {
      const std::size_t want = home(slots_[at]);
      const bool stays = hole < at ? (want > hole && want <= at) : (want > hole || want <= at);
      if (stays)
        continue;
      slots_[hole] = slots_[at];
      slots_[at] = nullptr;
      hole = at;
    }
  }

  template <typename Fn> void for_each(Fn fn) const {
    for (BlockHeader *header : slots_)
      if (header != nullptr)
        fn(header);
  }

  void clear() {
    slots_.clear();
    used_ = 0;
  }

private:
  // Blocks made one after another lie near each other in memory, and are
  // mostly freed in the same order: their slots lie near each other too, so
  // that a run of them touches a few cache lines of the table rather than
  // one each. A page's blocks share a stretch of the table, and Fibonacci
  // hashing of the page number spreads the pages over it.
  static constexpr unsigned PAGE_SHIFT = 12;
  static constexpr unsigned GRANULE_SHIFT = 4; // the allocator's alignment
  static constexpr std::size_t SLOTS_PER_PAGE = std::size_t{1} << (PAGE_SHIFT - GRANULE_SHIFT);

  std::size_t home(const BlockHeader *header) const {
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(header));
    const std::uint64_t page = (address >> PAGE_SHIFT) * 0x9E3779B97F4A7C15ull;
    const std::size_t within = static_cast<std::size_t>(address >> GRANULE_SHIFT) & (SLOTS_PER_PAGE - 1);
    return (static_cast<std::size_t>(page >> 32) * SLOTS_PER_PAGE + within) & (slots_.size() - 1);
  }
  std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

  void grow() {
    std::vector<BlockHeader *> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : 2 * old.size(), nullptr);
    used_ = 0;
    for (BlockHeader *header : old)
      if (header != nullptr)
        insert(header);
  }

  std::vector<BlockHeader *> slots_; // a power of two in size, or empty
  std::size_t used_ = 0;
};

// The tables are held for a probe and a few stores at a time, so a caller
// that finds them held waits on a flag, giving up the processor between
// looks, rather than paying a mutex's two calls on every allocation and free.
class TableLock {
public:
  void lock() {
    while (held_.exchange(true, std::memory_order_acquire))
      while (held_.load(std::memory_order_relaxed))
        std::this_thread::yield();
  }
  void unlock() { held_.store(false, std::memory_order_release); }

private:
  std::atomic<bool> held_{false};
};

struct Memory {
  TableLock lock;
  SM_area_id_t next_area = 1; // ids are never reused within a process
  std::map<SM_area_id_t, Area> areas;
  BlockSet live;
};

Memory &memory() {
  static auto *all = new Memory;
  return *all;
}

BlockHeader *header_of(const void *block) {
  return static_cast<BlockHeader *>(const_cast<void *>(block)) - 1;
}

void *user_part(BlockHeader *header) { return header + 1; }

void report(const char *what, const void *block) {
  ERROR_internal(basesvc::format("%s %p", what, block).c_str());
}

// Where a new or moved block is to live; the lock is held.
bool enter(Memory &all, BlockHeader *header, SM_area_id_t area) {
  if (area != SM_null_area_id) {
    auto found = all.areas.find(area);
    if (found == all.areas.end())
      return false;
    found->second.append(header);
  } else {
    header->previous_in_area = header->next_in_area = nullptr;
  }
  header->magic = kLiveMagic;
  header->area = area;
  all.live.insert(header);
  return true;
}

// Out of line: most blocks are persistent or transient, in no area.
[[gnu::noinline]] void leave_own_area(Memory &all, BlockHeader *header) {
  if (auto found = all.areas.find(header->area); found != all.areas.end())
    found->second.unlink(header);
}

// The block leaves the tables from the slot a look-up found it in.
void leave(Memory &all, BlockHeader *header, std::size_t slot) {
  all.live.erase_at(slot);
  if (header->area != SM_null_area_id)
    leave_own_area(all, header);
}

void release(BlockHeader *header) {
  header->magic = kFreedMagic;
  std::free(header);
}

bool total_size(std::size_t size, std::size_t *total) {
  if (size > SIZE_MAX - sizeof(BlockHeader))
    return false;
  *total = sizeof(BlockHeader) + size;
  return true;
}

void report_missing_area(SM_area_id_t area) {
  ERROR_internal(basesvc::format("memory asked in area %d, which does not exist", area).c_str());
}

// The null area id names no area; the persistent blocks use it inside.
bool is_area(SM_area_id_t area) {
  if (area != SM_null_area_id)
    return true;
  report_missing_area(area);
  return false;
}

void *allocate(SM_area_id_t area, std::size_t size, bool zeroed) {
  std::size_t total = 0;
  if (!total_size(size, &total))
    return nullptr;
  auto *header = static_cast<BlockHeader *>(zeroed ? std::calloc(1, total) : std::malloc(total));
  if (!header)
    return nullptr;
  header->size = size;
  Memory &all = memory();
  std::unique_lock guard(all.lock);
  if (!enter(all, header, area)) {
    guard.unlock();
    std::free(header);
    report_missing_area(area);
    return nullptr;
  }
  return user_part(header);
}

bool product(std::size_t count, std::size_t size, std::size_t *total) {
  if (size != 0 && count > SIZE_MAX / size)
    return false;
  *total = count * size;
  return true;
}

// Resizes a live block, keeping its contents, and places it in `area`.
void *reallocate(SM_area_id_t area, void *block, std::size_t size) {
  if (!block)
    return allocate(area, size, false);
  std::size_t total = 0;
  if (!total_size(size, &total))
    return nullptr;
  Memory &all = memory();
  std::unique_lock guard(all.lock);
  BlockHeader *header = header_of(block);
  const std::size_t slot = all.live.slot_of(header);
  if (slot == BlockSet::kNoSlot) {
    guard.unlock();
    report("memory reallocation of a block that is not live (freed, or not from this allocator):",
           block);
    return nullptr;
  }
  if (area != SM_null_area_id && !all.areas.count(area)) {
    guard.unlock();
    report_missing_area(area);
    return nullptr;
  }
  leave(all, header, slot);
  auto *moved = static_cast<BlockHeader *>(std::realloc(header, total));
  if (!moved) {
    enter(all, header, header->area); // the old block is still whole
    return nullptr;
  }
  moved->size = size;
  enter(all, moved, area);
  return user_part(moved);
}

} // namespace

SM_area_id_t SM_create_area(const char *name, int granule) {
  Memory &all = memory();
  std::lock_guard guard(all.lock);
  SM_area_id_t id = all.next_area++;
  all.areas.emplace(id, Area{name ? name : "", granule, {}});
  return id;
}

bool SM_is_valid_area(SM_area_id_t area) {
  Memory &all = memory();
  std::lock_guard guard(all.lock);
  return all.areas.count(area) != 0;
}

const char *SM_ask_area_name(SM_area_id_t area) {
  Memory &all = memory();
  std::lock_guard guard(all.lock);
  auto found = all.areas.find(area);
  return found == all.areas.end() ? nullptr : found->second.name.c_str();
}

std::size_t SM_ask_area_block_count(SM_area_id_t area) {
  Memory &all = memory();
  std::lock_guard guard(all.lock);
  auto found = all.areas.find(area);
  return found == all.areas.end() ? 0 : found->second.count;
}

void SM_free_area(SM_area_id_t area) {
  Memory &all = memory();
  std::unique_lock guard(all.lock);
  auto found = all.areas.find(area);
  if (found == all.areas.end()) {
    guard.unlock();
    ERROR_internal(basesvc::format("free of memory area %d, which does not exist", area).c_str());
    return;
  }
  for (BlockHeader *header = found->second.first; header != nullptr;) {
    BlockHeader *next = header->next_in_area;
    all.live.erase(header);
    release(header);
    header = next;
  }
  all.areas.erase(found);
}

void *SM_alloc_in_area(SM_area_id_t area, std::size_t size) {
  return is_area(area) ? allocate(area, size, false) : nullptr;
}

void *SM_calloc_in_area(SM_area_id_t area, std::size_t count, std::size_t size) {
  std::size_t total = 0;
  if (!is_area(area))
    return nullptr;
  return product(count, size, &total) ? allocate(area, total, true) : nullptr;
}

void *SM_realloc_in_area(SM_area_id_t area, void *block, std::size_t size) {
  return is_area(area) ? reallocate(area, block, size) : nullptr;
}

void *SM_alloc_persistent(std::size_t size) { return allocate(SM_null_area_id, size, false); }

void *SM_calloc_persistent(std::size_t count, std::size_t size) {
  std::size_t total = 0;
  return product(count, size, &total) ? allocate(SM_null_area_id, total, true) : nullptr;
}

void *SM_realloc_persistent(void *block, std::size_t size) {
  return reallocate(SM_null_area_id, block, size);
}

void *SM_alloc(std::size_t size) { return allocate(SM_null_area_id, size, false); }

void SM_free(void *block) {
  if (!block)
    return;
  Memory &all = memory();
  std::unique_lock guard(all.lock);
  BlockHeader *header = header_of(block);
  const std::size_t slot = all.live.slot_of(header);
  if (slot == BlockSet::kNoSlot || header->magic != kLiveMagic) {
    guard.unlock();
    report("memory free of a block that is not live (freed before, or not from this allocator):",
           block);
    return;
  }
  leave(all, header, slot);
  guard.unlock();
  release(header); // no longer in any table: no other call can reach it
}

SM_area_id_t SM_ask_block_area(const void *block) {
  if (!block)
    return SM_null_area_id;
  Memory &all = memory();
  std::lock_guard guard(all.lock);
  BlockHeader *header = header_of(block);
  return all.live.contains(header) ? header->area : SM_null_area_id;
}

char *SM_string_copy(const char *text) {
  if (!text)
    return nullptr;
  std::size_t length = std::strlen(text);
  auto *copy = static_cast<char *>(SM_alloc_persistent(length + 1));
  if (copy)
    std::memcpy(copy, text, length + 1);
  return copy;
}

char *SM_sprintf(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = basesvc::vformat(format, args);
  va_end(args);
  return SM_string_copy(text.c_str());
}

void SM__reset_for_tests() {
  Memory &all = memory();
  std::lock_guard guard(all.lock);
  all.live.for_each(release);
  all.live.clear();
  all.areas.clear();
}
