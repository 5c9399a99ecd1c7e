// The headless dialog-bar manager ("DBARManager"): shows the bar of the
// dialog the library names, keeps its item widgets placed by the dialog-bar
// layout, and lets the user type into its fields.
#include <cstdlib>
#include <map>

#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_bars.h"
#include "headless/headless_bitmap.h"
#include "headless/headless_resource_bar.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "dialogs/headless_desc_internal.h"
#include "headless_internal.h"
#include "bars/headless_layout_internal.h"
#include "winlayer/dialogs/dbar_tables.h"
#include "winlayer/graphics/uip.h"
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>

namespace {

using Tarvex::UITools::Rect;
using hl::entry;

// Printed through ERROR_lprintf by reach, with the item name as the user gave it.
constexpr const char *NO_BAR_ITEM = "headless windowing layer: the dialog bar has no shown item \"%s\"\n";

// A bar shown in the main window: its form is this record.
struct bar_s {
  // Stays -1 only until display fills the record; after that it equals the record's key in
  // store_s::bars.
  int index = -1;
  // Borrowed from the library's bar header (h->descs and h->num_descs); the record creates and
  // destroys the widgets for these descriptors but not the array itself.
  KVUI_descriptor_s *descs = nullptr;
  int count = 0;
  // The rectangle from the dialog-bar layout, worked out again on every visibility change and
  // reported by ask_window_geometry for the active bar.
  Rect bounds;
};

struct store_s {
  std::map<int, bar_s> bars; // by bar index
  // -1 means no bar is shown. display_for_dialog sets it, and remove_display clears it when the
  // shown bar goes.
  int active = -1;
};
store_s g_store;

// The entry point is looked up by name on every call, so a library without DBAR_ask_header gives
// null and no bar can be displayed.
DBAR__header_s *header_of_bar(int index) {
  auto ask = entry<DBAR__header_s *(*)(int)>("DBAR_ask_header");
  return ask != nullptr ? ask(index) : nullptr;
}

void lay_out(bar_s &bar) {
  bar.bounds = hl::layout::lay_out(DLG_DIALOG_BAR, bar.descs, bar.count,
                                   hl::layout::kind_e::dialog_bar, nullptr);
}

// Returns the existing record for an index, so widgets are created only once per bar. A missing
// header or descriptor array returns null before anything is put in the map. The record's address
// stays valid until it is erased, because std::map nodes do not move, and that is why it can be
// handed to DBAR__set_header_form as the bar's form.
bar_s *display(int index) {
  auto found = g_store.bars.find(index);
  if (found != g_store.bars.end())
    return &found->second;
  DBAR__header_s *h = header_of_bar(index);
  if (h == nullptr || h->descs == nullptr)
    return nullptr;
  bar_s &bar = g_store.bars[index];
  bar.index = index;
  bar.descs = h->descs;
  bar.count = h->num_descs;
  hl::desc::create_widgets(bar.descs, bar.count, TILE_NULL_DIALOG_INDEX);
  if (auto set_form = entry<void (*)(int, void *)>("DBAR__set_header_form"))
    set_form(index, &bar);
  lay_out(bar);
  return &bar;
}

// ---- Slots ----

void show_items(DLG_cb_data_s *bar_data, int count, const std::uint8_t *visible) {
  if (bar_data == nullptr || visible == nullptr)
    return;
  auto found = g_store.bars.find(bar_data->index);
  if (found == g_store.bars.end())
    return;
  bar_s &bar = found->second;
  // Bounded by both counts: flags past the bar's items are ignored, and items past count keep
  // their visibility. Items with no widget are skipped.
  for (int i = 0; i < count && i < bar.count; ++i)
    if (HL_desc_widget_s *w = HL_desc_find_widget(bar.descs[i].widget))
      w->visible = visible[i] != 0;
  // Laid out again so hidden items give up their place and bounds shrinks to fit.
  lay_out(bar);
}

// Destroys the widgets of every displayed bar, then drops all records; active goes back to -1 with
// the fresh store_s.
void reset() {
  for (auto &[index, bar] : g_store.bars)
    hl::desc::destroy_widgets(bar.descs, bar.count);
  g_store = store_s{};
}

// Writes -1 when no bar is active, so a caller can use the index without first checking the
// result.
bool ask_active_dialog_bar(int *index) {
  if (index != nullptr)
    *index = g_store.active;
  return g_store.active >= 0;
}

void remove_display(DBAR__header_s *header) {
  if (header == nullptr || header->bar_data == nullptr)
    return;
  const int index = header->bar_data->index;
  auto found = g_store.bars.find(index);
  if (found != g_store.bars.end()) {
    // Each widget is removed from the layout before it is destroyed, so the layout keeps no entry
    // for a handle that is gone.
    for (int i = 0; i < found->second.count; ++i)
      hl::layout::forget(found->second.descs[i].widget);
    hl::desc::destroy_widgets(found->second.descs, found->second.count);
    g_store.bars.erase(found);
  }
  // Cleared even when the index had no record, so the active bar can never name a bar that was
  // removed.
  if (g_store.active == index)
    g_store.active = -1;
}

// The main window shows the bar of the dialog it is told of, none when
// that dialog has no bar.
void display_for_dialog(int dialog) {
  // Cleared first, so every early return below (missing entry point, negative dialog, no header,
  // no bar) leaves no bar shown.
  g_store.active = -1;
  auto ask = entry<KVUI_dialog_header_s *(*)(const DLG_cb_data_s *)>("DLG_ask_cb_data_header");
  if (ask == nullptr || dialog < 0)
    return;
  const DLG_cb_data_s data{DLG_DIALOG_DATA, dialog, nullptr};
  const KVUI_dialog_header_s *h = ask(&data);
  if (h == nullptr || h->dialog_bar_data == nullptr)
    return;
  // Active is set only when display could build or find the bar; otherwise it stays -1.
  if (const bar_s *bar = display(h->dialog_bar_data->index))
    g_store.active = bar->index;
}

int active_bar_index() { return g_store.active; }

void ask_window_geometry(LAYUI_dialogbar_geometry_t *geometry) {
  if (geometry == nullptr)
    return;
  const auto found = g_store.bars.find(g_store.active);
  // With no active bar, the geometry is an empty Rect with the last field 0; with one, it is the
  // bar's bounds with 1.
  const Rect r = found != g_store.bars.end() ? found->second.bounds : Rect();
  *geometry = LAYUI_dialogbar_geometry_t{r.Left(), r.Top(), r.Right(), r.Bottom(), 0,
                                         static_cast<std::int16_t>(found != g_store.bars.end())};
}

DBAR_manager_table_s g_table{
    .show_items = show_items,
    .reset = reset,
    .ask_active_dialog_bar = ask_active_dialog_bar,
    .remove_display = remove_display,
    .display_for_dialog = display_for_dialog,
    .active_bar_index = active_bar_index,
    .ask_window_geometry = ask_window_geometry,
};

// ---- The user ----

bar_s *active_bar() {
  const auto found = g_store.bars.find(g_store.active);
  return found != g_store.bars.end() ? &found->second : nullptr;
}

// The shown item of the active bar named as the user names it.
KVUI_descriptor_s *bar_item(const std::string &item) {
  bar_s *bar = active_bar();
  if (bar == nullptr || item.empty())
    return nullptr;
  // Only "#" followed by 1 to 5 digits counts as a number, so atoi cannot overflow: "#12" gives
  // 12, but "#", "#1a" and "#123456" are matched as labels.
  const bool by_number = item.size() > 1 && item[0] == '#' &&
                         item.find_first_not_of("0123456789", 1) == std::string::npos &&
                         item.size() <= 6;
  const int number = by_number ? std::atoi(item.c_str() + 1) : -1;
  // The first shown item in descriptor order wins; hidden items are never matched, even by number.
  for (int i = 0; i < bar->count; ++i) {
    const HL_desc_widget_s *w = HL_desc_find_widget(bar->descs[i].widget);
    if (w == nullptr || !w->visible)
      continue;
    // Only the low 16 bits of mt_index count: for example, mt_index 0x30012 matches "#18", because
    // 0x12 is 18.
    if (by_number ? (w->mt_index & 0xFFFF) == number : w->label == item)
      return &bar->descs[i];
  }
  return nullptr;
}

// On a miss it logs and reports through nothing_to_act_on, then returns null so the bar commands
// return false.
KVUI_descriptor_s *reach(const std::string &action, const std::string &item) {
  KVUI_descriptor_s *desc = bar_item(item);
  if (desc == nullptr) {
    ERROR_lprintf(NO_BAR_ITEM, item.c_str());
    hl::nothing_to_act_on(action, "no shown item \"" + item + "\" in the dialog bar");
  }
  return desc;
}

using item_cb_fn_t = void (*)(void *, KVUI_descriptor_s *, void *);

// Splits at the first '=', so the text may hold more: " Name = a=b " gives item "Name" and value
// "a=b". Only spaces are trimmed. The value may be empty, but the item may not.
bool split(const std::string &arguments, std::string *item, std::string *value) {
  const std::size_t eq = arguments.find('=');
  if (eq == std::string::npos)
    return false;
  auto trim = [](std::string t) {
    const std::size_t b = t.find_first_not_of(' ');
    const std::size_t e = t.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
  };
  *item = trim(arguments.substr(0, eq));
  *value = trim(arguments.substr(eq + 1));
  return !item->empty();
}

// Each command is parsed now and captures its arguments by value into an HL_action_s that runs
// later.
void register_commands() {
  HL_register_script_command("bar-type", [](const std::string &args, HL_action_s *action,
                                            std::string *error) {
    std::string item, text;
    if (!split(args, &item, &text)) {
      *error = "bar-type needs <item> = <text>";
      return false;
    }
    *action = HL_action_s{"bar-type " + args, [item, text] { HL_bar_type(item, text); }};
    return true;
  });
  HL_register_script_command("bar-enter", [](const std::string &args, HL_action_s *action,
                                             std::string *error) {
    if (args.empty()) {
      *error = "bar-enter needs an item";
      return false;
    }
    *action = HL_action_s{"bar-enter " + args, [args] { HL_bar_enter(args); }};
    return true;
  });
  HL_register_script_command("bar-leave", [](const std::string &args, HL_action_s *action,
                                             std::string *error) {
    if (args.empty()) {
      *error = "bar-leave needs an item";
      return false;
    }
    *action = HL_action_s{"bar-leave " + args, [args] { HL_bar_leave(args); }};
    return true;
  });
  HL_register_script_command("resize", [](const std::string &args, HL_action_s *action,
                                          std::string *error) {
    char *end = nullptr;
    // "800 600" gives width 800 and height 600, with end on the terminator. "800" gives height 0,
    // and "800 600 x" leaves end on a space; both are rejected.
    const long width = std::strtol(args.c_str(), &end, 10);
    const long height = std::strtol(end, &end, 10);
    if (width <= 0 || height <= 0 || width > 100000 || height > 100000 || *end != '\0') {
      *error = "resize needs a width and a height (1 to 100000)";
      return false;
    }
    *action = HL_action_s{"resize " + args, [width, height] {
                            // The top dialog is chosen when the action runs, not when it is
                            // parsed.
                            const int dialog = HL_dialog_on_top();
                            if (!HL_resize_dialog(dialog, static_cast<int>(width),
                                                  static_cast<int>(height)))
                              hl::nothing_to_act_on("resize", "no dialog on the screen");
                          }};
    return true;
  });
}

} // namespace

