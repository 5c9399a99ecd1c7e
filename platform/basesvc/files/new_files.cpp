// The table of new files and the work a signal that ends the process does
// with them. The table grows in fixed chunks linked by atomic pointers and
// never freed, so that the ending work walks it without a lock or an
// allocation; it reads a place only once it has taken it.
#include "files/new_files.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <unistd.h>

#include "basesvc_internal.h"
#include "files/name_walk.h"

namespace {

enum slot_state_t : int {
  SLOT_FREE,
  SLOT_TAKING,   // reserved: its file is being made
  SLOT_READY,    // published, nobody's: the ending work may take it
  SLOT_BUSY,     // held by its owner
  SLOT_SETTLING, // the ending work's
  SLOT_SETTLED,  // done with by the ending work, for good
};

// Lines of a kept file reach the disk a block at a time.
constexpr std::size_t BLOCK_BYTES = std::size_t{64} << 10;
constexpr std::size_t SLOTS_PER_CHUNK = 16;
// How long the ending work waits, in all, for places their owners hold.
constexpr int WAIT_MS_MAX = 1000;

} // namespace

struct CFI_new_file_slot_s {
  std::atomic<int> state{SLOT_FREE};
  std::atomic<pid_t> owner{0};  // the process that made the file
  std::atomic<pid_t> holder{0}; // the thread that holds or reserved it
  int folder = -1;
  int fd = -1;
  char temporary[NAME_MAX + 1] = {};
  char target[NAME_MAX + 1] = {};
  // A kept file. `written` bytes are in the file; the block holds the
  // next ones; `whole` ends the last whole line, in the file or the block.
  bool kept = false;
  bool gap = false;
  std::atomic<off_t> written{0};
  std::atomic<off_t> whole{0};
  char *block = nullptr;     // made once, kept for the place's next kept file
  std::size_t gathered = 0;  // bytes in the block (the owner's alone)
};

namespace {

struct chunk_s {
  CFI_new_file_slot_s slots[SLOTS_PER_CHUNK];
  std::atomic<chunk_s *> next{nullptr};
};

chunk_s g_first_chunk;

// The process whose ending work has begun: no place is handed out in it
// from then on. A forked child's copy names its parent.
std::atomic<pid_t> g_ending_process{0};

// Async-signal-safe. A kept file goes in place up to its last whole line;
// any other new file goes, and so does a kept one that cannot be put in
// place (the older file stays).
void settle(CFI_new_file_slot_s &slot) {
  basesvc::race_point("new_files.settling");
  if (!slot.kept || slot.gap) {
    ::unlinkat(slot.folder, slot.temporary, 0);
    return;
  }
  const off_t written = slot.written.load(std::memory_order_acquire);
  const off_t whole = slot.whole.load(std::memory_order_acquire);
  bool ok = true;
  if (whole > written)
    ok = ::lseek(slot.fd, written, SEEK_SET) == written &&
         basesvc::write_all(slot.fd, std::string_view(slot.block, static_cast<std::size_t>(whole - written)));
  ok = ok && ::ftruncate(slot.fd, whole) == 0 && ::fsync(slot.fd) == 0 &&
       ::renameat(slot.folder, slot.temporary, slot.folder, slot.target) == 0;
  if (ok)
    basesvc::sync_folder(slot.folder);
  else
    ::unlinkat(slot.folder, slot.temporary, 0);
}

// The ending hook: each place of this process's, once. The ending is
// told, and the table read, in one order with every reservation's taking
// of its place and look at the ending (all sequentially consistent): a
// place taken behind this walk is given back by its reserver, which sees
// the ending; one this walk sees taken it waits for.
void settle_new_files() {
  const pid_t me = ::getpid();
  const pid_t self = ::gettid();
  g_ending_process.store(me);
  int waited = 0;
  for (chunk_s *chunk = &g_first_chunk; chunk != nullptr; chunk = chunk->next.load()) {
    for (CFI_new_file_slot_s &slot : chunk->slots) {
      for (;;) {
        int state = slot.state.load();
        if (slot.owner.load() != me)
          break;
        if (state == SLOT_READY) {
          if (!slot.state.compare_exchange_strong(state, SLOT_SETTLING, std::memory_order_acq_rel))
            continue;
          settle(slot);
          slot.state.store(SLOT_SETTLED, std::memory_order_release);
          break;
        }
        // Held by another thread, which gives it back soon: a close ends,
        // a block is written. Held by this one (a fault in the middle),
        // it never will.
        const bool held = state == SLOT_TAKING || state == SLOT_BUSY;
        if (!held || slot.holder.load() == self || waited >= WAIT_MS_MAX)
          break;
        basesvc::nap_a_millisecond();
        ++waited;
      }
    }
  }
}

bool hold(CFI_new_file_slot_s *slot) {
  int expected = SLOT_READY;
  if (!slot->state.compare_exchange_strong(expected, SLOT_BUSY, std::memory_order_acq_rel))
    return false;
  slot->holder.store(::gettid(), std::memory_order_release);
  return true;
}

void release(CFI_new_file_slot_s *slot) { slot->state.store(SLOT_READY, std::memory_order_release); }

// While held.
bool write_block(CFI_new_file_slot_s *slot) {
  const std::string_view block(slot->block, slot->gathered);
  slot->gathered = 0;
  if (!basesvc::write_all(slot->fd, block)) {
    slot->gap = true;
    return false;
  }
  slot->written.fetch_add(static_cast<off_t>(block.size()), std::memory_order_acq_rel);
  return true;
}

// Copies bytes into the block, writing it whenever it fills.
bool gather(CFI_new_file_slot_s *slot, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t piece = std::min(bytes.size(), BLOCK_BYTES - slot->gathered);
    std::memcpy(slot->block + slot->gathered, bytes.data(), piece);
    slot->gathered += piece;
    bytes.remove_prefix(piece);
    if (slot->gathered < BLOCK_BYTES)
      continue;
    bool written = false;
    {
      basesvc::signals_held_s held;
      if (!hold(slot)) {
        errno = ECANCELED;
        return false;
      }
      written = write_block(slot);
      release(slot);
    }
    basesvc::race_point("new_files.block_written");
    if (!written)
      return false;
  }
  return true;
}

} // namespace

