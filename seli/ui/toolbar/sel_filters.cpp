// The selection toolbar's filter boxes: the scope, type, layer and name
// combo boxes registered at start-up, choosing a type entry, keeping the
// type list in step with the context (SEL_update_toolbar,
// SEL_update_toolbar_filters), the deferred type-filter request, the
// filter-changed bits and Reset.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "bootstate/state_mgr.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/model/model.h"
#include "seli/ui/toolbar/sel_filters_internal.h"
#include "seli/ui/types/types_internal.h"
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_toolbar.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_ui.h>
#include <kvui/tbr.h>
#include <kvui/uico.h>

using sel::filters::BOX_COUNT;
using sel::filters::LAYER_BOX;
using sel::filters::NAME_BOX;
using sel::filters::SCOPE_BOX;
using sel::filters::TYPE_BOX;

namespace {

// States of the toolbar's state object that the filters read or set.
constexpr int STATE_NO_SELECTION = 1;
constexpr int STATE_CLASS_DIALOG = 2;

// Bits of a context's changed_bits byte. SEL_set_reset_button and set_changed set and clear them,
// and SEL_update_toolbar walks every one of them except CHANGED_OTHER.
constexpr std::uint8_t CHANGED_COLOUR = SEL_FILTER_CHANGED_COLOUR;
constexpr std::uint8_t CHANGED_LAYER = SEL_FILTER_CHANGED_LAYER;
constexpr std::uint8_t CHANGED_TYPE = SEL_FILTER_CHANGED_TYPE;
constexpr std::uint8_t CHANGED_DISPLAY = SEL_FILTER_CHANGED_DISPLAY;
constexpr std::uint8_t CHANGED_ATTRIBUTE = SEL_FILTER_CHANGED_ATTRIBUTE;
constexpr std::uint8_t CHANGED_OTHER = SEL_FILTER_CHANGED_OTHER;

constexpr std::uint32_t FILTER_CHANGED_FROM_TOOLBAR = 0x04; // bit of the filter's option word
// A context whose type from SEL_ask_type shares none of these bits gets only the fingerprint and
// edge-highlight updates from SEL_update_toolbar.
constexpr std::uint32_t GESTURES_THAT_SELECT = 0x04 | 0x08 | 0x10 | 0x20 | 0x200000;
// Bit of a context's disabled_tb_items. When it is set, SEL_update_toolbar_filters returns 0 for
// that context.
constexpr std::uint32_t DISABLED_FILTERING = 0x02;
// If the context's type has either bit, the name selection passes true as the third argument of
// GIT_select_by_name.
constexpr std::uint32_t FIND_ALL_NAMES = 0x10 | 0x20;
// Index given to the type box to show no entry. It is also the layer box's shown index until layer
// entries are set.
constexpr int NO_VALUE_INDEX = SEL_DFIL_NO_ENTRY;
constexpr int ALL_FONTS = 0xFE;  // fonts 1 to 7
constexpr int ALL_WIDTHS = 0x07; // widths 0 to 2

// ---- The combo-box table -----------------------------------------------------------
void scope_activate_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *);
// Declared ahead so the sel::filters wrappers further down can forward to them before their
// definitions.
void scope_init_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *);
void type_init_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *);
void layer_activate_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *);
void layer_refill_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *);
void name_activate_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *);

// Entries of the scope box. scope_activate_cb only accepts positions inside this array, so a scope
// index that comes from the box is 0 or 1.
constexpr const char *SCOPE_ITEMS[] = {"Entire Assembly", "Within Work Part Only"};
// Size of the name history. remember_name drops the oldest name when a new one arrives and every
// slot is taken.
constexpr int NAME_HISTORY = 10;

// A type-filter choice saved by SEL_set_type_filter_index when it is deferred.
// SEL_update_toolbar_filters serves it only for the context it was made for, and
// SEL_forget_type_filter_request drops it.
struct deferred_s {
  bool pending = false;
  // When set, value is a row value (row_of + 1), not a label index; choose resolves it through
  // label_of_row_value.
  bool by_row = false;
  int value = 0;
  // The context that was current when the request was made, compared by address only.
  KVUI_selection_s *context = nullptr;
};

