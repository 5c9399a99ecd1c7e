// The dialog manager's own state behind dlg.h: the header table, the five
// dialog lists and their flags, kept in one place so a test can start afresh.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <source_location>
#include <unordered_map>
#include <vector>

#include <kvui/dlg.h>
#include <kvui/evt.h>
#include "kvui/base/release.h"
#include "kvui/base/reports.h"

namespace kvui::dlg {

// Headers and their list elements come in chunks that never move, so that a
// header pointer held across the table's growth stays valid.
struct header_chunk_s {
  KVUI_dialog_header_s headers[DLG_HEADER_GROWTH];
  DLG_list_elem_s elems[DLG_HEADER_GROWTH];
};

struct list_s {
  const char *name;
  DLG_list_elem_s *first;
  DLG_list_elem_s *last;
  std::int16_t num_elems;
};

inline constexpr int kNumLists = 5;
inline constexpr int kNumShowFlags = 3;

// Where each element and header stands, so that list membership, a lookup
// by dialog id and a header's index need no walk.
// Header address -> dialog index. Headers are only ever added (their chunks
// never move or go), so an open-addressed table of address and number,
// kept at most half full, answers in about one cache line at any size.
class header_numbers_t {
public:
  void insert(std::uintptr_t address, int dialog);
  int find(std::uintptr_t address) const; // -1 when unknown

private:
  struct slot_s {
    std::uintptr_t address = 0; // 0 marks a free slot
    int dialog = -1;
  };
  std::size_t home(std::uintptr_t address) const;
  std::vector<slot_s> m_slots;
  std::size_t m_used = 0;
};

// The elements of one dialog id on one list, in the order they were pushed;
// the newest and its dialog are kept beside them, as a look-up by id wants
// only those.
struct id_elems_s {
  std::vector<DLG_list_elem_s *> elems;
  DLG_list_elem_s *newest = nullptr;
  int newest_dialog = -1;
};

struct list_index_s {
  struct place_s {
    std::int8_t list = -1; // -1 while on no list
    unsigned dialog_id = 0; // the id it was indexed under
    std::uint64_t active_order = 0; // when it was last pushed on the Active List
  };
  std::vector<place_s> places; // by dialog index
  // Elements by dialog id, per list, in the order they were pushed (the
  // last is the first on the list). Only the cache lists and the rebuild
  // list are indexed by id.
  std::unordered_map<unsigned, id_elems_s> by_id[kNumLists];
  header_numbers_t header_number;
  std::uint64_t active_pushes = 0;
};

struct state_s {
  std::vector<header_chunk_s *> chunks; // chunk k holds headers 4k .. 4k+3
  std::vector<KVUI_dialog_header_s *> header_addresses; // by dialog index (header_lookup)
  list_index_s index;
  std::int16_t num_headers = 0;
  list_s lists[kNumLists] = {
      {"Free List", nullptr, nullptr, 0},
      {"Active List", nullptr, nullptr, 0},
      {"Permanent Cache List", nullptr, nullptr, 0},
      {"Temporary Cache List", nullptr, nullptr, 0},
      {"Rebuild List", nullptr, nullptr, 0},
  };
  std::uint16_t max_num_temp_cache_elems = DLG_DEFAULT_MAX_TEMP_CACHE_ELEMS;
  bool show_lists[kNumShowFlags] = {false, false, false};
  // Set when the dialog manager has shut down; deactivation then does nothing.
  bool shut_down = false;
};

state_s &state();

// The list of a kind.
list_s &list_of(DLG_list_t kind);

using kvui::checking;
bool checking2();
using kvui::note;
using kvui::report;

// Adds DLG_HEADER_GROWTH new headers, their elements pushed on the Free
// List in index order. False when the table cannot grow.
bool grow_header_table();
// The element of a header; null for an index outside the table.
DLG_list_elem_s *elem_of(int dialog);

// Header status as list membership demands it.
DLG_header_status_t status_of_list(DLG_list_t kind);

// Unlinks `elem` from `kind`; validates the list afterwards at level 2.
void unlink(DLG_list_t kind, DLG_list_elem_s *elem);
// Pushes `elem` at the front of `kind`.
void push(DLG_list_t kind, DLG_list_elem_s *elem);
// Order of the dialog on the Active List: a newer dialog has a larger
// number; 0 when the dialog is not on the list.
std::uint64_t active_order(int dialog);

// ---- What headers and lists ask outside the family (dlg_header_services.cpp) ----
// Components and item-specific data.
void release_component_data(KVUI_descriptor_s *desc);
void free_component_items(KVUI_descriptor_s *desc);
// What a component frees of its own (the current release's: dlg_current.cpp).
void free_component(KVUI_descriptor_s *desc);
void free_component_mt_items(KVUI_descriptor_s *desc);
void release_item_data(KVUI_descriptor_s *desc);
// What the items of a dialog that stays up after its run own: their own
// text blocks, tree lists and component items.
void free_top_dialog_items(int dialog);
// The layout control parent of a header.
void delete_control_parent(KVUI_dialog_header_s *header);
// Reads every item's value back into its application variable.
void update_descriptor_app_vars(KVUI_descriptor_s *descs, int count);
// Asks whether typed text in another language may be lost; answers the
// box's response (-2 OK).
int ask_iti_loss_confirmation();

// Removes the event callback `proc` registered with `client_data` (the
// current release's: dlg_current.cpp; the earlier release removes by proc
// only).
void remove_event_cb(EVT_event_proc_t proc, void *client_data);

} // namespace kvui::dlg
