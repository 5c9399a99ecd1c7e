// Class selection: the modal dialog in which the user picks objects for a
// command, types a name, narrows the filter and uses the selection methods.
// By default the full dialog stays hidden and the user works with its
// short form in the dialog bar (OK and Cancel beside the graphics window).
#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_set>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/registry/env.h"
#include "basesvc/session/callback.h"
#include "kvui/base/guards.h"
#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "modeldoc/display/hilite.h"
#include "modeltools/color.h"
#include "rendersvc/stub.h"
#include "seli/model/sel_internal.h"
#include "seli/ui/dialogs/sel_class_internal.h"
#include "seli/ui/dialogs/sel_dialogs_internal.h"
#include "seli/ui/sel_ui_internal.h"
#include "sitedefaults/cd.h"
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_gwif.h>
#include <kvui/mt_runtime.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_inherit.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_ui.h>
#include <kvui/ui_states.h>

namespace sel::class_selection {
namespace {

constexpr const char *DEFAULT_TITLE = "Class Selection";
constexpr const char *TYPE_CUE = "Set selectable types or select objects";
// Either environment variable being set is enough; read_environment reads both once per session.
constexpr const char *FORCE_FULL_DIALOG_ENV = "VELK_FORCE_CSD";
constexpr const char *FORM_CLASS_BUTTON_ENV = "KVII_CSD_ON_DIALOG_BAR";
constexpr const char *SEARCH_HIERARCHY_DEFAULT = "KV_searchObjectHierarchy";
constexpr const char *GROUPS_DEFAULT = "KV_groupInClassSelectionMenus";
constexpr const char *FEATURES_BITMAP = "select_features.bmp";

// Indexed by the button number on_filter_method receives; the labels are copied into a char
// pointer array for the toolkit in run_dialog.
constexpr const char *FILTER_LABELS[FILTER_METHOD_COUNT] = {"Type", "Layer", "Other", "Reset"};
// The position of each label is the rectangle method number, so the array's size (5) bounds every
// value on_rectangle and select_class accept.
constexpr const char *RECTANGLE_LABELS[] = {"Inside", "Outside", "Crossing", "Inside/Crossing",
                                            "Outside/Crossing"};
constexpr int FILTER_COLUMNS = 2;
constexpr int ACTION_COLUMNS = 1;
constexpr int METHOD_COLUMNS = 2;

// The dialog-bar form's identifiers, the lowest free one first.
constexpr unsigned FIRST_FORM_ID = 137000;
// Inclusive range, so 1001 identifiers; take_form_id hands out the lowest one not in s.form_ids.
constexpr unsigned LAST_FORM_ID = 138000;

// Bits 24 and 25 of the option word: how the maximal filter restricts.
constexpr int CLASS_KIND_SHIFT = 24;
// Bit 14 of the option word: when set, the Features button appears and the feature types below are
// taken out of the filter while the dialog runs.
constexpr std::uint32_t FEATURES_OPTION = 1u << 14;
// GROUP_TYPE and LAST_STANDARD_TYPE are type bits tested and cleared by set_up_groups.
constexpr int GROUP_TYPE = 15;
constexpr int LAST_STANDARD_TYPE = 10;
// The type, subtypes and classes disabled for the dialog when features are allowed, then put back
// bit by bit afterwards.
constexpr int FEATURE_DISPLAY_TYPE = 205;
constexpr int FEATURE_SUBTYPES[] = {115, 70};
constexpr int FEATURE_CLASSES[] = {89, 90};

// running is a stack of the records of nested select_class calls, newest last; form_ids holds the
// identifiers of live dialog-bar forms.
struct state_s {
  bool environment_read = false;
  bool force_full = false;
  bool form_class_button = false;
  std::vector<record_s *> running;
  std::set<unsigned> form_ids;
};
state_s s;
const kvui::session_registration reg{"class selection", [] { s = state_s{}; }};

// Runs once per session; in an earlier release both flags stay false.
void read_environment() {
  if (s.environment_read)
    return;
  s.environment_read = true;
  if constexpr (kvui::earlier_release)
    return;
  s.force_full = ENV_is_set(FORCE_FULL_DIALOG_ENV);
  s.form_class_button = ENV_is_set(FORM_CLASS_BUTTON_ENV);
}

// A site default read as a whole number; anything else counts as 0.
int integer_default(const char *name) {
  int value = 0;
  // CD_ask_int_default reporting anything but 1 leaves the result at 0.
  return CD_ask_int_default(name, &value) == 1 ? value : 0;
}

// Linear scan from FIRST_FORM_ID; 0 means every identifier is taken, and create_form then builds
// no form.
unsigned take_form_id() {
  for (unsigned id = FIRST_FORM_ID; id <= LAST_FORM_ID; ++id)
    if (!s.form_ids.contains(id)) {
      s.form_ids.insert(id);
      return id;
    }
  return 0;
}

// Clamped so the highest colour index still falls inside the COLOUR_WORDS words of the colour bit
// set.
int colour_count() { return std::clamp(COLOR_ask_color_count(), 0, COLOUR_WORDS * 32 - 1); }

// Colour n is bit n % 32 of word n / 32; colour 33 is bit 1 of word 1.
bool colour_bit(const std::uint32_t *words, int n) { return ((words[n / 32] >> (n % 32)) & 1u) != 0; }

// Gives -1 without call data, which every caller rejects as out of range.
int value_of(const void *call) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call);
  return value != nullptr ? value->integer_value : -1;
}

// The record holds NAME_CHARS characters plus a terminator; strnlen caps the length at NAME_CHARS
// so the terminator always fits.
void copy_name(char (&to)[NAME_CHARS + 1], const char *from) {
  // Names longer than the record holds are cut explicitly.
  const std::size_t length = strnlen(from, NAME_CHARS);
  std::memcpy(to, from, length);
  to[length] = '\0';
}

