// The headless "DLGDialog" table: a dialog's native side (its item widgets
// and navigation buttons) without pixels, and the user's presses of the
// navigation buttons.
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "basesvc/errors/error.h"
#include "dialogs/headless_desc_internal.h"
#include "headless_internal.h"
#include "bars/headless_layout_internal.h"
#include "tiles/headless_tiles_internal.h"
#include "dialogs/headless_dialogs_internal.h"
#include "winlayer/graphics/uip.h"
#include "winlayer/dialogs/desc_tables.h"
#include "winlayer/dialogs/dlg_tables.h"
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"

namespace {

namespace text {
constexpr const char *NOT_PRESSABLE =
    "headless windowing layer: press %s: the button of dialog %d is hidden or insensitive\n";
constexpr const char *NOT_WAITING =
    "headless windowing layer: press %s: dialog %d does not wait for the user\n";
constexpr const char *PRESS_USAGE = "press needs one of OK, Apply, Back, Cancel";
} // namespace text

constexpr const char *BUTTON_NAMES[HL_NUM_NAV_BUTTONS] = {"OK", "Apply", "Back", "Cancel"};
// Navigation responses a pressed button gives the dialog's loop.
constexpr int BUTTON_RESPONSES[HL_NUM_NAV_BUTTONS] = {-2, 0, -4, -3};

// The native side of one dialog.
struct dialog_s {
  HL_nav_button_s buttons[HL_NUM_NAV_BUTTONS];
  bool has_nav_buttons = false;
  // Shown by slot 8 (else only asked about before it was built).
  bool built = false;
  // Shown in the construction still under way: its post-construct work
  // changes this record, it does not start a new one.
  bool shown_while_constructing = false;
  std::uint64_t shown_order = 0;
  TILE_dialog_index_t tile = TILE_NULL_DIALOG_INDEX; // its window, once shown
  int runs_ended = 0;
  int default_action_item = -1;
  int default_action_type = -1;
};

struct store_s {
  std::map<int, dialog_s> dialogs;
  std::uint64_t shows = 0;
  int nav_update_dialog = DLG_NULL_DIALOG;
};
store_s g_store;

// ---- The library's entry points ----

using hl::entry;

// The active header of a dialog, null otherwise.
KVUI_dialog_header_s *header_of(int dialog) {
  auto ask = entry<decltype(&DLG_ask_cb_data_header)>("DLG_ask_cb_data_header");
  if (ask == nullptr)
    return nullptr;
  const DLG_cb_data_s data{DLG_DIALOG_DATA, dialog, nullptr};
  return ask(&data);
}

bool valid_button(int button) { return button >= 0 && button < HL_NUM_NAV_BUTTONS; }

std::uint8_t mask_of(int button) { return static_cast<std::uint8_t>(1u << button); }

void init_from_header(dialog_s &d, const KVUI_dialog_header_s &h) {
  d.has_nav_buttons = h.has_nav_buttons != 0;
  for (int b = 0; b < HL_NUM_NAV_BUTTONS; ++b) {
    d.buttons[b].visible = (h.nav_vis & mask_of(b)) != 0;
    d.buttons[b].sensitive = (h.nav_sens & mask_of(b)) != 0;
  }
}

// The record the buttons are asked or set on. A dialog being built again
// under the same index starts from its header; one shown in the
// construction under way keeps its record.
dialog_s *record_of(int dialog) {
  KVUI_dialog_header_s *h = header_of(dialog);
  auto found = g_store.dialogs.find(dialog);
  if (found != g_store.dialogs.end() && h != nullptr && !h->constructing)
    found->second.shown_while_constructing = false;
  if (found != g_store.dialogs.end() &&
      !(found->second.built && !found->second.shown_while_constructing && h != nullptr && h->constructing))
    return &found->second;
  if (h == nullptr)
    return nullptr;
  dialog_s &d = g_store.dialogs[dialog];
  d = dialog_s{};
  init_from_header(d, *h);
  return &d;
}

hl::tiles::dialog_s *tile_of(const KVUI_dialog_header_s *h) {
  return h != nullptr ? hl::tiles::find(h->tile_dialog) : nullptr;
}

// ---- Slots ----

// The dialog-level callbacks of the reason run as a toolkit runs them; once
// built the dialog is on the screen and its drawing areas are exposed.
void dialog_reason(int dialog, int reason) {
  if (auto dispatch = entry<decltype(&DLG__dispatch_dialog_cb)>("DLG__dispatch_dialog_cb"))
    dispatch(dialog, reason);
  if (reason == KVUI_POST_CONSTRUCT_REASON)
    hl::layout::tell_drawing_areas(dialog, hl::layout::drawing_event_e::redraw);
}

int tile_callback(TILE_dialog_index_t, void *) { return 0; }

bool is_nav_sens(int dialog, int button) {
  const dialog_s *d = valid_button(button) ? record_of(dialog) : nullptr;
  return d != nullptr && d->buttons[button].sensitive;
}

void set_nav_sens(int dialog, int button, bool on) {
  if (dialog_s *d = valid_button(button) ? record_of(dialog) : nullptr)
    d->buttons[button].sensitive = on;
}

bool is_nav_vis(int dialog, int button) {
  const dialog_s *d = valid_button(button) ? record_of(dialog) : nullptr;
  return d != nullptr && d->buttons[button].visible;
}

void set_nav_vis(int dialog, int button, bool on) {
  if (dialog_s *d = valid_button(button) ? record_of(dialog) : nullptr)
    d->buttons[button].visible = on;
}

// The buttons follow every change at once; the layer only notes whose
// buttons are current.
void do_nav_update(int dialog) { g_store.nav_update_dialog = dialog; }

// An integer in 32 bits, or a finite real: what a number field can hold.
// A field left empty by the application is its own affair (typing empty
// text is refused where the user types it).
bool is_number(const std::string &value, bool integer) {
  if (value.empty())
    return true;
  // A plain number, the usual text, is one without asking errno.
  const char *last = value.data() + value.size();
  if (long n = 0; integer && hl::desc::read_plain_whole(value.data(), last, n))
    return n >= INT32_MIN && n <= INT32_MAX;
  if (double x = 0.0; !integer && hl::desc::read_plain_real(value.data(), last, x))
    return true;
  const char *begin = value.c_str();
  char *end = nullptr;
  errno = 0;
  bool in_range = true;
  if (integer) {
    const long n = hl::desc::read_whole(value, &end);
    in_range = n >= INT32_MIN && n <= INT32_MAX;
  } else {
    in_range = std::isfinite(hl::desc::read_real(value, &end));
  }
  return errno == 0 && end != begin && *end == '\0' && in_range;
}

// Typed input is valid when every number field holds a number.
bool validate_all_input_data(int dialog) {
  return hl::desc::visit_dialog_widgets(dialog, [dialog](void *, const HL_desc_widget_s &widget) {
    const bool integer = widget.type == KVUI_INTEGER;
    const bool real = widget.type == KVUI_REAL || widget.type == KVUI_DBAR_REAL;
    if (!(integer || real) || is_number(widget.value, integer))
      return true;
    // The press that asked for it is refused; the user is told why.
    const std::string why = "\"" + widget.label + "\" does not hold " +
                            (integer ? "a whole number" : "a number") + " (" + widget.value + ")";
    ERROR_lprintf("headless windowing layer: dialog %d: input is not valid: %s\n", dialog,
                  why.c_str());
    HL_print("refused: the dialog's input is not valid: " + why);
    return false;
  });
}

void show_dialog(int dialog, bool) {
  KVUI_dialog_header_s *h = header_of(dialog);
  if (h == nullptr)
    return;
  // Buttons changed before the dialog was built keep their state; a
  // dialog built before starts again from its header.
  auto found = g_store.dialogs.find(dialog);
  if (found == g_store.dialogs.end() || found->second.built) {
    found = g_store.dialogs.insert_or_assign(dialog, dialog_s{}).first;
    init_from_header(found->second, *h);
  }
  dialog_s &d = found->second;
  d.built = true;
  d.shown_while_constructing = h->constructing != 0;
  d.shown_order = ++g_store.shows;
  d.tile = h->tile_dialog;
  if (auto *table = static_cast<DESC_create_table_s *>(UIP_query_interface(DESC_CREATE_TABLE));
      table != nullptr && table->create_dialog_descriptors != nullptr)
    table->create_dialog_descriptors(dialog, h->tile_dialog, false, false);
  hl::layout::lay_out_dialog(dialog);
  // The window shows the dialog's title unless the library gave it another.
  hl::tiles::dialog_s *tile = tile_of(h);
  if (tile != nullptr && tile->state.title.empty() && h->attributes.title != nullptr &&
      !h->input_field && h->parent_kind != TILE_PARENT_KIND_PARENTED)
    tile->state.title = h->attributes.title;
}

void set_default_action(DLG_cb_data_s *cb_data, int item, int type) {
  if (cb_data == nullptr)
    return;
  if (dialog_s *d = record_of(cb_data->index)) {
    d->default_action_item = item;
    d->default_action_type = type;
  }
}

void end_of_run(int dialog) {
  auto found = g_store.dialogs.find(dialog);
  if (found != g_store.dialogs.end()) {
    ++found->second.runs_ended;
    found->second.shown_while_constructing = false;
  }
}

int ask_covered_gfx_areas(int) { return -1; }

// Items keep no keyboard focus of their own here.
DLG_cb_data_s *ask_text_with_focus(int *item) {
  if (item != nullptr)
    *item = -1;
  return nullptr;
}

DLG_dialog_table_s g_table{
    .dialog_reason = dialog_reason,
    .tile_callback = tile_callback,
    .is_nav_sens = is_nav_sens,
    .set_nav_sens = set_nav_sens,
    .is_nav_vis = is_nav_vis,
    .set_nav_vis = set_nav_vis,
    .do_nav_update = do_nav_update,
    .validate_all_input_data = validate_all_input_data,
    .show_dialog = show_dialog,
    .set_default_action = set_default_action,
    .end_of_run = end_of_run,
    .ask_covered_gfx_areas = ask_covered_gfx_areas,
    .ask_text_with_focus = ask_text_with_focus,
};
static_assert(sizeof(DLG_dialog_table_s) == DLG_DIALOG_NUM_SLOTS * sizeof(void (*)()),
              "one member per slot");

// ---- What the user sees ----

bool on_screen(int dialog, const dialog_s &d) {
  if (!d.built)
    return false;
  const KVUI_dialog_header_s *h = header_of(dialog);
  const hl::tiles::dialog_s *tile = tile_of(h);
  return tile != nullptr && (tile->state.managed & TILE_WIDGETS_WHOLE) != 0;
}

HL_nav_button_s shown_button(const dialog_s &d, int button) {
  HL_nav_button_s shown = d.buttons[button];
  shown.visible = shown.visible && d.has_nav_buttons;
  return shown;
}

// ---- The user's press ----

void press(int button) {
  const char *name = BUTTON_NAMES[button];
  const int dialog = HL_dialog_on_top();
  if (dialog == DLG_NULL_DIALOG) {
    hl::nothing_to_act_on(std::string("press ") + name, "no dialog is on the screen");
    return;
  }
  const HL_nav_button_s shown = HL_dialog_nav_button(dialog, button);
  const hl::tiles::dialog_s *tile = tile_of(header_of(dialog));
  const bool usable = tile != nullptr && (tile->state.sensitive & TILE_WIDGETS_WHOLE) &&
                      (tile->state.sensitive & TILE_WIDGETS_UNDER_CHILD);
  if (!shown.visible || !shown.sensitive || !usable) {
    ERROR_lprintf(text::NOT_PRESSABLE, name, dialog);
    return;
  }
  if (button == HL_NAV_APPLY) {
    KVUI_dialog_header_s *h = header_of(dialog);
    if (auto apply = entry<decltype(&DLG__dispatch_apply_cb)>("DLG__dispatch_apply_cb"))
      apply(h->cb_data);
    return;
  }
  EVT_loop_table_s *loop = hl::loop_table();
  int *response = nullptr;
  loop->ask_thread_info(nullptr, nullptr, &response);
  if (response != nullptr && loop->ask_current_context_handle() == tile->state.handle) {
    response[0] = BUTTON_RESPONSES[button];
    loop->set_return_value(1);
    return;
  }
  // No loop waits for a modeless persistent dialog: its navigation
  // callbacks hear the button at once.
  const KVUI_dialog_header_s *h = header_of(dialog);
  auto navigate = entry<decltype(&DLG__dispatch_navigation_cbs)>("DLG__dispatch_navigation_cbs");
  if (h == nullptr || h->dialog_class != KVUI_DIALOG_CLASS_PERSISTENT || navigate == nullptr) {
    ERROR_lprintf(text::NOT_WAITING, name, dialog);
    return;
  }
  int modeless_response[DLG_RESPONSE_SIZE] = {BUTTON_RESPONSES[button], 0};
  navigate(dialog, modeless_response);
}

bool press_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (hl::is_graphics_action(arguments))
    return hl::graphics_press_command(arguments, action, error);
  const int button = HL_nav_button_of(arguments);
  if (button < 0) {
    *error = text::PRESS_USAGE;
    return false;
  }
  *action = HL_action_s{"press " + arguments, [button] { press(button); }};
  return true;
}

