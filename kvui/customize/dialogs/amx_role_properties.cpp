// The "Role Properties" dialog (modal): the title, bitmap and description of a role
// file and the applications whose customization it carries. A new role is
// made from the session; an existing one is rewritten whole, or, with its
// layout preserved, only its title. The file is replaced only by a complete
// new one: a failed write leaves the old role as it was and answers false.
#include <kvui/amx_roles.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "kvui/customize/dialogs/amx_dialog_fields.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/customize/dialogs/amx_application_checklist.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include <kvui/amx_profiles.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt.h>
#include <kvui/mt_file.h>
#include <kvui/mt_runtime.h>
#include <kvui/tooltl.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/roles/amx_roles_internal.h"

using namespace kvui::amx;

namespace {

// The items are indexed by item_e, so the enum order must match the order in which build_items
// fills d.items; ITEM_COUNT sizes the array and is the count passed to the dialog.
constexpr const char *TITLE = "Role Properties";
constexpr const char *HELP_TOPIC = "gwy_role_prop";
constexpr const char *IMAGE = "filenew_sc";
constexpr const char *DEFAULT_NAME = "MyRole";
constexpr const char *ROLE_EXTENSION = ".mtx";
constexpr const char *FILE_TITLE = "New Role File";
constexpr const char *FILE_CUE = "Enter name for Role File";
constexpr const char *FILE_FILTER = "*.mtx";
constexpr const char *UPDATED = "ROLE::UPDATE - Role from %s file was updated successfully\n";
constexpr const char *PATH_TOO_LONG = "ROLE::NEW - the role file name %s is longer than %d characters; no role written\n";
constexpr std::size_t PATH_LONGEST = 256;
constexpr std::size_t FIELD_LONGEST = 1024;
constexpr std::size_t DESCRIPTION_WIDTH = 133;

enum item_e : int {
  PICTURE = 0, FILE_NAME, RULE, NAME_TAG, NAME_FIELD, BITMAP_TAG, BITMAP_FIELD, DESCRIPTION, PRESERVE, TREE,
  INCLUDE_ALL, CURRENT_ONLY, CONSTRUCTED, OK, CANCEL, ITEM_COUNT
};

// Holds everything one modal run of the dialog shares. It is created in run_role_properties and
// handed as client data to every callback. The name and bitmap buffers are one byte longer than
// FIELD_LONGEST, so a strncpy of FIELD_LONGEST characters into these zeroed arrays always leaves a
// terminating null.
struct dialog_s {
  void *handle = nullptr;
  DLG_cb_data_s *live = nullptr;
  bool edit = false;
  std::string path;
  std::string role_name; // read from the file in edit mode
  std::string file_label;
  std::vector<std::string> description; // lines shown at first
  std::vector<checklist_entry_s> rows;
  const char *current = nullptr;
  TOOLTL_app_s *checklist = nullptr;
  std::array<MT_item_s, ITEM_COUNT> items{};
  std::array<char, FIELD_LONGEST + 1> name{};
  std::array<char, FIELD_LONGEST + 1> bitmap{};
  int preserve = 0;
  int include_all = 1;
  int current_only = 0;
  bool accepted = false;
  std::vector<std::string> typed_description;
};

// False when no top application was found, so no row then counts as current.
bool is_current(const dialog_s &d, const checklist_entry_s &row) {
  return d.current != nullptr && row.name == d.current;
}

// Derives both toggles from the rows. Include All is set when every row is checked, which also
// holds for an empty list. Current Only is set when at least one row is checked and each checked
// row is the current application. For example, with rows A (current, checked) and B (unchecked),
// include_all becomes 0 and current_only becomes 1.
void work_out_toggles(dialog_s &d) {
  const bool all = std::all_of(d.rows.begin(), d.rows.end(), [](const auto &r) { return r.checked; });
  bool any = false, only_current = true;
  for (const checklist_entry_s &row : d.rows)
    if (row.checked) {
      any = true;
      only_current = only_current && is_current(d, row);
    }
  d.include_all = all ? 1 : 0;
  d.current_only = any && only_current ? 1 : 0;
  mtUpdateItemValues(d.handle);
}

void show_rows(dialog_s &d) { show_checks(d.checklist, d.rows); }

// Ignores events that flip_checked_row does not act on; otherwise it redraws the checks and
// recomputes the toggles.
void on_row(TOOLTL_app_s *, int node, int event, void *client) {
  auto &d = *static_cast<dialog_s *>(client);
  if (!flip_checked_row(d.rows, node, event))
    return;
  show_rows(d);
  work_out_toggles(d);
}

// MT_update_dialog_data first pulls the new toggle value into include_all, and every row then
// copies it.
int on_include_all(DLG_cb_data_s *, void *client, void *) {
  auto &d = *static_cast<dialog_s *>(client);
  MT_update_dialog_data(d.handle);
  for (checklist_entry_s &row : d.rows)
    row.checked = d.include_all != 0;
  show_rows(d);
  work_out_toggles(d);
  return 0;
}

int on_current_only(DLG_cb_data_s *, void *client, void *) {
  auto &d = *static_cast<dialog_s *>(client);
  MT_update_dialog_data(d.handle);
  // Unchecking Current Only leaves the rows as they are; only checking it narrows the selection to
  // the current application.
  if (d.current_only == 0)
    return 0;
  for (checklist_entry_s &row : d.rows)
    row.checked = is_current(d, row);
  show_rows(d);
  work_out_toggles(d);
  return 0;
}

void set_applications_sensitive(dialog_s &d) {
  // With Preserve on in edit mode, write_role keeps the file's own content and never reads the
  // application rows, so the tree and both toggles are greyed out.
  const bool open = !d.edit || d.preserve == 0;
  for (const int item : {TREE, INCLUDE_ALL, CURRENT_ONLY})
    mtChangeItemSensitivity(d.live, item, open ? 1 : 0);
}

int on_preserve(DLG_cb_data_s *, void *client, void *) {
  auto &d = *static_cast<dialog_s *>(client);
  MT_update_dialog_data(d.handle);
  set_applications_sensitive(d);
  return 0;
}

// The profiles a role can carry: those the user changed, and the current
// application's.
std::vector<checklist_entry_s> application_rows(const char *current) {
  // Every row starts checked. A profile with no custom content or layout is offered only if it is
  // the current application's, and a profile without an application label is left out. The rows
  // are sorted after they are collected.
  std::vector<checklist_entry_s> rows;
  const AMX__action_manager_s *manager = AMX__get_action_manager();
  if (manager == nullptr)
    return rows;
  for (const AMX__profile_s *profile : manager->profiles) {
    const bool mine = current != nullptr && profile->name == current;
    if (profile->custom_content == nullptr && profile->custom_layout == nullptr && !mine)
      continue;
    if (std::optional<std::string> label = application_label(profile->name.c_str()))
      rows.push_back({profile->name, *label, true});
  }
  sort_by_application_order(rows);
  return rows;
}

// Builds the null-terminated array of line pointers that MT_set_multi_line_text takes. The
// pointers point into d.description, which must not change while they are in use.
void set_description(dialog_s &d) {
  std::vector<char *> lines;
  for (std::string &line : d.description)
    lines.push_back(line.data());
  lines.push_back(nullptr);
  MT_set_multi_line_text(d.live, DESCRIPTION, lines.data());
}

int on_constructed(DLG_cb_data_s *live, void *client, void *) {
  auto &d = *static_cast<dialog_s *>(client);
  // handle and live get the same pointer here; the other callbacks use handle for value updates
  // and live for item changes.
  d.live = live;
  d.handle = live;
  TOOLTL_init_schema();
  d.checklist = TOOLTL_create_app_checklist(live, TREE, CHECKLIST_TITLE, on_row, &d);
  const char *icons[] = {CHECK_ICON};
  TOOLTL_set_state_icons(d.checklist, icons, 1);
  // One tree node is appended per row, in d.rows order, so a node is matched to its row by
  // position.
  for (const checklist_entry_s &row : d.rows)
    TOOLTL_append_node(d.checklist, TOOLTL_ROOT, row.label.c_str());
  show_rows(d);
  work_out_toggles(d);
  set_description(d);
  if (!d.edit)
    mtChangeItemVisibility(live, PRESERVE, 0); // offered only when a role is edited
  set_applications_sensitive(d);
  return 0;
}

void read_description(dialog_s &d) {
  char **lines = nullptr;
  int count = 0;
  MT_ask_multi_line_text(d.live, DESCRIPTION, &lines, &count);
  d.typed_description.clear();
  // Stops at count, or at the first null entry if that comes sooner; no lines at all leaves
  // typed_description empty.
  for (int i = 0; lines != nullptr && i < count && lines[i] != nullptr; ++i)
    d.typed_description.emplace_back(lines[i]);
  MT_free_multi_line_text(lines);
}

int on_ok(DLG_cb_data_s *, void *client, void *) {
  auto &d = *static_cast<dialog_s *>(client);
  MT_update_dialog_data(d.handle);
  // A name longer than a role keeps is refused, never cut.
  kvui::amx::read_bitmap_chooser(d.live, BITMAP_FIELD, d.bitmap);
  read_description(d);
  // write_role runs only when this flag is set as well as the OK response, so the values are
  // always read before the role is written.
  d.accepted = true;
  return 1;
}

int on_cancel(DLG_cb_data_s *, void *, void *) { return 1; }

// Binds the toggle to the int at value and calls callback on each value change with the dialog as
// client data. The callback list ends with a KVUI_NULL_REASON entry.
void toggle(dialog_s &d, int index, const char *label, int *value, KVUI_cb_fn_t callback) {
  d.items[static_cast<std::size_t>(index)] = item(MT_TOGGLE_BUTTON, label, value);
  const KVUI_cb_list_s callbacks[] = {{KVUI_VALUE_CHANGED_REASON, callback, &d, 0, 1},
                                      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&d.items[static_cast<std::size_t>(index)], callbacks);
}

void build_items(dialog_s &d) {
  d.items[PICTURE] = item(MT_LABEL, "");
  d.items[PICTURE].pixmap = IMAGE;
  d.items[FILE_NAME] = item(MT_LABEL, d.file_label.c_str());
  d.items[RULE] = item(MT_SEPARATOR);
  d.items[NAME_TAG] = item(MT_LABEL, "Name");
  d.items[BITMAP_TAG] = item(MT_LABEL, "Bitmap");
  d.items[NAME_FIELD] = kvui::amx::text_field(d.name.data(), static_cast<int>(FIELD_LONGEST));
  d.items[BITMAP_FIELD] = kvui::amx::bitmap_chooser(d.bitmap);
  d.items[DESCRIPTION] = item(MT_MULTI_LINE_TEXT, "Description");
  toggle(d, PRESERVE, "Preserve Layout Information", &d.preserve, on_preserve);
  d.items[TREE] = item(MT_TREE_CONTROL, CHECKLIST_TITLE);
  toggle(d, INCLUDE_ALL, "Include All", &d.include_all, on_include_all);
  toggle(d, CURRENT_ONLY, "Current Only", &d.current_only, on_current_only);
  d.items[CONSTRUCTED] = item(MT_DIALOG_POST_CONSTRUCTOR);
  d.items[CONSTRUCTED].proc1 = on_constructed;
  d.items[CONSTRUCTED].data1 = &d;
  d.items[OK] = item(MT_OK);
  MT_add_ok_proc(&d.items[OK], on_ok, &d);
  d.items[CANCEL] = item(MT_CANCEL);
  MT_add_cancel_proc(&d.items[CANCEL], on_cancel, &d);
}

// Splits the text at newlines and cuts each piece into chunks of at most DESCRIPTION_WIDTH
// characters. A 300-character line gives chunks of 133, 133 and 34. Null or empty text gives a
// single empty line, a blank line stays as an empty entry, and a trailing newline adds an empty
// last line.
std::vector<std::string> wrapped(const char *text) {
  std::vector<std::string> lines;
  std::string rest = text != nullptr ? text : "";
  std::size_t start = 0;
  while (start <= rest.size()) {
    const std::size_t end = std::min(rest.find('\n', start), rest.size());
    std::string line = rest.substr(start, end - start);
    do {
      lines.push_back(line.substr(0, DESCRIPTION_WIDTH));
      line.erase(0, std::min(line.size(), DESCRIPTION_WIDTH));
    } while (!line.empty());
    start = end + 1;
  }
  return lines;
}

// Fills the dialog from the role file (edit mode); false when it cannot.
bool read_properties(dialog_s &d) {
  char *name = nullptr, *title = nullptr, *bitmap = nullptr, *description = nullptr;
  // Only name, title, bitmap and description are asked for; the other outputs are passed as null.
  if (!AMX_ask_workspace_properties(d.path.c_str(), &name, &title, &bitmap, nullptr, &description, nullptr))
    return false;
  d.role_name = name != nullptr ? name : "";
  if (title != nullptr)
    std::strncpy(d.name.data(), title, FIELD_LONGEST);
  if (bitmap != nullptr)
    std::strncpy(d.bitmap.data(), bitmap, FIELD_LONGEST);
  d.description = wrapped(description);
  // The four strings returned by the lookup are released here with std::free once they have been
  // copied.
  for (char *text : {name, title, bitmap, description})
    std::free(text);
  return true;
}

std::string joined_description(const std::vector<std::string> &lines) {
  // The first line is kept even when empty, and later empty lines are dropped, so ["a", "", "b"]
  // becomes "a\nb".
  std::string text = lines.empty() ? "" : lines.front();
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (!lines[i].empty())
      text += "\n" + lines[i];
  return text;
}

// What OK makes of the dialog: the role written, or false.
bool write_role(dialog_s &d) {
  const char *application = AMX_ask_top_application();
  if (application == nullptr)
    return false;
  std::string applications;
  // An empty string when Include All is on; in that case null is passed instead of a list.
  if (d.include_all == 0)
    applications = checked_names(d.rows);
  AMX__role_s *role = nullptr;
  // Preserve rewrites only the title of the parsed file and clears its bitmap and description. The
  // code below sets them again from the dialog, so an empty bitmap field or an empty description
  // removes them. Otherwise the role is rebuilt from the session after the current profile is
  // stored; for a new role the empty role_name is passed as null.
  if (d.edit && d.preserve != 0) {
    role = AMX__read_role_xml(d.path.c_str());
    if (role != nullptr) {
      role->title = std::string(d.name.data());
      role->bitmap.reset();
      role->description.reset();
    }
  } else {
    AMX_store_profile(application);
    refresh_custom_create_repository();
    role = AMX__make_role_from_session(d.role_name.empty() ? nullptr : d.role_name.c_str(), d.name.data(),
                                       d.include_all != 0 ? nullptr : applications.c_str());
  }
  if (role == nullptr)
    return false;
  if (d.bitmap[0] != '\0')
    role->bitmap = std::string(d.bitmap.data());
  const std::string description = joined_description(d.typed_description);
  // When no description lines were read, the role's description is left as it stands.
  if (!d.typed_description.empty())
    role->description = description;
  // The new file replaces the old only once it is whole.
  const bool written = AMX__write_role_xml(role, d.path.c_str());
  AMX__free_role(role);
  return written;
}

bool run_role_properties(const char *path, const char *name, bool edit) {
  // An edited role must already exist as a regular file; a new role only needs a non-empty path.
  // The unique_ptr frees the dialog state on every return.
  if (path == nullptr || *path == '\0')
    return false;
  if (edit && !std::filesystem::is_regular_file(path))
    return false;
  auto d = std::make_unique<dialog_s>();
  d->edit = edit;
  d->path = path;
  d->file_label = std::filesystem::path(path).stem().string();
  d->current = AMX_ask_top_application();
  if (edit) {
    // Editing starts with Preserve on, so by default only the title and its fields are rewritten.
    d->preserve = 1;
    if (!read_properties(*d))
      return false;
  } else {
    std::strncpy(d->name.data(), name != nullptr ? name : DEFAULT_NAME, FIELD_LONGEST);
  }
  if (d->current != nullptr)
    AMX__ask_profile(d->current); // offered even before the user changed it
  d->rows = application_rows(d->current);
  KVUI_REG_set_help_context(HELP_TOPIC);
  build_items(*d);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  // The call blocks until the dialog closes, so the checklist can be destroyed right after it.
  const int response = mtDialogExtended(nullptr, TITLE, ITEM_COUNT, d->items.data(), &attributes);
  TOOLTL_destroy_app(d->checklist);
  bool written = false;
  if (response == MT_OK_RESPONSE && d->accepted) {
    written = write_role(*d);
    // The workspace callback gets the path after any accepted OK, whether or not the write
    // succeeded.
    if (workspace_cb_t callback = workspace_callback())
      callback(path);
  }
  KVUI_REG_reset_help_context();
  return written;
}

} // namespace

