// The layout registry at exit, the preference setters and the live
// placements of the windows and dialog areas.
#include <cstdio>
#include <string>

#include <kvui/mt_toolbar.h>
#include <kvui/amx.h>
#include <kvui/dbar.h>
#include <kvui/dlg_stack.h>
#include <kvui/kvtl.h>
#include <kvui/listui.h>
#include <kvui/mt_file.h>
#include <kvui/mt_init.h>
#include <kvui/usrt.h>
#include "basesvc/session/callback.h"
#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/release.h"
#include "kvui/toolkit/window_layout/layui_internal.h"
#include "winlayer/menus/layui_tables.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace kvui::layui {
namespace {

// Placement texts are formatted into a buffer of this size.
constexpr std::size_t FORMAT_BUFFER_SIZE = 1024;

// Formats into a fixed buffer of FORMAT_BUFFER_SIZE bytes and copies the result into a
// std::string. snprintf cuts longer output, so the text is at most 1023 characters.
std::string formatted(const char *format, auto... numbers) {
  char buffer[FORMAT_BUFFER_SIZE];
  std::snprintf(buffer, sizeof buffer, format, numbers...);
  return buffer;
}

// Turns the record into text with the formatter passed in, then stores it under name in the layout
// registry key. A failed store is logged with label rather than name, and the caller carries on
// with the next placement.
template <typename Record, typename Format>
void write_placement(const char *name, const char *label, const Record *record, Format format) {
  const std::string text = format(record);
  const int status = REG_store_string(LAYUI_REGISTRY_KEY, name, text.c_str());
  if (status != REG_OK)
    log_registry_error(status, label);
}

// Unlike write_placement, the status of the integer store is not looked at, so a failed flag store
// goes unlogged.
void store_flag(const char *name, int value) { REG_store_int(LAYUI_REGISTRY_KEY, name, value); }

// Writes the seven display preferences only in the current release. "Save Layout" is written in
// every release, before LAYUI_write_registry tests it, so switching layout saving off is itself
// remembered.
void store_flags() {
  const layout_s &l = layout();
  if constexpr (!kvui::earlier_release) {
    store_flag("UseMenuFolding", l.use_menu_folding);
    store_flag("UseMenuFoldingDelay", l.use_menu_folding_delay);
    store_flag("InitialDialogDisplay", l.initial_dialog_display);
    store_flag("ShowScreenTips", l.show_screentips);
    store_flag("ShowShortcutKeysInScreenTips", l.show_shortcut_screentips);
    store_flag("WarnUserMenubarLocked", l.warn_user_menubar_locked);
    store_flag("ChevronOption", l.chevron_option);
  }
  store_flag("Save Layout", l.save_layout);
}

// Maps a layout kind to its tile area. LAYUI_FSB and any unknown kind give TILE_NO_AREA, which is
// why callers handle FSB before mapping.
TILE_area_t dialog_area(int kind) {
  switch (kind) {
  case LAYUI_DA1: return TILE_AREA_DA1;
  case LAYUI_DA2: return TILE_AREA_DA2;
  case LAYUI_FLOAT: return TILE_AREA_PERSISTENT;
  default: return TILE_NO_AREA;
  }
}

// Keeps the low 16 bits. For example, 40000 becomes 40000 - 65536 = -25536.
std::int16_t narrow(std::int32_t value) { return static_cast<std::int16_t>(value); }

// Refreshes each placement from the live window before writing it. The main and information
// placements are always written. Graphics and the dialog bar are written only when their ask marks
// them valid. All four dialog areas are asked before any of them is written.
void store_placements() {
  layout_s &l = layout();
  ask_main_placement(&l.main);
  write_placement("Main", "Main window", &l.main, format_window);
  ask_graphics_placement(&l.graphics);
  if (l.graphics.valid != 0)
    write_placement("Graphics", "Graphics window", &l.graphics, format_window);
  store_flag("Stretch Graphics", l.stretch_graphics);
  // "Preference" once set stays set: a 0 is never stored.
  if (l.preference == 1)
    store_flag("Preference", 1);
  LISTUI_ask_list_win_geometry(&l.information);
  write_placement("Information", "Information Window", &l.information, format_window);
  DBAR_ask_window_geometry(&l.dialog_bar);
  if (l.dialog_bar.valid != 0)
    write_placement("Dialog Bar", "Dialog Bar", &l.dialog_bar, format_dialogbar);
  // LAYUI_FSB fills only x and y; its width and height are stored as 0.
  LAYUI_ask_current_dialog_layout(LAYUI_DA1, &l.da1);
  LAYUI_ask_current_dialog_layout(LAYUI_DA2, &l.da2);
  LAYUI_ask_current_dialog_layout(LAYUI_FLOAT, &l.floating);
  LAYUI_ask_current_dialog_layout(LAYUI_FSB, &l.fsb);
  LAYUI_write_dialog_layout("DA1", &l.da1, "DA1");
  LAYUI_write_dialog_layout("DA2", &l.da2, "DA2");
  LAYUI_write_dialog_layout("FLOAT", &l.floating, "FLOAT");
  LAYUI_write_dialog_layout("FSB", &l.fsb, "FSB");
}

// Runs the other components' registry writers, which happens only when layout saving is on. AMX
// profiles are written only in the current release. The earlier release's toolbar hook runs right
// after the toolbar layouts are stored.
void call_writers() {
  if constexpr (!kvui::earlier_release)
    AMX_write_profiles();
  TBR__store_registry_layouts();
  if constexpr (kvui::earlier_release)
    earlier_hooks.write_toolbar_layouts();
  KVTL_write_registry();
  USRT_write_registry();
  MT_write_resource_bar_registry();
  MT_write_browser_registry();
}


} // namespace

