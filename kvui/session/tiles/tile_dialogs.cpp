// The tile-dialog table: records of the native windows in which dialogs
// stand. Records are freed and reused, never removed, and live in chunks that
// never move: the windowing layer keeps their addresses, and a caller may hold
// one across the creation of another dialog.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/session/tiles/tile_internal.h"
#include "winlayer/graphics/uip.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"

namespace kvui::tile {
namespace {

state_s g_state;

// Builds the text that fail_with_dump logs and TILE__print_dialogs writes. It starts with the
// title, then gives one line for each index below count: a numbered "free" line, or the record's
// is_gt flag (prefixed with "!" when false) followed by its mapped flag.
std::string dump() {
  std::string out = text::DUMP_TITLE;
  for (int index = 0; index < state().count; ++index) {
    const TILE__dialog_info_s *record = record_at(static_cast<TILE_dialog_index_t>(index));
    if (record->free) {
      out += format(text::DUMP_FREE, index);
      continue;
    }
    if (!record->is_gt)
      out += "!";
    out += "is_gt, ";
    out += "is_mapped = ";
    out += record->mapped ? "TRUE\n" : "FALSE\n";
  }
  return out;
}

// A validation failure: the table dump, then the internal error.
void fail_with_dump(const std::string &message) {
  // The dump is logged before the internal error is raised, so the report shows the table as it
  // stood when validation failed.
  ERROR_lprintf("%s", dump().c_str());
  ERROR_internal(message.c_str());
}

// True when a persistent dialog may reuse the record, because it has no tile or its tile is
// persistent. A freed record keeps its tile, so this test decides which free set the record joins.
bool persistent_may_stand_in(const TILE__dialog_info_s *record) {
  return record->tile == nullptr || record->tile->type == TILE_persistent;
}

// Files a free record in exactly one of the two sets, chosen by its current tile. record_at must
// already accept the index, so the table count has to cover it before this is called.
void mark_free(int index) {
  state_s &s = state();
  const auto slot = static_cast<std::size_t>(index);
  if (persistent_may_stand_in(record_at(static_cast<TILE_dialog_index_t>(index))))
    s.free_for_any.set(slot);
  else
    s.free_for_others.set(slot);
}

// Clears the index from both sets, so the caller need not know which set holds it.
void mark_used(int index) {
  state_s &s = state();
  s.free_for_any.reset(static_cast<std::size_t>(index));
  s.free_for_others.reset(static_cast<std::size_t>(index));
}

// The lowest free record that may stand in `type`, from the free sets. An
// entry found out of date (the record was taken or its tile changed) is
// put right and the search goes on.
int lowest_free(TILE_index_t type) {
  state_s &s = state();
  for (;;) {
    // A persistent request looks only in free_for_any. Any other type takes the lower of the two
    // sets' first slots.
    std::size_t slot = s.free_for_any.first();
    if (type != TILE_persistent)
      slot = std::min(slot, s.free_for_others.first());
    if (slot == kvui::slot_bitmap::none)
      return -1;
    const int index = static_cast<int>(slot);
    const TILE__dialog_info_s *record = record_at(static_cast<TILE_dialog_index_t>(index));
    const bool listed_for_any = s.free_for_any.test(slot);
    // A listed slot whose record is now in use, or outside the table, is dropped from both sets
    // and the scan starts again.
    if (record == nullptr || !record->free) {
      mark_used(index);
      continue;
    }
    // The record's tile changed after it was filed, and TILE__set_dialog_tile does not refile it.
    // So the record is moved to the matching set and the scan repeats. For a persistent request it
    // may then no longer qualify.
    if (listed_for_any != persistent_may_stand_in(record)) {
      mark_used(index);
      mark_free(index);
      continue;
    }
    return index;
  }
}

// The first free record that may stand in `type` (persistent dialogs reuse
// only persistent tiles); the table grows by one chunk when none qualifies.
// The null index when it cannot grow.
TILE_dialog_index_t TILE__find_free_dialog(TILE_index_t type) {
  state_s &s = state();
  // Reuse comes first. The table grows only when no free record qualifies, and it never shrinks,
  // so an index keeps naming the same record.
  if (const int index = lowest_free(type); index >= 0)
    return static_cast<TILE_dialog_index_t>(index);
  // Growth is refused once a whole chunk no longer fits under MAX_RECORDS. With count 32764, 32764
  // + 4 = 32768 exceeds 32767, so 32764 records is the largest table.
  if (s.count + RECORDS_PER_CHUNK > MAX_RECORDS) {
    ERROR_internal(format(text::TABLE_FULL, static_cast<int>(s.count)).c_str());
    return TILE_NULL_DIALOG_INDEX;
  }
  // Each chunk is allocated on its own and only its pointer goes into the vector, so when the
  // vector grows it moves pointers, never records.
  auto *chunk = static_cast<TILE__dialog_info_s *>(
      SM_calloc_persistent(RECORDS_PER_CHUNK, sizeof(TILE__dialog_info_s)));
  if (chunk == nullptr) {
    ERROR_internal(format(text::TABLE_FULL, static_cast<int>(s.count)).c_str());
    return TILE_NULL_DIALOG_INDEX;
  }
  // init_record marks each new record free, with no tile and the default resize and position
  // settings.
  for (int i = 0; i < RECORDS_PER_CHUNK; ++i)
    init_record(&chunk[i], true);
  s.chunks.push_back(chunk);
  const auto first = static_cast<TILE_dialog_index_t>(s.count);
  // count is raised before mark_free, which reaches each record through record_at's range check.
  // Example: with count 8, first is 8, count becomes 12, and slots 8 to 11 become free.
  s.count = static_cast<std::uint16_t>(s.count + RECORDS_PER_CHUNK);
  for (int i = 0; i < RECORDS_PER_CHUNK; ++i)
    mark_free(first + i);
  // The returned record is still flagged free; TILE_create_dialog claims it.
  return first;
}

} // namespace

state_s &state() { return g_state; }

// The table pointer stays in the session state after the first lookup, so forget_tables makes the
// next call look it up again.
TILE_dialog_table_s *dialog_table() { return kvui::window_table(g_state.dialog_table, TILE_DIALOG_TABLE); }
TILE_area_table_s *area_table() { return kvui::window_table(g_state.area_table, TILE_AREA_TABLE); }
void forget_tables() {
  g_state.dialog_table = nullptr;
  g_state.area_table = nullptr;
}

TILE__dialog_info_s *record_at(TILE_dialog_index_t index) {
  if (index < 0 || index >= g_state.count)
    return nullptr;
  // Chunk first, then the slot within it: index 6, with four records per chunk, is chunk 1, slot
  // 2.
  return &g_state.chunks[index / RECORDS_PER_CHUNK][index % RECORDS_PER_CHUNK];
}

TILE__dialog_info_s *validate_tile_dialog(TILE_dialog_index_t index, Free free) {
  // Only checking runs report. The null, range and free tests still decide the result in every
  // run.
  const bool checking = ERROR_ask_checking_level() > 0;
  if (index == TILE_NULL_DIALOG_INDEX) {
    if (checking)
      fail_with_dump(text::NULL_INDEX);
    return nullptr;
  }
  TILE__dialog_info_s *record = record_at(index);
  if (record == nullptr) {
    if (checking)
      fail_with_dump(format(text::OUT_OF_RANGE, index, static_cast<int>(g_state.count)));
    return nullptr;
  }
  // A free record where none is allowed is reported but still returned, so callers go on and act
  // on it.
  if (free == Free::refused && record->free && checking)
    fail_with_dump(format(text::ILLEGALLY_FREE, index));
  return record;
}

TILE__dialog_info_s *validate_masked(TILE_dialog_index_t index, std::uint8_t mask) {
  TILE__dialog_info_s *record = validate_tile_dialog(index);
  // The mask check's outcome is not used; the record comes back whatever the mask is.
  ERROR_check(mask >= TILE_MIN_WIDGET_MASK && mask <= TILE_MAX_WIDGET_MASK, text::MASK_RANGE);
  return record;
}

void init_record(TILE__dialog_info_s *record, bool clear_tile) {
  // The tile pointer is read before the reset so that, when clear_tile is false, a freed record
  // keeps its tile for later reuse.
  TILE__tile_s *tile = record->tile;
  *record = TILE__dialog_info_s{};
  record->free = true;
  record->pos_persistent = true;
  record->allow_resize = UICOM_ALLOW_RESIZE_NONE_MASK;
  record->requested_tile = TILE_null_tile;
  record->tile = clear_tile ? nullptr : tile;
}

// Needs both a checking run and the tile-manager debug flag, so no trace text is built otherwise.
bool tracing() {
  return ERROR_ask_checking_level() > 0 && RDEBUG_ask_flag(TOKEN_TILE_MANAGER, RDEBUG_FLAG_ON);
}

void trace(const char *format, ...) {
  va_list args;
  va_start(args, format);
  // The text is formatted once, then passed as a "%s" argument with a newline added, so any
  // characters in it are not read as format directives a second time.
  const std::string text = kvui::vformat(format, args);
  va_end(args);
  ERROR_trace("%s\n", text.c_str());
}

} // namespace kvui::tile