// Colour 0 is never shown; the toolkit gets the list of set colours from 1 to colour_count.
void show_colours(record_s &r) {
  if (r.dialog == nullptr)
    return;
  std::vector<int> indexes;
  for (int colour = 1; colour <= colour_count(); ++colour)
    if (colour_bit(r.context->full_filter.colours, colour))
      indexes.push_back(colour);
  MT_set_color_indexes(r.dialog, ITEM_COLOURS, indexes.data(), static_cast<int>(indexes.size()));
}

// Clearing all three buffers makes the next ok_check treat the name as empty.
void clear_name(record_s &r) {
  r.name_field[0] = '\0';
  r.last_name[0] = '\0';
  r.current_name[0] = '\0';
  if (r.dialog != nullptr)
    mtSetItemValue(r.dialog, ITEM_NAME, r.name_field);
}

bool has_selection(const record_s &r) {
  return SEL_ask_num_objects_in_list(&r.context->selected_list) > 0;
}

// ---- The gesture-report callback ----------------------------------------------------

void after_gesture(int, void *, void *client) {
  // client is the record passed at registration; each gesture may change the selection, so OK
  // sensitivity is recomputed.
  auto *r = static_cast<record_s *>(client);
  if (r != nullptr)
    update_ok(*r);
}

void register_after_gesture(record_s &r) {
  if (r.reason_registered)
    return;
  // The flag keeps the result of registering, so a failed registration is tried again on the next
  // showing.
  r.reason_registered = CALLBACK_register(GIT_ask_sel_gesture_cb_reason(), after_gesture, &r);
}

void remove_after_gesture(record_s &r) {
  if (!r.reason_registered)
    return;
  CALLBACK_unregister(GIT_ask_sel_gesture_cb_reason(), after_gesture, &r);
  r.reason_registered = false;
}

// ---- The OK check ---------------------------------------------------------------------

bool accept_as_is(record_s &r) {
  // The dialog may end when something is selected or the caller allows an empty selection; the
  // gesture callback is dropped first because the dialog is about to end.
  if (has_selection(r) || (r.flags & FLAG_OK_WITH_NOTHING) != 0) {
    remove_after_gesture(r);
    return true;
  }
  return false;
}

// Reads the Name field; true when the dialog may end with OK. With
// `enter_only`, only a name already looked up ends it.
bool ok_check(record_s &r, bool enter_only) {
  if (r.dialog != nullptr) {
    KVUI_value_cb_s value{};
    mtAskItemValue(r.dialog, ITEM_NAME, &value);
  }
  // Forces a terminator inside the field before the name is copied.
  r.name_field[NAME_FIELD_SIZE - 1] = '\0';
  copy_name(r.current_name, r.name_field);
  // An empty name forgets the last one; plain OK then accepts the current selection, while Enter
  // never ends the dialog.
  if (r.current_name[0] == '\0') {
    r.last_name[0] = '\0';
    return !enter_only && accept_as_is(r);
  }
  // The same name was already found: no second lookup. With enter_only the answer is true and
  // on_name_entered then checks the selection itself.
  if (r.lookup_succeeded && std::strcmp(r.current_name, r.last_name) == 0)
    return accept_as_is(r) || enter_only;
  // A lookup counts as found only when the selection list grew.
  const int before = SEL_ask_num_objects_in_list(&r.context->selected_list);
  GIT_select_by_name(r.context, r.current_name, true);
  if (SEL_ask_num_objects_in_list(&r.context->selected_list) > before) {
    update_ok(r);
    r.lookup_succeeded = true;
    copy_name(r.last_name, r.current_name);
    return !enter_only && accept_as_is(r);
  }
  // First failure of "abc" stores it in last_name; a second Enter with "abc" fails again and lands
  // here, emptying the field.
  if (!r.lookup_succeeded && std::strcmp(r.current_name, r.last_name) == 0) {
    // The same name failed twice: the field starts again.
    clear_name(r);
    r.lookup_succeeded = true;
    return false;
  }
  // Remembers the failed name so the next identical attempt clears the field.
  r.lookup_succeeded = false;
  copy_name(r.last_name, r.current_name);
  return false;
}

// ---- Items of the full dialog -----------------------------------------------------------

int on_constructor(DLG_cb_data_s *d, void *client, void *) {
  // Records the dialog so the other handlers and update_ok can reach it.
  static_cast<record_s *>(client)->dialog = d;
  return 0;
}

int on_ok(DLG_cb_data_s *, void *client, void *) {
  // Returns 1 only when ok_check accepts the name or the current selection.
  return ok_check(*static_cast<record_s *>(client), false) ? 1 : 0;
}

// Enter with a new name that is found selects but does not end (ok_check gives false); a second
// Enter with the same name ends the dialog with OK if accept_as_is agrees.
int on_name_entered(DLG_cb_data_s *d, void *client, void *) {
  auto *r = static_cast<record_s *>(client);
  if (ok_check(*r, true) && accept_as_is(*r))
    mtEndEventLoop(d, MT_RESPONSE_OK);
  return 0;
}

// Any edit makes OK sensitive on the dialog and the short form even with nothing selected, so the
// typed name can be submitted.
int on_name_edited(DLG_cb_data_s *d, void *client, void *) {
  auto *r = static_cast<record_s *>(client);
  mtChangeNavButtonSensitivity(d, DLG_OK_BUTTON_INDEX, 1);
  if (r->form != nullptr && r->form_ok_item >= 0)
    mtChangeItemSensitivity(static_cast<DLG_cb_data_s *>(r->form), r->form_ok_item, 1);
  return 0;
}

int on_filter_method(DLG_cb_data_s *d, void *client, void *call) {
  auto *r = static_cast<record_s *>(client);
  const int button = value_of(call);
  // Reset stays in the dialog: it puts back the filter copied when select_class started,
  // re-enables attributes and redraws the colours.
  if (button == FILTER_RESET) {
    r->context->filter = r->filter_copy;
    SEL_enable_attributes(&r->context->full_filter);
    show_colours(*r);
    clear_name(*r);
    return 0;
  }
  if (button < 0 || button >= FILTER_METHOD_COUNT)
    return 0;
  // Other buttons end this showing with RESPONSE_FILTER_METHOD; select_class then runs the chosen
  // method and shows the dialog again.
  r->filter_method = button;
  mtEndEventLoop(d, RESPONSE_FILTER_METHOD);
  return 0;
}

