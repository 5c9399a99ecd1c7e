// The header table: growth in chunks that never move, lookup by index, the
// three depths of header initialisation and the release of what a header
// owns.
#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/desc.h>
#include "kvui/session/descriptors/desc_for_dialogs.h"
#include "kvui/session/dialogs/dlg_header_lookup.h"
#include "kvui/session/dialogs/dlg_internal.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include <kvui/tile.h>
#include <kvui/uicom.h>

using namespace kvui::dlg;

namespace {

constexpr int kAttributeWordDefault = 3;
constexpr int kReservedWord2Default = -1;

// Maps an index to its chunk and its slot in that chunk, with no range check, so the caller must
// keep `dialog` inside the table. With a growth of 4, dialog 9 is chunk 2, slot 1.
KVUI_dialog_header_s *header_at(const state_s &s, int dialog) {
  return &s.chunks[dialog / DLG_HEADER_GROWTH]->headers[dialog % DLG_HEADER_GROWTH];
}

KVUI_dialog_header_s *header_at(int dialog) { return header_at(state(), dialog); }

bool in_table(int dialog) { return dialog >= 0 && dialog < state().num_headers; }

// The memset zeroes every field not set below. `was_cached` is cleared before the reuse init,
// which therefore also resets the default action.
void init_new_header(KVUI_dialog_header_s *header) {
  std::memset(header, 0, sizeof *header);
  DLG__init_header_attributes(header, true);
  header->was_cached = 0;
  DLG__init_header_for_reuse(header);
  header->status = DLG_HEADER_FREE;
  header->top = 0;
  header->dialog_class = KVUI_DIALOG_CLASS_ORDINARY;
  header->desc_control_pos = DLG_NULL_DESC_POOL;
  header->descriptors = nullptr;
  header->callback_list = nullptr;
  header->cb_data = nullptr;
  header->dialog_id = DLG_NULL_DIALOG_ID;
  header->tile_dialog = TILE_NULL_DIALOG_INDEX;
  header->constructing = 0;
  header->can_cache = 0;
  header->rebuilding = 0;
  header->stranded = 0;
  header->safe = 0;
  header->property_page_number = 0;
  header->property_page_indexes = nullptr;
  header->reserved_word = 0;
  header->control_parent = nullptr;
  header->header_option = 1;
  header->requested_tile = TILE_null_tile;
}

} // namespace

namespace kvui::dlg {

// `num_headers` is a 16-bit count, so growth is refused once one more chunk would pass SHRT_MAX.
// Each step after the allocation assumes the chunk exists, and on a failed allocation nothing has
// changed.
bool grow_header_table() {
  state_s &s = state();
  if (s.num_headers > SHRT_MAX - DLG_HEADER_GROWTH) {
    report(std::source_location::current(), "The dialog header table is full (%d headers).",
           s.num_headers);
    return false;
  }
  auto *chunk = static_cast<header_chunk_s *>(
      SM_calloc_in_area(UICOM_ask_ui_area(), 1, sizeof(header_chunk_s)));
  if (!chunk)
    return false;
  s.chunks.push_back(chunk);
  const int first = s.num_headers;
  // The narrowing cannot overflow after the check above.
  s.num_headers = static_cast<std::int16_t>(first + DLG_HEADER_GROWTH);
  for (int i = 0; i < DLG_HEADER_GROWTH; ++i)
    s.header_addresses.push_back(&chunk->headers[i]);
  // `push_back` may have moved the address vector, so `header_lookup` is pointed at it again after
  // every growth. The headers themselves stay where they are.
  header_lookup = {s.header_addresses.data(), s.num_headers};
  for (int i = 0; i < DLG_HEADER_GROWTH; ++i) {
    init_new_header(&chunk->headers[i]);
    // Records the address so that `DLG_ask_header_dialog` can map it back to its index.
    s.index.header_number.insert(reinterpret_cast<std::uintptr_t>(&chunk->headers[i]), first + i);
    DLG_list_elem_s *elem = &chunk->elems[i];
    *elem = {DLG_NULL_DIALOG, DLG_NULL_DIALOG_ID, nullptr, nullptr};
    elem->dialog = first + i;
    push(DLG_FREE_LIST, elem);
  }
  return true;
}

std::size_t header_numbers_t::home(std::uintptr_t address) const {
  // Fibonacci hashing: the top bits of the product spread neighbouring
  // headers over the table.
  const std::uint64_t mixed = static_cast<std::uint64_t>(address) * 0x9E3779B97F4A7C15ull;
  // The mask needs a power-of-two slot count, which `insert` keeps (64, then doubling). It takes
  // the product's bits from bit 32 upward. An empty table would wrap the mask, so both callers
  // rule that case out first.
  return static_cast<std::size_t>(mixed >> 32) & (m_slots.size() - 1);
}

void header_numbers_t::insert(std::uintptr_t address, int dialog) {
  // Keeps the table at most half full. For example, with 32 of 64 slots used, the 33rd insert
  // gives 2*33 = 66 > 64, so the table grows to 128. The very first insert grows from 0 slots to
  // 64.
  if (2 * (m_used + 1) > m_slots.size()) {
    std::vector<slot_s> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 64 : 2 * old.size(), slot_s{});
    // The rehash reinserts through `insert` with `m_used` reset. The old entries fill at most half
    // the new table, so it never grows again midway.
    m_used = 0;
    for (const slot_s &slot : old)
      if (slot.address != 0)
        insert(slot.address, slot.dialog);
  }
  std::size_t i = home(address);
  // Linear probing stops at a free slot or at the same address. A repeated address overwrites its
  // dialog without raising `m_used`.
  while (m_slots[i].address != 0 && m_slots[i].address != address)
    i = (i + 1) & (m_slots.size() - 1);
  if (m_slots[i].address == 0)
    ++m_used;
  m_slots[i] = {address, dialog};
}

