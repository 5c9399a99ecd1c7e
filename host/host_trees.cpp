// Tree lists in the host: the object-manager schemas registered at start,
// as the application registers them, "navigators", which lists the
// navigator windows, and "navigator open|show|hide|close <name> [listbox]":
// a navigator window with the host's easy tree list of the loaded model,
// its groups and their members with their name, type and layer, and a
// check box that shows or blanks each.
#include "host_commands.h"
#include "host_startup.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_arbor_engine.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include <kvui/easytl.h>
#include <kvui/kvtl.h>
#include <kvui/kvtl_schemas.h>
// wizard
#include "basesvc/memory/om.h"
#include "basesvc/memory/sm.h"
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_tree.h>
#include <kvui/sel.h>
#include <kvui/sel_pscm.h>
#include <kvui/wiznav.h>

namespace {

// The entity type that fill passes to ES_cycle_entities_by_type to collect the groups of the work
// part.
constexpr int GROUP_TYPE = 15;
// The widths given to the Type and Layer columns when they are added; the Name column's width is
// not set here.
constexpr int TYPE_WIDTH = 80;
constexpr int LAYER_WIDTH = 40;

// One open navigator. Closing needs all three members: app to save the column widths, window to
// release the tree and close, and tree to delete.
struct navigator_s {
  KVTL_tree_list_manager_s *window = nullptr; // its manager in the shared window
  TL_object_t app = 0;
  TL_tree_list_s *tree = nullptr;
};
// Navigators by the name given on the script line. An entry exists only from a successful open to
// its close, so open refuses a name already here, and show, hide and close act only on names found
// here.
std::map<std::string, navigator_s> g_navigators;

// "RM_line_type" reads "line".
std::string type_text(MODEL_tag_t tag) {
  // The subtype is read but not used: only the type is matched against the name table.
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  // The table is scanned in order and its first entry with a matching type wins. When count is
  // zero or no entry matches, the loop falls through and the type prints as its number.
  int count = 0;
  const RM_entity_type_name_s *names = RM_ask_entity_type_names(&count);
  for (int i = 0; i < count; ++i)
    if (names[i].type == type) {
      std::string name = names[i].name;
      // The two strips are independent. A name without the prefix or the suffix keeps that part.
      if (name.starts_with("RM_"))
        name = name.substr(3);
      if (name.ends_with("_type"))
        name = name.substr(0, name.size() - 5);
      return name;
    }
  return std::to_string(type);
}

std::string name_text(MODEL_tag_t tag) {
  const char *name = ES_read_entity_name(tag);
  return name != nullptr && *name != '\0' ? name : type_text(tag) + " " + std::to_string(tag);
}

// The check box shows the object, or blanks it.
void on_event(TL_object_t, int tag, int code, void *data) {
  // Every other event code from the easy tree list is ignored.
  if (code != EASYTL_NODE_CHECKED && code != EASYTL_NODE_UNCHECKED)
    return;
  // Blanking is the inverse of the check state. The line is printed only when DSS_set_blanked
  // returns true, and data is the name string handed to Create in open_navigator.
  const bool shown = code == EASYTL_NODE_CHECKED;
  if (DSS_set_blanked(static_cast<MODEL_tag_t>(tag), !shown))
    HL_print("host: navigator " + *static_cast<const std::string *>(data) + (shown ? " shows " : " blanks ") +
             name_text(static_cast<MODEL_tag_t>(tag)));
}

// A cell of the Name column takes the text the user typed.
bool on_end_edit(TL_object_t, int tag, int column, char **text, void *data, TL_object_t) {
  // Only column 0, the Name column, accepts an edit. Edits to Type or Layer, or an end of edit
  // with no text, return false.
  if (column != 0 || text == nullptr || *text == nullptr)
    return false;
  // Reports the object's current name beside the text typed, then accepts the edit.
  HL_print("host: navigator " + *static_cast<const std::string *>(data) + " names " +
           name_text(static_cast<MODEL_tag_t>(tag)) + " \"" + *text + "\"");
  return true;
}

// Adds one object as a node under parent, where 0 is the root, then fills its Type and Layer cells
// and its check box. When AddNode fails, no cell is touched.
void add_object(const EASYTL_app_ops_s &ops, TL_object_t app, int parent, MODEL_tag_t tag) {
  // The tag doubles as the node's identifier. The cells are addressed by it, and fill's
  // ItemOfObject finds nodes by it, so a tag can stand in the list once.
  const int t = static_cast<int>(tag);
  if (ops.AddNode(app, parent, t, name_text(tag).c_str(), 0) == TL_NULL_ITEM)
    return;
  MODEL_display_attributes_s shown{};
  ES_ask_display_attributes(tag, &shown);
  ops.SetCellText(app, t, 1, type_text(tag).c_str());
  ops.SetCellText(app, t, 2, std::to_string(shown.layer).c_str());
  ops.SetCheckState(app, t, shown.blanked ? TL_CHECK_OFF : TL_CHECK_ON);
}

// The groups of the work part and their members (each object once); in a
// listbox all of them at the root.
void fill(const EASYTL_app_ops_s &ops, TL_object_t app, bool listbox) {
  std::vector<MODEL_tag_t> groups;
  ES_cycle_entities_by_type(PART_ask_work_part(), GROUP_TYPE,
                            [](MODEL_tag_t group, void *data) {
                              static_cast<std::vector<MODEL_tag_t> *>(data)->push_back(group);
                              return false;
                            },
                            &groups);
  // Every group goes in at the root (parent 0), in the order the cycle reported them.
  for (MODEL_tag_t group : groups) {
    add_object(ops, app, 0, group);
    std::vector<MODEL_tag_t> members;
    ES_loop_over_group(group,
                       [](MODEL_tag_t member, void *data) {
                         static_cast<std::vector<MODEL_tag_t> *>(data)->push_back(member);
                         return false;
                       },
                       &members);
    // A member already in the list is skipped. An object in groups A and B therefore appears only
    // under A, and a member that is itself a group already added stays where it is. In a listbox
    // every member is added at the root instead of under its group.
    for (MODEL_tag_t member : members)
      if (ops.ItemOfObject(app, static_cast<int>(member)) == TL_NULL_ITEM)
        add_object(ops, app, listbox ? 0 : static_cast<int>(group), member);
  }
}

// A navigator is a tree of its own in the one shared navigator window: the
// tree is made first, the easy tree list on it, then the window's manager
// for that list, which is handed the tree and shows it.
void open_navigator(const std::string &name, bool listbox) {
  // A second open of the same name does nothing but print this line.
  if (g_navigators.count(name) != 0) {
    HL_print("host: navigator " + name + " is open already");
    return;
  }
  // ops is fetched before the tree is made. Without ops no tree is made, so the check below covers
  // both failures.
  const EASYTL_app_ops_s *ops = EASYTL_ask_app_ops();
  TL_initialize();
  TL_tree_list_s *tree = ops != nullptr ? TL_create_tree() : nullptr;
  if (tree == nullptr) {
    HL_print("host: no navigator can be made");
    return;
  }
  // A std::set never moves its elements when others are inserted, so each pointer stays valid for
  // the callbacks. Names are not removed on close, so reopening a name reuses the same element.
  static std::set<std::string> names; // the events' data: each name's own text
  // insert returns the existing element when the name is already in the set, so the pointer is the
  // same for every navigator of that name.
  const std::string *label = &*names.insert(name).first;
  EASYTL_options_s options{};
  // These flags enable the event and end-of-edit callbacks set below, and the registry and
  // identifier strings.
  options.flags[0] = EASYTL_OPTION_EVENT | EASYTL_OPTION_EDIT | EASYTL_OPTION_REGISTRY | EASYTL_OPTION_IDENTIFIER;
  options.event = on_event;
  options.end_edit = on_end_edit;
  options.status_text = "Type the new name";
  options.registry_identifier = name.c_str();
  options.identifier = name.c_str();
  // The label is the callbacks' data; const_cast is needed only because the data parameter is not
  // const.
  const TL_object_t app = ops->Create(tree, name.c_str(), listbox, nullptr, &options, const_cast<std::string *>(label));
  // A manager is asked for only when Create returned a nonzero object. On either failure the tree
  // made above is deleted before returning.
  KVTL_tree_list_manager_s *window = app != 0 ? KVTL_create_multiway_tree_manager(app) : nullptr;
  if (window == nullptr) {
    HL_print("host: no navigator window can be made");
    TL_delete_tree(tree);
    return;
  }
  // These columns follow Name, which is column 0, so Type is 1 and Layer is 2. These are the
  // indices add_object uses for SetCellText.
  ops->AddColumnWithWidth(app, "Type", TYPE_WIDTH);
  ops->AddColumnWithWidth(app, "Layer", LAYER_WIDTH);
  // The first column names the objects, not the navigator.
  const TL_column_info_s title{TL_COLUMN_TITLE, "Name", 0, false, false};
  tree->ops->set_column_info(tree, 0, &title);
  // The list is filled before the record is stored and before the window is handed the tree and
  // made visible.
  fill(*ops, app, listbox);
  g_navigators[name] = navigator_s{window, app, tree};
  window->ops->SetCurrentTree(window, tree);
  window->ops->SetVisible(window, true);
  // Reads back each column's title and width, for instance "Name …, Type 80, Layer 40" when the
  // widths stay as they were given. A null title prints as nothing.
  std::string widths;
  for (int c = 0; c < tree->ops->column_count(tree); ++c) {
    TL_column_info_s info{TL_COLUMN_TITLE | TL_COLUMN_WIDTH, nullptr, 0, false, false};
    tree->ops->get_column_info(tree, c, &info);
    widths += std::string(c == 0 ? "" : ", ") + (info.title != nullptr ? info.title : "") + " " +
              std::to_string(info.width);
  }
  HL_print("host: navigator " + name + " opens with the columns " + widths);
}

// open is handled apart because it alone needs the name to be absent; show, hide and close need it
// present.
void navigator(const std::string &verb, const std::string &name, bool listbox) {
  if (verb == "open") {
    open_navigator(name, listbox);
    return;
  }
  const auto found = g_navigators.find(name);
  if (found == g_navigators.end()) {
    HL_print("host: no navigator " + name + " is open");
    return;
  }
  KVTL_tree_list_manager_s *window = found->second.window;
  // show and hide only change visibility; the record, the list and the tree all stay.
  if (verb == "show" || verb == "hide") {
    window->ops->SetVisible(window, verb == "show");
    return;
  }
  // Closing keeps the column widths for the next navigator of that name;
  // the window lets the tree go, and the list goes with its tree.
  if (const EASYTL_app_ops_s *ops = EASYTL_ask_app_ops(); ops != nullptr)
    ops->WriteColumnWidths(found->second.app);
  // The tree and window are read out before erase, because found is invalid after it. The tree is
  // released from the window and the window closed before the tree itself is deleted.
  TL_tree_list_s *tree = found->second.tree;
  g_navigators.erase(found);
  window->ops->ReleaseTree(window, tree);
  window->ops->Close(window);
  TL_delete_tree(tree);
}

// Reads up to four words. A fourth word is an error, and so is a flag other than listbox or a flag
// on any verb but open. "open a listbox" passes, while "show a listbox", "open a tree" and "open"
// alone fail.
bool navigator_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::istringstream in(arguments);
  std::string verb, name, flag, extra;
  in >> verb >> name >> flag >> extra;
  const bool known = verb == "open" || verb == "show" || verb == "hide" || verb == "close";
  const bool listbox = flag == "listbox";
  if (!known || name.empty() || !extra.empty() || (!flag.empty() && (!listbox || verb != "open"))) {
    *error = "navigator open|show|hide|close <name> [listbox]";
    return false;
  }
  *action = HL_action_s{"navigator " + arguments, [verb, name, listbox] { navigator(verb, name, listbox); }};
  return true;
}

