// The windowing layer's bitmap, browser and resource-bar services, passed
// on unchanged. Each table is looked up at first use and kept; without it
// a call answers false, 0 or null.
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/input_fields/mt_forwarders_internal.h"
#include "winlayer/dialogs/mt_service_tables.h"
#include <kvui/mt_init.h>
#include <kvui/mt_support.h>

namespace {

// One cached table pointer per service. The session reset through reg empties all of them, so each
// is looked up again afterwards.
struct state_s {
  MT_bitmap_table_s *bitmap = nullptr;
  MT_browser_table_s *browser = nullptr;
  MT_resource_bar_table_s *resource_bar = nullptr;
};
state_s s;
// The second lambda empties the cache at a session reset; the fourth hands s to record_digest.
const kvui::session_registration reg{"toolkit service forwarders", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// The slot in s is passed so the looked-up table stays cached there for later calls.
MT_bitmap_table_s *bitmap() { return kvui::window_table(s.bitmap, MT_BITMAP_TABLE); }
MT_browser_table_s *browser() { return kvui::window_table(s.browser, MT_BROWSER_TABLE); }

} // namespace

// Kept outside the anonymous namespace so that mt_forwarders_current.cpp reaches the same cached
// resource-bar table through this function.
MT_resource_bar_table_s *kvui::mt_forward::resource_bar() {
  return window_table(s.resource_bar, MT_RESOURCE_BAR_TABLE);
}

using kvui::call_slot;
using kvui::call_slot_void;
using kvui::mt_forward::resource_bar;

// ---- Bitmaps ----
bool MT_ask_if_bitmap_exist(const char *name) {
  // call_slot takes the table, the member to call, the value to answer when there is no table,
  // then the arguments. Here a missing table answers false.
  return call_slot(bitmap(), &MT_bitmap_table_s::ask_if_bitmap_exist, false, name);
}
bool MT_show_bitmap_errors(bool on) {
  // The caller's flag is passed on as given; without a table the answer is false.
  return call_slot(bitmap(), &MT_bitmap_table_s::show_bitmap_errors, false, on);
}
// call_slot_void has no fallback, so without a table the size is simply dropped.
void MT_set_bitmap_size(int size) { call_slot_void(bitmap(), &MT_bitmap_table_s::set_bitmap_size, size); }
// The fallback 0 is the only size this call answers when the bitmap table is missing.
int MT_ask_bitmap_size() { return call_slot(bitmap(), &MT_bitmap_table_s::ask_bitmap_size, 0); }
void MT_set_bitmap_search_path(const char *path) {
  // The path pointer is passed on as given; nothing here copies or checks it.
  call_slot_void(bitmap(), &MT_bitmap_table_s::set_bitmap_search_path, path);
}
void MT_unset_bitmap_search_path() {
  call_slot_void(bitmap(), &MT_bitmap_table_s::unset_bitmap_search_path);
}

// ---- The browser ----
void MT_write_browser_registry() { call_slot_void(browser(), &MT_browser_table_s::write_registry); }
// Like the other void forwarders, this does nothing when there is no browser table.
void MT_reset_browser_registry() { call_slot_void(browser(), &MT_browser_table_s::reset_registry); }
const char *MT_ask_browser_home_page() {
  // The cast gives the fallback the slot's pointer type instead of std::nullptr_t.
  return call_slot(browser(), &MT_browser_table_s::ask_home_page, static_cast<const char *>(nullptr));
}
void MT_set_browser_home_page(const char *url) {
  call_slot_void(browser(), &MT_browser_table_s::set_home_page, url);
}
// Without a browser table the browser is reported as unavailable.
bool MT_is_browser_available() { return call_slot(browser(), &MT_browser_table_s::is_available, false); }
bool MT_display_url(const char *url) {
  // false here can mean either that the call failed or that there is no table.
  return call_slot(browser(), &MT_browser_table_s::display_url, false, url);
}
bool MT_register_web_browser(const char *name) {
  return call_slot(browser(), &MT_browser_table_s::register_web_browser, false, name);
}
void MT_unregister_web_browser(const char *name) {
  call_slot_void(browser(), &MT_browser_table_s::unregister_web_browser, name);
}
bool MT_set_web_browser_url(const char *name, const char *url) {
  // Arguments follow the fallback in the slot's own order: the name, then the URL.
  return call_slot(browser(), &MT_browser_table_s::set_web_browser_url, false, name, url);
}
bool MT_activate_web_browser(const char *name) {
  return call_slot(browser(), &MT_browser_table_s::activate_web_browser, false, name);
}
const char *MT_ask_web_browser_home_page(const char *name) {
  // The same cast as above makes the null fallback a const char pointer.
  return call_slot(browser(), &MT_browser_table_s::ask_web_browser_home_page,
                   static_cast<const char *>(nullptr), name);
}
bool MT_set_web_browser_home_page(const char *name, const char *url) {
  return call_slot(browser(), &MT_browser_table_s::set_web_browser_home_page, false, name, url);
}

// ---- The resource bar ----
void MT_write_resource_bar_registry() {
  // Goes through the shared resource_bar() lookup rather than a file-local one.
  call_slot_void(resource_bar(), &MT_resource_bar_table_s::write_registry);
}
void MT_reset_resource_bar_registry() {
  call_slot_void(resource_bar(), &MT_resource_bar_table_s::reset_registry);
}
int MT_ask_resource_bar_dock_side() {
  // A missing table answers a dock side of 0.
  return call_slot(resource_bar(), &MT_resource_bar_table_s::ask_dock_side, 0);
}
void MT_set_resource_bar_dock_side(int side) {
  call_slot_void(resource_bar(), &MT_resource_bar_table_s::set_dock_side, side);
}
int MT_ask_resource_bar_icon_size() {
  // A missing table answers an icon size of 0.
  return call_slot(resource_bar(), &MT_resource_bar_table_s::ask_icon_size, 0);
}
void MT_set_resource_bar_icon_size(int size) {
  call_slot_void(resource_bar(), &MT_resource_bar_table_s::set_icon_size, size);
}
bool MT_ask_resource_bar_auto_flyout() {
  return call_slot(resource_bar(), &MT_resource_bar_table_s::ask_auto_flyout, false);
}
void MT_set_resource_bar_auto_flyout(bool on) {
  call_slot_void(resource_bar(), &MT_resource_bar_table_s::set_auto_flyout, on);
}
bool MT_register_navigator(const char *name, void *handle) {
  // The handle is passed through untouched as a void pointer; without a table the call answers
  // false.
  return call_slot(resource_bar(), &MT_resource_bar_table_s::register_navigator, false, name, handle);
}
bool MT_register_palette_window(const char *name, void *handle) {
  // As with navigators, the name and handle are passed on in that order.
  return call_slot(resource_bar(), &MT_resource_bar_table_s::register_palette_window, false, name,
                   handle);
}
void MT_unregister_palette_window(const char *name) {
  call_slot_void(resource_bar(), &MT_resource_bar_table_s::unregister_palette_window, name);
}
void MT_show_arrow_menu(const char *name) {
  call_slot_void(resource_bar(), &MT_resource_bar_table_s::show_arrow_menu, name);
}
bool MT_activate_resource_bar_tab(const char *name) {
  // Without a table no tab is activated and the answer is false.
  return call_slot(resource_bar(), &MT_resource_bar_table_s::activate_tab, false, name);
}