// The module's whole state, kept in one instance s. The session registration below replaces it
// with defaults on reset and digests it.
struct state_s {
  bool initialised = false;
  std::array<TBR_combobox_s *, BOX_COUNT> boxes{};
  int scope_index = 0;
  // Last type-box position chosen or shown. -1 means nothing is chosen, which
  // SEL_ask_type_filter_index reports as 0.
  int remembered_index = -1;
  // While set, sel__set_filter_type_as_selected rebuilds the rows instead of applying a choice.
  // SEL_update_toolbar_filters clears it.
  bool rebuild = false;
  deferred_s deferred;
  std::array<std::string, NAME_HISTORY> names{}; // most recent first, empty where unused
  // Last text given to SEL_set_type_filter_index_by_label. The flag tells a null text apart from
  // an empty one, so SEL_ask_type_filter_label can return null.
  std::string chosen_label;
  bool has_chosen_label = false;
  // What SEL_toolbar_set_layer_box last put in the layer box. It is stored even when the box does
  // not exist yet, and SEL_toolbar_ask_layer_box hands it back.
  std::vector<std::string> layer_entries;
  int layer_shown = NO_VALUE_INDEX;
  // Per-context toolbar state keyed by the context's address. SEL_ask_toolbar_filter_state creates
  // a default entry the first time a context is asked for.
  std::unordered_map<const KVUI_selection_s *, SEL_toolbar_filter_state_s> contexts;
  // Calls made to SEL_update_toolbar and SEL_update_toolbar_filters, counted before any early
  // return. The two SEL__ask functions at the end read them.
  int toolbar_updates = 0;
  int filter_updates = 0;
};
state_s s;
// On a normal-phase reset the whole state becomes default: box pointers, name history, deferred
// request and every per-context entry are dropped. The digest is kvui::record_digest of s.
const kvui::session_registration reg{"selection ui", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// ---- Context helpers ----------------------------------------------------------------------

SEL_toolbar_filter_state_s &tb(const KVUI_selection_s *c) { return *SEL_ask_toolbar_filter_state(c); }

SEL_type_filter_labels_s *labels_of(KVUI_selection_s *c) { return SEL_ask_context_type_labels(c); }

// The context's rows and labels, rebuilt from its filter.
void rebuild_rows(KVUI_selection_s *c) {
  auto *labels = labels_of(c);
  // Labels are made on first need, zero-filled in persistent memory, and stored in the context's
  // table slot 0.
  if (labels == nullptr) {
    labels = static_cast<SEL_type_filter_labels_s *>(SM_calloc_persistent(1, sizeof(SEL_type_filter_labels_s)));
    c->dfil.tables[0] = labels;
  }
  // The rows already in slot 1 go to SEL_build_type_filter_list, which may return another pointer.
  // The result goes back into slot 1 and its count into word_before_count, where
  // SEL_ask_type_filter_table reads it.
  auto *rows = static_cast<SEL_type_row_s *>(c->dfil.tables[1]);
  int count = 0;
  SEL_build_type_filter_list(c, labels, &rows, &count);
  c->dfil.tables[1] = rows;
  c->dfil.word_before_count = count;
}

// Copies the context's filter bits into its backup. Reset and the entry-0 path of
// sel__set_filter_type_as_selected copy them back later.
void take_backup(KVUI_selection_s *c) {
  sel::types::copy_bits_out(c->filter, tb(c).backup);
  tb(c).backup_taken = true;
}

bool persistent_active() { return SEL_PSCM_pers_is_active(); }

bool standard_mode(int mode) { return mode >= 0 && mode < SEL_STD_MODE_COUNT; }

// The procedures of the current mode of the persistent context, standard
// or application's.
void mode_procs(int mode, SEL_mode_populate_fn_t *populate, SEL_mode_selected_fn_t *selected) {
  *populate = nullptr;
  *selected = nullptr;
  // A mode in neither range leaves both procedures null, which callers take as the mode having no
  // list of its own. Application modes are counted from 0 by subtracting SEL_FIRST_APP_MODE.
  if (standard_mode(mode))
    SEL_ask_standard_mode_procs(mode, populate, selected, nullptr);
  else if (mode >= SEL_FIRST_APP_MODE && mode < SEL_MODE_SLOTS)
    SEL_ask_extended_mode_procs(mode - SEL_FIRST_APP_MODE, populate, selected, nullptr);
}

// Loads every label of the context into the type box. A missing box or missing labels leave the
// box's earlier list in place.
void load_type_box(KVUI_selection_s *c) {
  TBR_combobox_s *box = s.boxes[TYPE_BOX];
  const SEL_type_filter_labels_s *labels = labels_of(c);
  if (box == nullptr || labels == nullptr)
    return;
  MT_set_toolbar_combobox_items(box, labels->count, labels->labels);
}

// Gives 0 for a null context or for one without labels.
int label_count(KVUI_selection_s *c) {
  const SEL_type_filter_labels_s *labels = c != nullptr ? labels_of(c) : nullptr;
  return labels != nullptr ? labels->count : 0;
}

// Selects an entry of the type box (the no-value index shows none).
void show_type_entry(int index) {
  if (TBR_combobox_s *box = s.boxes[TYPE_BOX]; box != nullptr)
    MT_select_toolbar_combobox_value(box, index);
}

// Resolves a by-row value to its label index: -1 when no label stands for it.
int label_of_row_value(KVUI_selection_s *c, int value) {
  const SEL_type_filter_labels_s *labels = c != nullptr ? labels_of(c) : nullptr;
  // Index 0 is never searched, and a value of 0 never gets here because choose handles it first.
  // Example: value 3 matches the label whose row_of is 2.
  if (labels == nullptr || labels->count < 2)
    return -1;
  for (int i = 1; i < labels->count; ++i)
    if (labels->row_of[i] + 1 == value)
      return i;
  return -1;
}

// Shows and applies a type entry. A by-row value of 0 stays index 0. A by-row value that no label
// stands for is ignored, leaving both box and filter unchanged. Example: value 5 with row_of[2] ==
// 4 shows entry 2 and selects it.
void choose(KVUI_selection_s *c, int value, bool by_row) {
  int index = value;
  if (by_row && value != 0) {
    index = label_of_row_value(c, value);
    if (index < 0)
      return;
  }
  show_type_entry(index);
  SEL_type_filter_select(index);
}

// ORs in every font and width bit, keeping any other bits already set.
void enable_fonts_and_widths(KVUI_selection_s *c) {
  c->full_filter.fonts |= ALL_FONTS;
  c->full_filter.widths |= ALL_WIDTHS;
}

} // namespace

// Null gives null; any other context gets its entry, created on first request. tb() dereferences
// the result, so it needs a non-null context. References into an unordered_map stay valid when
// later entries are added.
SEL_toolbar_filter_state_s *SEL_ask_toolbar_filter_state(const KVUI_selection_s *context) {
  return context != nullptr ? &s.contexts[context] : nullptr;
}

// ---- Shared with the other filter files ---------------------------------------------------

TBR_combobox_s *sel::filters::type_box() { return s.boxes[TYPE_BOX]; }
TBR_combobox_s *sel::filters::layer_box() { return s.boxes[LAYER_BOX]; }
TBR_combobox_s *sel::filters::name_box() { return s.boxes[NAME_BOX]; }
TBR_combobox_s *sel::filters::scope_box() { return s.boxes[SCOPE_BOX]; }
// Indices outside the table are ignored.
void sel::filters::set_box(int index, TBR_combobox_s *box) {
  if (index >= 0 && index < BOX_COUNT)
    s.boxes[static_cast<std::size_t>(index)] = box;
}

// Builds the attributes and callbacks of one box from its table row and registers the box under
// the row's id. Items are not translated, and the box is editable only when second_flag is false.
TBR_combobox_s *sel::filters::register_box(const box_row_s &row) {
  UICOM_toolbar_combobox_attributes_t attributes;
  MT_init_toolbar_combobox_attributes(&attributes, row.id);
  attributes.tooltip = row.tooltip;
  attributes.width = row.width;
  attributes.height = row.height;
  attributes.translate_items = false;
  attributes.editable = !row.second_flag;
  MT_init_toolbar_combobox(&attributes);
  UICOM_toolbar_combobox_data_t data;
  MT_init_toolbar_combobox_data(&data);
  data.update_cb = row.update;
  data.value_cb = row.activate;
  data.init_cb = row.init;
  data.list_cb = row.reason4;
  return MT_register_toolbar_combobox(row.id, &data);
}