char *AMX_create_new_workspace(const char *path, const char *default_name) {
  // With a path given, the dialog runs directly and null is returned whatever the outcome.
  if (path != nullptr) {
    run_role_properties(path, default_name, false);
    return nullptr;
  }
  // The proposed file name is the default role name in lower case, for example "MyRole" becomes
  // "myrole". strncpy leaves the last byte of the zeroed buffer as a terminator.
  std::string proposed = default_name != nullptr ? default_name : DEFAULT_NAME;
  std::transform(proposed.begin(), proposed.end(), proposed.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  char chosen[MT_FILE_NAME_SIZE] = {};
  std::strncpy(chosen, proposed.c_str(), MT_FILE_NAME_SIZE - 1);
  MT_file_dialog_s box;
  MT_init_file_data(&box);
  box.title = FILE_TITLE;
  box.cue = FILE_CUE;
  box.file_name = chosen;
  std::snprintf(box.patterns[0], MT_FILE_PATTERN_SIZE, "%s", FILE_FILTER);
  box.num_types = 1;
  if (MT_create_file_dialog(&box) != MT_RESPONSE_OK)
    return nullptr;
  std::string file = chosen;
  // The extension is added only when ".mtx" appears nowhere in the name, so "myrole" becomes
  // "myrole.mtx".
  if (file.find(ROLE_EXTENSION) == std::string::npos)
    file += ROLE_EXTENSION;
  // A longer name is refused, never cut into another file's name.
  if (file.size() > PATH_LONGEST) {
    ERROR_lprintf(PATH_TOO_LONG, file.c_str(), static_cast<int>(PATH_LONGEST));
    return nullptr;
  }
  // On success the caller gets an SM copy of the file name; otherwise it gets null.
  return run_role_properties(file.c_str(), default_name, false) ? SM_string_copy(file.c_str()) : nullptr;
}

bool AMX_edit_workspace(const char *path) {
  if (!run_role_properties(path, nullptr, true))
    return false;
  // The update message is logged only when the role was written.
  ERROR_lprintf(UPDATED, path);
  return true;
}