int on_colours(DLG_cb_data_s *d, void *client, void *) {
  auto *r = static_cast<record_s *>(client);
  int *indexes = nullptr;
  const int count = MT_ask_color_indexes(d, ITEM_COLOURS, &indexes);
  std::uint32_t *colours = r->context->full_filter.colours;
  // Clears bits 1 to colour_count before setting the chosen ones; bit 0 is left as it was.
  for (int colour = 1; colour <= colour_count(); ++colour)
    colours[colour / 32] &= ~(1u << (colour % 32));
  // A single -1 means none was chosen: the set stays clear.
  for (int i = 0; i < count && indexes != nullptr; ++i)
    if (indexes[i] >= 1 && indexes[i] <= colour_count())
      colours[indexes[i] / 32] |= 1u << (indexes[i] % 32);
  // The toolkit's index array is freed here whatever its count.
  SM_free(indexes);
  return 0;
}

int on_rectangle(DLG_cb_data_s *, void *client, void *call) {
  auto *r = static_cast<record_s *>(client);
  const int method = value_of(call);
  // Out-of-range values are ignored; a valid one is stored in the record and set as the current
  // rectangle method.
  if (method >= 0 && method < static_cast<int>(std::size(RECTANGLE_LABELS))) {
    r->rectangle_method = method;
    SEL_set_rectangle_method(method);
  }
  return 0;
}

int on_panic(DLG_cb_data_s *, void *client, void *) {
  // On a toolkit panic the gesture callback is dropped so it cannot reach the record.
  remove_after_gesture(*static_cast<record_s *>(client));
  return 0;
}

// ---- The dialog-bar form ----------------------------------------------------------------

void delete_form(record_s &r) {
  // Returns the form's identifier to the pool so the next showing can reuse it.
  if (r.form == nullptr)
    return;
  void *form = r.form;
  r.form = nullptr;
  r.form_shown = false;
  MT_gwif_delete(form);
  s.form_ids.erase(r.form_id);
  r.form_id = 0;
  SEL_set_class_gwif_state(false);
}

// Swaps the short form for the full dialog; revealed then stays set, so later showings of this
// selection open in full and build no form.
void reveal(record_s &r) {
  if (r.form != nullptr) {
    MT_gwif_manage(r.form, false);
    r.form_shown = false;
  }
  if (r.dialog != nullptr)
    MT_set_dialog_vis(r.dialog, MT_DIALOG_VISIBLE);
  SEL_set_class_dialog_state(true);
  SEL_set_class_gwif_state(false);
  r.revealed = true;
}

int on_form_class(DLG_cb_data_s *, void *client, void *) {
  reveal(*static_cast<record_s *>(client));
  return 0;
}

// Shared by the form's and the full dialog's Features buttons: ends the showing with
// RESPONSE_FEATURES, and select_class runs the features dialog instead.
int on_form_features(DLG_cb_data_s *, void *client, void *) {
  auto *r = static_cast<record_s *>(client);
  if (r->dialog != nullptr)
    mtEndEventLoop(r->dialog, RESPONSE_FEATURES);
  return 0;
}

int on_form_ok(DLG_cb_data_s *, void *client, void *) {
  auto *r = static_cast<record_s *>(client);
  // The form's OK goes through the same check as the dialog's OK.
  if (r->dialog != nullptr && ok_check(*r, false))
    mtEndEventLoop(r->dialog, MT_RESPONSE_OK);
  return 0;
}

int on_form_cancel(DLG_cb_data_s *, void *client, void *) {
  auto *r = static_cast<record_s *>(client);
  if (r->dialog != nullptr)
    mtEndEventLoop(r->dialog, MT_RESPONSE_CANCEL);
  return 0;
}

MT_item_s form_button(const char *label, const char *pixmap, KVUI_cb_fn_t fn, record_s &r) {
  MT_item_s item;
  MT_initialize_item(&item);
  item.type = MT_ACTION_BUTTON;
  item.label = label;
  item.pixmap = pixmap;
  sel::dialogs::on(item, KVUI_ACTIVATE_REASON, fn, &r);
  return item;
}

// Buttons in order: the optional full-dialog button, the optional Features button, OK and Cancel;
// with both optional buttons OK is item 2, without them item 0, and -1 marks a missing button.
void create_form(record_s &r) {
  const unsigned id = take_form_id();
  if (id == 0)
    return;
  std::vector<MT_item_s> items;
  r.form_class_item = r.form_features_item = -1;
  if (s.form_class_button) {
    r.form_class_item = static_cast<int>(items.size());
    items.push_back(form_button(DEFAULT_TITLE, nullptr, on_form_class, r));
  }
  if (r.features_allowed) {
    r.form_features_item = static_cast<int>(items.size());
    items.push_back(form_button("Features", FEATURES_BITMAP, on_form_features, r));
  }
  r.form_ok_item = static_cast<int>(items.size());
  items.push_back(form_button("OK", nullptr, on_form_ok, r));
  items.push_back(form_button("Cancel", nullptr, on_form_cancel, r));
  GWIF_attributes_s attributes;
  MT_gwif_init_attributes(&attributes, id);
  MT_gwif_position_s position;
  MT_gwif_clear_position_struct(&position);
  r.form = MT_gwif_create(static_cast<int>(items.size()), items.data(), &attributes, &position, true, &r);
  // When the form cannot be made its identifier goes back to the pool and no form is recorded.
  if (r.form == nullptr) {
    s.form_ids.erase(id);
    return;
  }
  r.form_id = id;
  r.form_shown = true;
}