// Callback that does nothing, for table rows that need no action.
void sel::filters::nothing(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *) {}
// These wrappers forward to the file-local callbacks, so the box table kept in the other filter
// files can name them.
void sel::filters::scope_activate(TBR_combobox_s *b, void *d, UICOM_toolbar_combobox_cb_data_t *c) {
  scope_activate_cb(b, d, c);
}
void sel::filters::scope_init(TBR_combobox_s *b, void *d, UICOM_toolbar_combobox_cb_data_t *c) {
  scope_init_cb(b, d, c);
}
void sel::filters::type_init(TBR_combobox_s *b, void *d, UICOM_toolbar_combobox_cb_data_t *c) {
  type_init_cb(b, d, c);
}
void sel::filters::layer_activate(TBR_combobox_s *b, void *d, UICOM_toolbar_combobox_cb_data_t *c) {
  layer_activate_cb(b, d, c);
}
void sel::filters::layer_refill(TBR_combobox_s *b, void *d, UICOM_toolbar_combobox_cb_data_t *c) {
  layer_refill_cb(b, d, c);
}
void sel::filters::name_activate(TBR_combobox_s *b, void *d, UICOM_toolbar_combobox_cb_data_t *c) {
  name_activate_cb(b, d, c);
}

bool sel::filters::state_on(int state) { return SEL_is_toolbar_state_on(state); }

// Enters or leaves the state on the toolbar's state object. Without that object the call does
// nothing.
void sel::filters::set_state(int state, bool on) {
  if (STATE_MGR_obj_s *object = SEL_ask_toolbar_state_obj(); object != nullptr)
    (on ? STATE_MGR_enter_state : STATE_MGR_exit_state)(object, state);
}

// Sets or clears the bits, then lets SEL_update_reset_state react. Unlike SEL_set_reset_button, it
// takes no extra step for display bits.
void sel::filters::set_changed(KVUI_selection_s *c, std::uint8_t bits, bool on) {
  if (on)
    tb(c).changed_bits |= bits;
  else
    tb(c).changed_bits &= static_cast<std::uint8_t>(~bits);
  SEL_update_reset_state(c);
}

// Every filter-changed bit cleared, fonts and widths back to all, the
// dialog's lists refilled and the reset rule applied.
void sel::filters::clear_changed_and_refresh(KVUI_selection_s *c) {
  tb(c).changed_bits = 0;
  enable_fonts_and_widths(c);
  SEL_DFIL_load_font_width_lists(c);
  SEL_update_reset_state(c);
}

// ---- Start-up ---------------------------------------------------------------------------------

void SEL_create_and_init_tb_filters() {
  // The debug token is registered on every call, before the guard. Everything after the guard runs
  // once, until a session reset clears initialised.
  RDEBUG_register_token("Sel_Toolbar");
  if (s.initialised)
    return;
  // initialised is set only after the boxes are registered. Until then SEL_type_filter_select and
  // SEL_update_toolbar_filters take their pre-toolbar paths.
  sel::filters::register_boxes();
  s.initialised = true;
  CONTEXT_add_chg_root_part_cb(SEL_toolbar_root_part_cb);
  // The names typed before belong to the part left.
  CONTEXT_add_chg_root_part_cb(SEL_forget_name_selection_history);
}

// ---- Scope ------------------------------------------------------------------------------------

namespace {
// Fills the scope box with its two entries and shows the first one.
void scope_init_cb(TBR_combobox_s *box, void *, UICOM_toolbar_combobox_cb_data_t *) {
  MT_set_toolbar_combobox_items(box, static_cast<int>(std::size(SCOPE_ITEMS)), SCOPE_ITEMS);
  MT_select_toolbar_combobox_value(box, 0);
}
// A missing or out-of-range position leaves the scope index as it was.
void scope_activate_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *data) {
  if (data != nullptr && data->position >= 0 && data->position < static_cast<int>(std::size(SCOPE_ITEMS)))
    s.scope_index = data->position;
}
} // namespace

int SEL_ask_scope_filter_index() { return s.scope_index; }
// An index beyond the box's entries is kept: the scope filter then takes
// nothing, as for an unknown scope.
void SEL_set_scope_filter_index(int index) { s.scope_index = index; }

// ---- The type box -----------------------------------------------------------------------------

int SEL_ask_type_filter_index(int by_row, int *count_out) {
  KVUI_selection_s *c = SEL_ask_current_selection_context();
  const int count = label_count(c);
  if (count_out != nullptr)
    *count_out = count;
  // With nothing remembered, 0 is returned. count_out has already been set to the current
  // context's label count.
  if (s.remembered_index == -1)
    return 0;
  // With by_row, a remembered index from 1 to count-1 is reported as a row value. Example:
  // remembered 2 with row_of[2] == 7 returns 8. Index 0 and indices out of range are returned as
  // they are.
  if (by_row != 0 && s.remembered_index > 0 && count > 0 && s.remembered_index < count)
    return labels_of(c)->row_of[s.remembered_index] + 1;
  return s.remembered_index;
}

void SEL_set_type_filter_index(int value, int by_row, int deferred) {
  // A deferred request replaces any earlier one. Only SEL_update_toolbar_filters applies it, and
  // only for the context that is current now.
  if (deferred != 0) {
    s.deferred = deferred_s{true, by_row != 0, value, SEL_ask_current_selection_context()};
    return;
  }
  // Chosen at once for the current context. If that context is null, a plain index is still shown
  // and selected, while a non-zero by-row value is dropped.
  choose(SEL_ask_current_selection_context(), value, by_row != 0);
}

void SEL_set_type_filter_index_by_label(const char *text) {
  KVUI_selection_s *c = SEL_ask_current_selection_context();
  s.has_chosen_label = text != nullptr;
  s.chosen_label = text != nullptr ? text : "";
  // A null text clears the choice: the box shows no entry, and both the context's index and the
  // remembered index become -1.
  if (text == nullptr) {
    if (c != nullptr)
      tb(c).selected_type_index = -1;
    s.remembered_index = -1;
    show_type_entry(NO_VALUE_INDEX);
    return;
  }
  // An unmatched text, or a context with fewer than two labels, falls back to index 0. Only the
  // first matching label counts.
  int index = 0;
  if (const SEL_type_filter_labels_s *labels = c != nullptr ? labels_of(c) : nullptr;
      labels != nullptr && labels->count >= 2)
    for (int i = 0; i < labels->count; ++i)
      if (std::strcmp(labels->labels[i], text) == 0) {
        index = i;
        break;
      }
  // Only the box and the stored indices change here. Unlike SEL_type_filter_select, this does not
  // reapply the filter.
  show_type_entry(index);
  if (c != nullptr)
    tb(c).selected_type_index = index;
  s.remembered_index = index;
}

// The pointer refers into chosen_label. It lasts until the next by-label call or session reset.
const char *SEL_ask_type_filter_label() { return s.has_chosen_label ? s.chosen_label.c_str() : nullptr; }

// A filter equal to the maximal one shows the first entry. Any other filter, or a null context,
// shows no entry and clears the label.
void SEL_reset_type_filter_combo(KVUI_selection_s *c) {
  if (c != nullptr && SEL_is_filter_same_as_maximal(c, &c->filter)) {
    show_type_entry(0);
    tb(c).selected_type_index = 0;
    s.remembered_index = 0;
    return;
  }
  SEL_set_type_filter_index_by_label(nullptr);
}