// Each navigator window, then the navigators it holds: the one in view,
// those behind it, and those hidden.
void list_navigators() {
  // For each window, every navigator is checked for membership, and only those whose tree is among
  // the window's trees are printed under it.
  for (const HL_navigator_window_s &w : HL_navigator_windows()) {
    HL_print("navigator " + w.title + (w.shown ? " shown" : " hidden"));
    for (const auto &[name, navigator] : g_navigators) {
      const TL_object_t manager = KVTL_ask_multiway_tree_manager_object(navigator.window);
      // The manager's operations come from its object table. A navigator with no manager object or
      // no table is skipped.
      const auto *ops = manager != 0 ? static_cast<const KVTL_multiway_manager_ops_s *>(OM_ask_object_table(manager))
                                     : nullptr;
      if (ops == nullptr || std::find(w.trees.begin(), w.trees.end(), navigator.tree) == w.trees.end())
        continue;
      // A negative visibility timestamp counts as hidden. Otherwise a navigator is in view when
      // its tree is the window's current tree, and behind when it is not.
      const bool hidden = ops->AskVisibilityTimestamp(manager) < 0;
      HL_print("  " + name + (hidden ? " hidden" : navigator.tree == w.tree ? " in view" : " behind"));
    }
  }
}

// Any argument text at all, even one word, is refused.
bool navigators_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "navigators takes no arguments";
    return false;
  }
  *action = HL_action_s{"navigators", list_navigators};
  return true;
}