using namespace kvui::tile;

TILE_dialog_index_t TILE_create_dialog(void *parent, TILE_flags_t *request) {
  // The request supplies both the tile type that picks a record and every field copied into that
  // record.
  if (!ERROR_check(request != nullptr, "request != NULL"))
    return TILE_NULL_DIALOG_INDEX;
  // request->tile holds the type that TILE_ask_next stored. It decides whether a record whose tile
  // is not persistent may be reused.
  const TILE_dialog_index_t index = TILE__find_free_dialog(request->tile);
  TILE__dialog_info_s *record = record_at(index);
  if (record == nullptr)
    return TILE_NULL_DIALOG_INDEX;
  // The record is claimed before the windowing layer is called, so any dialog created in the
  // meantime gets a different index.
  record->free = false;
  mark_used(index);
  record->input_field = request->input_field;
  record->is_gt = request->is_gt;
  record->num_property_pages = request->num_property_pages;
  record->tabs_per_row_hint = request->tabs_per_row_hint;
  record->bottom_attached = request->bottom_attached;
  record->requested_tile = request->requested_tile;
  record->parented = request->parent_kind == TILE_PARENT_KIND_PARENTED;
  // The windowing layer receives the record's address together with the index, the parent and the
  // request.
  call_slot_void(dialog_table(), &TILE_dialog_table_s::create_dialog, index, record, parent,
                 request);
  return index;
}