namespace hl::gwif {
void register_commands(); // headless_gwif.cpp
}

// Registers the bar table, installs the bitmap and resource-bar parts, then registers this file's
// script commands and the input-field commands.
void HL_install_bars() {
  UIP_register_interface(DBAR_MANAGER_TABLE, &g_table);
  HL_install_bitmap();
  HL_install_resource_bar();
  register_commands();
  hl::gwif::register_commands();
}

void HL_reset_bars() {
  // The item widgets went with the layer's own reset.
  g_store = store_s{};
  HL_reset_bitmap();
  HL_reset_resource_bar();
  hl::layout::reset();
  hl::layout::reset_dialogs();
}

int HL_active_bar() { return g_store.active; }

// Unlike bar_item, this lists hidden items too, each with its visibility and its layout rectangle.
std::vector<HL_bar_item_s> HL_bar_items() {
  std::vector<HL_bar_item_s> items;
  const bar_s *bar = active_bar();
  if (bar == nullptr)
    return items;
  for (int i = 0; i < bar->count; ++i) {
    const HL_desc_widget_s *w = HL_desc_find_widget(bar->descs[i].widget);
    if (w == nullptr)
      continue;
    HL_bar_item_s item{w->label, w->value, w->visible, Rect()};
    hl::layout::rect_of(bar->descs[i].widget, &item.rect);
    items.push_back(item);
  }
  return items;
}

