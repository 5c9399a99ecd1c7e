// The selection toolbar's state object: its 27 states, the 39 items that
// follow them through their condition lists, and applying availability to
// each kind of item. Code never sets an item's availability itself: it
// enters and leaves states, and the state manager tells the items.
#include "seli/model/sel_earlier_hooks.h"
#include "kvui/base/release.h"
#include <cstdio>
#include <iterator>

#include "basesvc/errors/error.h"
#include "bootstate/state_mgr.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "seli/ui/toolbar/toolbar_internal.h"
#include <kvui/git_polygon.h>
#include <kvui/mb.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_toolbar.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_fp.h>
#include <kvui/state_monitor.h>

namespace seltb {
namespace {

// Indexed by state number, so the order must match the state constants. The condition lists below
// use these indexes, and the same array names the states for STATE_MGR_create and the debug
// dialog. Index 0, the null state, is skipped by SEL_refresh_toolbar_states.
const char *const STATE_NAMES[SEL_TOOLBAR_STATE_COUNT] = {
    "SEL_NULL_STATE",
    "SEL_NO_SELECTION",
    "SEL_IN_CLASS_SEL_DLG_STATE",
    "SEL_IN_SINGLE_SELECTION_STATE",
    "SEL_IN_MULTI_SELECTION_STATE",
    "SEL_IN_DIALOG_SELECTION_STATE",
    "SEL_IN_FEATURE_OBJECTS_STATE",
    "SEL_IN_COMPONENTS_OBJECTS_STATE",
    "SEL_IN_COMBO_OBJECTS_STATE",
    "SEL_IN_GENERAL_OBJECTS_STATE",
    "SEL_NO_OBJECTS_SELECTED_STATE",
    "SEL_DESELECT_ALL_STATE",
    "SEL_IN_UP_ONE_LEVEL_STATE",
    "SEL_IN_RESET_STATE",
    "SEL_IN_NAME_SELECTION_STATE",
    "SEL_IN_NO_TYPE_FILTERING",
    "SEL_IN_LAYERS_EDIT_MODE_STATE",
    "SEL_NO_PART_OPEN",
    "SEL_IN_CHAINING",
    "SEL_IN_POLYGON",
    "SEL_IN_CUSTOM_TYPE_FILTER_STATE",
    "SEL_NO_DETAILED_TYPE_FILTERING",
    "SEL_IN_MULTI_DESELECTION_STATE",
    "SEL_IN_NO_FILTERING",
    "SEL_IN_GIT_ALLOW_CHAINING_STATE",
    "SEL_IN_CLASS_SEL_GWIF_STATE",
    "SEL_FLEX_PRI_STATE",
};

// Condition lists: a state holds while on; NOT before a state holds while
// it is off; AND joins the conditions on either side into one.
constexpr int NOT = -2;
constexpr int AND = -1;
// Each number is an index into STATE_NAMES. For example, MODE_BUTTON's 2, 5 and 17 are the
// class-selection dialog, dialog-selection and no-part-open states. Every list closes with 0, the
// null state's number.
constexpr int MODE_BUTTON[] = {2, 5, 17, 0};
constexpr int TYPE_FILTER[] = {1, 2, 23, 15, 17, 0};
constexpr int SCOPE[] = {2, 5, 17, 0};
constexpr int COLOR_FILTER[] = {1, 2, 23, 6, 17, 0};
constexpr int LAYER_FILTER[] = {1, 2, 23, 16, 17, 0};
constexpr int RESET[] = {1, 2, 23, NOT, 13, 17, 0};
constexpr int CLASS_SELECTION[] = {1, 2, 23, 6, 5, 18, 17, 0};
constexpr int SELECT_ALL[] = {1, 2, 23, 6, 3, 17, 0};
constexpr int DESELECT_ALL[] = {1, 2, NOT, 11, 17, 0};
constexpr int RESTORE_GLOBAL[] = {1, 2, 23, 5, 17, 18, 19, 0};
constexpr int NAME_FILTER[] = {1, 2, 23, 6, NOT, 14, 17, 0};
constexpr int NEEDS_SELECTION[] = {1, 2, 5, 17, 10, 0};
// Worked through the rules above: "5, AND, NOT, 25" joins dialog selection being on with the
// class-selection GWIF state being off. "NOT, 12" then asks for the up-one-level state to be off.
constexpr int UP_ONE_LEVEL[] = {1, 2, 23, 5, AND, NOT, 25, NOT, 12, 17, 18, 19, 0};
constexpr int CHAINING[] = {1, 2, 23, NOT, 24, 17, 19, 0};
constexpr int POLYGON[] = {1, 2, 23, 3, 17, 18, 0};
constexpr int ALL_BUT_SELECTED[] = {1, 2, 23, 6, 3, NOT, 22, 17, 10, 18, 19, 0};
constexpr int DETAILED_FILTERING[] = {19, 17, 2, 0};
constexpr int SELECTION_LIST[] = {1, 23, 18, 19, 17, 0};
constexpr int TYPES_PAGE[] = {1, 2, 23, 15, 17, 0};
constexpr int DETAILED_TYPES_PAGE[] = {1, 2, 23, 15, 17, 20, 21, 0};
constexpr int LAYERS_PAGE[] = {1, 2, 23, 16, 17, 0};
constexpr int ATTRIBUTES[] = {1, 2, 23, 17, 0};
// TYPE_LIST and CUSTOM_TYPE_LIST take opposite sides of state 20, the custom type filter state.
// The dialog's two type lists therefore swap when SEL_update_mode_states enters or leaves that
// state.
constexpr int TYPE_LIST[] = {20, 0};
constexpr int CUSTOM_TYPE_LIST[] = {NOT, 20, 0};
// Every generated flex priority button shares this one list.
constexpr int FLEX_PRI[] = {1, 23, 15, NOT, 26, 17, 0};

// The combo boxes an item may name.
enum combo_t { TYPE_COMBO, SCOPE_COMBO, LAYER_COMBO, NAME_COMBO, COMBO_COUNT };

// A static description that fill copies into a SEL_toolbar_item_s. How target is read depends on
// kind.
struct item_def_s {
  const char *name;
  SEL_toolbar_item_kind_t kind;
  int target; // button id, dialog item or combo_t
  const int *conditions;
};

constexpr SEL_toolbar_item_kind_t BUTTON = SEL_TOOLBAR_MENUBAR_BUTTON;
constexpr SEL_toolbar_item_kind_t COMBO = SEL_TOOLBAR_COMBO_BOX;
constexpr SEL_toolbar_item_kind_t DIALOG = SEL_TOOLBAR_DIALOG_ITEM;

// Position matters: entry at goes to s.items[at] and s.names[at]. The combo reattach loop in
// SEL_create_toolbar_state_obj relies on the same indexes, and the flex priority items follow
// after the last entry.
constexpr item_def_s NAMED_ITEMS[] = {
    {"SEL_GS_GENERAL_OBJECTS_BUTTON", BUTTON, SEL_BUTTON_GENERAL_OBJECTS, MODE_BUTTON},
    {"SEL_GS_FEATURE_OBJECTS_BUTTON", BUTTON, SEL_BUTTON_FEATURE_OBJECTS, MODE_BUTTON},
    {"SEL_GS_COMPONENTS_OBJECTS_BUTTON", BUTTON, SEL_BUTTON_COMPONENTS_OBJECTS, MODE_BUTTON},
    {"SEL_GS_SKETCH_OBJECTS_BUTTON", BUTTON, SEL_BUTTON_SKETCH_OBJECTS, MODE_BUTTON},
    {"SEL_GS_CONSTRAINTS_OBJECTS_BUTTON", BUTTON, SEL_BUTTON_CONSTRAINTS_OBJECTS, MODE_BUTTON},
    {"SEL_TYPE_FILTER_COMBO_BOX", COMBO, TYPE_COMBO, TYPE_FILTER},
    {"SEL_SCOPE_COMBO_BOX", COMBO, SCOPE_COMBO, SCOPE},
    {"SEL_TYPE_COLOR_FILTER_BUTTON", BUTTON, SEL_BUTTON_COLOR_FILTER, COLOR_FILTER},
    {"SEL_LAYER_FILTER_COMBO_BOX", COMBO, LAYER_COMBO, LAYER_FILTER},
    {"SEL_RESET_BUTTON", BUTTON, SEL_BUTTON_RESET, RESET},
    {"SEL_CLASS_SELECTION_BUTTON", BUTTON, SEL_BUTTON_CLASS_SELECTION, CLASS_SELECTION},
    {"SEL_SELECT_ALL_BUTTON", BUTTON, SEL_BUTTON_SELECT_ALL, SELECT_ALL},
    {"SEL_DESELECT_ALL_BUTTON", BUTTON, SEL_BUTTON_DESELECT_ALL, DESELECT_ALL},
    {"SEL_RESTORE_GLOBAL_BUTTON", BUTTON, SEL_BUTTON_RESTORE_GLOBAL, RESTORE_GLOBAL},
    {"SEL_NAME_FILTER_COMBO_BOX", COMBO, NAME_COMBO, NAME_FILTER},
    {"SEL_FIND_IN_NAV_BUTTON", BUTTON, SEL_BUTTON_FIND_IN_NAV, NEEDS_SELECTION},
    {"SEL_FIT_VIEW_TO_SELECTION", BUTTON, SEL_BUTTON_FIT_VIEW, NEEDS_SELECTION},
    {"SEL_UP_ONE_LEVEL_BUTTON", BUTTON, SEL_BUTTON_UP_ONE_LEVEL, UP_ONE_LEVEL},
    {"SEL_CHAINING", BUTTON, SEL_BUTTON_CHAINING, CHAINING},
    {"SEL_POLYGON", BUTTON, SEL_BUTTON_POLYGON, POLYGON},
    {"SEL_ALL_BUT_SELECTED", BUTTON, SEL_BUTTON_ALL_BUT_SELECTED, ALL_BUT_SELECTED},
    {"SEL_DETAIL_FILTERING MB BUTTON", BUTTON, SEL_BUTTON_DETAILED_FILTERING, DETAILED_FILTERING},
    {"SELECTION_LIST", BUTTON, SEL_BUTTON_SELECTION_LIST, SELECTION_LIST},
    {"SEL_DIALOG_TYPES_PAGE", DIALOG, 0, TYPES_PAGE},
    {"SEL_DIALOG_DETAILED_TYPES_PAGE", DIALOG, 6, DETAILED_TYPES_PAGE},
    {"SEL_DIALOG_LAYERS_PAGE", DIALOG, 12, LAYERS_PAGE},
    {"SEL_DIALOG_ATTRS_PAGE", DIALOG, 24, ATTRIBUTES},
    {"SEL_TYPE_FILTER_LIST_ITEM", DIALOG, 1, TYPE_LIST},
    {"SEL_CUSTOM_TYPE_FILTER_LIST_ITEM", DIALOG, 2, CUSTOM_TYPE_LIST},
    {"SEL_ATTRIBUTE", BUTTON, SEL_BUTTON_ATTRIBUTE, ATTRIBUTES},
};
// Formatted with the button id, so an id of 7 gives "SEL_FLEX_PRI_STATE__7". The result must fit
// the 48-byte buffer it is written into.
constexpr const char *FLEX_PRI_NAME = "SEL_FLEX_PRI_STATE__%d";
// The Detailed Filtering dialog's two type lists: one is shown, not greyed.
constexpr int DIALOG_TYPE_LIST = 1;
constexpr int DIALOG_CUSTOM_TYPE_LIST = 2;
// The flex buttons are the ids after SEL_BUTTON_FLEX_PRI_TOGGLE up to SEL_FP_LAST_BUTTON
// inclusive, which is last minus toggle of them. This keeps the two filling loops exactly covering
// s.items.
static_assert(std::size(NAMED_ITEMS) + (SEL_FP_LAST_BUTTON - SEL_BUTTON_FLEX_PRI_TOGGLE) ==
              SEL_TOOLBAR_ITEM_COUNT);

// Shared with the other toolbar files through module(). A session reset replaces it with a fresh
// module_s, while the digest records only no_part_seen.
module_s s;
const kvui::session_registration reg{"selection toolbar states", [] { s = module_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s.no_part_seen); }};

// The name is copied into s.names first and the item points at that copy. This lets flex names
// built in a stack buffer outlive it. The item is cleared before use so no field from an earlier
// fill survives. A COMBO target indexes combos, whose entry may still be null.
void fill(SEL_toolbar_item_s &item, std::string &name_copy, const char *name,
          SEL_toolbar_item_kind_t kind, int target, const int *conditions,
          TBR_combobox_s *const combos[COMBO_COUNT]) {
  name_copy = name;
  item = SEL_toolbar_item_s{};
  item.kind = kind;
  item.conditions = conditions;
  item.name = name_copy.c_str();
  if (kind == BUTTON)
    item.button_id = target;
  else if (kind == COMBO)
    item.combobox = combos[target];
  else
    item.dialog_item = target;
}

} // namespace

