// Tree lists in the host: the object-manager schemas registered at start,
// as the application registers them, and "navigators", which lists the
// navigator windows.
#include "host_commands.h"
#include "host_startup.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_arbor_engine.h"
#include <kvui/kvtl.h>
#include <kvui/kvtl_schemas.h>
// wizard
#include "basesvc/memory/om.h"
#include "basesvc/memory/sm.h"
#include "modeldoc/model/model.h"
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_tree.h>
#include <kvui/sel.h>
#include <kvui/sel_pscm.h>
#include <kvui/wiznav.h>

namespace {

bool navigators_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "navigators takes no arguments";
    return false;
  }
  *action = HL_action_s{"navigators", [] {
                          for (const HL_navigator_window_s &w : HL_navigator_windows())
                            HL_print("navigator " + w.title + (w.shown ? " shown" : " hidden"));
                        }};
  return true;
}

// ---- "wizard <name>": a wizard navigator of the model's loads and
// constraints, in a dialog of that title ----

struct host_wizard_s {
  std::string name;
  WIZ_wiznav_data_s data{};
  void *dialog = nullptr;
};
std::map<std::string, std::unique_ptr<host_wizard_s>> g_wizards;

constexpr int WIZARD_TREE_ITEM = 0;
constexpr const char *WIZARD_PROMPT = "Wizard objects";

std::string object_text(std::uintptr_t object) {
  const char *name = ES_read_entity_name(static_cast<MODEL_tag_t>(object));
  return name != nullptr ? name : std::to_string(object);
}

// Edit serves every selected wizard object when there are several.
void wizard_edit(std::uintptr_t object, int) {
  std::uint32_t *tags = nullptr;
  const int count = WIZNAV__pscm_get_all_wiz_objects(&tags);
  std::string line = "host: wizard edits";
  if (count > 1)
    for (int i = 0; i < count; ++i)
      line += " " + object_text(tags[i]);
  else
    line += " " + object_text(object);
  SM_free(tags);
  HL_print(line);
}
void wizard_information(std::uintptr_t object, int) {
  HL_print("host: wizard shows information on " + object_text(object));
}
void wizard_report(std::uintptr_t object, int) { HL_print("host: wizard reports on " + object_text(object)); }
void wizard_check(std::uintptr_t, int) { HL_print("host: wizard checks the model"); }

WIZ_menu_entry_def_s *menu_of(std::initializer_list<WIZ_menu_entry_def_s> entries) {
  auto *made = static_cast<WIZ_menu_entry_def_s *>(SM_alloc(entries.size() * sizeof(WIZ_menu_entry_def_s)));
  int command = 0;
  for (WIZ_menu_entry_def_s entry : entries) {
    entry.command = command;
    made[command++] = entry;
  }
  return made;
}

WIZ_menu_entry_def_s *object_menu() {
  return menu_of({{TL_MENU_ENTRY_BUTTON, 0, 0, nullptr, "Edit", {}, nullptr, wizard_edit, false, true},
                  {TL_MENU_ENTRY_BUTTON, 0, 0, nullptr, "Information", {}, nullptr, wizard_information, false, false},
                  {TL_MENU_ENTRY_BUTTON, 0, 0, nullptr, "Report", {}, nullptr, wizard_report, true, false}});
}
constexpr int OBJECT_MENU_ENTRIES = 3;

bool collect_object(MODEL_tag_t object, void *data) {
  static_cast<std::vector<MODEL_tag_t> *>(data)->push_back(object);
  return false;
}

// The wizard's objects: its loads, then its constraints, each with the
// object menu and "Rename".
std::vector<MODEL_tag_t> wizard_objects() {
  std::vector<MODEL_tag_t> objects;
  ES_cycle_entities_by_type(PART_ask_work_part(), WIZNAV_LOAD_TYPE, collect_object, &objects);
  ES_cycle_entities_by_type(PART_ask_work_part(), WIZNAV_BOUNDARY_CONDITION_TYPE, collect_object, &objects);
  return objects;
}

void fill_child(WIZ_wiznav_child_node_data_s *child, MODEL_tag_t object) {
  WIZNAV_init_wiznav_child_data(child);
  child->object_tag = object;
  child->name = SM_string_copy(object_text(object).c_str());
  child->name_owned = true;
  child->menu_entries = object_menu();
  child->n_menu_entries = OBJECT_MENU_ENTRIES;
  child->rename = true;
}

