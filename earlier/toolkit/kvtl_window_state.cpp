// Tree-list windows keep their docked state, size and place in the
// registry, one key per window.
#include <string>
#include <string_view>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "earlier/toolkit/kvtl_internal.h"
#include <kvui/kvtl.h>
#include <kvui/layui.h>

namespace {

// Prefix of every window's key; the window name follows it, then STATE_SUBKEY.
constexpr const char *GENERAL_KEY = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\General\\";
constexpr const char *STATE_SUBKEY = "\\WindowState\\";
// Nine value names in the one order shared by the values array in store and the out array in get:
// element i of either array is always stored under VALUE_NAMES[i].
constexpr const char *VALUE_NAMES[KVTL_WINDOW_STATE_VALUES] = {
    "DockedState", "Width", "Height", "X", "Y", "DockedWidth", "DockedHeight", "DockedX", "DockedY"};
// Marks a value that was not read, and is also the default handed to REG_ask_int.
constexpr int NOT_READ = -1;

// A window's key; none for a name that would open keys of its own.
bool window_key(const char *window, std::string &key) {
  if (window == nullptr)
    return false;
  const std::string_view name(window);
  // A null, empty or backslash-containing name gives no key, so the registry is never touched for
  // it.
  if (name.empty() || name.find('\\') != std::string_view::npos)
    return false;
  // Example: window "Tree" gives GENERAL_KEY followed by "Tree\\WindowState\\".
  key = std::string(GENERAL_KEY) + window + STATE_SUBKEY;
  return true;
}

} // namespace

void KVTL__store_state(const char *window, int docked_state, int width, int height, int x, int y, int docked_width,
                       int docked_height, int docked_x, int docked_y) {
  std::string key;
  // Nothing is written when layout saving is off or the window has no key.
  if (LAYUI_ask_save_layout() == 0 || !window_key(window, key))
    return;
  const int values[KVTL_WINDOW_STATE_VALUES] = {docked_state, width,         height,   x,       y,
                                                docked_width, docked_height, docked_x, docked_y};
  for (int i = 0; i < KVTL_WINDOW_STATE_VALUES; ++i)
    REG_store_int(key.c_str(), VALUE_NAMES[i], values[i]);
}

bool KVTL__get_state(const char *window, int *docked_state, int *width, int *height, int *x, int *y,
                     int *docked_width, int *docked_height, int *docked_x, int *docked_y) {
  int *const out[KVTL_WINDOW_STATE_VALUES] = {docked_state, width,         height,   x,       y,
                                              docked_width, docked_height, docked_x, docked_y};
  // Every non-null output starts at -1, so a failed read leaves -1 in each value not yet reached.
  for (int *value : out)
    if (value != nullptr)
      *value = NOT_READ;
  std::string key;
  if (!window_key(window, key))
    return false;
  for (int i = 0; i < KVTL_WINDOW_STATE_VALUES; ++i) {
    int read = NOT_READ;
    // Reading stops at the first failing value; values read before it are already written, so a
    // false return may still leave some outputs filled.
    if (const int code = REG_ask_int(key.c_str(), VALUE_NAMES[i], NOT_READ, &read); code != REG_OK) {
      // Only a corrupt value is logged; any other failure returns false silently.
      if (code == REG_CORRUPT_VALUE)
        ERROR_lprintf("KVTL: the window state value %s of %s is not a number\n", VALUE_NAMES[i], window);
      return false;
    }
    if (out[i] != nullptr)
      *out[i] = read;
  }
  return true;
}

bool KVTL__reset_state(const char *window) {
  std::string key;
  // False for a window without a key; otherwise true only when REG_delete_value returns REG_OK.
  return window_key(window, key) && REG_delete_value(key.c_str(), nullptr) == REG_OK;
}