// ---- The user's choice of a property page or a tab ("page <label>") ----

bool switch_tab(int dialog, const std::string &label) {
  for (void *handle : HL_desc_dialog_widgets(dialog)) {
    HL_desc_widget_s *w = HL_desc_find_widget(handle);
    if (w == nullptr || w->type != KVUI_BEGIN_TAB_CONTROL)
      continue;
    const auto found = std::find(w->items.begin(), w->items.end(), label);
    if (found == w->items.end())
      continue;
    const int position = static_cast<int>(found - w->items.begin());
    if (position == w->active_page)
      return true;
    KVUI_property_page_switch_cb_t record{};
    record.activated_page = position;
    record.deactivated_page = w->active_page;
    w->active_page = position;
    // The widget's descriptor belongs to the live dialog on top.
    if (auto switched = entry<decltype(&DESC_switch_cb)>("DESC_switch_cb"))
      switched(const_cast<KVUI_descriptor_s *>(w->descriptor), &record);
    return true;
  }
  return false;
}

// A title as the user reads it: mnemonic markers are not shown.
std::string shown_title(const char *title) {
  std::string shown;
  for (const char *c = title; *c != '\0'; ++c)
    if (*c != '&')
      shown += *c;
  return shown;
}

// The item number of a property page's begin item, as the dialog knows its
// pages: page n's descriptors end at the header's n-th page index, and its
// first descriptor carries the begin item's number; an empty page is a begin
// and an end item, two numbers after the page before it ends.
int page_item(const KVUI_dialog_header_s &h, int page) {
  constexpr int ITEMS_OF_EMPTY_PAGE = 2;
  int number = 0, previous_count = 0;
  for (int p = 0; p <= page && p < h.property_page_number; ++p) {
    const int start = p == 0 ? 0 : h.property_page_indexes[p - 1];
    const int end = h.property_page_indexes[p];
    if (start < end && h.descriptors != nullptr && start >= 0 && start < h.nextAvailable)
      number = h.descriptors[start].page_index;
    else if (p > 0)
      number += previous_count + ITEMS_OF_EMPTY_PAGE;
    previous_count = end - start;
  }
  return number;
}

