// The user's own toolbars: a new one titled "Custom <n>" by the first free
// number, its deletion after asking, and the "Toolbar Properties" dialog:
// its name and the applications that offer it.
#include <kvui/amx_toolbar_properties.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <strings.h>
#include <vector>

#include "kvui/customize/dialogs/amx_dialog_fields.h"
#include "basesvc/errors/error.h"
#include "commonkit/boxes.h"
#include "kvui/base/session_state.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/dialogs/amx_application_checklist.h"
#include <kvui/amx_profiles.h>
#include <kvui/amx_roles.h>
#include <kvui/app.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>
#include <kvui/tooltl.h>
#include "kvui/customize/dialogs/amx_customize_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/roles/amx_roles_internal.h"

using namespace kvui::amx;

namespace {

constexpr const char *TITLE = "Toolbar Properties";
constexpr const char *HELP_TOPIC = "gwy_tb_prop";
constexpr const char *NAME_LABEL = "Name";
constexpr const char *ALWAYS_AVAILABLE = "Always Available";
constexpr const char *TOOLBAR_PREFIX = "BAR";
constexpr const char *CUSTOM_PREFIX = "Custom ";
constexpr const char *CUSTOM_TITLE = "Custom %d";
constexpr const char *CUSTOM_FALLBACK = "Custom";
constexpr const char *DELETE_TITLE = "Delete Toolbar";
constexpr const char *DELETE_QUESTION = "Are you sure you want to delete the toolbar?";
constexpr const char *NO_DATA = "prop_data == NULL";
constexpr int NAME_LONGEST = 1024;
constexpr int APPLICATION_IDS = 1024;
// A new name is drawn again while a list bears it, a few times at most.
constexpr int NAME_DRAWS = 16;
// Where a new toolbar first floats.
constexpr AMX__bar_info_s NEW_BAR_PLACE{.position = AMX_DOCK_FLOAT, .visible = true, .text_below_icons = false,
                                        .row = -1, .column = -1, .offset = 0, .float_x = 300, .float_y = 200,
                                        .width = 200};

// The items are indexed by item_e, and ITEM_COUNT sizes the item array passed to the dialog.
enum item_e : int { NAME_TAG = 0, NAME_FIELD, TREE, ALWAYS, CONSTRUCTED, OK, CANCEL, ITEM_COUNT };

struct dialog_s {
  void *handle = nullptr;
  DLG_cb_data_s *live = nullptr;
  AMX__action_list_s *list = nullptr;
  // Kept apart from the list pointer so is_live_list can tell whether the list still exists before
  // it is used.
  std::string list_name; // to check the list still stands
  bool is_new = false;
  TOOLTL_app_s *checklist = nullptr;
  std::array<MT_item_s, ITEM_COUNT> items{};
  std::array<char, NAME_LONGEST + 1> name{};
  int always = 0;
};

// Shared by every dialog opened in the session. The application entries are built once and their
// checks are reset each time a dialog opens, and open points to the single dialog currently shown.
struct state_s {
  bool applications_built = false;
  std::vector<checklist_entry_s> applications;
  dialog_s *open = nullptr;
};
state_s s;
// At session reset, any open dialog state is deleted and the defaults return, so the applications
// are built again at the next use.
const kvui::session_registration reg{"toolbar properties", [] {
                                       delete s.open;
                                       s = state_s{};
                                     }};

// The offered applications, made at the first use of the session.
void build_applications() {
  if (s.applications_built)
    return;
  // The flag is set before the loop, so a partly built list is not retried later in the session.
  s.applications_built = true;
  // Each id from 0 to APPLICATION_IDS - 1 is probed. Ids with no application, an empty name, the
  // FormWright application or no label are skipped. A lookup that throws is noted and only that id
  // is left out.
  for (int id = 0; id < APPLICATION_IDS; ++id) {
    APP_application_data_s data{};
    try {
      if (!APP_ask_application_by_id(id, &data) || data.name[0] == '\0')
        continue;
      if (std::strcmp(data.name, FORMWRIGHT_APPLICATION) == 0)
        continue;
      if (std::optional<std::string> label = application_label(data.name))
        s.applications.push_back({data.name, *label, false});
    } catch (const ERROR_exception_s &error) {
      ERROR_note("%s (application %d left out of the toolbar's applications)", error.what(), id);
    }
  }
  sort_by_application_order(s.applications);
}

bool all_checked() {
  return std::all_of(s.applications.begin(), s.applications.end(), [](const auto &e) { return e.checked; });
}

void show_always(dialog_s &d) {
  // Every entry checked, including an empty list, shows Always Available as on.
  d.always = all_checked() ? 1 : 0;
  mtUpdateItemValues(d.handle);
}

void show_rows(dialog_s &d) { show_checks(d.checklist, s.applications); }

void on_row(TOOLTL_app_s *, int node, int event, void *client) {
  auto &d = *static_cast<dialog_s *>(client);
  if (!flip_checked_row(s.applications, node, event))
    return;
  show_rows(d);
  show_always(d);
}

int on_always(DLG_cb_data_s *, void *client, void *) {
  auto &d = *static_cast<dialog_s *>(client);
  MT_update_dialog_data(d.handle);
  // Each entry takes the toggle's value, so show_always would find nothing to change.
  for (checklist_entry_s &entry : s.applications)
    entry.checked = d.always != 0;
  show_rows(d);
  return 0;
}

// Every entry starts unchecked; the toolbar's repository bar says which
// applications offer it (none, or an empty list: all).
void check_from_bar(const AMX__action_list_s *list) {
  for (checklist_entry_s &entry : s.applications)
    entry.checked = false;
  const AMX__bar_content_s *bar = AMX__find_repository_bar(list);
  if (bar == nullptr)
    return;
  // applications is dereferenced only when it exists and is non-empty, because the ||
  // short-circuits on the all case.
  const bool all = !bar->applications || bar->applications->empty();
  for (checklist_entry_s &entry : s.applications)
    entry.checked = all || AMX__application_list_has(bar->applications->c_str(), entry.name.c_str());
}

int on_constructed(DLG_cb_data_s *live, void *client, void *) {
  auto *d = static_cast<dialog_s *>(client);
  // Without the dialog state or its list there is nothing to show, so an internal error is raised
  // and the tree stays empty.
  if (d == nullptr || d->list == nullptr) {
    ERROR_internal(NO_DATA);
    return 0;
  }
  d->live = live;
  TOOLTL_init_schema();
  d->checklist = TOOLTL_create_app_checklist(live, TREE, CHECKLIST_TITLE, on_row, d);
  const char *icons[] = {CHECK_ICON};
  TOOLTL_set_state_icons(d->checklist, icons, 1);
  build_applications();
  // The checks are recomputed from the bar on each open because the entries are shared with
  // earlier dialogs.
  check_from_bar(d->list);
  for (const checklist_entry_s &entry : s.applications)
    TOOLTL_append_node(d->checklist, TOOLTL_ROOT, entry.label.c_str());
  show_rows(*d);
  show_always(*d);
  return 0;
}

bool list_stands(const dialog_s &d) { return is_live_list(d.list, d.list_name); }

// Tears down the checklist and the persistent dialog and frees d, so d must not be used
// afterwards. s.open is cleared only when it points to this dialog.
void close(dialog_s *d) {
  if (s.open == d)
    s.open = nullptr;
  TOOLTL_destroy_app(d->checklist);
  MT_unmanage_persistent_dialog(d->handle);
  MT_delete_persistent_dialog(d->handle);
  KVUI_REG_reset_help_context();
  delete d;
}

void store(dialog_s &d) {
  AMX__action_list_s *list = d.list;
  const char *name = d.name.data();
  // The title is set, and the customize dialog told, only when it actually changed.
  if (list->title == nullptr || std::strcmp(list->title, name) != 0) {
    AMX__set_action_list_title(list, name);
    AMX__notify_customize_dialog(list, AMX_CUSTOMIZE_LIST_TITLE);
  }
  // An empty string stores all applications, which check_from_bar reads back as every entry
  // checked.
  AMX__set_bar_applications(list, d.always != 0 ? "" : checked_names(s.applications).c_str());
  // Only a new toolbar gets the floating placement and the bar-added notice; an edited one keeps
  // its place.
  if (d.is_new) {
    AMX__bar_info_s place = NEW_BAR_PLACE;
    AMX__set_bar_info(list, &place);
    AMX__notify_customize_dialog(list, AMX_CUSTOMIZE_BAR_ADDED);
  }
}

int on_ok(DLG_cb_data_s *, void *client, void *) {
  auto *d = static_cast<dialog_s *>(client);
  MT_unmanage_persistent_dialog(d->handle);
  MT_update_dialog_data(d->handle);
  // The list may have been deleted while the dialog was open; in that case nothing is stored, but
  // the dialog is still closed.
  if (list_stands(*d))
    store(*d);
  close(d);
  return 1;
}

int on_cancel(DLG_cb_data_s *, void *client, void *) {
  auto *d = static_cast<dialog_s *>(client);
  // A new toolbar's list was created before its dialog opened, so cancelling deletes it again.
  if (d->is_new && list_stands(*d))
    AMX__delete_repository_list(d->list);
  close(d);
  return 1;
}

void build_items(dialog_s &d) {
  d.items[NAME_TAG] = item(MT_LABEL, NAME_LABEL);
  d.items[NAME_FIELD] = text_field(d.name.data(), NAME_LONGEST);
  d.items[TREE] = item(MT_TREE_CONTROL, CHECKLIST_TITLE);
  d.items[ALWAYS] = item(MT_TOGGLE_BUTTON, ALWAYS_AVAILABLE, &d.always);
  const KVUI_cb_list_s always[] = {{KVUI_VALUE_CHANGED_REASON, on_always, &d, 0, 1},
                                   {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&d.items[ALWAYS], always);
  d.items[CONSTRUCTED] = item(MT_DIALOG_POST_CONSTRUCTOR);
  d.items[CONSTRUCTED].proc1 = on_constructed;
  d.items[CONSTRUCTED].data1 = &d;
  d.items[OK] = item(MT_OK);
  MT_add_ok_proc(&d.items[OK], on_ok, &d);
  d.items[CANCEL] = item(MT_CANCEL);
  MT_add_cancel_proc(&d.items[CANCEL], on_cancel, &d);
}

void open_dialog(AMX__action_list_s *list, bool is_new) {
  if (list == nullptr)
    return;
  // Opening a second dialog first closes the one already shown, without storing its values.
  if (s.open != nullptr)
    close(s.open); // one at a time
  auto *d = new dialog_s;
  d->list = list;
  d->list_name = list->name != nullptr ? list->name : "";
  d->is_new = is_new;
  if (list->title != nullptr)
    std::strncpy(d->name.data(), list->title, NAME_LONGEST);
  KVUI_REG_set_help_context(HELP_TOPIC);
  build_items(*d);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  // s.open is set before the dialog is created and cleared again, together with the help context
  // and the state, if creation fails.
  s.open = d;
  d->handle = MT_create_persistent_dialog(nullptr, TITLE, ITEM_COUNT, d->items.data(), &attributes, false);
  if (d->handle == nullptr) {
    s.open = nullptr;
    KVUI_REG_reset_help_context();
    delete d;
    return;
  }
  MT_manage_persistent_dialog(d->handle);
}

// The number of a title "Custom <n>" (the prefix in any case), or none.
std::optional<int> custom_number(const char *title) {
  // The prefix is matched without regard to case and %d reads the number after it. "custom 3"
  // gives 3, "Custom 12b" gives 12, and "Custom x" or a null title gives none.
  const std::size_t prefix = std::strlen(CUSTOM_PREFIX);
  if (title == nullptr || ::strncasecmp(title, CUSTOM_PREFIX, prefix) != 0)
    return std::nullopt;
  int number = 0;
  if (std::sscanf(title + prefix, "%d", &number) != 1)
    return std::nullopt;
  return number;
}

} // namespace

// Only toolbars that have a widget count. When the smallest number is 2 or more, the number just
// below it is used, so {4, 6} gives 3. Otherwise the first gap is filled, else the largest plus
// one: {1, 2, 4} gives 3, {1, 2} gives 3, and no numbers give 1.
std::string AMX__next_custom_toolbar_title() {
  std::vector<int> numbers;
  const AMX__action_manager_s *manager = AMX__get_action_manager();
  if (manager != nullptr)
    for (const AMX__action_list_s *list : manager->lists)
      if (list != nullptr && list->type == AMX_LIST_TOOLBAR && list->widget != nullptr)
        if (std::optional<int> number = custom_number(list->title))
          numbers.push_back(*number);
  int next = 1;
  if (!numbers.empty()) {
    std::sort(numbers.begin(), numbers.end());
    if (numbers.front() >= 2) {
      next = numbers.front() - 1;
    } else {
      next = numbers.back() + 1;
      for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        if (numbers[i + 1] > numbers[i] + 1) {
          next = numbers[i] + 1;
          break;
        }
    }
  }
  char title[32];
  std::snprintf(title, sizeof title, CUSTOM_TITLE, next);
  return title;
}

void AMX__new_custom_toolbar() {
  std::string name = AMX__unique_name(TOOLBAR_PREFIX);
  // At most NAME_DRAWS names are drawn in all. If the last one is still taken, no toolbar is
  // created and nothing is reported.
  for (int draw = 1; draw < NAME_DRAWS && AMX__find_action_list_by_name(name.c_str()) != nullptr; ++draw)
    name = AMX__unique_name(TOOLBAR_PREFIX);
  if (AMX__find_action_list_by_name(name.c_str()) != nullptr)
    return;
  AMX__action_list_s *list = AMX__create_repository_list(name.c_str(), AMX_LIST_TOOLBAR, AMX_ORIGIN_CUSTOM);
  if (list == nullptr)
    return;
  const std::string title = AMX__next_custom_toolbar_title();
  AMX__set_action_list_title(list, title.empty() ? CUSTOM_FALLBACK : title.c_str());
  open_dialog(list, true);
}

void AMX__edit_toolbar_properties(AMX__action_list_s *list) { open_dialog(list, false); }

void AMX__delete_custom_toolbar(AMX__action_list_s *list) {
  if (list == nullptr)
    return;
  if (mtWarningDialog(DELETE_TITLE, DELETE_QUESTION, "&Yes", "&No") != MT_WARNING_YES)
    return;
  // The customize dialog is told of the removal while the list still exists, then the list is
  // deleted.
  AMX__notify_customize_dialog(list, AMX_CUSTOMIZE_BAR_REMOVED);
  AMX__delete_repository_list(list);
}