// Runs on each showing: without reveal the short form is built and stands in for the hidden
// dialog.
int on_post(DLG_cb_data_s *d, void *client, void *) {
  auto *r = static_cast<record_s *>(client);
  r->dialog = d;
  if (!r->revealed) {
    create_form(*r);
    SEL_set_class_gwif_state(true);
    SEL_set_class_dialog_state(false);
  } else {
    SEL_set_class_dialog_state(true);
    SEL_set_class_gwif_state(false);
  }
  mtChangeItemVisibility(d, ITEM_FEATURES, r->features_allowed ? 1 : 0);
  show_colours(*r);
  // While constructing, update_ok leaves the dialog's OK to the initial nav sensitivity and
  // apply_record sets no default action.
  r->constructing = true;
  apply_record(*r);
  r->constructing = false;
  return 0;
}

int on_focus(DLG_cb_data_s *, void *client, void *call) {
  auto *r = static_cast<record_s *>(client);
  const auto *value = static_cast<const KVUI_value_cb_s *>(call);
  // A non-zero event_value1 means the dialog gains focus.
  const bool focus = value != nullptr && value->event_value1 != 0;
  if (focus) {
    SEL_set_class_dialog_state(r->revealed);
    SEL_set_class_gwif_state(!r->revealed);
    if (r->form != nullptr && r->form_shown)
      MT_gwif_manage(r->form, true);
  } else {
    // On losing focus the states are cleared only for a revealed dialog, and any form is hidden.
    if (r->revealed) {
      SEL_set_class_dialog_state(false);
      SEL_set_class_gwif_state(false);
    }
    if (r->form != nullptr)
      MT_gwif_manage(r->form, false);
  }
  return 0;
}

MT_item_s &at(std::array<MT_item_s, ITEM_COUNT> &items, int index, MT_TYPE type, const char *label = nullptr,
              void *data = nullptr) {
  MT_item_s &item = items[static_cast<std::size_t>(index)];
  item.type = type;
  item.label = label;
  item.data = data;
  return item;
}

void callback_item(MT_item_s &item, MT_TYPE type, KVUI_cb_fn_t fn, record_s &r) {
  item.type = type;
  item.proc1 = fn;
  item.data1 = &r;
}

// Builds every item afresh for each showing; the label arrays, layouts, options and nav settings
// are locals, valid because mtDialogExtended runs to its end inside this function.
int run_dialog(record_s &r, const char *title, bool force) {
  std::array<MT_item_s, ITEM_COUNT> items{};
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  callback_item(items[ITEM_CONSTRUCTOR], MT_DIALOG_CONSTRUCTOR, on_constructor, r);
  MT_item_s &name = at(items, ITEM_NAME, MT_STRING, "Name", r.name_field);
  // The callback list ends with a KVUI_NULL_REASON entry.
  const KVUI_cb_list_s name_callbacks[] = {
      {KVUI_ACTIVATE_REASON, on_name_entered, &r, 0, 1},
      {KVUI_VALUE_CHANGED_REASON, on_name_edited, &r, 0, 1},
      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&name, name_callbacks);
  at(items, ITEM_NAME_SEPARATOR, MT_SEPARATOR);
  at(items, ITEM_FILTER_LABEL, MT_LABEL, "Filter Methods");
  MT_item_s &features = at(items, ITEM_FEATURES, MT_ACTION_BUTTON, "Features");
  sel::dialogs::on(features, KVUI_ACTIVATE_REASON, on_form_features, &r);

  // The toolkit takes non-const labels, so the constant labels are copied into a char pointer
  // array.
  std::array<char *, FILTER_METHOD_COUNT> filter_labels{};
  for (int i = 0; i < FILTER_METHOD_COUNT; ++i)
    filter_labels[static_cast<std::size_t>(i)] = const_cast<char *>(FILTER_LABELS[i]);
  UICOM_button_layout_options_t filter_layout;
  MT_init_button_layout_opt_def(&filter_layout);
  MT_init_button_layout_options(&filter_layout, FILTER_METHOD_COUNT, filter_labels.data(), 0, FILTER_COLUMNS,
                                filter_layout.text, false);
  MT_item_s &filters = at(items, ITEM_FILTER_METHODS, MT_BUTTON_LAYOUT, nullptr, &r.filter_button);
  filters.options = &filter_layout;
  sel::dialogs::on(filters, KVUI_ACTIVATE_REASON, on_filter_method, &r);

  at(items, ITEM_COLOUR_LABEL, MT_LABEL, "Color");
  MT_item_s &colours = at(items, ITEM_COLOURS, MT_COLOR_TOOL);
  colours.is_hot = 1;
  sel::dialogs::on(colours, KVUI_VALUE_CHANGED_REASON, on_colours, &r);
  at(items, ITEM_COLOUR_SEPARATOR, MT_SEPARATOR);
  at(items, ITEM_RECTANGLE_LABEL, MT_LABEL, "Rectangle/Polygon Method");
  MT_options_s rectangles;
  MT_init_options_def(&rectangles);
  rectangles.num_options = static_cast<int>(std::size(RECTANGLE_LABELS));
  rectangles.labels = RECTANGLE_LABELS;
  MT_item_s &menu = at(items, ITEM_RECTANGLE_MENU, MT_OPTION_MENU, nullptr, &r.rectangle_method);
  menu.options = &rectangles;
  menu.is_hot = 1;
  sel::dialogs::on(menu, KVUI_ACTIVATE_REASON, on_rectangle, &r);
  at(items, ITEM_ACTION_SEPARATOR, MT_SEPARATOR);

  std::array<char *, ACTION_COUNT> action_labels{};
  for (int i = 0; i < ACTION_COUNT; ++i)
    action_labels[static_cast<std::size_t>(i)] = const_cast<char *>(r.action_labels[i]);
  UICOM_button_layout_options_t action_layout;
  MT_init_button_layout_opt_def(&action_layout);
  MT_init_button_layout_options(&action_layout, ACTION_COUNT, action_labels.data(), 0, ACTION_COLUMNS,
                                action_layout.text, false);
  MT_item_s &actions = at(items, ITEM_ACTIONS, MT_BUTTON_LAYOUT, nullptr, &r.action_button);
  actions.options = &action_layout;
  sel::dialogs::on(actions, KVUI_ACTIVATE_REASON, on_action, &r);

  std::array<char *, METHOD_COUNT> method_labels{};
  for (int i = 0; i < METHOD_COUNT; ++i)
    method_labels[static_cast<std::size_t>(i)] = const_cast<char *>(r.method_labels[i]);
  UICOM_button_layout_options_t method_layout;
  MT_init_button_layout_opt_def(&method_layout);
  MT_init_button_layout_options(&method_layout, METHOD_COUNT, method_labels.data(), 0, METHOD_COLUMNS,
                                method_layout.text, false);
  MT_item_s &methods = at(items, ITEM_METHODS, MT_BUTTON_LAYOUT, nullptr, &r.method_button);
  methods.options = &method_layout;
  sel::dialogs::on(methods, KVUI_ACTIVATE_REASON, on_method, &r);

  MT_add_ok_proc(&items[ITEM_OK], on_ok, &r);
  at(items, ITEM_BACK, MT_BACK);
  at(items, ITEM_CANCEL, MT_CANCEL);
  at(items, ITEM_CURSOR, MT_EXTENDED_CURSOR, nullptr, r.context);
  callback_item(items[ITEM_POST], MT_DIALOG_POST_CONSTRUCTOR, on_post, r);
  callback_item(items[ITEM_PANIC], MT_PANIC, on_panic, r);
  callback_item(items[ITEM_FOCUS], MT_DIALOG_FOCUS_CB, on_focus, r);
  // OK starts sensitive with a selection or when the caller allows an empty one; Back, Cancel and
  // the rest start sensitive.
  const int ok = SEL_ask_num_objects_in_list(&r.context->selected_list) > 0 || (r.flags & FLAG_OK_WITH_NOTHING) != 0;
  MT_nav_sensitivity_s nav{ok, 1, 1, 1};
  at(items, ITEM_NAV_SENSITIVITY, MT_NAV_SENSITIVITY).options = &nav;

  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.relaxed = true;
  // Unless forced or already revealed, the full dialog is hidden and the dialog-bar form created
  // in on_post is what the user sees.
  if (!force && !r.revealed)
    attributes.dialog_vis = MT_DIALOG_INVISIBLE;
  return mtDialogExtended(r.prompt, title, ITEM_COUNT, items.data(), &attributes);
}