// The dialog's own property pages, titled as the header holds them: the
// window shows the page first, then the dialog hears of the switch; a
// callback that refuses it (the record's word) has the old page shown again.
bool switch_property_page(int dialog, const std::string &label) {
  const KVUI_dialog_header_s *h = header_of(dialog);
  if (h == nullptr || h->property_page_number <= 0 || h->attributes.property_titles == nullptr)
    return false;
  for (int page = 0; page < h->property_page_number; ++page) {
    const char *title = h->attributes.property_titles[page];
    if (title == nullptr || (label != title && label != shown_title(title)))
      continue;
    hl::tiles::dialog_s *tile = tile_of(h);
    const int shown = tile != nullptr ? tile->state.active_page : 0;
    if (page == shown)
      return true;
    if (tile != nullptr)
      tile->state.active_page = page;
    KVUI_property_page_switch_cb_t record{};
    record.activated_page = page_item(*h, page);
    record.deactivated_page = page_item(*h, shown);
    DLG_cb_data_s data{DLG_DIALOG_DATA, dialog, nullptr};
    if (auto dispatch = entry<decltype(&DLG__dispatch_page_cb)>("DLG__dispatch_page_cb"))
      dispatch(&data, &record);
    // The callbacks may have closed the dialog.
    if (record.word != 0)
      if (hl::tiles::dialog_s *still = tile_of(header_of(dialog)))
        still->state.active_page = shown;
    return true;
  }
  return false;
}