// ---- "wizard <name>": a wizard navigator of the model's loads and
// constraints, in a dialog of that title ----

struct host_wizard_s {
  // root_name in data points into this string, so it must live as long as data.
  std::string name;
  WIZ_wiznav_data_s data{};
  // The persistent dialog made for this wizard; it stays null until MT_create_persistent_dialog
  // succeeds.
  void *dialog = nullptr;
};
// The wizard's address is handed to the dialog before it is stored here. A unique_ptr keeps that
// address fixed across the move into the map. Opening a name that is present closes the old wizard
// first.
std::map<std::string, std::unique_ptr<host_wizard_s>> g_wizards;

// The index of the tree control in open_wizard's items. The post constructor asks for the tree by
// the same index.
constexpr int WIZARD_TREE_ITEM = 0;
constexpr const char *WIZARD_PROMPT = "Wizard objects";

// Unlike name_text, only a null name falls back to the number, so an empty name prints as nothing.
std::string object_text(std::uintptr_t object) {
  const char *name = ES_read_entity_name(static_cast<MODEL_tag_t>(object));
  return name != nullptr ? name : std::to_string(object);
}

// Edit serves every selected wizard object when there are several.
void wizard_edit(std::uintptr_t object, int) {
  std::uint32_t *tags = nullptr;
  // WIZNAV__pscm_get_all_wiz_objects fills tags with the selected wizard objects. With three
  // selected, all three names are listed. With one or none, the object the menu was used on is
  // named.
  const int count = WIZNAV__pscm_get_all_wiz_objects(&tags);
  std::string line = "host: wizard edits";
  if (count > 1)
    for (int i = 0; i < count; ++i)
      line += " " + object_text(tags[i]);
  else
    line += " " + object_text(object);
  // The array is freed on both paths.
  SM_free(tags);
  HL_print(line);
}
void wizard_information(std::uintptr_t object, int) {
  HL_print("host: wizard shows information on " + object_text(object));
}
void wizard_report(std::uintptr_t object, int) { HL_print("host: wizard reports on " + object_text(object)); }
void wizard_check(std::uintptr_t, int) { HL_print("host: wizard checks the model"); }