// ---- Filter methods run between two showings ---------------------------------------------

int run_filter_method(record_s &r) {
  KVUI_selection_s *context = r.context;
  switch (r.filter_method) {
  case FILTER_TYPE:
    return SEL_select_by_type(context, TYPE_CUE);
  case FILTER_LAYER: {
    sel::dialogs::working_filters_s work(*context);
    const int response = sel::dialogs::layer_step(context, work);
    if (response == MT_RESPONSE_OK)
      work.write_back(context);
    return response;
  }
  case FILTER_OTHER: {
    sel::dialogs::working_filters_s work(*context);
    const int response = sel::dialogs::select_by_attribute(work);
    if (response == MT_RESPONSE_OK)
      work.write_back(context);
    return response;
  }
  default:
    return MT_RESPONSE_OK;
  }
}

// ---- Start and end ----------------------------------------------------------------------

SEL_selected_object_s *each(SEL_list_s *list, SEL_selected_object_s *cursor) {
  if (cursor == nullptr)
    return SEL_find_head_of_list(list, &cursor) ? cursor : nullptr;
  return SEL_find_next_in_list(list, &cursor) ? cursor : nullptr;
}

// The saved copy becomes the list: what only the current list holds is
// unhighlighted, what only the copy holds highlighted.
void restore_saved(record_s &r) {
  // Sets are built before any change, so an object in both lists keeps its highlight. With current
  // {A,B} and saved {B,C}: A is unhighlighted, C highlighted, and the list becomes {B,C}.
  SEL_list_s *current = &r.context->selected_list;
  std::unordered_set<tag_t> in_copy, in_current;
  for (SEL_selected_object_s *o = each(&r.saved, nullptr); o != nullptr; o = each(&r.saved, o))
    in_copy.insert(o->eid);
  for (SEL_selected_object_s *o = each(current, nullptr); o != nullptr; o = each(current, o))
    in_current.insert(o->eid);
  DSS_ATTR_begin_series_of_changes(-1);
  for (SEL_selected_object_s *o = each(current, nullptr); o != nullptr; o = each(current, o))
    if (!in_copy.contains(o->eid))
      SEL_unhighlight_single(o);
  for (SEL_selected_object_s *o = each(&r.saved, nullptr); o != nullptr; o = each(&r.saved, o))
    if (!in_current.contains(o->eid))
      SEL_highlight_single(o);
  DSS_ATTR_end_series_of_changes();
  SEL_free_list(current, false);
  SEL_move_selection_list(&r.saved, current);
  SEL_initialize_selection_list(&r.saved);
  r.saved_count = 0;
}

void free_saved(record_s &r) {
  SEL_free_list(&r.saved, false);
  r.saved_count = 0;
}

// The list as the end wants it: OK keeps it, Back and Cancel give back the
// saved copy or clear it as the flags say.
void settle_lists(record_s &r, int response) {
  // Back without a copy empties the list; any answer other than OK or Back, such as Cancel,
  // restores only with FLAG_CANCEL_RESTORES and a copy, and otherwise empties the list unless
  // FLAG_KEEP_LIST is set.
  const bool saved = r.saved_count > 0;
  if (response == MT_RESPONSE_OK) {
    free_saved(r);
  } else if (response == MT_RESPONSE_BACK) {
    if (saved)
      restore_saved(r);
    else
      SEL_free_list(&r.context->selected_list, true);
  } else {
    if ((r.flags & FLAG_CANCEL_RESTORES) != 0 && saved)
      restore_saved(r);
    else if ((r.flags & FLAG_KEEP_LIST) == 0)
      SEL_free_list(&r.context->selected_list, true);
    free_saved(r);
  }
}

