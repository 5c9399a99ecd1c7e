// What the descriptor files share inside the library: the session state, the
// type table, the texts of their reports and small helpers.
#pragma once
#include <cstdarg>
#include <cstdint>

#include <kvui/desc.h>
#include <kvui/dlg.h>
#include "basesvc/memory/sm.h"
#include "kvui/session/descriptors/desc_for_dialogs.h"
#include "kvui/session/dialogs/dlg_header_lookup.h"
#include "kvui/base/reports.h"
#include "kvui/base/release.h"
#include "winlayer/dialogs/desc_tables.h"
#include <kvui/component.h>
#include <kvui/desc_ops.h>

void DESC__update_component_value(KVUI_descriptor_s *desc);

// The way `DESC__init_desc_options` initialises.
enum DESC__init_what_t : int {
  DESC__init_all_fields = 0,
  DESC__init_app_ptr_fields = 1,
};
void DESC__add_names_to_descriptor(KVUI_descriptor_s *desc, const char *const *labels,
                                   int *choice, int count, bool hot);
void DESC__add_pixmaps_to_descriptor(KVUI_descriptor_s *desc,
                                     const char *const *pixmaps, int *choice,
                                     int count, bool hot);

// Option records (label and pixmap copies).
void DESC__init_desc_options(KVUI_options_u *options, KVUI_DESCRIPTOR_TYPE type,
                             DESC__init_what_t init_what);
void DESC__copy_desc_other_options(KVUI_descriptor_s *desc, int count,
                                   const char *const *labels,
                                   const char *const *pixmaps, bool copy_labels,
                                   bool copy_pixmaps);
void DESC__free_desc_other_options(KVUI_descriptor_s *desc, bool free_labels,
                                   bool free_pixmaps);
void DESC__set_attribute(std::uint8_t *attributes, std::uint8_t bits, bool on);
bool DESC__has_attribute(std::uint8_t attributes, std::uint8_t bits);

// Set while DESC_value_changed_cb runs.
bool DESC__is_value_changed_cb();