bool HL_bar_type(const std::string &item, const std::string &text) {
  KVUI_descriptor_s *desc = reach("bar-type " + item, item);
  if (desc == nullptr)
    return false;
  HL_desc_widget_s *w = HL_desc_find_widget(desc->widget);
  // Never null here: bar_item returns only descriptors whose widget it found. The cursor goes to
  // the end of the typed text.
  w->value = text;
  w->cursor = static_cast<int>(text.size());
  // A toolkit reports the edit of a bar field; the field then waits for the
  // focus-out verification.
  if (auto modified = entry<void (*)(KVUI_descriptor_s *)>("DBAR_set_desc_modify"))
    modified(desc);
  if (auto changed = entry<item_cb_fn_t>("DESC_value_changed_cb"))
    changed(desc->widget, desc, nullptr);
  return true;
}

bool HL_bar_enter(const std::string &item) {
  KVUI_descriptor_s *desc = reach("bar-enter " + item, item);
  if (desc == nullptr)
    return false;
  // Acts like Enter on the item, through the library's own activate callback.
  if (auto activate = entry<item_cb_fn_t>("DESC_activate_cb"))
    activate(desc->widget, desc, nullptr);
  return true;
}

bool HL_bar_leave(const std::string &item) {
  KVUI_descriptor_s *desc = reach("bar-leave " + item, item);
  if (desc == nullptr)
    return false;
  // Runs the focus-out verification that bar-type's modify mark leaves waiting.
  if (auto focus_out = entry<void (*)(KVUI_descriptor_s *)>("DBAR_focus_out_cb"))
    focus_out(desc);
  return true;
}