// Installed as the context's filter procedure while the dialog runs; without a running record it
// accepts (1). The caller's procedure is asked first and any answer other than 1 is final; during
// a chain, objects without a chain kind are rejected (0).
int class_filter(tag_t *object, int *type_subtype, void *data, KVUI_selection_s *context) {
  record_s *r = record_of(context);
  if (r == nullptr)
    return 1;
  if (r->caller_filter_proc != nullptr) {
    const int answer = r->caller_filter_proc(object, type_subtype, data, context);
    if (answer != 1)
      return answer;
  }
  if (r->chain_state != CHAIN_NONE && object != nullptr) {
    SEL_selected_object_s candidate{};
    SEL_initialize_selected_object_full(&candidate, *object);
    if (SEL_ask_chain_kind(&candidate, 0, false) == SEL_CHAIN_KIND_NONE)
      return 0;
  }
  return 1;
}

// Kind comes from bits 24 and 25: kind 2 keeps groups; kind 1 acts only when the maximal filter
// has the group type; a non-zero site default keeps groups; kinds 0 and 3 always drop them, kind 1
// only when some type 0 to 10 is set.
void set_up_groups(KVUI_selection_s *context, int kind) {
  if (kind == 2)
    return;
  const SEL_filter_s &maximal = context->exclusion_filter;
  if (kind == 1 && !SEL__filter_type_bit(&maximal, GROUP_TYPE))
    return;
  if (integer_default(GROUPS_DEFAULT) != 0)
    return;
  bool disable = kind != 1;
  for (int type = 0; type <= LAST_STANDARD_TYPE && !disable; ++type)
    disable = SEL__filter_type_bit(&maximal, type);
  if (disable)
    SEL_disable_rm_types(&context->filter, 1, &GROUP_TYPE);
}

// The filter bits the features button stands for while the dialog is up.
struct feature_bits_s {
  // Sized from the filter's own arrays, so the snapshot matches whatever width SEL_filter_s has.
  std::uint32_t types[std::size(SEL_filter_s{}.types)];
  std::uint32_t classes[std::size(SEL_filter_s{}.classes)];
  std::uint32_t subtypes[std::size(SEL_filter_s{}.subtypes)];
};

feature_bits_s bits_of(const SEL_filter_s &filter) {
  feature_bits_s bits{};
  std::copy(std::begin(filter.types), std::end(filter.types), bits.types);
  std::copy(std::begin(filter.classes), std::end(filter.classes), bits.classes);
  std::copy(std::begin(filter.subtypes), std::end(filter.subtypes), bits.subtypes);
  return bits;
}

// Copies one bit from before into the filter; n = 205 is bit 13 of word 6.
void put_back_bit(std::uint32_t *to, const std::uint32_t *from, int n) {
  const std::uint32_t bit = 1u << (n % 32);
  to[n / 32] = (to[n / 32] & ~bit) | (from[n / 32] & bit);
}

// Only the feature bits are put back; other filter changes made while the dialog ran stay.
void put_back_feature_bits(SEL_filter_s &filter, const feature_bits_s &before) {
  put_back_bit(filter.types, before.types, FEATURE_DISPLAY_TYPE);
  for (int subtype : FEATURE_SUBTYPES)
    put_back_bit(filter.subtypes, before.subtypes, subtype);
  for (int cls : FEATURE_CLASSES)
    put_back_bit(filter.classes, before.classes, cls);
}

} // namespace

record_s *record_of(const KVUI_selection_s *context) {
  // Searched newest first, so nested selections on the same context find the innermost record.
  for (auto it = s.running.rbegin(); it != s.running.rend(); ++it)
    if ((*it)->context == context)
      return *it;
  return nullptr;
}

// A null text clears the prompt area.
void prompt(const record_s &, const char *text) { mtPromptArea(text != nullptr ? text : ""); }

void update_ok(record_s &r) {
  const int sensitive = has_selection(r) || (r.flags & FLAG_OK_WITH_NOTHING) != 0 ? 1 : 0;
  if (r.dialog != nullptr && !r.constructing)
    mtChangeNavButtonSensitivity(r.dialog, DLG_OK_BUTTON_INDEX, sensitive);
  if (r.form != nullptr && r.form_ok_item >= 0)
    mtChangeItemSensitivity(static_cast<DLG_cb_data_s *>(r.form), r.form_ok_item, sensitive);
  // The form's Features button is usable only with no chain and no polygon under way.
  if (r.form != nullptr && r.form_features_item >= 0)
    mtChangeItemSensitivity(static_cast<DLG_cb_data_s *>(r.form), r.form_features_item,
                            r.chain_state == CHAIN_NONE && !r.polygon.active ? 1 : 0);
}