// Writes nine numbers: leading, then two width x height + x + y groups. For example, leading 1
// with 800x600 at (10,20) and 400x300 at (5,5) gives "1,800x600+10+20,400x300+5+5". A null record
// that ERROR_check rejects yields empty text.
std::string format_window(const LAYUI_window_geometry_t *g) {
  if (!ERROR_check(g != nullptr, "to != NULL"))
    return {};
  return formatted("%d,%dx%d+%d+%d,%dx%d+%d+%d", g->leading, g->width1, g->height1, g->x1, g->y1,
                   g->width2, g->height2, g->x2, g->y2);
}

// Produces a single group. For example, 640x480 at (0,0) gives "640x480+0+0".
std::string format_dialog(const LAYUI_dialog_geometry_t *g) {
  if (!ERROR_check(g != nullptr, "to != NULL"))
    return {};
  return formatted("%dx%d+%d+%d", g->width, g->height, g->x, g->y);
}

// Writes the leading number and two positions with no sizes. For example, 1, (10,20), (30,40)
// gives "1,+10+20,+30+40".
std::string format_dialogbar(const LAYUI_dialogbar_geometry_t *g) {
  if (!ERROR_check(g != nullptr, "to != NULL"))
    return {};
  return formatted("%d,+%d+%d,+%d+%d", g->leading, g->x1, g->y1, g->x2, g->y2);
}

} // namespace kvui::layui

using kvui::layui::layout;

// The flags are written on every call. When save_layout is 0 the function stops there. Otherwise
// it writes the placements, then the other components' writers, and last it runs the callbacks
// listed for MT_SAVE_WINDOW_LAYOUT_REASON with null data.
void LAYUI_write_registry() {
  kvui::layui::store_flags();
  if (layout().save_layout == 0)
    return;
  kvui::layui::store_placements();
  kvui::layui::call_writers();
  CALLBACK_call_list(CALLBACK_ask_reason_number(MT_SAVE_WINDOW_LAYOUT_REASON), nullptr);
}

// Any positive value turns saving on; zero and negative values turn it off.
void LAYUI_set_save_layout(int on) { layout().save_layout = on > 0 ? 1 : 0; }
// Navigator state saving is always reported as on, and the setter ignores its argument.
int LAYUI_ask_pref_navigator_state_saving() { return 1; }
void LAYUI_set_pref_navigator_state_saving(int) {}

