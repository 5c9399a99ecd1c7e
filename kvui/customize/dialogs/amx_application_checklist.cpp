// The applications of the properties dialogs' checklists.
#include "kvui/customize/dialogs/amx_application_checklist.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include <kvui/amx_toolbar_properties.h>
#include <kvui/mb.h>
#include <kvui/tooltl.h>
#include "kvui/customize/dialogs/amx_customize_internal.h"

namespace {

// Returned for the no-part application without asking the menubar.
constexpr const char *NO_PART_LABEL = "No Part";
constexpr const char *ELLIPSIS = "...";
// The order of the checklists; a name's position in this array is its rank.
constexpr std::array<const char *, 20> ORDER{
    "KV_APP_NOPART",         "KV_APP_GATEWAY",        "KV_APP_MODELING",
    "KV_TOOLBOX_SKETCH",     "KV_ASSY_SEQ_MOT",       "KV_APP_SBSM",
    "KV_APP_STUDIO",         "KV_APP_DRAFTING",       "KV_APP_MANUFACTURING",
    "KV_APP_MACHINE_TOOL_BUILDER", "KV_APP_SFEM",     "KV_APP_DESFEM",
    "KV_APP_MECHANISMS",     "KV_APP_AEROSM",         "KV_APP_SMD_SHEETMETAL_DESIGN",
    "KV_APP_ROUTE_ELEC",     "KV_APP_ROUTE_MECH",     "KV_APP_ROUTE_LGCL",
    "KV_APP_SHIP",           "KV_APP_FORMWRIGHT"};

// A name not in ORDER gets rank 20, the array's size, so it sorts after every listed name.
std::size_t rank(const std::string &name) {
  const auto found = std::find_if(ORDER.begin(), ORDER.end(), [&](const char *n) { return name == n; });
  return static_cast<std::size_t>(found - ORDER.begin());
}

} // namespace

namespace kvui::amx {

// Gives nullopt for a null name, no main menubar, no button (id 0 or less) or no label. The label
// is cut at its first "...", so "Modeling..." becomes "Modeling".
std::optional<std::string> application_label(const char *name) {
  if (name == nullptr)
    return std::nullopt;
  if (std::strcmp(name, NO_PART_APPLICATION) == 0)
    return NO_PART_LABEL;
  MB_menubar_data_s *menubar = MB_ask_main_menubar();
  if (menubar == nullptr)
    return std::nullopt;
  const int id = MB_ask_button_id_by_name(name, menubar, 0);
  const char *label = id > 0 ? MB_ask_label(menubar, id) : nullptr;
  if (label == nullptr)
    return std::nullopt;
  std::string text = label;
  if (const std::size_t cut = text.find(ELLIPSIS); cut != std::string::npos)
    text.erase(cut);
  return text;
}

// A stable sort, so unlisted names, all of rank 20, keep their relative order at the end.
void sort_by_application_order(std::vector<checklist_entry_s> &entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const checklist_entry_s &a, const checklist_entry_s &b) { return rank(a.name) < rank(b.name); });
}

// Joins checked names with commas and no spaces: with A and C of A, B, C checked it gives "A,C";
// with none checked, an empty string.
std::string checked_names(const std::vector<checklist_entry_s> &entries) {
  std::string names;
  for (const checklist_entry_s &entry : entries)
    if (entry.checked)
      names += (names.empty() ? "" : ",") + entry.name;
  return names;
}

// Checklist nodes count from 1, so entry i is shown at node i + 1.
void show_checks(TOOLTL_app_s *checklist, const std::vector<checklist_entry_s> &entries) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    TOOLTL_set_check_state(checklist, static_cast<int>(i) + 1,
                           entries[i].checked ? TOOLTL_CHECKED : TOOLTL_UNCHECKED);
}

// Any other event, or a node outside 1 to size, leaves the entries as they are and returns false.
// The flag is flipped, not taken from the event, so it stays right only while the entries match
// the checklist.
bool flip_checked_row(std::vector<checklist_entry_s> &entries, int node, int event) {
  if ((event != TOOLTL_EVENT_CHECKED && event != TOOLTL_EVENT_UNCHECKED) || node < 1 ||
      static_cast<std::size_t>(node) > entries.size())
    return false;
  checklist_entry_s &entry = entries[static_cast<std::size_t>(node) - 1];
  entry.checked = !entry.checked;
  return true;
}

} // namespace kvui::amx

// Matches whole comma-separated items exactly, without trimming: in "A, B" the item is " B", so
// "B" is not found. A null list or a null or empty name gives false.
bool AMX__application_list_has(const char *list, const char *name) {
  if (list == nullptr || name == nullptr || *name == '\0')
    return false;
  std::string_view rest = list;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    // With no comma left, substr takes the rest of the string as the last item.
    if (rest.substr(0, comma) == name)
      return true;
    if (comma == std::string_view::npos)
      break;
    rest.remove_prefix(comma + 1);
  }
  return false;
}