namespace kvui::desc {

// One slot of the pool table.
struct pool_slot_s {
  std::int32_t pool_size; // -1: free slot
  KVUI_descriptor_s *first;
  // The descriptors from this place on are still as init_fresh_descriptors
  // left them: only a pool the descriptors allocate themselves has any.
  std::int32_t fresh_from = INT32_MAX;
  // A component callback list was given to an item of the pool (or the
  // array came from elsewhere): only then can a walk for component
  // callbacks find any.
  bool component_callbacks = false;
};
// Whether the header's items may hold component callback lists: false only
// when its pool is known never to have been given one.
bool may_hold_component_callbacks(const KVUI_dialog_header_s *header);
// The pool that holds `desc` is marked as holding component callbacks.
void note_component_callbacks(const KVUI_descriptor_s *desc);
inline constexpr std::int32_t FREE_POOL_SLOT = -1;
// The pool table grows by this many slots when it is full.
inline constexpr int POOL_TABLE_GROWTH = 4;

struct state_s {
  pool_slot_s *pools = nullptr; // "UI Tools Area"
  int num_pools = 0;
  bool translate_text = true;
  const DESC_create_table_s *create_table = nullptr;
  const DESC_util_table_s *util_table = nullptr;
};
state_s &state();

// ---- The type table -----------------------------------------------------------
// The default reason column: a reason number, or one of these.
inline constexpr int DEFAULT_REASON_NONE = -1;  // no entry in the reason table
inline constexpr int DEFAULT_REASON_STEPS = -2; // the steps item's own dispatch

struct type_info_s {
  int mt_type;
  const char *mt_type_name; // null: the component's own name
  int default_reason;
  bool input_field; // allowed in a graphics-window input field
};
// Null outside KVUI_NULL_DESCRIPTOR .. KVUI_END_BLOCK.
const type_info_s *type_info(int type);

// ---- Report texts ---------------------------------------------------------------
inline constexpr const char *MSG_ILLEGAL_TYPE = "Illegal descriptor type (%d)\n";
inline constexpr const char *MSG_ILLEGAL_INPUT_FIELD_TYPE =
    "Illegal descriptor type (%d) for input field.\n";
inline constexpr const char *MSG_POOL_POS_OUT_OF_TABLE =
    "dialog (%d) desc pool pos (%d) not in array size (%d)";
inline constexpr const char *MSG_POOL_FULL =
    "Attempt to add %d descriptors to dialog (max pool size = %d)";
inline constexpr const char *MSG_NOT_FREED = "descriptors attached to dialog not 'freed'";
inline constexpr const char *MSG_POOL_BEYOND_BOUNDS =
    "desc_control_pos (%d) is beyond array bounds (%d).";
inline constexpr const char *MSG_POOL_LINE = "desc_controls[%2d].pool_size: %3d, desc_range: 0x%p";
inline constexpr const char *MSG_POOL_LINE_END = " - 0x%p\n";
inline constexpr const char *MSG_CACHED_TYPES =
    "Cached dialogs (%d, dialog_id %u) cannot change the items types (old %d, new %d) between "
    "instantiations.";
inline constexpr const char *MSG_CACHED_NUM_OPTIONS =
    "Cached dialogs (%d, dialog_id %u) cannot change the number of options (old %d, new %d) "
    "between instantiations. Descriptor num %d.";
inline constexpr const char *MSG_CACHED_HOT_LABELS =
    "Cached dialogs (%d, dialog_id %u) cannot change the item's isHot setting (old %s, new %s) "
    "between instantiations. Descriptor num %d (type %d).";
inline constexpr const char *MSG_CACHED_HOT_PIXMAPS =
    "Cached dialogs (%d, dialog_id %u) cannot change the item's isHot setting (old %s, new %s) "
    "between instantiations. Descriptor num %d.";
inline constexpr const char *MSG_CACHED_USE_PIXMAPS =
    "Cached dialogs (%d, dialog_id %u) cannot change the between using pixmaps and not using "
    "pixmaps (old not use_pixmaps, new use_pixmaps). Descriptor num %d.";
inline constexpr const char *MSG_CACHED_SCALE_HORIZONTAL =
    "Cached dialogs (%d, dialog_id %u) cannot change the scale's isHorizontal (old %s, new %s) "
    "setting between instantiations. Descriptor num %d.";
inline constexpr const char *MSG_CACHED_SCALE_REAL =
    "Cached dialogs (%d, dialog_id %u) cannot change the scale's isReal (old %s, new %s) setting "
    "between instantiations. Descriptor num %d.";
inline constexpr const char *MSG_CACHED_SCALE_DECIMALS =
    "Cached dialogs (%d, dialog_id %u) cannot change the scale's decimals setting (old %d, new "
    "%d) between instantiations. Descriptor num %d.";
inline constexpr const char *MSG_CACHED_SCALE_HEIGHT =
    "Cached dialogs (%d, dialog_id %u) cannot change the scale's height setting (old %d, new %d) "
    "between instantiations. Descriptor num %d.";
inline constexpr const char *MSG_CACHED_SCALE_SHOW_LIMITS =
    "Cached dialogs (%d, dialog_id %u) cannot change the scale's show_limits setting (old %d, "
    "new %d) between instantiations. Descriptor num %d.";
inline constexpr const char *MSG_CACHED_SCALE_SHOW_VALUE =
    "Cached dialogs (%d, dialog_id %u) cannot change the scale's show_value setting (old %d, new "
    "%d) between instantiations. Descriptor num %d.";
inline constexpr const char *MSG_CACHED_BL_NUM_OPTIONS =
    "Cached dialogs (%d, dialog_id %u) cannot change the Button Layout's num_options setting "
    "(old %d, new %d) between instantiations. Descriptor num %d.";
inline constexpr const char *MSG_CACHED_BL_LAYOUT_TYPE =
    "Cached dialogs (%d, dialog_id %u) cannot change the Button Layout's layout_type setting "
    "(old %d, new %d) between instantiations. Descriptor num %d.";
inline constexpr const char *MSG_CACHED_BL_NUM_COLUMNS =
    "Cached dialogs (%d, dialog_id %u) cannot change the Button Layout's num_columns setting "
    "(old %d, new %d) between instantiations. Descriptor num %d.";
inline constexpr const char *MSG_CACHED_SPAN =
    "Cached dialogs (%d, dialog_id %u) cannot change the item's span setting between "
    "instantiations.";
inline constexpr const char *MSG_CACHED_MAX_LEN =
    "Cached dialogs (%d, dialog_id %u) cannot change the item's max_string_len setting between "
    "instantiations.";
inline constexpr const char *MSG_CACHED_PIXMAP =
    "Cached dialogs (%d, dialog_id %u) cannot change from no pixmap to pixmap. ";
inline constexpr const char *MSG_CACHED_NUM_CALLBACKS =
    "You cannot change the number of callbacks (old %d, new %d) for cached dialog (%d, "
    "dialog_id %u).";
inline constexpr const char *MSG_OPTION_MENU_CHOICE =
    "Option Menu (item #%d) choice (%d) does not have a corresponding option item. So set its "
    "choice = 0!";
inline constexpr const char *MSG_OPTION_TOGGLE_CHOICE =
    "Option Toggle (item #%d) choice (%d) does not have a corresponding option toggle item. So "
    "set its choice = 0!";
inline constexpr const char *MSG_LABEL_NOT_SPECIFIED = "option label[%d] is not specified";
inline constexpr const char *MSG_DBAR_LAUNCH = "Can not create dialogs from dialog bar items. ";
inline constexpr const char *MSG_CANNOT_LAUNCH =
    "You must set the can_launch_dialog field in the dialog's attribute field.";
inline constexpr const char *MSG_NULL_TYPE = "NULL descriptor type passed in.";
inline constexpr const char *MSG_TYPE_RANGE =
    "Descriptor type (%d) is out of allowed range (%d -> %d).\n";
inline constexpr const char *MSG_INVALID_CB_DATA =
    "Invalid/inactive dialog data pointer %p sent to UI toolkit";
inline constexpr const char *MSG_LIST_TOO_LONG =
    "callback list of more than %d entries refused: an item holds at most %d";
inline constexpr const char *TRUE_TEXT = "TRUE";
inline constexpr const char *FALSE_TEXT = "FALSE";

inline const char *bool_text(bool value) { return value ? TRUE_TEXT : FALSE_TEXT; }

using kvui::note_checking;

// ---- Components -------------------------------------------------------------------
// The current release's (desc_component_current.cpp); the other files call
// them only under `if constexpr (!kvui::earlier_release)`.
// Gives a new begin item its header and its own callback data.
void init_component_parms(KVUI_descriptor_s *desc);
// The begin item of the component the item lies in; none for items outside
// components and of dialog bars.
KVUI_descriptor_s *enclosing_component(const KVUI_descriptor_s *desc);
DLG_cb_data_s *component_cb_data(KVUI_descriptor_s *comp_desc);
bool component_iti(KVUI_descriptor_s *comp_desc);
// Whether the dialog-builder tool is running.
bool builder_tool_active();
// The macro's value hook of an option toggle.
void record_option_toggle_value(KVUI_descriptor_s *desc, KVUI_value_cb_s *value);

// ---- Helpers ----------------------------------------------------------------------
// The header of a dialog index (no status test), null for an unknown index.
inline KVUI_dialog_header_s *header_of(int dialog) { return kvui::dlg::header_or_null(dialog); }
// Whether the header is a cached dialog being reused.
inline bool is_cached_reuse(const KVUI_dialog_header_s *header) {
  return header != nullptr && header->was_cached != 0;
}
// The descriptor at `item` of the dialog, null (and reported) outside the
// built items.
KVUI_descriptor_s *dialog_item(int dialog, int item);
// The position of `desc` in its dialog's array, -1 when unknown.
int position_in_dialog(const KVUI_descriptor_s *desc);

// Ownership of the blocks a descriptor made itself.
inline bool owns(const KVUI_descriptor_s *desc, std::uint8_t bits) {
  return (desc->owned & bits) != 0;
}
inline void set_owned(KVUI_descriptor_s *desc, std::uint8_t bits, bool on) {
  desc->owned = static_cast<std::uint8_t>(on ? desc->owned | bits : desc->owned & ~bits);
}
// Replaces a text the descriptor may own by `text` (a persistent copy when
// `copy` is set); every item built stores its name, hence inline.
inline void store_text(KVUI_descriptor_s *desc, char **field, std::uint8_t bit, const char *text,
                       bool copy) {
  if (owns(desc, bit))
    SM_free(*field);
  *field = copy ? SM_string_copy(text) : const_cast<char *>(text);
  set_owned(desc, bit, copy && *field != nullptr);
}
// Frees the name when the descriptor made it, then stores `name` (a copy
// when `copy` is set).
inline void store_name(KVUI_descriptor_s *desc, const char *name, bool copy) {
  store_text(desc, &desc->name, DESC_OWNS_NAME, name, copy);
}
inline void store_pixmap(KVUI_descriptor_s *desc, const char *pixmap, bool copy) {
  store_text(desc, &desc->pixmap, DESC_OWNS_PIXMAP, pixmap, copy);
}

// The windowing layer's tables, looked up on first use and kept; null while
// none is registered.
const DESC_create_table_s *create_table();
const DESC_util_table_s *util_table();

} // namespace kvui::desc

