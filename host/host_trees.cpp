// Tree lists in the host: the object-manager schemas registered at start,
// as the application registers them, "navigators", which lists the
// navigator windows, and "navigator open|show|hide|close <name> [listbox]":
// a navigator window with the host's easy tree list of the loaded model,
// its groups and their members with their name, type and layer, and a
// check box that shows or blanks each.
#include "host_commands.h"
#include "host_startup.h"

#include <map>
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

namespace {

constexpr int GROUP_TYPE = 15;
constexpr int TYPE_WIDTH = 80;
constexpr int LAYER_WIDTH = 40;

struct navigator_s {
  KVTL_tree_list_manager_s *window = nullptr;
  TL_object_t app = 0;
};
std::map<std::string, navigator_s> g_navigators;

// "RM_line_type" reads "line".
std::string type_text(MODEL_tag_t tag) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  int count = 0;
  const RM_entity_type_name_s *names = RM_ask_entity_type_names(&count);
  for (int i = 0; i < count; ++i)
    if (names[i].type == type) {
      std::string name = names[i].name;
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
  if (code != EASYTL_NODE_CHECKED && code != EASYTL_NODE_UNCHECKED)
    return;
  const bool shown = code == EASYTL_NODE_CHECKED;
  if (DSS_set_blanked(static_cast<MODEL_tag_t>(tag), !shown))
    HL_print("host: navigator " + *static_cast<const std::string *>(data) + (shown ? " shows " : " blanks ") +
             name_text(static_cast<MODEL_tag_t>(tag)));
}

// A cell of the Name column takes the text the user typed.
bool on_end_edit(TL_object_t, int tag, int column, char **text, void *data, TL_object_t) {
  if (column != 0 || text == nullptr || *text == nullptr)
    return false;
  HL_print("host: navigator " + *static_cast<const std::string *>(data) + " names " +
           name_text(static_cast<MODEL_tag_t>(tag)) + " \"" + *text + "\"");
  return true;
}

void add_object(const EASYTL_app_ops_s &ops, TL_object_t app, int parent, MODEL_tag_t tag) {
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
  for (MODEL_tag_t group : groups) {
    add_object(ops, app, 0, group);
    std::vector<MODEL_tag_t> members;
    ES_loop_over_group(group,
                       [](MODEL_tag_t member, void *data) {
                         static_cast<std::vector<MODEL_tag_t> *>(data)->push_back(member);
                         return false;
                       },
                       &members);
    for (MODEL_tag_t member : members)
      if (ops.ItemOfObject(app, static_cast<int>(member)) == TL_NULL_ITEM)
        add_object(ops, app, listbox ? 0 : static_cast<int>(group), member);
  }
}

void open_navigator(const std::string &name, bool listbox) {
  if (g_navigators.count(name) != 0) {
    HL_print("host: navigator " + name + " is open already");
    return;
  }
  const EASYTL_app_ops_s *ops = EASYTL_ask_app_ops();
  KVTL_tree_list_manager_s *window = ops != nullptr ? KVTL_create_tree_manager(0) : nullptr;
  if (window == nullptr) {
    HL_print("host: no navigator window can be made");
    return;
  }
  window->ops->SetWindowTitle(window, name.c_str());
  static std::set<std::string> names; // the events' data: each name's own text
  const std::string *label = &*names.insert(name).first;
  EASYTL_options_s options{};
  options.flags[0] = EASYTL_OPTION_EVENT | EASYTL_OPTION_EDIT | EASYTL_OPTION_REGISTRY | EASYTL_OPTION_IDENTIFIER;
  options.event = on_event;
  options.end_edit = on_end_edit;
  options.status_text = "Type the new name";
  options.registry_identifier = name.c_str();
  options.identifier = name.c_str();
  const TL_object_t app = ops->Create(window->ops->GetTree(window), name.c_str(), listbox, nullptr, &options,
                                      const_cast<std::string *>(label));
  ops->AddColumnWithWidth(app, "Type", TYPE_WIDTH);
  ops->AddColumnWithWidth(app, "Layer", LAYER_WIDTH);
  // The first column names the objects, not the navigator.
  TL_tree_list_s *tree = ops->AskTree(app);
  const TL_column_info_s title{TL_COLUMN_TITLE, "Name", 0, false, false};
  tree->ops->set_column_info(tree, 0, &title);
  fill(*ops, app, listbox);
  g_navigators[name] = navigator_s{window, app};
  std::string widths;
  for (int c = 0; c < tree->ops->column_count(tree); ++c) {
    TL_column_info_s info{TL_COLUMN_TITLE | TL_COLUMN_WIDTH, nullptr, 0, false, false};
    tree->ops->get_column_info(tree, c, &info);
    widths += std::string(c == 0 ? "" : ", ") + (info.title != nullptr ? info.title : "") + " " +
              std::to_string(info.width);
  }
  HL_print("host: navigator " + name + " opens with the columns " + widths);
}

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
  if (verb == "show" || verb == "hide") {
    window->ops->SetVisible(window, verb == "show");
    return;
  }
  // Closing keeps the column widths for the next navigator of that name.
  if (const EASYTL_app_ops_s *ops = EASYTL_ask_app_ops(); ops != nullptr)
    ops->WriteColumnWidths(found->second.app);
  g_navigators.erase(found);
  window->ops->Close(window);
}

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

void host_register_tree_commands() {
  HL_register_script_command("navigators", navigators_command);
  HL_register_script_command("navigator", navigator_command);
}