// Copies the entries into an SM_alloc array and numbers each entry's command by its position, so
// entry n has command n. The caller gets the array.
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
// This must equal the number of entries in object_menu, because fill_child passes it as the
// array's length.
constexpr int OBJECT_MENU_ENTRIES = 3;

// Appends every object reported to the vector passed as data.
bool collect_object(MODEL_tag_t object, void *data) {
  static_cast<std::vector<MODEL_tag_t> *>(data)->push_back(object);
  return false;
}

// The wizard's objects: its loads, then its constraints, each with the
// object menu and "Rename".
std::vector<MODEL_tag_t> wizard_objects() {
  // Loads come first and then constraints; this is the order of the wizard's children.
  std::vector<MODEL_tag_t> objects;
  ES_cycle_entities_by_type(PART_ask_work_part(), WIZNAV_LOAD_TYPE, collect_object, &objects);
  ES_cycle_entities_by_type(PART_ask_work_part(), WIZNAV_BOUNDARY_CONDITION_TYPE, collect_object, &objects);
  return objects;
}

// Each child owns a copy of its name (name_owned) and gets a menu array of its own from
// object_menu.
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
  // The count of 2 passed with the array must match its length. The filter is left untouched when
  // there is no persistent selection.
  const int types[] = {WIZNAV_LOAD_TYPE, WIZNAV_BOUNDARY_CONDITION_TYPE};
  if (persistent != nullptr)
    SEL_enable_rm_types(&persistent->filter, 2, types);
  return false;
}

// Prints only when created is 0.
void wizard_closed(void *, int created) {
  if (created == 0)
    HL_print("host: wizard closed");
}