module_s &module() { return s; }

// Looked up lazily on first use and cached. A null answer is asked for again on the next call.
MB_menubar_data_s *main_menubar() {
  if (s.main_menubar == nullptr)
    s.main_menubar = MB_ask_main_menubar();
  return s.main_menubar;
}

bool is_on(int state) { return STATE_MGR_is_state_on(s.state_object, state); }
// Both enter and leave act only on a real change, so the state manager never sees a repeated
// transition. set just picks one of the two.
void enter(int state) {
  if (!is_on(state))
    STATE_MGR_enter_state(s.state_object, state);
}
void leave(int state) {
  if (is_on(state))
    STATE_MGR_exit_state(s.state_object, state);
}
void set(int state, bool on) {
  if (on)
    enter(state);
  else
    leave(state);
}

} // namespace seltb

using namespace seltb;

// The first call builds every item and creates the state object. Later calls only attach combo
// boxes that were null when their item was built. Each such box is sensitised at once from its
// item's current availability, so it matches the states already in force.
void SEL_create_toolbar_state_obj(TBR_combobox_s *type_filter, TBR_combobox_s *scope,
                                  TBR_combobox_s *layer_filter, TBR_combobox_s *name_selection) {
  TBR_combobox_s *const combos[COMBO_COUNT] = {type_filter, scope, layer_filter, name_selection};
  if (s.state_object != nullptr) {
    // The object exists: combo boxes registered since then follow it from now.
    for (std::size_t at = 0; at < std::size(NAMED_ITEMS); ++at) {
      const item_def_s &def = NAMED_ITEMS[at];
      SEL_toolbar_item_s &item = s.items[at];
      if (def.kind != COMBO || item.combobox != nullptr || combos[def.target] == nullptr)
        continue;
      item.combobox = combos[def.target];
      MT_set_toolbar_combobox_sens(item.combobox, STATE_MGR_is_object_available(s.state_object, &item));
    }
    return;
  }
  std::size_t at = 0;
  for (const item_def_s &def : NAMED_ITEMS) {
    fill(s.items[at], s.names[at], def.name, def.kind, def.target, def.conditions, combos);
    ++at;
  }
  // Flex ids start one past the toggle button itself.
  for (int id = SEL_BUTTON_FLEX_PRI_TOGGLE + 1; id <= SEL_FP_LAST_BUTTON; ++id) {
    char name[48];
    std::snprintf(name, sizeof name, FLEX_PRI_NAME, id);
    fill(s.items[at], s.names[at], name, BUTTON, id, FLEX_PRI, combos);
    ++at;
  }
  // The pointer array handed to the state manager is built only after every item is filled. It
  // points into s.items, whose storage does not move.
  for (std::size_t i = 0; i < s.items.size(); ++i)
    s.item_pointers[i] = &s.items[i];
  // The root-part callback is added only here, on the path that runs once per state object.
  CONTEXT_add_chg_root_part_cb(SEL_toolbar_root_part_cb);
  s.state_object = STATE_MGR_create(SEL_TOOLBAR_STATE_OBJ_NAME, SEL_TOOLBAR_ITEM_COUNT,
                                    s.item_pointers.data(), SEL_TOOLBAR_STATE_COUNT, STATE_NAMES,
                                    nullptr, SEL_ask_toolbar_item_conditions,
                                    SEL_toolbar_item_availability_cb, nullptr);
}