// Answers 1 only when the registry read succeeds and the stored value is exactly 1. In every other
// case it also clears the in-memory preference, so the next exit does not store it unless
// LAYUI_set_layui_preference runs again.
int LAYUI_ask_layui_preference() {
  int stored = 0;
  if (REG_ask_int(LAYUI_REGISTRY_KEY, "Preference", 0, &stored) == REG_OK && stored == 1)
    return 1;
  layout().preference = 0;
  return 0;
}

void LAYUI_set_layui_preference() { layout().preference = 1; }


// Any kind other than the graphics or information window leaves out untouched.
void LAYUI_ask_current_window_layout(int kind, LAYUI_window_geometry_t *out) {
  if (kind == LAYUI_GRAPHICS_WINDOW)
    LAYUI_ask_window_geometry(LAYUI_PART_GRAPHICS, out);
  else if (kind == LAYUI_INFORMATION_WINDOW)
    LISTUI_ask_list_win_geometry(out);
}

// A zero width1 or height1 counts as no placement, so the live window is left as it is.
void LAYUI_set_current_window_layout(int kind, LAYUI_window_geometry_t *g) {
  if (g == nullptr || g->width1 == 0 || g->height1 == 0)
    return;
  if (kind == LAYUI_GRAPHICS_WINDOW)
    kvui::layui::set_window_geometry(LAYUI_PART_GRAPHICS, g);
  else if (kind == LAYUI_INFORMATION_WINDOW)
    LISTUI_set_list_win_geometry(g);
}

// A null out, or a kind with no tile area, returns without writing anything.
void LAYUI_ask_current_dialog_layout(int kind, LAYUI_dialog_geometry_t *out) {
  if (out == nullptr)
    return;
  if (kind == LAYUI_FSB) {
    MT_get_fsb_geometry(&out->x, &out->y);
    out->width = 0;
    out->height = 0;
    return;
  }
  const TILE_area_t area = kvui::layui::dialog_area(kind);
  if (area == TILE_NO_AREA)
    return;
  // The floating area gives its defaults while the main window moves.
  const bool defaults = kind == LAYUI_FLOAT && LAYUI_is_moving_main_window();
  // Value-initialised, so the geometry fields start at zero.
  TILE_geometry_t geometry{};
  DLG_ask_area_geometry(area, defaults, &geometry);
  out->x = kvui::layui::narrow(geometry.x);
  out->y = kvui::layui::narrow(geometry.y);
  out->width = kvui::layui::narrow(geometry.width);
  out->height = kvui::layui::narrow(geometry.height);
}

// LAYUI_FSB takes only the position and ignores the size. Every other area needs a nonzero width
// and height, otherwise it is left unchanged.
void LAYUI_set_current_dialog_layout(int kind, LAYUI_dialog_geometry_t *g) {
  if (g == nullptr)
    return;
  if (kind == LAYUI_FSB) {
    MT_set_fsb_geometry(g->x, g->y);
    return;
  }
  const TILE_area_t area = kvui::layui::dialog_area(kind);
  if (area == TILE_NO_AREA || g->width == 0 || g->height == 0)
    return;
  const TILE_geometry_t geometry{g->x, g->y, g->width, g->height};
  DLG_set_area_geometry(area, &geometry);
}

// On a failed read the failure is logged with label and out keeps its previous contents. The
// returned string is freed whichever branch ran.
void LAYUI_read_dialog_layout(const char *name, LAYUI_dialog_geometry_t *out, const char *label) {
  char *value = nullptr;
  const int status = REG_ask_string(LAYUI_REGISTRY_KEY, name, " ", &value);
  if (status != REG_OK)
    kvui::layui::log_registry_error(status, label);
  else
    kvui::layui::parse_dialog(value, out);
  SM_free(value);
}

void LAYUI_write_dialog_layout(const char *name, LAYUI_dialog_geometry_t *g, const char *label) {
  kvui::layui::write_placement(name, label, g, kvui::layui::format_dialog);
}