void apply_record(record_s &r) {
  DLG_cb_data_s *d = r.dialog;
  if (d == nullptr)
    return;
  std::array<char *, ACTION_COUNT> actions{};
  for (int i = 0; i < ACTION_COUNT; ++i)
    actions[static_cast<std::size_t>(i)] = const_cast<char *>(r.action_labels[i]);
  MT_change_blo_item_labels(d, ITEM_ACTIONS, ACTION_COUNT, actions.data(), r.action_button);
  std::array<char *, METHOD_COUNT> methods{};
  for (int i = 0; i < METHOD_COUNT; ++i)
    methods[static_cast<std::size_t>(i)] = const_cast<char *>(r.method_labels[i]);
  MT_change_blo_item_labels(d, ITEM_METHODS, METHOD_COUNT, methods.data(), r.method_button);
  // While a chain or polygon is under way, Name, filter methods, Up One Level and Select All are
  // off; Chain needs chaining allowed, no polygon and no chain waiting for its start; Polygon
  // needs no chain and either no polygon or one that may end.
  const bool busy = r.chain_state != CHAIN_NONE || r.polygon.active;
  mtChangeItemSensitivity(d, ITEM_NAME, busy ? 0 : 1);
  mtChangeItemSensitivity(d, ITEM_FILTER_METHODS, busy ? 0 : 1);
  mtChangeSensWithinItem(d, ITEM_ACTIONS, ACTION_UP_ONE_LEVEL, r.up_sensitive && !busy, nullptr);
  mtChangeSensWithinItem(d, ITEM_ACTIONS, ACTION_SELECT_ALL, !busy, nullptr);
  mtChangeSensWithinItem(d, ITEM_ACTIONS, ACTION_ALL_BUT_SELECTED, true, nullptr);
  mtChangeSensWithinItem(d, ITEM_METHODS, METHOD_CHAIN,
                         r.chain_allowed && !r.polygon.active &&
                             (r.chain_state != CHAIN_WAIT_START),
                         nullptr);
  mtChangeSensWithinItem(d, ITEM_METHODS, METHOD_POLYGON,
                         r.chain_state == CHAIN_NONE && (!r.polygon.active || r.polygon.end_allowed),
                         nullptr);
  update_ok(r);
  if (r.constructing)
    return;
  // The default action ends an open chain or polygon; otherwise it is Cancel.
  if (r.chain_state == CHAIN_WAIT_END)
    MT_set_default_action(d, ITEM_METHODS, METHOD_CHAIN);
  else if (r.polygon.active && r.polygon.end_allowed)
    MT_set_default_action(d, ITEM_METHODS, METHOD_POLYGON);
  else
    MT_set_default_action(d, MT_RESPONSE_CANCEL, MT_RESPONSE_CANCEL);
}

} // namespace sel::class_selection

using namespace sel::class_selection;

// Installed as the class select method during each showing; it does nothing.
void SEL__update_class_sel_rect(int) {}

// Returns the response plus 5, except 3 when objects were inherited from the persistent list; a
// context that is not live gives Cancel plus 5.
int select_class(const char *cue, const char *title, KVUI_selection_s *context, int flags, bool allow_inherit,
                 bool force) {
  if (!SEL_is_live_context(context))
    return MT_RESPONSE_CANCEL + 5;
  read_environment();
  force = force || s.force_full || SEL_ask_force_class_dialog();
  const std::uint32_t gesture_mask = GIT_ask_gesture_mask(context);
  const bool search_hierarchy = !kvui::earlier_release && integer_default(SEARCH_HIERARCHY_DEFAULT) != 0;
  const bool persistent = context == SEL_ask_persistent_context();
  // Selecting on the persistent context itself suspends PSL clearing until this call returns.
  if (persistent)
    SEL_set_skip_clearing_psls(true);
  const kvui::on_exit resume_psls([persistent] {
    if (persistent)
      SEL_set_skip_clearing_psls(false);
  });

  record_s r;
  // Only the outermost class selection locks and unlocks the undo button.
  const bool outermost = s.running.empty();
  r.context = context;
  r.cue = cue;
  r.prompt = cue;
  r.flags = flags;
  // A forced dialog shows in full from the start, without the short form.
  r.revealed = force;
  // With options_mask 0x02000000 the kind is 2.
  r.class_kind = static_cast<int>((context->options_mask >> CLASS_KIND_SHIFT) & 3u);
  set_up_groups(context, r.class_kind);
  // Kept for the dialog's Reset button.
  r.filter_copy = context->filter;
  std::copy(std::begin(context->full_filter.colours), std::end(context->full_filter.colours), r.colours_copy);
  r.chain_allowed = r.class_kind == 0 || SEL_filter_allows_chaining(context);
  r.rectangle_method = std::clamp(SEL_ask_rectangle_method(), 0, static_cast<int>(std::size(RECTANGLE_LABELS)) - 1);
  r.features_allowed = (context->options_mask & FEATURES_OPTION) != 0;
  r.action_labels[ACTION_UP_ONE_LEVEL] = "Up One Level";
  r.action_labels[ACTION_SELECT_ALL] = "Select All";
  r.action_labels[ACTION_ALL_BUT_SELECTED] = "All But Selected";
  r.method_labels[METHOD_CHAIN] = "Chain";
  r.method_labels[METHOD_POLYGON] = "Polygon";
  SEL_initialize_selection_list(&r.saved);
  if (r.features_allowed)
    SEL_enable_rm_subtypes(&context->filter, static_cast<int>(std::size(FEATURE_SUBTYPES)), FEATURE_SUBTYPES);

  // The caller's gesture callback, application data and filter procedure are saved and put back by
  // uninstall on every exit, including exceptions.
  r.caller_gesture_cb = context->gesture_cb;
  r.caller_appl_data = context->appl_data;
  r.caller_filter_proc = context->filter.filterProc;
  s.running.push_back(&r);
  GIT_register_gesture_cb(context, classSelection_CB);
  GIT_set_appl_data(context, &r);
  SEL_set_filter_proc(context, class_filter);
  const kvui::on_exit uninstall([&r, context] {
    std::erase(s.running, &r);
    GIT_register_gesture_cb(context, r.caller_gesture_cb);
    GIT_set_appl_data(context, r.caller_appl_data);
    SEL_set_filter_proc(context, r.caller_filter_proc);
  });

  // With FLAG_KEEP_LIST and a non-empty selection a copy is saved, for Back or Cancel to restore.
  if ((flags & FLAG_KEEP_LIST) != 0 && SEL_ask_num_objects_in_list(&context->selected_list) > 0) {
    SEL_copy_selection_list(&context->selected_list, &r.saved);
    r.saved_count = SEL_ask_num_objects_in_list(&r.saved);
  }
  SEL_clear_mdyn_selection();

  KVUI_selection_s *pers = SEL_ask_persistent_context();
  if (allow_inherit && !persistent && pers != nullptr && SEL_PSCM_pers_is_active() &&
      SEL_ask_num_objects_in_list(&pers->selected_list) > 0) {
    // Counts of 1 or less pass 0 as the maximum.
    const int maximum = context->num_to_select > 1 ? context->num_to_select : 0;
    const int inherited = SEL_inherit_persistent_list(0, maximum, context);
    // Inherited objects end the selection without a dialog.
    if (inherited > 0) {
      free_saved(r);
      return 3;
    }
    // A failed inherit cancels unless the site default asks to search the object hierarchy, in
    // which case the dialog runs; 0 inherited also runs it.
    if (inherited < 0 && !search_hierarchy) {
      free_saved(r);
      return MT_RESPONSE_CANCEL + 5;
    }
  }

  // Taken before the feature bits are cleared, so the caller's own settings for them come back
  // afterwards.
  const feature_bits_s before_features = bits_of(context->filter);
  if (r.features_allowed) {
    SEL_disable_rm_types(&context->filter, 1, &FEATURE_DISPLAY_TYPE);
    SEL_disable_rm_subtypes(&context->filter, static_cast<int>(std::size(FEATURE_SUBTYPES)), FEATURE_SUBTYPES);
    SEL_disable_om_classes(&context->filter, static_cast<int>(std::size(FEATURE_CLASSES)), FEATURE_CLASSES);
  }
  // Nested selections leave undo to the outermost one.
  if (outermost)
    kvUIsetUndo(false);
  const char *shown_title = title != nullptr ? title : DEFAULT_TITLE;

  int response = MT_RESPONSE_CANCEL;
  try {
    // Each pass shows the dialog once; filter methods and answers not handled below show it again,
    // every other answer ends the loop.
    for (;;) {
      r.rectangle_method =
          std::clamp(SEL_ask_rectangle_method(), 0, static_cast<int>(std::size(RECTANGLE_LABELS)) - 1);
      std::copy(std::begin(context->full_filter.colours), std::end(context->full_filter.colours),
                r.colours_copy);
      SEL__set_class_select_method(SEL__update_class_sel_rect);
      register_after_gesture(r);
      r.filter_method = -1;
      r.dialog = nullptr;
      int answer = MT_RESPONSE_CANCEL;
      {
        // The form is deleted after every showing, so each showing builds its own with a fresh
        // identifier.
        const kvui::on_exit after_run([&r] {
          SEL__set_class_select_method(nullptr);
          delete_form(r);
          r.dialog = nullptr;
        });
        answer = run_dialog(r, shown_title, force);
      }
      // The features dialog's answer becomes this call's response.
      if (answer == RESPONSE_FEATURES) {
        response = SEL_select_features_dialog(r.cue, context);
        break;
      }
      if (answer == MT_RESPONSE_BACK || answer == MT_RESPONSE_OK) {
        response = answer;
        break;
      }
      if (answer == RESPONSE_FILTER_METHOD) {
        if (run_filter_method(r) == MT_RESPONSE_CANCEL) {
          response = MT_RESPONSE_CANCEL;
          break;
        }
        continue;
      }
      if (answer == RESPONSE_ACTION_OK) {
        response = MT_RESPONSE_OK;
        break;
      }
      if (answer == MT_RESPONSE_CANCEL) {
        response = MT_RESPONSE_CANCEL;
        break;
      }
    }
  } catch (...) {
    // Cleans up as the normal end does, then rethrows; resume_psls and uninstall still run as the
    // stack unwinds.
    remove_after_gesture(r);
    SEL_set_class_dialog_state(false);
    SEL_set_class_gwif_state(false);
    if (r.polygon.active)
      cancel_polygon(r);
    if ((r.flags & FLAG_KEEP_LIST) == 0)
      SEL_free_list(&context->selected_list, true);
    free_saved(r);
    SEL__delete_sel_test_data(context);
    put_back_feature_bits(context->filter, before_features);
    GIT_set_gesture_mask(context, gesture_mask);
    if (outermost)
      kvUIsetUndo(true);
    throw;
  }

  // The chain is ended and any polygon cancelled before the lists are settled.
  remove_after_gesture(r);
  if (r.chain_state != CHAIN_NONE)
    end_chain(r);
  if (r.polygon.active) {
    cancel_polygon(r);
    prompt(r, r.cue);
  }
  settle_lists(r, response);
  if (r.features_allowed)
    put_back_feature_bits(context->filter, before_features);
  kvUIupdateMessage(UI_STATUS_AREA, "");
  GIT_set_gesture_mask(context, gesture_mask);
  if (outermost)
    kvUIsetUndo(true);
  SEL_set_class_dialog_state(false);
  SEL_set_class_gwif_state(false);
  // The same offset of 5 as the other returns except the inherit case.
  return response + 5;
}