void choose_page(const std::string &label) {
  const int dialog = HL_dialog_on_top();
  if (dialog == DLG_NULL_DIALOG) {
    hl::nothing_to_act_on("page " + label, "no dialog is on the screen");
    return;
  }
  if (!switch_tab(dialog, label) && !switch_property_page(dialog, label))
    hl::nothing_to_act_on("page " + label, "no tab or page \"" + label + "\" in the dialog on top");
}

bool page_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "page needs the label of a tab or property page";
    return false;
  }
  *action = HL_action_s{"page " + arguments, [arguments] { choose_page(arguments); }};
  return true;
}

} // namespace

void HL_install_dialogs() {
  UIP_register_interface(DLG_DIALOG_TABLE, &g_table);
  HL_register_script_command("press", press_command);
  HL_register_script_command("page", page_command);
}

void HL_reset_dialogs() {
  g_store = store_s{};
  hl::reset_exposes();
  HL_install_dialogs();
}

const char *HL_nav_button_name(int button) {
  return valid_button(button) ? BUTTON_NAMES[button] : nullptr;
}

int HL_nav_button_of(const std::string &name) {
  for (int b = 0; b < HL_NUM_NAV_BUTTONS; ++b)
    if (name == BUTTON_NAMES[b])
      return b;
  return -1;
}