namespace basesvc {

bool reserve_new_file(CFI_new_file_slot_s **reserved) {
  *reserved = nullptr;
  static const bool hooked = add_ending_hook(settle_new_files);
  if (!hooked)
    return true;
  const pid_t me = ::getpid();
  for (chunk_s *chunk = &g_first_chunk;;) {
    for (CFI_new_file_slot_s &slot : chunk->slots) {
      int expected = SLOT_FREE;
      if (slot.state.load(std::memory_order_relaxed) != SLOT_FREE ||
          !slot.state.compare_exchange_strong(expected, SLOT_TAKING))
        continue;
      slot.holder.store(::gettid());
      slot.owner.store(me);
      // Looked at only now that the place is seen taken (see settle_new_files).
      if (g_ending_process.load() == me) {
        slot.state.store(SLOT_FREE);
        return false;
      }
      *reserved = &slot;
      return true;
    }
    chunk_s *next = chunk->next.load();
    if (next == nullptr) {
      auto *made = new (std::nothrow) chunk_s;
      if (made == nullptr)
        return true;
      if (chunk->next.compare_exchange_strong(next, made))
        next = made;
      else
        delete made; // another thread linked one first: `next` is it
    }
    chunk = next;
  }
}

void publish_new_file(CFI_new_file_slot_s *slot, int folder, const char *temporary, const char *target, int fd) {
  slot->folder = folder;
  slot->fd = fd;
  std::strncpy(slot->temporary, temporary, NAME_MAX);
  std::strncpy(slot->target, target, NAME_MAX);
  slot->kept = false;
  slot->gap = false;
  slot->gathered = 0;
  slot->written.store(0, std::memory_order_relaxed);
  slot->whole.store(0, std::memory_order_relaxed);
  slot->state.store(SLOT_READY, std::memory_order_release);
}

void drop_new_file(CFI_new_file_slot_s *slot) { slot->state.store(SLOT_FREE, std::memory_order_release); }

bool hold_replacement(CFI_replacement_s *replacement) {
  if (replacement->held || replacement->slot == nullptr)
    return true;
  replacement->held = hold(replacement->slot);
  return replacement->held;
}

void release_replacement(CFI_replacement_s *replacement) {
  if (replacement->held && replacement->slot != nullptr)
    release(replacement->slot);
  replacement->held = false;
}

void free_replacement(CFI_replacement_s *replacement) {
  if (replacement->slot != nullptr)
    replacement->slot->state.store(SLOT_FREE, std::memory_order_release);
  replacement->slot = nullptr;
  replacement->held = false;
}

bool keep_new_file(CFI_new_file_slot_s *slot, off_t written, bool gap) {
  if (slot->block == nullptr)
    slot->block = new (std::nothrow) char[BLOCK_BYTES];
  if (slot->block == nullptr)
    return false;
  slot->gathered = 0;
  slot->written.store(written, std::memory_order_release);
  slot->whole.store(written, std::memory_order_release);
  slot->gap = gap;
  slot->kept = true;
  return true;
}

bool gather_line(CFI_new_file_slot_s *slot, std::string_view line) {
  if (!gather(slot, line) || !gather(slot, "\n"))
    return false;
  // The ending work may write the line from here on.
  slot->whole.store(slot->written.load(std::memory_order_relaxed) + static_cast<off_t>(slot->gathered),
                    std::memory_order_release);
  return true;
}

bool write_gathered(CFI_new_file_slot_s *slot) { return slot->gathered == 0 || write_block(slot); }

bool rewind_kept_file(CFI_new_file_slot_s *slot) {
  if (::lseek(slot->fd, 0, SEEK_SET) != 0)
    return false;
  slot->gathered = 0;
  slot->written.store(0, std::memory_order_release);
  slot->whole.store(0, std::memory_order_release);
  return true;
}

} // namespace basesvc