int header_numbers_t::find(std::uintptr_t address) const {
  if (address == 0 || m_slots.empty())
    return -1;
  // The loop always ends, because a half-full table always has a free slot further along the
  // probe.
  for (std::size_t i = home(address);; i = (i + 1) & (m_slots.size() - 1)) {
    if (m_slots[i].address == address)
      return m_slots[i].dialog;
    if (m_slots[i].address == 0)
      return -1;
  }
}

DLG_list_elem_s *elem_of(int dialog) {
  if (!in_table(dialog))
    return nullptr;
  return &state().chunks[dialog / DLG_HEADER_GROWTH]->elems[dialog % DLG_HEADER_GROWTH];
}

} // namespace kvui::dlg

// ---- Table access ---------------------------------------------------------------

kvui::dlg::header_lookup_s kvui::dlg::header_lookup;

// Answers headers of any status. An index outside the table is reported only while checking.
KVUI_dialog_header_s *DLG__ask_header(int dialog) {
  if (KVUI_dialog_header_s *header = header_or_null(dialog))
    return header;
  if (checking())
    report(std::source_location::current(), "DLG__ask_header sent dialog (%d) out of range",
           dialog);
  return nullptr;
}

// Answers only an active header. While checking, the lists are printed before the report to show
// where the dialog stands.
KVUI_dialog_header_s *DLG_ask_header(int dialog) {
  KVUI_dialog_header_s *header = DLG__ask_header(dialog);
  if (header && header->status == DLG_HEADER_ACTIVE)
    return header;
  if (checking()) {
    DLG_print_lists(false, false);
    report(std::source_location::current(), "DLG_ask_header given a non-active dialog (%d).",
           dialog);
  }
  return nullptr;
}

int DLG_ask_header_dialog(const KVUI_dialog_header_s *header) {
  // Addresses are compared as numbers, so any pointer may be asked about.
  const int found = state().index.header_number.find(reinterpret_cast<std::uintptr_t>(header));
  // A null header hashes to 0, which `find` answers with -1, so null and unknown addresses both
  // end in the report and `DLG_NULL_DIALOG`.
  if (header && found >= 0)
    return found;
  ERROR_check(false, "0 <= dialog && dialog < num_headers");
  return DLG_NULL_DIALOG;
}

DLG_header_status_t DLG_ask_header_status(const KVUI_dialog_header_s *header) {
  // A null header reads as free.
  if (!ERROR_check(header != nullptr, "header != NULL"))
    return DLG_HEADER_FREE;
  return header->status;
}

