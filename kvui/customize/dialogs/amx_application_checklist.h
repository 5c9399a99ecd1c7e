// What the toolbar and role properties dialogs share about the
// applications they offer in their checklists.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct TOOLTL_app_s;

namespace kvui::amx {

inline constexpr const char *NO_PART_APPLICATION = "KV_APP_NOPART";
inline constexpr const char *FORMWRIGHT_APPLICATION = "KV_APP_FORMWRIGHT";
inline constexpr const char *CHECKLIST_TITLE = "Applications";
inline constexpr const char *CHECK_ICON = "checkred";

// One row of an application checklist.
struct checklist_entry_s {
  std::string name;
  std::string label;
  bool checked = false;
};

// The label an application shows: "No Part" for the application without a
// part, else the main menubar's button of its name, cut before its first
// "..."; none when there is no such button or label.
std::optional<std::string> application_label(const char *name);
// Sorts the rows by the fixed order of the applications, others last.
void sort_by_application_order(std::vector<checklist_entry_s> &entries);
// The names of the checked rows, joined by ",".
std::string checked_names(const std::vector<checklist_entry_s> &entries);
// The checklist shows each row's state (row i is node i + 1).
void show_checks(TOOLTL_app_s *checklist, const std::vector<checklist_entry_s> &entries);
// The row the user checked or unchecked flips; false (nothing changed)
// for another event or a node that is no row.
bool flip_checked_row(std::vector<checklist_entry_s> &entries, int node, int event);

} // namespace kvui::amx