bool sel__set_filter_type_as_selected(KVUI_selection_s *c, bool from_index) {
  if (c == nullptr)
    return false;
  SEL_type_filter_labels_s *labels = labels_of(c);
  int row_count = 0;
  SEL_type_row_s *rows = SEL_ask_context_type_rows(c, &row_count);
  // Rows come from the context and labels from its table. If either is missing, this is logged,
  // the filter is left alone and false is returned.
  if (rows == nullptr) {
    ERROR_lprintf("reset_filter_info is NULL!!\n");
    return false;
  }
  if (labels == nullptr) {
    ERROR_lprintf("label_info is NULL!!\n");
    return false;
  }
  // In rebuild mode, the selection returns to entry 0 and the current bits are backed up before
  // the rows are rebuilt from them. Nothing is applied and false is returned.
  if (s.rebuild) {
    tb(c).selected_type_index = 0;
    take_backup(c);
    rebuild_rows(c);
    return false;
  }
  const int selected = tb(c).selected_type_index;
  // Entry 0 chosen from the box, when has_any is set: every row is unchosen. The filter is
  // restored from the full filter's bits when the maximal filter is in use, or else from the
  // backup. The result tells whether the maximal filter was used.
  if (from_index && selected == 0 && labels->has_any) {
    for (int i = 0; i < row_count; ++i)
      rows[i].chosen = 0;
    const bool maximal = SEL_is_maxFilter_used(c);
    sel::types::copy_bits_in(&c->filter, maximal ? c->full_filter.bits : tb(c).backup);
    rebuild_rows(c);
    return maximal;
  }
  // An index outside the labels is logged and nothing changes.
  if (selected < 0 || selected >= labels->count) {
    ERROR_lprintf("Illegal value for selected type index %d, must be >= 0 && <= %d\n", selected, labels->count);
    return false;
  }
  // The label maps to a row. A row outside the context's rows is also logged and changes nothing.
  const int row = labels->row_of[selected];
  if (row < 0 || row >= row_count) {
    ERROR_lprintf("Illegal value for filter index %d, must be >= 0 && <= %d selected index is %d\n", row,
                  row_count, selected);
    return false;
  }
  // A separate row list is built without labels, so the context's own rows and labels stay as they
  // are. Only the chosen row is marked chosen, with applied cleared, before the list is applied.
  sel::types::row_list_s fresh;
  SEL_build_type_filter_list(c, nullptr, &fresh.rows, &fresh.count);
  for (int i = 0; i < fresh.count; ++i)
    fresh.rows[i].chosen = 0;
  fresh.rows[row].chosen = 1;
  fresh.rows[row].applied = 0;
  // The filter's bits are cleared first, so the list applied next starts from an empty filter.
  const std::uint32_t none[SEL_FILTER_BIT_WORDS] = {};
  sel::types::copy_bits_in(&c->filter, none);
  // Filter reporting is off while the list is applied. The previous setting is put back whether
  // the call returns or throws.
  const int before = GIT_set_filter_reporting(0);
  try {
    SEL_apply_type_list_to_filter(c, fresh.rows);
  } catch (...) {
    GIT_set_filter_reporting(before);
    throw;
  }
  GIT_set_filter_reporting(before);
  // Callers pass the result to SEL_set_reset_button, so true sets CHANGED_TYPE.
  return true;
}

namespace {
// Before the combo boxes exist only a mode's own list can take an entry.
void mode_list_select(int position) {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  const int mode = SEL_ask_current_mode_ix();
  SEL_mode_populate_fn_t populate = nullptr;
  SEL_mode_selected_fn_t selected = nullptr;
  mode_procs(mode, &populate, &selected);
  auto *list = const_cast<SEL_mode_type_toolbar_data_t *>(SEL_ask_mode_type_toolbar_data(mode));
  // The entry is taken only when there is a persistent context, the mode's list data and its
  // selected procedure, and the position lies inside the list. The reset-types button is then
  // marked. The dialog is updated in every case, with the persistent context when there is one.
  if (persistent != nullptr && list != nullptr && selected != nullptr && position >= 0 &&
      position < list->label_count) {
    list->selected_index = position;
    selected(position, list);
    SEL_set_reset_button(persistent, SEL_RESET_TYPES, true);
  }
  SEL_DFIL_update_dialog(persistent != nullptr ? persistent : SEL_ask_current_selection_context());
}
} // namespace

void SEL_type_filter_select(int position) {
  // Before start-up the position is only stored and offered to the mode's own list.
  if (!s.initialised) {
    s.remembered_index = position;
    mode_list_select(position);
    return;
  }
  // Choosing the remembered position again does nothing, so one entry chosen twice is applied
  // once.
  if (position == s.remembered_index)
    return;
  KVUI_selection_s *c = SEL_ask_current_selection_context();
  // The position is remembered even when there is no current context.
  s.remembered_index = position;
  if (c == nullptr)
    return;
  // The from-toolbar bit of the option word is set while the change is applied and the dialog
  // updated, and cleared at the end.
  c->filter.filter_flags |= FILTER_CHANGED_FROM_TOOLBAR;
  const int mode = SEL_ask_current_mode_ix();
  SEL_mode_populate_fn_t populate = nullptr;
  SEL_mode_selected_fn_t entry_proc = nullptr;
  // The mode's own selected procedure takes the entry only while the persistent context is active.
  if (persistent_active())
    mode_procs(mode, &populate, &entry_proc);
  if (entry_proc != nullptr) {
    // The mode's own list takes the entry.
    auto *data = const_cast<SEL_mode_type_toolbar_data_t *>(SEL_ask_mode_type_toolbar_data(mode));
    if (data != nullptr)
      entry_proc(position, data);
    // The type is marked changed even when the mode has no list data.
    sel::filters::set_changed(c, CHANGED_TYPE, true);
    if (data != nullptr)
      data->selected_index = position;
  } else if (position != tb(c).selected_type_index) {
    // Otherwise the filter is applied only if the entry differs from the context's own index,
    // which can differ from remembered_index. The reset bit follows whether the applied filter now
    // differs.
    tb(c).selected_type_index = position;
    SEL_set_reset_button(c, CHANGED_TYPE, sel__set_filter_type_as_selected(c, true));
    UI_SC_process_filter_change(c);
  }
  SEL_DFIL_update_dialog(c);
  GIT_DBG__update_selection(c);
  c->filter.filter_flags &= ~FILTER_CHANGED_FROM_TOOLBAR;
}

