// The headless "MTBitmap" table: bitmap files by name in the layer's search
// places and the icons made from them.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "headless/headless_bitmap.h"
#include "headless_internal.h"
#include "winlayer/dialogs/mt_service_tables.h"
#include "winlayer/graphics/uip.h"

namespace fs = std::filesystem;

namespace {

// Appended to a name unless its extension is already exactly this; "check" becomes "check.bmp",
// and "logo.png" becomes "logo.png.bmp".
constexpr const char *EXTENSION = ".bmp";
constexpr const char *MISSING_LINE = "MTBitmap: bitmap \"%s\" not found\n";
constexpr int NORMAL_SIZE = 1;

struct state_s {
  std::vector<fs::path> set_places; // through slot 5
  // Set through show_bitmap_errors; while false, missing() neither records nor prints a name.
  bool report_missing = true;
  // Part of each icon's key, so a change of size makes later requests build new icons rather than
  // reuse the earlier ones.
  int size = NORMAL_SIZE;
  // Icons live for the session; a handle is the address of its record.
  std::deque<HL_bitmap_icon_s> icons;
  std::map<std::pair<std::string, int>, const HL_bitmap_icon_s *> icon_by_name;
  // Addresses of the records in `icons`, so HL_bitmap_icon can tell one of these handles from any
  // other pointer before casting it.
  std::unordered_set<const void *> handles;
  // Names in the order their lookups failed, repeats kept, for HL_missing_bitmaps.
  std::vector<std::string> missing;
};
state_s g;

// Splits a colon-separated list and drops empty pieces; "a::b:" traces to {"a", "b"}, and null
// gives no places.
std::vector<fs::path> split_places(const char *list) {
  std::vector<fs::path> places;
  if (list == nullptr)
    return places;
  const std::string text(list);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(':', start), text.size());
    if (end > start)
      places.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return places;
}

// Rebuilt on every lookup, so changes to the variables take effect at once; the places set through
// the table come first, then the two variables' lists in turn, then the root's "bitmaps"
// directory.
std::vector<fs::path> search_places() {
  std::vector<fs::path> places = g.set_places;
  for (const char *variable : {"KVII_BITMAP_PATH", "KVOPEN_APPLICATION_DIR"})
    for (fs::path &place : split_places(ENV_translate_variable(variable)))
      places.push_back(std::move(place));
  if (const char *root = ENV_translate_variable("KVII_ROOT_DIR"); root != nullptr && *root != '\0')
    places.push_back(fs::path(root) / "bitmaps");
  return places;
}

// Rejects empty names, path separators and "..", so a found file always lies directly inside one
// of the search places.
bool plain_name(const std::string &name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

// The bitmap's file, or empty when no place holds it.
fs::path find_file(const char *name) {
  if (name == nullptr || !plain_name(name))
    return {};
  std::string file = name;
  if (!fs::path(file).has_extension() || fs::path(file).extension() != EXTENSION)
    file += EXTENSION;
  for (const fs::path &place : search_places()) {
    // The error_code overload keeps an unreadable place from throwing; such a place counts as not
    // holding the file.
    std::error_code error;
    const fs::path candidate = place / file;
    if (fs::is_regular_file(candidate, error))
      return candidate;
  }
  return {};
}

void missing(const char *name) {
  if (!g.report_missing)
    return;
  const std::string shown = name != nullptr ? name : "";
  g.missing.push_back(shown);
  ERROR_lprintf(MISSING_LINE, shown.c_str());
}

bool ask_if_bitmap_exist(const char *name) { return !find_file(name).empty(); }

// The callback data is not used; the same name at the same size always gets the same handle back.
void *ask_tree_icon(DLG_cb_data_s *, const char *name) {
  const fs::path file = find_file(name);
  if (file.empty()) {
    missing(name);
    return nullptr;
  }
  const auto key = std::make_pair(std::string(name), g.size);
  // operator[] adds a null entry on the first request for a key, and this reference fills it in
  // place.
  const HL_bitmap_icon_s *&icon = g.icon_by_name[key];
  if (icon == nullptr) {
    // A deque's emplace_back leaves earlier records where they are, so handles already given out
    // stay valid; the file path is fixed when the icon is first made.
    icon = &g.icons.emplace_back(HL_bitmap_icon_s{name, file.string(), g.size});
    g.handles.insert(icon);
  }
  // The table hands out handles as non-const pointers.
  return const_cast<HL_bitmap_icon_s *>(icon);
}

// Answers the previous setting, so a caller can restore it.
bool show_bitmap_errors(bool on) { return std::exchange(g.report_missing, on); }
void set_bitmap_size(int size) { g.size = size; }
int ask_bitmap_size() { return g.size; }
// Replaces the places set earlier; a null list leaves none.
void set_bitmap_search_path(const char *path) { g.set_places = split_places(path); }
void unset_bitmap_search_path() { g.set_places.clear(); }

MT_bitmap_table_s g_table{
    .ask_if_bitmap_exist = ask_if_bitmap_exist,
    .ask_tree_icon = ask_tree_icon,
    .show_bitmap_errors = show_bitmap_errors,
    .set_bitmap_size = set_bitmap_size,
    .ask_bitmap_size = ask_bitmap_size,
    .set_bitmap_search_path = set_bitmap_search_path,
    .unset_bitmap_search_path = unset_bitmap_search_path,
};

} // namespace

// Empty when the name is not plain or no search place holds the file.
std::string hl::bitmap_file(const char *name) { return find_file(name).string(); }

void HL_install_bitmap() { UIP_register_interface(MT_BITMAP_TABLE, &g_table); }

// Drops every icon, so handles given out earlier are no longer recognised; the table stays
// registered.
void HL_reset_bitmap() { g = state_s{}; }

const HL_bitmap_icon_s *HL_bitmap_icon(const void *icon) {
  // Any pointer may be passed; only a handle made by ask_tree_icon since the last reset is cast.
  return g.handles.contains(icon) ? static_cast<const HL_bitmap_icon_s *>(icon) : nullptr;
}

std::vector<std::string> HL_missing_bitmaps() { return g.missing; }