STATE_MGR_obj_s *SEL_ask_toolbar_state_obj() { return s.state_object; }

// The state manager asks this for an item's condition list. The const_cast only fits the void*
// signature; the lists themselves stay constexpr.
void *SEL_ask_toolbar_item_conditions(void *item, void *) {
  return item == nullptr ? nullptr
                         : const_cast<int *>(static_cast<SEL_toolbar_item_s *>(item)->conditions);
}

// The pointer array is handed out even before the object exists, but the count is 0 until then.
int SEL_ask_toolbar_items(void *const **items) {
  if (items != nullptr)
    *items = s.item_pointers.data();
  return s.state_object != nullptr ? SEL_TOOLBAR_ITEM_COUNT : 0;
}

const char *SEL_ask_toolbar_item_name(void *item) {
  return item == nullptr ? nullptr : static_cast<SEL_toolbar_item_s *>(item)->name;
}

// Applies the state manager's verdict by item kind. The two dialog type lists are shown or hidden
// rather than greyed. Other dialog items are greyed, and only while the Detailed Filtering dialog
// is up. The attribute button also sets the attribute filter's sensitivity. An unknown kind is
// reported through ERROR_check.
void SEL_toolbar_item_availability_cb(STATE_MGR_obj_s *, void *object, int available, void *) {
  const auto *item = static_cast<const SEL_toolbar_item_s *>(object);
  if (item == nullptr)
    return;
  switch (item->kind) {
  case SEL_TOOLBAR_COMBO_BOX:
    if (item->combobox != nullptr)
      MT_set_toolbar_combobox_sens(item->combobox, available != 0);
    break;
  case SEL_TOOLBAR_MENUBAR_BUTTON:
    MB_set_availability(main_menubar(), item->button_id, available != 0);
    if (item->button_id == SEL_BUTTON_ATTRIBUTE)
      SEL_set_attribute_filter_sensitivity(available != 0);
    break;
  case SEL_TOOLBAR_DIALOG_ITEM:
    if (DLG_cb_data_s *dialog = SEL_dfil_ui_ask_dialog()) {
      if (item->dialog_item == DIALOG_TYPE_LIST || item->dialog_item == DIALOG_CUSTOM_TYPE_LIST)
        mtChangeItemVisibility(dialog, item->dialog_item, available);
      else
        mtChangeItemSensitivity(dialog, item->dialog_item, available);
    }
    break;
  case SEL_TOOLBAR_OPTION_MENU:
    if (item->optionmenu != nullptr)
      MT_set_toolbar_optionmenu_sens(item->optionmenu, available != 0);
    break;
  default:
    ERROR_check(false, "FALSE");
    break;
  }
}