int SEL_class_selection_callback(int, void *, MB_callback_info_t *) {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  // Reports a missing context, then returns without running the dialog.
  ERROR_check(context != nullptr, "sel != NULL");
  if (context == nullptr)
    return MB_CB_CONTINUE;
  kvUIbeginSpecial();
  const std::uint32_t options = context->options_mask;
  // Options, filters and toolbar filter state are snapshotted and restored on exit, so changes
  // made in the dialog do not outlive it.
  const SEL_filter_s filter = context->filter;
  // The full filter is put back with the attribute record it held; the
  // record itself is the selection model's and is not copied.
  const SEL_full_filter_s full = context->full_filter;
  SEL_toolbar_filter_state_s *state = SEL_ask_toolbar_filter_state(context);
  const SEL_toolbar_filter_state_s saved_state = state != nullptr ? *state : SEL_toolbar_filter_state_s{};
  // Filter reporting stays off for the run and is switched back on by restore.
  GIT_set_filter_reporting(0);
  const kvui::on_exit restore([&] {
    context->options_mask = options;
    context->filter = filter;
    context->full_filter = full;
    if (SEL_toolbar_filter_state_s *now = SEL_ask_toolbar_filter_state(context))
      *now = saved_state;
    GIT_set_filter_reporting(1);
    SEL_set_class_dialog_state(false);
    kvUIendSpecial();
  });
  // Runs without inheriting, allows OK with nothing selected, keeps the list and restores it on
  // Cancel.
  select_class_no_inherit(nullptr, DEFAULT_TITLE, context, FLAG_OK_WITH_NOTHING | FLAG_KEEP_LIST | FLAG_CANCEL_RESTORES);
  return MB_CB_CONTINUE;
}