namespace kvui::desc {
// Frees what an initialised descriptor owns apart from its parameter record:
// its callback copy, auxiliary block, own name and pixmap copies, option
// copies and tab page arrays, clearing the pointers.
void release_owned_blocks(KVUI_descriptor_s *desc);
// Fills `count` descriptors of memory never initialised as
// DESC_init_descriptor leaves zeroed ones of the null type.
void init_fresh_descriptors(KVUI_descriptor_s *descs, int count);
// What DESC_init_descriptor makes of a zeroed descriptor, for every type
// from KVUI_NULL_DESCRIPTOR to KVUI_LAST_DESCRIPTOR_TYPE, in that order; made
// on the first call.
const KVUI_descriptor_s *made_templates();
// The one of `type`; every item built asks, hence inline.
inline const KVUI_descriptor_s &fresh_template(KVUI_DESCRIPTOR_TYPE type) {
  static const KVUI_descriptor_s *const by_type = made_templates();
  return by_type[type - KVUI_NULL_DESCRIPTOR];
}
// Whether the descriptor is still exactly as init_fresh_descriptors left it.
bool matches_fresh_null(const KVUI_descriptor_s *desc);
// Makes a descriptor that is still exactly as init_fresh_descriptors left
// it (it owns nothing) a fresh one of `type`; false, and nothing done, for
// any other descriptor. Every item built comes here, hence inline.
// `known_fresh`: the caller knows it is, and it is not compared.
inline bool init_if_fresh(KVUI_descriptor_s *desc, KVUI_DESCRIPTOR_TYPE type, bool known_fresh) {
  if (type < KVUI_NULL_DESCRIPTOR || type > KVUI_LAST_DESCRIPTOR_TYPE ||
      (!known_fresh && !matches_fresh_null(desc)))
    return false;
  // DESC_init_descriptor sets only the type, the options and the orientation
  // by type: the fresh null descriptor takes those three of the typed one.
  const KVUI_descriptor_s &typed = fresh_template(type);
  desc->type = typed.type;
  desc->options = typed.options;
  desc->orientation = typed.orientation;
  return true;
}
// Whether the descriptor holds blocks of its own that freeing its array
// would lose: what release_owned_blocks and release_parms give back.
inline bool holds_blocks(const KVUI_descriptor_s &desc) {
  if (desc.owned != 0 || desc.callbacks != nullptr || desc.aux_block != nullptr ||
      desc.parms != nullptr)
    return true;
  const KVUI_tab_control_options_s &tabs = desc.options.tab_control;
  return desc.type == KVUI_BEGIN_TAB_CONTROL &&
         (tabs.page_desc_indices != nullptr || tabs.page_mt_indices != nullptr);
}
// Only the option copies and tab page arrays of the above.
void release_option_blocks(KVUI_descriptor_s *desc);
// Frees the parameter record and what it holds (native data, pop-up list,
// step data, component), clearing `parms`.
void release_parms(KVUI_descriptor_s *desc);
// Makes an owned pixmap copy hold `count` entries (extra ones freed, new
// ones null), so that owned option arrays always match `numOptions`.
void resize_owned_pixmaps(KVUI_descriptor_s *desc, int count);
} // namespace kvui::desc