int SEL_toolbar_debug(int, void *, MB_callback_info_t *) {
  // The earlier toolbar has no state object to monitor: its items are
  // disabled by hand.
  if constexpr (kvui::earlier_release) {
    kvui::earlier_selection::hooks.open_disable_items_dialog();
    return MB_CB_CONTINUE;
  }
  STATE_build_state_dialog(s.state_object, SEL_TOOLBAR_STATE_COUNT, STATE_NAMES,
                           s.item_pointers.data(), SEL_TOOLBAR_ITEM_COUNT, SEL_ask_toolbar_item_name);
  return MB_CB_CONTINUE;
}

// Exiting and re-entering each state that is on runs its transitions again. No state is added or
// dropped.
void SEL_refresh_toolbar_states() {
  for (int state = 1; state < SEL_TOOLBAR_STATE_COUNT; ++state) {
    if (!is_on(state))
      continue;
    STATE_MGR_exit_state(s.state_object, state);
    STATE_MGR_enter_state(s.state_object, state);
  }
}

// Entering the dialog state first turns chaining off, both its toggle and its state, and cancels
// any polygon. Leaving the dialog state restores neither.
void SEL_set_class_dialog_state(bool on) {
  if (!on) {
    leave(SEL_IN_CLASS_SEL_DLG_STATE);
    return;
  }
  if (is_on(SEL_IN_CHAINING)) {
    MB_main_set_toggle_state(SEL_BUTTON_CHAINING, false);
    leave(SEL_IN_CHAINING);
  }
  cancel_polygon();
  enter(SEL_IN_CLASS_SEL_DLG_STATE);
}

void SEL_set_class_gwif_state(bool on) { set(SEL_IN_CLASS_SEL_GWIF_STATE, on); }

bool SEL_is_toolbar_state_on(int state) { return is_on(state); }

// SEL_type_filter_update_cb reads this flag. It then sets up the type data again and clears the
// flag.
void SEL_set_toolbar_refresh_pending() { s.refresh_pending = true; }