// The wizard's objects are selectable while it is up.
bool wizard_filters(KVUI_selection_s *persistent) {
  const int types[] = {WIZNAV_LOAD_TYPE, WIZNAV_BOUNDARY_CONDITION_TYPE};
  if (persistent != nullptr)
    SEL_enable_rm_types(&persistent->filter, 2, types);
  return false;
}

void wizard_closed(void *, int created) {
  if (created == 0)
    HL_print("host: wizard closed");
}

int wizard_post_constructor(DLG_cb_data_s *handle, void *client_data, void *) {
  auto *wizard = static_cast<host_wizard_s *>(client_data);
  TL_tree_list_s *tree = MT_ask_tree_control(handle, WIZARD_TREE_ITEM);
  if (wizard == nullptr || tree == nullptr || wizard->data.tree != nullptr)
    return 0;
  wizard->data.tree = tree;
  wizard->data.dialog_data = handle;
  WIZNAV_startup(&wizard->data);
  HL_arbor_name_tree(tree, wizard->name);
  return 0;
}

void close_wizard(const std::string &name) {
  const auto found = g_wizards.find(name);
  if (found == g_wizards.end())
    return;
  host_wizard_s &w = *found->second;
  if (const TL_object_t app = w.data.application; app != 0 && app == WIZNAV_ask_current_app())
    if (const auto *ops = static_cast<const WIZNAV_app_ops_s *>(OM_ask_object_table(app)))
      ops->DeleteRootItem(app);
  if (w.dialog != nullptr)
    MT_delete_persistent_dialog(w.dialog);
  WIZNAV_free_wiznav_data(&w.data);
  g_wizards.erase(found);
}

void open_wizard(const std::string &name) {
  close_wizard(name);
  auto wizard = std::make_unique<host_wizard_s>();
  wizard->name = name;
  WIZ_wiznav_data_s &data = wizard->data;
  WIZNAV_init_wiznav_data(&data);
  data.root_name = wizard->name.c_str();
  data.root_object_tag = PART_ask_work_part();
  data.root_menu_entries = menu_of({{TL_MENU_ENTRY_BUTTON, 0, 0, nullptr, "Check Model", {}, nullptr, wizard_check, false, false}});
  data.n_root_menu_entries = 1;
  const std::vector<MODEL_tag_t> objects = wizard_objects();
  data.n_children = static_cast<int>(objects.size());
  data.children = static_cast<WIZ_wiznav_child_node_data_s *>(
      SM_alloc(std::max<std::size_t>(objects.size(), 1) * sizeof(WIZ_wiznav_child_node_data_s)));
  for (std::size_t i = 0; i < objects.size(); ++i)
    fill_child(&data.children[i], objects[i]);
  data.registration = static_cast<PSCM_registration_s *>(SM_alloc(sizeof(PSCM_registration_s)));
  *data.registration = PSCM_registration_s{};
  data.registration->flags = PSCM_REG_FILTERS_PERSISTENT;
  data.registration->filters_persistent = wizard_filters;
  data.close_cb = wizard_closed;
  std::vector<MT_item_s> items(2);
  MT_initialize_item(&items[WIZARD_TREE_ITEM]);
  items[WIZARD_TREE_ITEM].type = MT_TREE_CONTROL;
  MT_initialize_item(&items[1]);
  items[1].type = MT_DIALOG_POST_CONSTRUCTOR;
  items[1].proc1 = wizard_post_constructor;
  items[1].data1 = wizard.get();
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  host_wizard_s *made = wizard.get();
  g_wizards[name] = std::move(wizard);
  made->dialog = MT_create_persistent_dialog(WIZARD_PROMPT, made->name.c_str(), static_cast<int>(items.size()),
                                             items.data(), &attributes, false);
  if (made->dialog == nullptr) {
    HL_print("host: the wizard " + name + " could not be shown");
    close_wizard(name);
    return;
  }
  MT_manage_persistent_dialog(made->dialog);
}

bool wizard_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::string name = arguments;
  if (name.empty() || name.find(' ') != std::string::npos) {
    *error = "wizard takes one name (a word)";
    return false;
  }
  *action = HL_action_s{"wizard " + name, [name] { open_wizard(name); }};
  return true;
}

} // namespace

void host_start_tree_lists() {
  Arborschema_initialize();
  KVTL_init_schema();
  KVTL_MULTIWAY_init_schema();
  EASYTL_register_schema();
  TOOLTL_register_schema();
  WIZNAV_init_schema();
}

void host_register_tree_commands() {
  HL_register_script_command("navigators", navigators_command);
  HL_register_script_command("wizard", wizard_command);
}