void DLG__set_header_status(KVUI_dialog_header_s *header, DLG_header_status_t status) {
  // An out-of-range status is reported and leaves the header unchanged.
  if (!ERROR_check(header != nullptr, "header != NULL") ||
      !ERROR_check(status >= DLG_HEADER_FREE && status < DLG_num_header_status,
                   "status >= 0 && status < DLG_num_header_status"))
    return;
  header->status = status;
}

int DLG_ask_num_headers() { return state().num_headers; }

// ---- Initialisation -------------------------------------------------------------

void DLG__init_header_attributes(KVUI_dialog_header_s *header, bool full) {
  if (!ERROR_check(header != nullptr, "header != NULL"))
    return;
  KVUI_dialog_attributes_s &a = header->attributes;
  a.title = nullptr;
  a.caller_text = nullptr;
  a.attribute_words[0] = 0;
  a.attribute_words[1] = 0;
  a.name = nullptr;
  // A partial init (used for cached headers) resets only the title, caller text, first two
  // attribute words and name. The prompt and property titles are kept.
  if (!full)
    return;
  a.prompt = nullptr;
  a.property_titles = nullptr;
  a.translate_labels = 1;
  a.attribute_word = kAttributeWordDefault;
  a.has_item_texts = 0;
  a.last_attribute_word = 0;
}

void DLG__set_allocation_attributes(KVUI_dialog_header_s *header, const char *prompt,
                                    const char *caller_text, int num_pages) {
  if (!ERROR_check(header != nullptr, "header != NULL"))
    return;
  if (!ERROR_check(num_pages >= 0, "num_pages >= 0"))
    num_pages = 0;
  KVUI_dialog_attributes_s &a = header->attributes;
  // The old prompt and titles are freed before the full init nulls their pointers, which would
  // otherwise lose them.
  SM_free(a.prompt);
  SM_free(a.property_titles);
  DLG__init_header_attributes(header, true);
  // The prompt is copied, but `caller_text` is stored as the pointer given.
  a.prompt = SM_string_copy(prompt);
  a.caller_text = caller_text;
  a.translate_labels = 1;
  // A zeroed array of `num_pages` title pointers. A negative count was reported and treated as 0,
  // leaving no array.
  a.property_titles =
      num_pages > 0 ? static_cast<char **>(SM_calloc_persistent(num_pages, sizeof(char *)))
                    : nullptr;
}

namespace {
// What a header forgets of its previous run, whether it is reused or cached.
void forget_previous_run(KVUI_dialog_header_s &h) {
  h.selection = nullptr;
  h.panic_cb = nullptr;
  h.panic_data = nullptr;
  h.dialog_bar_data = nullptr;
  h.popup_list = nullptr;
  h.being_destroyed = 0;
  h.nav_sens = DLG_DEFAULT_NAV_SENS;
  h.nav_vis = DLG_DEFAULT_NAV_VIS;
  h.nav_btn_style = DLG_NAV_BTN_STYLE_NONE;
}
} // namespace

void DLG__init_header_for_reuse(KVUI_dialog_header_s *header) {
  if (!ERROR_check(header != nullptr, "header != NULL"))
    return;
  KVUI_dialog_header_s &h = *header;
  forget_previous_run(h);
  h.nextAvailable = 0;
  h.has_nav_buttons = 1;
  h.relaxed = 0;
  h.visibility = 1;
  h.iti = 0;
  h.iti_failed = 0;
  h.parent_kind = 0;
  h.modal = 0;
  h.fix_position = 0;
  h.default_page = 0;
  h.tabs_per_row_hint = 0;
  h.ok_sens_in_default_action = 1;
  h.reserved_word2 = kReservedWord2Default;
  h.steps_mt_index = -1;
  h.client_data = nullptr;
  h.initial_focus = 1;
  h.input_field = 0;
  h.static_gwif = 0;
  h.dialog_vis = 0;
  h.dialog_accel_count = 0;
  h.dialog_accels = nullptr;
  h.item_accel_count = 0;
  h.item_accels = nullptr;
  h.accel_flags = 0;
  h.option_byte = 1;
  h.is_uicomponent = 0;
  h.quick_pick = 0;
  // A cached header keeps its default action across runs.
  if (!h.was_cached) {
    h.default_action = nullptr;
    h.default_action_type = KVUI_NULL_DESCRIPTOR;
  }
}