namespace hl::dialogs {

std::vector<stacked_s> stacking() {
  std::vector<stacked_s> dialogs;
  for (auto &[dialog, d] : g_store.dialogs)
    if (d.built) {
      const KVUI_dialog_header_s *h = header_of(dialog);
      if (h != nullptr && !h->constructing)
        d.shown_while_constructing = false;
      dialogs.push_back({dialog, d.shown_order, d.tile, on_screen(dialog, d),
                         h != nullptr && h->input_field});
    }
  std::stable_sort(dialogs.begin(), dialogs.end(),
                   [](const stacked_s &a, const stacked_s &b) { return a.order < b.order; });
  return dialogs;
}

} // namespace hl::dialogs

std::vector<int> HL_dialogs_on_screen() {
  std::vector<int> dialogs;
  for (const hl::dialogs::stacked_s &d : hl::dialogs::stacking())
    if (d.on_screen)
      dialogs.push_back(d.dialog);
  return dialogs;
}

int HL_dialog_on_top() {
  const std::vector<int> dialogs = HL_dialogs_on_screen();
  return dialogs.empty() ? DLG_NULL_DIALOG : dialogs.back();
}

namespace {

// The value as the user reads it: a toggle is on or off, an option item
// shows its chosen option's label.
std::string shown_value(const HL_desc_widget_s &widget) {
  switch (widget.type) {
  case KVUI_TOGGLE:
    return widget.value.empty() ? widget.value : (widget.value == "0" ? "off" : "on");
  case KVUI_OPTION_MENU:
  case KVUI_RADIO:
  case KVUI_TOOL_PALETTE:
  case KVUI_OPTION_TOGGLE:
    if (widget.choice >= 0 && static_cast<std::size_t>(widget.choice) < widget.items.size())
      return widget.items[static_cast<std::size_t>(widget.choice)];
    return widget.value;
  default:
    return widget.value;
  }
}

bool shows_entries(int type) {
  return type == KVUI_TOOL_PALETTE || type == KVUI_BUTTON_LAYOUT ||
         type == KVUI_LIST_SELECTION_BOX || type == KVUI_LIST_SINGLE_SELECT ||
         type == KVUI_LIST_MULTIPLE_SELECT;
}

std::vector<HL_dialog_entry_s> shown_entries(const HL_desc_widget_s &widget) {
  std::vector<HL_dialog_entry_s> entries;
  if (!shows_entries(widget.type))
    return entries;
  auto flag = [](const std::vector<bool> &flags, std::size_t i) {
    return i < flags.size() && flags[i];
  };
  for (std::size_t i = 0; i < widget.items.size(); ++i) {
    if (flag(widget.option_hidden, i))
      continue;
    HL_dialog_entry_s entry;
    entry.label = widget.items[i];
    if (i < widget.option_pixmaps.size())
      entry.bitmap = widget.option_pixmaps[i];
    const auto part = widget.part_sensitive.find(static_cast<int>(i));
    entry.sensitive = !flag(widget.option_insensitive, i) &&
                      (part == widget.part_sensitive.end() || part->second);
    entry.chosen = std::find(widget.selected.begin(), widget.selected.end(),
                             static_cast<int>(i)) != widget.selected.end();
    entries.push_back(std::move(entry));
  }
  return entries;
}

} // namespace