// Box callback: applies the position, then updates the selection debug output for the current
// context. Null data is ignored.
void SEL_type_filter_activate_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *data) {
  if (data == nullptr)
    return;
  SEL_type_filter_select(data->position);
  GIT_DBG__update_selection(SEL_ask_current_selection_context());
}

namespace {
// Passes a null context, so the current selection context is used.
void type_init_cb(TBR_combobox_s *box, void *, UICOM_toolbar_combobox_cb_data_t *) {
  SEL_type_filter_init_cb(box, nullptr);
}
} // namespace

// The box and the context may both be null. Each falls back to the stored type box or to the
// current context.
void SEL_type_filter_init_cb(TBR_combobox_s *box, KVUI_selection_s *c) {
  if (c == nullptr)
    c = SEL_ask_current_selection_context();
  // Only a context whose type data is set up gets loaded. For any other context the box is left as
  // it is.
  if (c == nullptr || c->dfil.count != SEL_TYPE_DATA_SET_UP)
    return;
  if (box == nullptr)
    box = s.boxes[TYPE_BOX];
  // The box is emptied first. If the context turns out to have no labels, it stays empty.
  if (box != nullptr)
    MT_set_toolbar_combobox_items(box, 0, nullptr);
  const SEL_type_filter_labels_s *labels = labels_of(c);
  // A non-first entry, missing labels, has_any unset, or rebuild mode all count as a changed type
  // filter. In rebuild mode the filter is reapplied and its result used; otherwise the bit is
  // simply set.
  if (tb(c).selected_type_index != 0 || labels == nullptr || !labels->has_any || s.rebuild) {
    if (s.rebuild)
      SEL_set_reset_button(c, CHANGED_TYPE, sel__set_filter_type_as_selected(c, false));
    else
      sel::filters::set_changed(c, CHANGED_TYPE, true);
  }
  // Labels are read again after the step above, which may have rebuilt them.
  labels = labels_of(c);
  if (labels != nullptr && labels->count > 0) {
    if (box != nullptr)
      MT_set_toolbar_combobox_items(box, labels->count, labels->labels);
    // The remembered index follows the context's index, so selecting the same position afterwards
    // does nothing.
    s.remembered_index = tb(c).selected_type_index;
    if (box != nullptr)
      MT_select_toolbar_combobox_value(box, tb(c).selected_type_index);
  }
}

// ---- Keeping the toolbar in step ----------------------------------------------------------------

void SEL_update_toolbar(KVUI_selection_s *c, int backup, int keep_full_filter, int check_return, int no_mode_update) {
  ++s.toolbar_updates;
  // Nothing happens before start-up, while the colour picker is up, or in the class-dialog state.
  if (!s.initialised || UICO_is_color_picker_up() || sel::filters::state_on(STATE_CLASS_DIALOG))
    return;
  SEL_update_fp_ui();
  SEL_process_edge_highlight_button();
  // A null context, or one whose type has none of the selecting bits, gets only the two updates
  // above.
  if (c == nullptr || (SEL_ask_type(c) & GESTURES_THAT_SELECT) == 0)
    return;
  // First visit for this context, meaning its type data is not set up. Its toolbar state is reset,
  // its tables are dropped and rebuilt, the type box is reloaded, and the no-selection state
  // follows whether any labels exist.
  const bool first = c->dfil.count != SEL_TYPE_DATA_SET_UP;
  if (first) {
    tb(c) = SEL_toolbar_filter_state_s{};
    c->dfil.tables[0] = nullptr;
    c->dfil.tables[1] = nullptr;
    c->dfil.word_before_count = 0;
    c->dfil.count = SEL_TYPE_DATA_SET_UP;
    rebuild_rows(c);
    if (s.boxes[TYPE_BOX] != nullptr)
      MT_set_toolbar_combobox_items(s.boxes[TYPE_BOX], 0, nullptr);
    if (label_count(c) > 0) {
      sel::filters::set_state(STATE_NO_SELECTION, false);
      load_type_box(c);
      // This shows entry 0 only when the filter is already maximal. Otherwise it shows no entry.
      SEL_reset_type_filter_combo(c);
    } else {
      sel::filters::set_state(STATE_NO_SELECTION, true);
    }
    sel::filters::clear_changed_and_refresh(c);
  }
  // A backup is taken only once for each toolbar state. Unless keep_full_filter is set, the full
  // filter is saved too, and its colours and layers become the defaults that restore_defaults puts
  // back.
  if (backup != 0 && !tb(c).backup_taken) {
    take_backup(c);
    if (keep_full_filter == 0) {
      tb(c).saved_full_filter = c->full_filter;
      tb(c).saved_full_filter.attributes = nullptr; // the search lists stay the filter's own
      std::copy(std::begin(c->full_filter.colours), std::end(c->full_filter.colours), tb(c).default_colours);
      std::copy(std::begin(c->full_filter.layers), std::end(c->full_filter.layers), tb(c).default_layers);
    }
  }
  const int mode = SEL_ask_current_mode_ix();
  SEL_mode_populate_fn_t own_list = nullptr;
  SEL_mode_selected_fn_t unused = nullptr;
  if (persistent_active())
    mode_procs(mode, &own_list, &unused);
  // A context seen before has its type box refreshed here, but only when no mode's own list is in
  // charge.
  if ((!persistent_active() || own_list == nullptr) && !first) {
    if (check_return != 0 && !persistent_active() && tb(c).backup_taken) {
      // Back from a dialog: rows built from the backup must map as the
      // labels shown do, else the list is repaired.
      KVUI_selection_s copy = *c;
      // A copy of the context carrying the backup bits builds labels of its own. Their row mapping
      // is compared entry by entry with the labels shown, and the copy's labels are then freed.
      sel::types::copy_bits_in(&copy.filter, tb(c).backup);
      SEL_type_filter_labels_s labels{0, nullptr, nullptr, false};
      sel::types::row_list_s rows;
      SEL_build_type_filter_list(&copy, &labels, &rows.rows, &rows.count);
      const SEL_type_filter_labels_s *shown = labels_of(c);
      const bool same = shown != nullptr && shown->count == labels.count &&
                        std::equal(labels.row_of, labels.row_of + labels.count, shown->row_of);
      SEL_free_type_filter_list(&labels, nullptr);
      // On a mismatch, the rows are rebuilt, the changed bits cleared, the first entry selected
      // and a fresh backup taken.
      if (!same) {
        ERROR_trace("Returning back to a previous dialog. A Repair is needed!!\n");
        rebuild_rows(c);
        if (label_count(c) == 0)
          sel::filters::set_state(STATE_NO_SELECTION, true);
        sel::filters::clear_changed_and_refresh(c);
        tb(c).selected_type_index = 0;
        take_backup(c);
      }
    }
    SEL_type_filter_init_cb(s.boxes[TYPE_BOX], c);
  }
  // Each of these five bits that is set reruns the reset-state update. A set display bit also
  // reloads the font and width lists.
  for (std::uint8_t bit : {CHANGED_COLOUR, CHANGED_LAYER, CHANGED_TYPE, CHANGED_DISPLAY, CHANGED_ATTRIBUTE})
    if (tb(c).changed_bits & bit) {
      if (bit == CHANGED_DISPLAY)
        SEL_DFIL_load_font_width_lists(c);
      SEL_update_reset_state(c);
    }
  // The mode's toolbar state is told only outside the class dialog, with the persistent context
  // active and no_mode_update zero.
  if (!sel::filters::state_on(STATE_CLASS_DIALOG) && persistent_active() && no_mode_update == 0)
    SEL_inform_toolbar_on_gs_state(0, check_return, 0);
  // When SEL_dfil_ui_ask_dialog gives a dialog, that dialog is updated and the layer box is not
  // reloaded.
  if (SEL_dfil_ui_ask_dialog() != nullptr) {
    SEL_DFIL_update_dialog(c);
    return;
  }
  SEL_DFIL_load_layer_combobox(c);
}

