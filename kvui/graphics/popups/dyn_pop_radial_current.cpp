// The radial pop-up: up to eight pop-up entries placed into the sectors
// around the pointer, driven through the windowing layer's "RadialPopup"
// table. One radial pop-up exists at a time; its spot table holds copies
// of the entries, owned here.
#include <array>
#include <utility>

#include "basesvc/memory/sm.h"
#include "commonkit/app.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/graphics/popups/dyn_pop_internal.h"
#include <kvui/dyn_pop.h>
#include <kvui/mb.h>

namespace {

using spot_table_t = std::array<DYN_POP_item_s *, DYN_POP_RADIAL_TABLE_SLOTS>;

// Holds the copied entries by spot, the state bits collected through
// DYN_POP_set_radial_popup_state and the windowing table pointer.
struct state_s {
  spot_table_t spots{};
  std::uint32_t state = 0;
  DYN_POP_radial_table_s *table = nullptr;
};
state_s s;

void free_entry(DYN_POP_item_s *item) {
  if (item == nullptr)
    return;
  SM_free(item->label);
  SM_free(item->bitmap);
  SM_free(item);
}

// Frees every slot, including any beyond the radial spots, and resets the state bits.
void clear() {
  for (DYN_POP_item_s *&spot : s.spots) {
    free_entry(spot);
    spot = nullptr;
  }
  s.state = 0;
}

// When this registration runs, the spots are freed and the table pointer is dropped, so table()
// fetches it again.
const kvui::session_registration registration{"radial pop-up", [] {
                                                clear();
                                                s.table = nullptr;
                                              }};

DYN_POP_radial_table_s *table() { return kvui::window_table(s.table, DYN_POP_RADIAL_TABLE); }

// A copy of the entry alone: no cascade, no chain, no native objects.
DYN_POP_item_s *copy_of(const DYN_POP_item_s *item) {
  auto *copy = static_cast<DYN_POP_item_s *>(SM_calloc_persistent(1, sizeof(DYN_POP_item_s)));
  *copy = *item;
  copy->label = SM_string_copy(item->label);
  copy->bitmap = SM_string_copy(item->bitmap);
  copy->children = nullptr;
  copy->next = nullptr;
  copy->native_action = nullptr;
  copy->native_item = nullptr;
  copy->native_list = nullptr;
  return copy;
}

bool is_spot(int spot) { return spot >= 0 && spot < DYN_POP_RADIAL_SPOTS; }

// Only visible, sensitive plain buttons not marked DYN_POP_RADIAL_EMPTY can take a spot.
bool radial_candidate(const DYN_POP_item_s *item) {
  return item->radial_spot != DYN_POP_RADIAL_EMPTY && item->type == DYN_POP_BUTTON &&
         (item->flags & (DYN_POP_FLAG_INSENSITIVE | DYN_POP_FLAG_HIDDEN)) == 0;
}

// The first empty spot at or after `from`, or DYN_POP_RADIAL_SPOTS.
int free_spot_from(int from) {
  // With spots 0 and 1 taken, from 0 gives 2; with all taken the answer is DYN_POP_RADIAL_SPOTS.
  int spot = from;
  while (spot < DYN_POP_RADIAL_SPOTS && s.spots[static_cast<std::size_t>(spot)] != nullptr)
    ++spot;
  return spot;
}

void *build(void *window, int x, int y, bool flag) {
  return kvui::call_slot(table(), &DYN_POP_radial_table_s::build, static_cast<void *>(nullptr), window, x, y,
                         static_cast<DYN_POP_item_s *const *>(s.spots.data()), flag);
}

// An answer of the windowing layer as the callers see it.
int mapped(int answer) {
  // Outside the spots gives NONE, an empty spot EMPTY, a filled one itself: answer 3 with spot 3
  // empty gives EMPTY.
  if (!is_spot(answer))
    return DYN_POP_RADIAL_NONE;
  return s.spots[static_cast<std::size_t>(answer)] != nullptr ? answer : DYN_POP_RADIAL_EMPTY;
}

} // namespace

bool DYN_POP_query_radial_popup_support(bool *disabled) {
  if (disabled != nullptr)
    *disabled = false;
  APP_application_data_s current{};
  return APP_ask_current_application(&current) && current.radial_popup != 0;
}

// Bits accumulate; clear() resets them, though a build from a list keeps them for its own use.
void DYN_POP_set_radial_popup_state(std::uint32_t bits) { s.state |= bits; }

std::uint32_t DYN_POP_query_radial_popup_state() { return s.state; }

void DYN_POP_clear_radial_popup() { clear(); }

