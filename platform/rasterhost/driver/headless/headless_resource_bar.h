// The headless windowing layer's resource bar ("MT_RESOURCE_BAR") and web
// browser ("MT_BROWSER"). The resource bar docks navigators and palette
// windows as tabs; the browser shows pages by URL in named browser windows.
// Both keep their settings in the per-user registry: read at first use,
// written when asked (slot 0), forgotten when reset (slot 1).
#pragma once
#include <map>
#include <string>
#include <vector>

void HL_install_resource_bar();
void HL_reset_resource_bar();

// Registry keys (below the release's root) of the two settings.
inline constexpr const char *HL_RESOURCE_BAR_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\ResourceBar\\";
inline constexpr const char *HL_BROWSER_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Browser\\";

struct HL_resource_bar_state_s {
  int dock_side = 0;          // 0 left, 1 right, 2 top, 3 bottom
  int icon_size = 24;         // 16, 24, 32 or 48
  bool auto_flyout = false;
  bool visible = true;
  std::vector<std::string> navigators;  // tabs, in registration order
  std::vector<std::string> palettes;
  std::string active_tab;
  std::vector<std::string> arrow_menus; // tabs whose arrow menu was shown
};
HL_resource_bar_state_s HL_ask_resource_bar();

struct HL_web_browser_s {
  std::string url;
  std::string home_page;
};
struct HL_browser_state_s {
  std::string home_page;
  std::vector<std::string> displayed;  // URLs shown, oldest first
  std::map<std::string, HL_web_browser_s> browsers;
  std::string active;
};
HL_browser_state_s HL_ask_browser();