// Frees every descriptor's callbacks and then the arrays the header owns, then reinitialises it
// for reuse. It returns -1 on every path.
int DLG__clear_header_for_reuse(KVUI_dialog_header_s *header) {
  if (!ERROR_check(header != nullptr, "header != NULL"))
    return -1;
  KVUI_dialog_header_s &h = *header;
  h.rebuilding = 0;
  if (h.descriptors) {
    // An array still registered in a pool would leave the pool pointing at
    // freed memory.
    if (h.desc_control_pos != DLG_NULL_DESC_POOL)
      DESC_null_descriptor_pool(header);
    for (int i = 0; i < h.nextAvailable; ++i) {
      SM_free(h.descriptors[i].callbacks);
      h.descriptors[i].callbacks = nullptr;
    }
    SM_free(h.descriptors);
    h.descriptors = nullptr;
  }
  SM_free(h.callback_list);
  h.callback_list = nullptr;
  SM_free(h.cb_data);
  h.cb_data = nullptr;
  SM_free(h.attributes.prompt);
  h.attributes.prompt = nullptr;
  // Zero pages must mean no page arrays. Both arrays are freed whatever the check finds.
  if (h.property_page_number <= 0) {
    ERROR_check(h.property_page_indexes == nullptr && h.attributes.property_titles == nullptr,
                "property_page_indexes == NULL && property_titles == NULL");
  }
  SM_free(h.property_page_indexes);
  h.property_page_indexes = nullptr;
  SM_free(h.attributes.property_titles);
  h.attributes.property_titles = nullptr;
  h.property_page_number = 0;
  // This must come last, because it resets `nextAvailable`, which the loop above uses as the
  // descriptor count.
  DLG__init_header_for_reuse(header);
  return -1;
}

void DLG__release_descriptors_and_tile(KVUI_dialog_header_s *header) {
  if (!ERROR_check(header != nullptr, "header != NULL"))
    return;
  // The control parent goes first. It clears the descriptors' pointers to the controls it owns
  // before deleting them, so the release below never meets them.
  delete_control_parent(header);
  if (header->descriptors && header->nextAvailable > 0)
    kvui::desc::release_for_good(header->descriptors, header->nextAvailable);
  if (header->tile_dialog != TILE_NULL_DIALOG_INDEX) {
    TILE_free_dialog(header->tile_dialog, header->quick_pick != 0);
    // Resetting the tile index stops a second call from freeing the tile again.
    header->tile_dialog = TILE_NULL_DIALOG_INDEX;
  }
}

// A cached header keeps its descriptors and tile. Only its run state, the partial attributes and
// the descriptors' application pointers are reset.
void DLG__prepare_cached_header(KVUI_dialog_header_s *header) {
  if (!ERROR_check(header != nullptr, "header != NULL"))
    return;
  KVUI_dialog_header_s &h = *header;
  forget_previous_run(h);
  DLG__init_header_attributes(header, false);
  if (h.descriptors && h.nextAvailable > 0)
    DESC_init_descriptors_app_ptrs(h.descriptors, h.nextAvailable);
}

// ---- Diagnostics ----------------------------------------------------------------

void DLG_print_dialog_headers() {
  const state_s &s = state();
  std::string text;
  char line[160];
  // Each line is cut at 160 characters. The whole text is built first, then written once to the
  // error log and once to stdout.
  std::snprintf(line, sizeof line, "Dialog headers: num allocated %d\n", s.num_headers);
  text += line;
  for (int dialog = 0; dialog < s.num_headers; ++dialog) {
    const KVUI_dialog_header_s *h = header_at(dialog);
    if (h->status == DLG_HEADER_FREE) {
      std::snprintf(line, sizeof line, "Header %3d free, descs %d %p\n", dialog, h->nextAvailable,
                    static_cast<void *>(h->descriptors));
    } else {
      const char *status = h->status == DLG_HEADER_ACTIVE   ? "active"
                           : h->status == DLG_HEADER_CACHED ? "cached"
                                                            : "** unknown status **";
      std::snprintf(line, sizeof line, "Header %3d, %s, dialog class %d, descs %d %p\n", dialog,
                    status, static_cast<int>(h->dialog_class), h->nextAvailable,
                    static_cast<void *>(h->descriptors));
    }
    text += line;
  }
  ERROR_lprintf("%s", text.c_str());
  std::fputs(text.c_str(), stdout);
}