int SEL_update_toolbar_filters(int persistent) {
  // Returns 0 in the class-dialog state, with no context, or with filtering disabled. Returns -1
  // when a mode's own list or the event context rules the update out, or when the type data is not
  // set up. Returns 1 once the update has run.
  ++s.filter_updates;
  if (sel::filters::state_on(STATE_CLASS_DIALOG))
    return 0;
  KVUI_selection_s *c = persistent != 0 ? SEL_ask_persistent_context() : SEL_ask_current_selection_context();
  if (c == nullptr || (c->disabled_tb_items & DISABLED_FILTERING) != 0)
    return 0;
  const int mode = SEL_ask_current_mode_ix();
  if (!s.initialised) {
    // Before the filter boxes are made there is no type box to keep in
    // step: the persistent context only follows the mode.
    if (persistent != 0)
      SEL_setup_mode(c, mode);
    // A deferred request is served only for its own context and is cleared either way.
    const deferred_s request = s.deferred;
    s.deferred = deferred_s{};
    if (request.pending && request.context == c)
      choose(c, request.value, request.by_row);
    return 1;
  }
  // When the persistent context is asked for or active, a mode with its own list keeps it. A
  // non-persistent call must also come from a top-level or modal-dialog event context; outside the
  // persistent case only that event check applies.
  if (persistent != 0 || persistent_active()) {
    SEL_mode_populate_fn_t own_list = nullptr;
    SEL_mode_selected_fn_t unused = nullptr;
    mode_procs(mode, &own_list, &unused);
    if (own_list != nullptr)
      return -1;
    if (persistent == 0) {
      const int kind = EVT_loop_ask_context_at_index(EVT_loop_ask_thread_index());
      if (kind != EVT_EVENT_TOP_LEVEL && kind != EVT_EVENT_MODAL_DIALOG)
        return -1;
    }
  } else {
    const int kind = EVT_loop_ask_context_at_index(EVT_loop_ask_thread_index());
    if (kind != EVT_EVENT_TOP_LEVEL && kind != EVT_EVENT_MODAL_DIALOG)
      return -1;
  }
  if (c->dfil.count != SEL_TYPE_DATA_SET_UP)
    return -1;
  // The filter change is processed, and the bits backed up and rows rebuilt, before the box is
  // reloaded at its first entry.
  UI_SC_process_filter_change(c);
  take_backup(c);
  rebuild_rows(c);
  // In rebuild mode the init callback runs while the flag is still set, so it reapplies through
  // sel__set_filter_type_as_selected. The flag is cleared just after.
  if (s.rebuild)
    SEL_type_filter_init_cb(s.boxes[TYPE_BOX], c);
  tb(c).selected_type_index = 0;
  s.remembered_index = 0;
  s.rebuild = false;
  load_type_box(c);
  show_type_entry(0);
  if (sel::filters::state_on(STATE_CLASS_DIALOG) && persistent_active() && (mode == 0 || mode == 2 || mode == 3)) {
    tb(c).mode_filter_in_class_selection = true;
    sel::filters::set_changed(c, CHANGED_TYPE, true);
  }
  // A request deferred for this very context is served now; any other is
  // dropped, so that it never reaches a context made later in its place.
  const deferred_s request = s.deferred;
  s.deferred = deferred_s{};
  if (request.pending && request.context == c)
    choose(c, request.value, request.by_row);
  SEL_DFIL_update_dialog(c);
  return 1;
}

// Drops the deferred request only if it was made for this context, compared by address.
void SEL_forget_type_filter_request(KVUI_selection_s *context) {
  if (s.deferred.context == context)
    s.deferred = deferred_s{};
}

// ---- Filter-changed bits ------------------------------------------------------------------------

void SEL_set_reset_button(KVUI_selection_s *c, std::uint32_t bits, bool changed) {
  // A null context changes nothing.
  if (c == nullptr)
    return;
  // Colour, layer, type and other bits are simply set or cleared.
  for (std::uint8_t bit : {CHANGED_COLOUR, CHANGED_LAYER, CHANGED_TYPE, CHANGED_OTHER})
    if (bits & bit) {
      if (changed)
        tb(c).changed_bits |= bit;
      else
        tb(c).changed_bits &= static_cast<std::uint8_t>(~bit);
    }
  // Clearing the display bit also turns every font and width back on. In either direction the font
  // and width lists are reloaded.
  if (bits & CHANGED_DISPLAY) {
    if (changed) {
      tb(c).changed_bits |= CHANGED_DISPLAY;
    } else {
      enable_fonts_and_widths(c);
      tb(c).changed_bits &= static_cast<std::uint8_t>(~CHANGED_DISPLAY);
    }
    SEL_DFIL_load_font_width_lists(c);
  }
  if (bits & CHANGED_ATTRIBUTE) {
    if (changed)
      tb(c).changed_bits |= CHANGED_ATTRIBUTE;
    else
      tb(c).changed_bits &= static_cast<std::uint8_t>(~CHANGED_ATTRIBUTE);
  }
  // The reset state is updated once, after all bits. Example: CHANGED_TYPE|CHANGED_DISPLAY with
  // changed false clears both bits and reloads the lists.
  SEL_update_reset_state(c);
}

// Gives 0 for a null context.
std::uint32_t SEL_ask_reset_bits(const KVUI_selection_s *c) { return c != nullptr ? tb(c).changed_bits : 0; }

