// The undo journal's byte saves.
#include "basesvc/undo.h"

#include <cstring>
#include <vector>

namespace {

struct saved_s {
  void *address;
  std::vector<unsigned char> bytes;
};
// Saves are kept in call order; the restore walks them backwards.
std::vector<saved_s> g_saved;

} // namespace

void UNDO_save_bytes(void *address, std::size_t size) {
  if (address == nullptr || size == 0)
    return;
  const auto *from = static_cast<const unsigned char *>(address);
  g_saved.push_back({address, std::vector<unsigned char>(from, from + size)});
}

// Newest first, so the oldest copy of any bytes lands last: save 1, set 2, save again, set 3, and
// the restore writes 2 then 1.
void UNDO_restore_saved_bytes() {
  for (auto it = g_saved.rbegin(); it != g_saved.rend(); ++it)
    std::memcpy(it->address, it->bytes.data(), it->bytes.size());
  g_saved.clear();
}

int UNDO__saved_blocks_for_tests() { return static_cast<int>(g_saved.size()); }
void UNDO__reset_for_tests() { g_saved.clear(); }