bool HL_ask_dialog_view(int dialog, HL_dialog_view_s *view) {
  auto found = g_store.dialogs.find(dialog);
  if (found == g_store.dialogs.end() || !found->second.built || view == nullptr)
    return false;
  const KVUI_dialog_header_s *h = header_of(dialog);
  *view = HL_dialog_view_s{};
  view->dialog = dialog;
  if (const hl::tiles::dialog_s *tile = tile_of(h)) {
    view->tile_dialog = tile->state.index;
    view->title = tile->state.title;
    view->sensitive = (tile->state.sensitive & TILE_WIDGETS_UNDER_CHILD) != 0;
  }
  const bool persistent = h != nullptr && h->dialog_class == KVUI_DIALOG_CLASS_PERSISTENT;
  for (void *handle : HL_desc_dialog_widgets(dialog)) {
    const HL_desc_widget_s *widget = HL_desc_find_widget(handle);
    if (widget != nullptr)
      view->items.push_back({widget->type, widget->label, shown_value(*widget), widget->sensitive,
                             widget->visible,
                             persistent ? shown_entries(*widget) : std::vector<HL_dialog_entry_s>{}});
  }
  for (int b = 0; b < HL_NUM_NAV_BUTTONS; ++b)
    view->buttons[b] = shown_button(found->second, b);
  return true;
}

std::string HL_dialog_title(int dialog) {
  HL_dialog_view_s view;
  return HL_ask_dialog_view(dialog, &view) ? view.title : std::string{};
}

HL_nav_button_s HL_dialog_nav_button(int dialog, int button) {
  auto found = g_store.dialogs.find(dialog);
  if (found == g_store.dialogs.end() || !valid_button(button))
    return {};
  return shown_button(found->second, button);
}

std::string HL_dialog_text(int dialog) {
  HL_dialog_view_s view;
  if (!HL_ask_dialog_view(dialog, &view))
    return {};
  std::string out = "=== " + view.title + " ===\n";
  for (const HL_dialog_item_s &item : view.items) {
    if (!item.visible || item.type == KVUI_NULL_DESCRIPTOR)
      continue;
    std::string line = "  " + item.label;
    if (!item.value.empty())
      line += " = " + item.value;
    if (!item.sensitive)
      line += " (insensitive)";
    out += line + "\n";
    for (const HL_dialog_entry_s &entry : item.entries) {
      std::string shown = "    - " + entry.label;
      if (!entry.bitmap.empty())
        shown += " [" + entry.bitmap + "]";
      if (entry.chosen)
        shown += " (chosen)";
      if (!entry.sensitive)
        shown += " (greyed)";
      out += shown + "\n";
    }
  }
  std::string buttons;
  for (int b = 0; b < HL_NUM_NAV_BUTTONS; ++b) {
    if (!view.buttons[b].visible)
      continue;
    const std::string name = BUTTON_NAMES[b];
    buttons += view.buttons[b].sensitive ? "  [" + name + "]" : "  (" + name + ")";
  }
  if (!buttons.empty())
    out += buttons + "\n";
  return out;
}

bool HL_move_dialog(int dialog, int x, int y) {
  auto found = g_store.dialogs.find(dialog);
  if (found == g_store.dialogs.end() || !found->second.built)
    return false;
  hl::tiles::dialog_s *tile = tile_of(header_of(dialog));
  if (tile == nullptr || !on_screen(dialog, found->second))
    return false;
  tile->state.x = x;
  tile->state.y = y;
  return true;
}

int HL_dialog_runs_ended(int dialog) {
  auto found = g_store.dialogs.find(dialog);
  return found == g_store.dialogs.end() ? 0 : found->second.runs_ended;
}

void HL_queue_press(int button) {
  if (!valid_button(button))
    return;
  HL_queue_call([button] { press(button); }, std::string("press ") + BUTTON_NAMES[button]);
}