// ---- Reset ----------------------------------------------------------------------------------------

namespace {
// Colours and layers are put back from the saved defaults only once a backup has been taken. Fonts
// and widths are always turned fully on, and the attribute search lists are freed.
void restore_defaults(KVUI_selection_s *c) {
  if (tb(c).backup_taken) {
    std::copy(std::begin(tb(c).default_colours), std::end(tb(c).default_colours), c->full_filter.colours);
    std::copy(std::begin(tb(c).default_layers), std::end(tb(c).default_layers), c->full_filter.layers);
  }
  enable_fonts_and_widths(c);
  SEL_free_attr_search_lists(c->full_filter.attributes);
  c->full_filter.attributes = nullptr;
}
} // namespace

// Without a current context, the check reports it and the callback just continues.
int SEL_reset_filter_callback(int, void *, MB_callback_info_t *) {
  KVUI_selection_s *c = SEL_ask_current_selection_context();
  ERROR_check(c != nullptr, "context != NULL");
  if (c == nullptr)
    return MB_CB_CONTINUE;
  // Every reset path starts by enabling all layers and refreshing the layer lists.
  SEL_DFIL_enable_all_layers(c);
  SEL_DFIL_refresh_layers(c);
  SEL_DFIL_load_layer_categories(nullptr);
  const int mode = SEL_ask_current_mode_ix();
  const bool pers = persistent_active();
  // A mode filter applied during class selection is undone this way: the type data is marked
  // unset, the defaults are restored, and the mode's button callback is launched twice.
  if (pers && (mode == 0 || mode == 2 || mode == 3) && tb(c).mode_filter_in_class_selection) {
    c->dfil.count = SEL_TYPE_DATA_NOT_SET_UP;
    restore_defaults(c);
    // Pressing the mode's button twice has the mode put its own filter back.
    const int *ids = nullptr;
    // The button is launched only if the mode indexes a non-zero id inside the table.
    const int count = SEL_ask_mode_button_ids(&ids);
    if (ids != nullptr && mode < count && ids[mode] != 0) {
      MB_launch_callback_by_id(ids[mode]);
      MB_launch_callback_by_id(ids[mode]);
    }
    // With the type data unset, SEL_update_toolbar takes its first-visit path. It still returns
    // early before start-up, in the class dialog, or for a context type without selecting bits.
    SEL_update_toolbar(c, 0, 0, 0, 0);
    sel::filters::clear_changed_and_refresh(c);
    UI_SC_process_filter_change(c);
    return MB_CB_CONTINUE;
  }
  tb(c).mode_filter_in_class_selection = false;
  SEL_mode_populate_fn_t own_list = nullptr;
  SEL_mode_selected_fn_t entry_proc = nullptr;
  if (pers)
    mode_procs(mode, &own_list, &entry_proc);
  // For standard modes with a selected procedure, and for modes 4 to 6, the custom type list is
  // reset instead of the filter bits.
  if (pers && ((standard_mode(mode) && entry_proc != nullptr) || (mode >= 4 && mode <= 6))) {
    SEL_reset_custom_type_list();
  } else {
    // Otherwise the backed-up bits and the defaults are restored, and the type data is marked
    // unset so that SEL_update_toolbar rebuilds the rows.
    if (tb(c).backup_taken)
      sel::types::copy_bits_in(&c->filter, tb(c).backup);
    restore_defaults(c);
    c->dfil.count = SEL_TYPE_DATA_NOT_SET_UP;
    SEL_update_toolbar(c, 0, 0, 0, 0);
    UI_SC_process_filter_change(c);
  }
  // Both non-class paths end by clearing the changed bits and desensitising the dialog's items.
  sel::filters::clear_changed_and_refresh(c);
  SEL_dfil_ui_desensitize_items();
  return MB_CB_CONTINUE;
}

// ---- Layer box ------------------------------------------------------------------------------------

namespace {

// A layer entry's text: a whole decimal number of a layer (digits only, no
// sign or blank), nothing else; 0 for anything else.
int layer_of_text(const char *text) {
  if (text == nullptr || *text == '\0')
    return 0;
  long value = 0;
  for (const char *c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9')
      return 0;
    // The running value never goes above SEL_LAST_LAYER + 1. Example: "00012" gives 12, while a
    // very long digit string stops at SEL_LAST_LAYER + 1 and then yields 0.
    value = std::min<long>(value * 10 + (*c - '0'), SEL_LAST_LAYER + 1L);
  }
  return value >= SEL_FIRST_LAYER && value <= SEL_LAST_LAYER ? static_cast<int>(value) : 0;
}

// Layer n is bit n % 32 of word n / 32. Example: layer 37 is bit 5 of word 1.
void set_layer_bit(KVUI_selection_s *c, int layer, bool on) {
  const auto word = static_cast<std::size_t>(layer / 32);
  const std::uint32_t bit = 1u << (layer % 32);
  if (on)
    c->full_filter.layers[word] |= bit;
  else
    c->full_filter.layers[word] &= ~bit;
}

// Passes the box's position and text to SEL_choose_layer_filter_entry for the current context.
void layer_activate_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *data) {
  KVUI_selection_s *c = SEL_ask_current_selection_context();
  if (c == nullptr || data == nullptr)
    return;
  SEL_choose_layer_filter_entry(c, data->position, data->text);
}

// Reloads the layer box from the current context.
void layer_refill_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *) {
  if (KVUI_selection_s *c = SEL_ask_current_selection_context(); c != nullptr)
    SEL_DFIL_load_layer_combobox(c);
}

} // namespace

bool SEL_choose_layer_filter_entry(KVUI_selection_s *c, int position, const char *text) {
  if (c == nullptr)
    return false;
  // Position 0 is taken as the all-layers entry: every layer is enabled and the layer bit cleared,
  // whatever the text says.
  if (position == 0) {
    SEL_DFIL_enable_all_layers(c);
    SEL_DFIL_load_layer_list(c);
    sel::filters::set_changed(c, CHANGED_LAYER, false);
    return true;
  }
  // Any other entry must be a layer number in range. If it is not, it is reported and nothing
  // changes.
  const int layer = layer_of_text(text);
  if (layer == 0) {
    ERROR_note("Layer Filter: \"%.40s\" is not a layer from %d to %d", text != nullptr ? text : "",
               SEL_FIRST_LAYER, SEL_LAST_LAYER);
    return false;
  }
  // Afterwards exactly one layer stays enabled: the one named.
  for (int n = SEL_FIRST_LAYER; n <= SEL_LAST_LAYER; ++n)
    set_layer_bit(c, n, false);
  set_layer_bit(c, layer, true);
  SEL_DFIL_load_layer_list(c);
  sel::filters::set_changed(c, CHANGED_LAYER, true);
  return true;
}