int TILE_free_dialog(TILE_dialog_index_t tile_dialog, bool flag) {
  TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  if (record == nullptr)
    return 0;
  TILE_dialog_table_s *table = dialog_table();
  // Widgets are unmanaged before the window is freed, and the record is reset only after the
  // windowing layer has finished with it.
  call_slot_void(table, &TILE_dialog_table_s::unmanage_widgets, record, TILE_WIDGETS_WHOLE);
  // An input field's window always goes at once.
  const int result = call_slot(table, &TILE_dialog_table_s::free_dialog, 0, record->handle,
                               flag || record->input_field, record);
  // The tile is kept, so a later dialog that reuses this record reuses its tile as well; mark_free
  // then files the record according to that tile.
  init_record(record, false);
  mark_free(tile_dialog);
  return result;
}

bool TILE_is_dialog_free(TILE_dialog_index_t tile_dialog) {
  // Free::allowed, because here a free record is an answer rather than an error.
  const TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog, Free::allowed);
  return record != nullptr && record->free;
}

bool TILE_is_dialog_shown(TILE_dialog_index_t tile_dialog) {
  const TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog, Free::allowed);
  // The free test keeps the answer false for a free record, whatever its mapped flag holds.
  return record != nullptr && !record->free && record->mapped;
}

TILE__dialog_info_s *TILE__ask_dialog_info(TILE_dialog_index_t tile_dialog) {
  return validate_tile_dialog(tile_dialog);
}

