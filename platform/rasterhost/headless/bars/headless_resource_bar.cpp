// The headless "MT_RESOURCE_BAR" and "MT_BROWSER" tables: settings kept in
// the per-user registry, tabs and browser windows by name.
#include <algorithm>
#include <optional>
#include <string>

#include "basesvc/registry/reg.h"
#include "basesvc/memory/sm.h"
#include "headless/headless_resource_bar.h"
#include "winlayer/dialogs/mt_service_tables.h"
#include "winlayer/graphics/uip.h"

namespace {

// The only icon sizes accepted, whether read from the registry or passed to set_icon_size; any
// other value leaves the current size.
constexpr int ICON_SIZES[] = {16, 24, 32, 48};
// Dock sides are numbered 0 to 3; other values are ignored by both the reader and the setter.
constexpr int DOCK_SIDES = 4;

// Settings are read from the registry at first use.
std::optional<HL_resource_bar_state_s> g_bar;
// HL_reset_resource_bar empties both, so the next use reads the registry again.
std::optional<HL_browser_state_s> g_browser;

// Number holds the fallback before the call, so that is the answer if the call leaves it as is.
int read_int(const char *key, const char *value, int fallback) {
  int number = fallback;
  REG_ask_int(key, value, fallback, &number);
  return number;
}

// The registry's string is copied and then freed with SM_free; a null result becomes an empty
// string.
std::string read_string(const char *key, const char *value) {
  char *text = nullptr;
  REG_ask_string(key, value, "", &text);
  std::string copy = text != nullptr ? text : "";
  SM_free(text);
  return copy;
}

bool valid_icon_size(int size) { return std::ranges::find(ICON_SIZES, size) != std::end(ICON_SIZES); }

// Built once: each stored value passes the same checks as the setters, so a stored dock side of 7
// or icon size of 20 keeps the default of HL_resource_bar_state_s; AutoFlyout is read with
// fallback 0 and Visible with 1.
HL_resource_bar_state_s &bar() {
  if (!g_bar) {
    HL_resource_bar_state_s b;
    const int side = read_int(HL_RESOURCE_BAR_KEY, "DockSide", b.dock_side);
    if (side >= 0 && side < DOCK_SIDES)
      b.dock_side = side;
    const int size = read_int(HL_RESOURCE_BAR_KEY, "IconSize", b.icon_size);
    if (valid_icon_size(size))
      b.icon_size = size;
    b.auto_flyout = read_int(HL_RESOURCE_BAR_KEY, "AutoFlyout", 0) != 0;
    b.visible = read_int(HL_RESOURCE_BAR_KEY, "Visible", 1) != 0;
    g_bar = std::move(b);
  }
  return *g_bar;
}

// The home page is read once, with an empty fallback.
HL_browser_state_s &browser() {
  if (!g_browser) {
    HL_browser_state_s b;
    b.home_page = read_string(HL_BROWSER_KEY, "HomePage");
    g_browser = std::move(b);
  }
  return *g_browser;
}

// A linear search by exact name.
bool has(const std::vector<std::string> &names, const std::string &name) {
  return std::ranges::find(names, name) != names.end();
}

// ---- The resource bar ----
void bar_write_registry() {
  // Only the four settings are stored; tabs, the active tab and the arrow menus are not.
  const HL_resource_bar_state_s &b = bar();
  REG_store_int(HL_RESOURCE_BAR_KEY, "DockSide", b.dock_side);
  REG_store_int(HL_RESOURCE_BAR_KEY, "IconSize", b.icon_size);
  REG_store_int(HL_RESOURCE_BAR_KEY, "AutoFlyout", b.auto_flyout ? 1 : 0);
  REG_store_int(HL_RESOURCE_BAR_KEY, "Visible", b.visible ? 1 : 0);
}
// The settings go back to their defaults; the tabs stay.
void bar_reset_registry() {
  // The key is deleted first; bar() may then read the emptied key if nothing was loaded yet, and
  // its settings are overwritten with a default-constructed state's values.
  REG_delete_key(HL_RESOURCE_BAR_KEY);
  HL_resource_bar_state_s fresh;
  HL_resource_bar_state_s &b = bar();
  b.dock_side = fresh.dock_side;
  b.icon_size = fresh.icon_size;
  b.auto_flyout = fresh.auto_flyout;
  b.visible = fresh.visible;
}
int ask_dock_side() { return bar().dock_side; }
// Out-of-range values are ignored without a signal to the caller.
void set_dock_side(int side) {
  if (side >= 0 && side < DOCK_SIDES)
    bar().dock_side = side;
}
int ask_icon_size() { return bar().icon_size; }
void set_icon_size(int size) {
  if (valid_icon_size(size))
    bar().icon_size = size;
}
bool ask_auto_flyout() { return bar().auto_flyout; }
void set_auto_flyout(bool on) { bar().auto_flyout = on; }
bool ask_visibility() { return bar().visible; }
void set_visibility(bool shown) { bar().visible = shown; }

// A name must be non-empty and unused by any navigator or palette, so the two lists never share a
// name: registering a palette named Parts after a navigator named Parts answers false.
bool add_tab(std::vector<std::string> &tabs, const char *name) {
  if (name == nullptr || *name == '\0' || has(bar().navigators, name) || has(bar().palettes, name))
    return false;
  tabs.emplace_back(name);
  return true;
}
// The native handle is ignored; only the name is kept.
bool register_navigator(const char *name, void *) { return add_tab(bar().navigators, name); }
bool register_palette_window(const char *name, void *) { return add_tab(bar().palettes, name); }
// Removes the palette with that name and clears the active tab when it was that name.
void unregister_palette_window(const char *name) {
  if (name == nullptr)
    return;
  std::erase(bar().palettes, std::string(name));
  if (bar().active_tab == name)
    bar().active_tab.clear();
}
bool is_tab(const char *name) {
  return name != nullptr && (has(bar().navigators, name) || has(bar().palettes, name));
}
// Each call appends, so repeated menus for one tab are all kept in order.
void show_arrow_menu(const char *name) {
  if (is_tab(name))
    bar().arrow_menus.emplace_back(name);
}
// Only a registered navigator or palette can become the active tab.
bool activate_tab(const char *name) {
  if (!is_tab(name))
    return false;
  bar().active_tab = name;
  return true;
}

MT_resource_bar_table_s g_bar_table{
    .write_registry = bar_write_registry,
    .reset_registry = bar_reset_registry,
    .ask_dock_side = ask_dock_side,
    .set_dock_side = set_dock_side,
    .ask_icon_size = ask_icon_size,
    .set_icon_size = set_icon_size,
    .ask_auto_flyout = ask_auto_flyout,
    .set_auto_flyout = set_auto_flyout,
    .ask_visibility = ask_visibility,
    .set_visibility = set_visibility,
    .register_navigator = register_navigator,
    .register_palette_window = register_palette_window,
    .unregister_palette_window = unregister_palette_window,
    .show_arrow_menu = show_arrow_menu,
    .activate_tab = activate_tab,
};

// ---- The browser ----
void browser_write_registry() { REG_store_string(HL_BROWSER_KEY, "HomePage", browser().home_page.c_str()); }
// The key is deleted and the home page emptied; displayed pages and named browsers stay.
void browser_reset_registry() {
  REG_delete_key(HL_BROWSER_KEY);
  browser().home_page.clear();
}
// The pointer stays valid until the home page changes or the state is reset.
const char *ask_home_page() { return browser().home_page.c_str(); }
void set_home_page(const char *url) { browser().home_page = url != nullptr ? url : ""; }
// The headless browser answers that it is available in each case.
bool is_available() { return true; }
// Each page shown is appended in order; a null or empty address is refused.
bool display_url(const char *url) {
  if (url == nullptr || *url == '\0')
    return false;
  browser().displayed.emplace_back(url);
  return true;
}
// Answers a pointer into the stored browsers, valid until that browser is unregistered or the
// state reset; null for an unknown or null name.
HL_web_browser_s *web_browser(const char *name) {
  if (name == nullptr)
    return nullptr;
  const auto it = browser().browsers.find(name);
  return it != browser().browsers.end() ? &it->second : nullptr;
}
// try_emplace refuses a name already there, so registering twice answers false and keeps the first
// browser's settings.
bool register_web_browser(const char *name) {
  return name != nullptr && *name != '\0' && browser().browsers.try_emplace(name).second;
}
// Clears the active browser too when it was the one removed.
void unregister_web_browser(const char *name) {
  if (name == nullptr)
    return;
  browser().browsers.erase(name);
  if (browser().active == name)
    browser().active.clear();
}
// A null address is refused, while an empty one is stored.
bool set_web_browser_url(const char *name, const char *url) {
  HL_web_browser_s *b = web_browser(name);
  if (b == nullptr || url == nullptr)
    return false;
  b->url = url;
  return true;
}
bool activate_web_browser(const char *name) {
  if (web_browser(name) == nullptr)
    return false;
  browser().active = name;
  return true;
}
// Null for an unknown browser; otherwise a pointer valid until that home page changes.
const char *ask_web_browser_home_page(const char *name) {
  const HL_web_browser_s *b = web_browser(name);
  return b != nullptr ? b->home_page.c_str() : nullptr;
}
bool set_web_browser_home_page(const char *name, const char *url) {
  HL_web_browser_s *b = web_browser(name);
  if (b == nullptr || url == nullptr)
    return false;
  b->home_page = url;
  return true;
}

MT_browser_table_s g_browser_table{
    .write_registry = browser_write_registry,
    .reset_registry = browser_reset_registry,
    .ask_home_page = ask_home_page,
    .set_home_page = set_home_page,
    .is_available = is_available,
    .display_url = display_url,
    .register_web_browser = register_web_browser,
    .unregister_web_browser = unregister_web_browser,
    .set_web_browser_url = set_web_browser_url,
    .activate_web_browser = activate_web_browser,
    .ask_web_browser_home_page = ask_web_browser_home_page,
    .set_web_browser_home_page = set_web_browser_home_page,
};

} // namespace

// Both tables are registered together, so they share the registry keys and reset together.
void HL_install_resource_bar() {
  UIP_register_interface(MT_RESOURCE_BAR_TABLE, &g_bar_table);
  UIP_register_interface(MT_BROWSER_TABLE, &g_browser_table);
}

// Only the kept state is dropped; the registry is left as it is.
void HL_reset_resource_bar() {
  g_bar.reset();
  g_browser.reset();
}

// Answers a copy; the first call may read the registry.
HL_resource_bar_state_s HL_ask_resource_bar() { return bar(); }
HL_browser_state_s HL_ask_browser() { return browser(); }