TBR_combobox_s *SEL_ask_layer_combobox() { return s.boxes[LAYER_BOX]; }

// Entries and the shown index are stored even when there is no box, so SEL_toolbar_ask_layer_box
// can return them. The item pointers come from the caller's entries.
void SEL_toolbar_set_layer_box(const std::vector<std::string> &entries, int shown) {
  s.layer_entries = entries;
  s.layer_shown = shown;
  TBR_combobox_s *box = s.boxes[LAYER_BOX];
  if (box == nullptr)
    return;
  std::vector<const char *> items;
  items.reserve(entries.size());
  for (const std::string &entry : entries)
    items.push_back(entry.c_str());
  MT_set_toolbar_combobox_items(box, static_cast<int>(items.size()), items.data());
  MT_select_toolbar_combobox_value(box, shown);
}

// Returns a copy of the stored entries.
std::vector<std::string> SEL_toolbar_ask_layer_box(int *shown) {
  if (shown != nullptr)
    *shown = s.layer_shown;
  return s.layer_entries;
}

// ---- Name selection -------------------------------------------------------------------------------

namespace {

// A known name swaps places with the first, and a new name pushes every slot down one, dropping
// the last. Example: [a,b,c] with c gives [c,b,a]; with d it gives [d,a,b,c].
void remember_name(const std::string &name) {
  for (std::size_t i = 0; i < s.names.size(); ++i)
    if (!s.names[i].empty() && s.names[i] == name) {
      std::swap(s.names[i], s.names[0]);
      return;
    }
  std::move_backward(s.names.begin(), s.names.end() - 1, s.names.end());
  s.names[0] = name;
}

// The list stops at the first empty slot. After loading, the first entry is selected and the edit
// text cleared.
void show_names(TBR_combobox_s *box) {
  if (box == nullptr)
    return;
  std::vector<const char *> items;
  for (const std::string &name : s.names) {
    if (name.empty())
      break;
    items.push_back(name.c_str());
  }
  MT_set_toolbar_combobox_items(box, static_cast<int>(items.size()), items.data());
  MT_select_toolbar_combobox_value(box, 0);
  MT_set_toolbar_combobox_value(box, "");
}

// Missing data gives null text, which SEL_select_by_toolbar_name ignores.
void name_activate_cb(TBR_combobox_s *box, void *, UICOM_toolbar_combobox_cb_data_t *data) {
  const char *text = data != nullptr ? data->text : nullptr;
  SEL_select_by_toolbar_name(text);
  (void)box;
}

} // namespace

bool SEL_select_by_toolbar_name(const char *text) {
  // Null or empty text selects nothing and is not remembered.
  if (text == nullptr || *text == '\0')
    return false;
  // A name longer than the box takes is cut where the box would cut it.
  const std::string name(text, strnlen(text, SEL_NAME_SELECTION_MAX));
  bool selected = false;
  // On a match, the event loop's response becomes OK and its return value 1.
  if (KVUI_selection_s *c = SEL_ask_current_selection_context(); c != nullptr) {
    selected = GIT_select_by_name(c, name.c_str(), (SEL_ask_type(c) & FIND_ALL_NAMES) != 0);
    if (selected) {
      void *handle = nullptr;
      int *response = nullptr;
      EVT_loop_ask_thread_info(nullptr, &handle, &response);
      if (response != nullptr)
        *response = MT_RESPONSE_OK;
      EVT_loop_set_return_value(1);
    }
  }
  // The name is remembered and shown even when nothing matched or there is no context.
  remember_name(name);
  show_names(s.boxes[NAME_BOX]);
  return selected;
}

// Most recent first, with unused slots skipped.
std::vector<std::string> SEL_ask_name_selection_history() {
  std::vector<std::string> names;
  for (const std::string &name : s.names)
    if (!name.empty())
      names.push_back(name);
  return names;
}

// Also registered as a root-part change callback at start-up, so the history is cleared whenever
// the root part changes.
void SEL_forget_name_selection_history() {
  s.names = {};
  if (TBR_combobox_s *box = s.boxes[NAME_BOX]; box != nullptr) {
    MT_set_toolbar_combobox_items(box, 0, nullptr);
    MT_set_toolbar_combobox_value(box, "");
  }
}

// ---- The context's rows as the detailed filter reads them ------------------------------------------

void SEL_set_type_filter_table(KVUI_selection_s *c, const SEL_type_table_s *table) {
  // A null context changes nothing.
  if (c == nullptr)
    return;
  // A null table rebuilds the rows from the context's filter.
  if (table == nullptr) {
    rebuild_rows(c);
  } else {
    // Otherwise the rows are copied into count + 1 slots, ending with an SEL_ROW_END row, and each
    // label is copied, with null labels becoming empty strings. A negative count gives only the
    // end row.
    auto *rows = static_cast<SEL_type_row_s *>(
        SM_calloc_persistent(static_cast<std::size_t>(std::max(table->count, 0)) + 1, sizeof(SEL_type_row_s)));
    for (int i = 0; i < table->count; ++i) {
      rows[i] = table->rows[i];
      rows[i].label = SM_string_copy(table->rows[i].label != nullptr ? table->rows[i].label : "");
    }
    rows[std::max(table->count, 0)] = SEL_type_row_s{SEL_ROW_END, 0, nullptr, 0, 0, 0, 0};
    // The old rows are freed only after the new ones are ready.
    SEL_free_type_filter_list(nullptr, static_cast<SEL_type_row_s *>(c->dfil.tables[1]));
    c->dfil.tables[1] = rows;
    c->dfil.word_before_count = std::max(table->count, 0);
  }
  // Either way, the type data counts as set up and details are allowed.
  c->dfil.count = SEL_TYPE_DATA_SET_UP;
  c->dfil.flag |= SEL_DFIL_DETAILS_ALLOWED;
}

// Returns the context's own rows, not a copy. The result is empty when the type data is not set up
// or there are no rows.
SEL_type_table_s SEL_ask_type_filter_table(const KVUI_selection_s *c) {
  if (c == nullptr || c->dfil.count != SEL_TYPE_DATA_SET_UP || c->dfil.tables[1] == nullptr)
    return SEL_type_table_s{0, nullptr};
  return SEL_type_table_s{c->dfil.word_before_count, static_cast<SEL_type_row_s *>(c->dfil.tables[1])};
}

int SEL__ask_toolbar_update_count() { return s.toolbar_updates; }
int SEL__ask_toolbar_filter_update_count() { return s.filter_updates; }