TILE__tile_s *TILE_ask_dialog_tile(TILE_dialog_index_t tile_dialog) {
  const TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  return record != nullptr ? record->tile : nullptr;
}

void TILE__set_dialog_tile(TILE_dialog_index_t tile_dialog, TILE__tile_s *tile) {
  if (TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog))
    record->tile = tile;
}

TILE_index_t TILE_ask_tile_location(TILE_dialog_index_t tile_dialog) {
  const TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  // When the record has no tile, TILE_ask_tile_type reports it and answers TILE_null_tile.
  return record != nullptr ? TILE_ask_tile_type(record->tile) : TILE_null_tile;
}

bool TILE__is_dialog_gt(TILE_dialog_index_t tile_dialog) {
  const TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  return record != nullptr && record->is_gt;
}

bool TILE__is_dialog_mapped(TILE_dialog_index_t tile_dialog) {
  const TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  const bool mapped = record != nullptr && record->mapped;
  if (tracing())
    trace(text::IS_MAPPED_TRACE, tile_dialog, mapped ? "MAPPED" : "UNMAPPED");
  return mapped;
}

void TILE__set_dialog_mapped(TILE_dialog_index_t tile_dialog, bool mapped) {
  if (TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog))
    record->mapped = mapped;
}

void TILE_set_property_page_number(TILE_dialog_index_t tile_dialog, int count) {
  TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  // A count of zero or less leaves the stored number unchanged.
  if (record != nullptr && count > 0)
    record->num_property_pages = count;
}

int TILE_ask_property_page_number(TILE_dialog_index_t tile_dialog) {
  const TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  return record != nullptr ? record->num_property_pages : 0;
}

void TILE_set_dialog_allow_resize(TILE_dialog_index_t tile_dialog, int mask) {
  if (TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog))
    record->allow_resize = mask;
}

int TILE_ask_dialog_allow_resize(TILE_dialog_index_t tile_dialog) {
  const TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  return record != nullptr ? record->allow_resize : 0;
}

void TILE_set_pos_persistent(TILE_dialog_index_t tile_dialog, bool on) {
  if (TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog))
    record->pos_persistent = on;
}

bool TILE_ask_pos_persistent(TILE_dialog_index_t tile_dialog) {
  const TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  return record != nullptr && record->pos_persistent;
}

void *TILE_ask_dialog_handle(TILE_dialog_index_t tile_dialog) {
  const TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  return record != nullptr ? record->handle : nullptr;
}

bool TILE__ask_dialog_has_bottom_attachment(TILE_dialog_index_t tile_dialog) {
  const TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  return record != nullptr && record->bottom_attached;
}

void TILE__print_dialogs(std::FILE *stream) {
  if (stream != nullptr)
    std::fputs(dump().c_str(), stream);
}

void TILE__forget_tables_for_tests() { forget_tables(); }

void TILE__reset_for_tests() {
  state_s &s = state();
  for (TILE__dialog_info_s *chunk : s.chunks)
    SM_free(chunk);
  // Tiles live in the "UI Tools Area"; free those whose area still holds them.
  for (TILE__tile_s *tile : s.tiles) {
    // Tiles whose block no longer belongs to any area are skipped rather than freed.
    if (SM_ask_block_area(tile) != SM_null_area_id)
      SM_free(tile);
  }
  // Replacing the whole state also drops the cached windowing tables, the free sets and the area
  // settings.
  s = state_s{};
}

namespace {
// Registers TILE__reset_for_tests with the session under this name.
const kvui::session_registration session_registration{"tile dialogs and areas", TILE__reset_for_tests};
} // namespace