// Runs after the dialog is built. It takes the tree control, stores it and the dialog handle in
// the wizard's data, and only then calls WIZNAV_startup. A wizard whose data already holds a tree
// is left alone, so startup runs at most once per wizard.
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

// A name that is not open does nothing.
void close_wizard(const std::string &name) {
  const auto found = g_wizards.find(name);
  if (found == g_wizards.end())
    return;
  host_wizard_s &w = *found->second;
  // The root item is deleted only when this wizard's application is the current one.
  if (const TL_object_t app = w.data.application; app != 0 && app == WIZNAV_ask_current_app())
    if (const auto *ops = static_cast<const WIZNAV_app_ops_s *>(OM_ask_object_table(app)))
      ops->DeleteRootItem(app);
  if (w.dialog != nullptr)
    MT_delete_persistent_dialog(w.dialog);
  // The data is freed before the map entry is erased, because erasing destroys the host_wizard_s
  // that holds it.
  WIZNAV_free_wiznav_data(&w.data);
  g_wizards.erase(found);
}

// Any wizard of the same name is closed first, so each name has at most one wizard.
void open_wizard(const std::string &name) {
  close_wizard(name);
  auto wizard = std::make_unique<host_wizard_s>();
  wizard->name = name;
  WIZ_wiznav_data_s &data = wizard->data;
  WIZNAV_init_wiznav_data(&data);
  // Points into wizard->name, which lives exactly as long as data does.
  data.root_name = wizard->name.c_str();
  data.root_object_tag = PART_ask_work_part();
  data.root_menu_entries = menu_of({{TL_MENU_ENTRY_BUTTON, 0, 0, nullptr, "Check Model", {}, nullptr, wizard_check, false, false}});
  data.n_root_menu_entries = 1;
  const std::vector<MODEL_tag_t> objects = wizard_objects();
  data.n_children = static_cast<int>(objects.size());
  // At least one element is allocated, so SM_alloc is never asked for zero bytes. A model with no
  // loads or constraints gets n_children 0 and one unused slot.
  data.children = static_cast<WIZ_wiznav_child_node_data_s *>(
      SM_alloc(std::max<std::size_t>(objects.size(), 1) * sizeof(WIZ_wiznav_child_node_data_s)));
  for (std::size_t i = 0; i < objects.size(); ++i)
    fill_child(&data.children[i], objects[i]);
  // The registration is zeroed before its flags and filter callback are set.
  data.registration = static_cast<PSCM_registration_s *>(SM_alloc(sizeof(PSCM_registration_s)));
  *data.registration = PSCM_registration_s{};
  data.registration->flags = PSCM_REG_FILTERS_PERSISTENT;
  data.registration->filters_persistent = wizard_filters;
  data.close_cb = wizard_closed;
  // Two items: the tree control at WIZARD_TREE_ITEM, and the post constructor, whose data1 reaches
  // wizard_post_constructor as its client data.
  std::vector<MT_item_s> items(2);
  MT_initialize_item(&items[WIZARD_TREE_ITEM]);
  items[WIZARD_TREE_ITEM].type = MT_TREE_CONTROL;
  MT_initialize_item(&items[1]);
  items[1].type = MT_DIALOG_POST_CONSTRUCTOR;
  items[1].proc1 = wizard_post_constructor;
  items[1].data1 = wizard.get();
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  // made keeps the pointer after wizard is moved into the map. The wizard is stored before the
  // dialog is made, so that close_wizard can find and free it on failure.
  host_wizard_s *made = wizard.get();
  g_wizards[name] = std::move(wizard);
  made->dialog = MT_create_persistent_dialog(WIZARD_PROMPT, made->name.c_str(), static_cast<int>(items.size()),
                                             items.data(), &attributes, false);
  if (made->dialog == nullptr) {
    HL_print("host: the wizard " + name + " could not be shown");
    // close_wizard frees the wizard's data and removes it from the map.
    close_wizard(name);
    return;
  }
  // The dialog is managed only once it was made.
  MT_manage_persistent_dialog(made->dialog);
}

// The whole argument text is the name. Text with a space, such as "my wizard", is refused.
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
  KVTL_undo_log_module();
}

// Each command name here is the first word of its script line.
void host_register_tree_commands() {
  HL_register_script_command("navigators", navigators_command);
  HL_register_script_command("navigator", navigator_command);
  HL_register_script_command("wizard", wizard_command);
}