void *DYN_POP_build_radial_popup(void *window, int x, int y, DYN_POP_manager_list_s *list, bool flag) {
  // Building starts a new table; the state word belongs to the build.
  const std::uint32_t state = s.state;
  clear();
  s.state = state;
  const bool own_spots_only = (state & DYN_POP_RADIAL_STATE_OWN_SPOTS) != 0;
  // Entries without a valid free spot fill the first free spot from cursor: A at spot 2, B without
  // one, C at spot 2 go to 2, 0 and 1; once cursor reaches the last spot the loop ends, even for
  // entries with a free spot of their own.
  int cursor = 0;
  for (const DYN_POP_item_s *item = list != nullptr ? list->first : nullptr;
       item != nullptr && cursor < DYN_POP_RADIAL_SPOTS; item = item->next) {
    if (!radial_candidate(item))
      continue;
    if (is_spot(item->radial_spot) && s.spots[static_cast<std::size_t>(item->radial_spot)] == nullptr) {
      s.spots[static_cast<std::size_t>(item->radial_spot)] = copy_of(item);
      continue;
    }
    if (own_spots_only)
      continue;
    const int spot = free_spot_from(cursor);
    if (spot < DYN_POP_RADIAL_SPOTS)
      s.spots[static_cast<std::size_t>(spot)] = copy_of(item);
    cursor = spot + 1;
  }
  return build(window, x, y, flag);
}

void *DYN_POP_build_radial_view_popup(void *window, int x, int y, MB_menubar_data_s *menubar, bool flag) {
  // Unlike the list build this clears the state bits too; each spot gets a fresh menubar-kind
  // entry, so choosing it launches that button's callback.
  clear();
  int *ids = nullptr;
  MB_ask_view_radial_buttons(menubar, &ids, DYN_POP_RADIAL_SPOTS);
  MB_menubar_data_s *main = MB_ask_main_menubar();
  for (int spot = 0; ids != nullptr && spot < DYN_POP_RADIAL_SPOTS; ++spot) {
    // A negative id leaves its spot empty.
    if (ids[spot] < 0)
      continue;
    DYN_POP_item_s *item = nullptr;
    DYN_POP_init_item(&item);
    item->id = ids[spot];
    item->radial_spot = spot;
    item->bitmap = SM_string_copy(MB_ask_button_bitmap(main, ids[spot]));
    const char *label = MB_ask_popup_label(menubar, ids[spot]);
    if (label == nullptr || label[0] == '\0')
      label = MB_ask_label(menubar, ids[spot]);
    item->label = SM_string_copy(label);
    s.spots[static_cast<std::size_t>(spot)] = item;
  }
  // ids is owned here after MB_ask_view_radial_buttons fills it.
  SM_free(ids);
  return build(window, x, y, flag);
}

void DYN_POP_display_radial_popup(void *handle) {
  if (handle != nullptr)
    kvui::call_slot_void(table(), &DYN_POP_radial_table_s::display, handle);
}

bool DYN_POP_is_radial_popup_displayed(void *handle) {
  return handle != nullptr && kvui::call_slot(table(), &DYN_POP_radial_table_s::is_displayed, false, handle);
}

// The spot under the pointer, mapped to NONE, EMPTY or a filled spot.
int DYN_POP_set_radial_popup_button(void *handle, int x, int y, bool) {
  return mapped(kvui::call_slot(table(), &DYN_POP_radial_table_s::spot_at, DYN_POP_RADIAL_NONE, handle, x, y));
}

int DYN_POP_dismiss_radial_popup(void *handle, int x, int y, bool cancel) {
  const int answer =
      kvui::call_slot(table(), &DYN_POP_radial_table_s::dismiss, DYN_POP_RADIAL_NONE, handle, x, y, cancel);
  // A failed non-cancelled dismissal clears the table and chooses nothing.
  if (!cancel && answer < 0) {
    clear();
    return DYN_POP_RADIAL_NONE;
  }
  const int result = mapped(answer);
  // The chosen entry leaves the table before it runs: what it starts may
  // build the next radial pop-up.
  DYN_POP_item_s *chosen = nullptr;
  // A cancelled dismissal still returns the mapped spot but runs nothing.
  if (!cancel && is_spot(result))
    std::swap(chosen, s.spots[static_cast<std::size_t>(result)]);
  clear();
  if (chosen != nullptr) {
    // The copy is freed when dispatch returns or throws.
    struct release_s {
      DYN_POP_item_s *item;
      ~release_s() { free_entry(item); }
    } release{chosen};
    // Toggle flipping and the builder check apply as for a menu button.
    DYN_POP_dispatch_button_cb(chosen);
  }
  return result;
}
