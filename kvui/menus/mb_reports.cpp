// Reports for whoever writes menu files: the Menubar Report Tool (sections
// of one menubar or pop-up written to the listing window), the custom items
// of every menubar and the keyboard accelerators.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "kvui/base/release.h"
#include "kvui/menus/mb_earlier_hooks.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/amx_accel.h>
#include <kvui/listui.h>
#include <kvui/mt.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>
#include "kvui/toolkit/item_arrays/mt_item_build.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"

using namespace kvui::menus;

namespace {

namespace text {
constexpr const char *TITLE = "Menubar Report Tool";
constexpr const char *CUE = "Choose menubar or popup, reports to generate, and options";
constexpr const char *MENUBARS = "Menubars and Popup Menus";
constexpr const char *UNNAMED = "Unnamed Menubar";
constexpr const char *REPORTS = "Menubar Reports";
constexpr const char *CUSTOMIZATION = "Customization";
constexpr const char *STANDARD_ITEMS = "Standard Items";
constexpr const char *COMPLETE = "Complete Menubar";
constexpr const char *SHOW = "Show:";
constexpr const char *FORMAT = "Report Format";
constexpr const char *COMPRESS = "Compress Output";
constexpr const char *CLEAR = "Clear before Apply";
constexpr const char *EXTRACT = "Extract Labels";
constexpr const char *APPLY = "Apply";
// Same order as show_t, so SHOW_LABELS[i] labels settings.show[i] in the dialog.
constexpr const char *SHOW_LABELS[] = {"Type", "Name", "Label", "Actions", "States"};
} // namespace text

// Width of the star rule printed above and below the report header.
constexpr int HEAD_RULE_LENGTH = 60;
// The menubar tool's dialog id among the toolkit's dialogs.
constexpr unsigned REPORT_TOOL_DIALOG_ID = 0x4d425254;

// Indices into settings_s::show; SHOW_COUNT sizes that array.
enum show_t { SHOW_TYPE, SHOW_NAME, SHOW_LABEL, SHOW_ACTIONS, SHOW_STATES, SHOW_COUNT };

// What the tool shows and writes; kept between its uses for the session.
// Fields are ints: the dialog's toggles write them.
struct settings_s {
  // An index into menubars(), meaning registration order, not a menubar id.
  int menubar = 0;
  // By default only the customization sections are written.
  int customization = 1, standard_items = 0, complete = 0;
  int show[SHOW_COUNT] = {1, 1, 0, 0, 0};
  // quote is set only by write_menubar_labels; the dialog has no toggle for it.
  int compress = 0, clear = 1, quote = 0;
};

struct state_s {
  settings_s settings;
  // Points at the dialog's working copy while mtDialogExtended runs, so Apply and Extract Labels
  // read unsaved edits.
  settings_s *open = nullptr; // what the tool's dialog shows while it is up
};
state_s s;

// The reset restores the defaults above; the digest covers the whole state, including the open
// pointer.
const kvui::session_registration reg{"menubar reports", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The format attribute lets the compiler check each call's arguments against its format string.
void out(const char *format, ...) __attribute__((format(printf, 1, 2)));
void out(const char *format, ...) {
  va_list args;
  va_start(args, format);
  listUIprintf_w(format, args);
  va_end(args);
}

void line(const std::string &text) { out("%s\n", text.c_str()); }

std::vector<MB_menubar_data_s *> menubars() {
  std::vector<MB_menubar_data_s *> all;
  int cursor = 0;
  MB_menubar_data_s *menubar = nullptr;
  while (MB_ask_next_menubar(2, &cursor, &menubar))
    all.push_back(menubar);
  return all;
}

std::string menubar_name(const MB_menubar_data_s *menubar) {
  return menubar->name.empty() ? text::UNNAMED : menubar->name;
}

bool is_standard_button(const MB_button_attributes_s *a) { return a->standard; }

// Depth-first preorder. The children of removed or attribute-less instances are still visited;
// only the callback is skipped for those. Recursion depth follows the menu nesting.
template <typename Fn> void each_instance(MB_button_instance_s *first, Fn &&fn) {
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    if (!instance->removed && instance->attributes != nullptr)
      fn(instance);
    each_instance(instance->first_child, fn);
  }
}

// Writes one item's fields in fixed-width columns. A separator gets only its type.
void item_line(const MB_button_instance_s *instance, const settings_s &settings) {
  const MB_button_attributes_s *a = instance->attributes;
  if (settings.show[SHOW_TYPE] != 0)
    out("%-8s ", MB_ask_button_type_name(a->type));
  if (a->type == MB_TYPE_SEPARATOR) {
    out("\n");
  } else {
    if (settings.show[SHOW_NAME] != 0)
      out("%-40s ", a->action_name != nullptr ? a->action_name : "");
    if (settings.show[SHOW_LABEL] != 0 && !instance->label.empty()) {
      // Quoted labels are written unpadded, one per line, which is the form that Extract Labels
      // produces.
      if (settings.quote != 0)
        out("\"%s\"\n", instance->label.c_str());
      else
        out("%-40s\n", instance->label.c_str());
    } else {
      out("\n");
    }
    // Cascades have no actions to list. The first action shares the line with " Actions:". For
    // example, pre-action p plus the standard action gives " Actions:  p", then "  STANDARD ".
    if (settings.show[SHOW_ACTIONS] != 0 && a->type != MB_TYPE_CASCADE) {
      out(" Actions:");
      bool any = false;
      int index = 0;
      const char *name = nullptr;
      // The call advances index itself, so index is reset to 0 before walking the post-actions.
      while (MB_ask_pre_action_name(a, &index, &name)) {
        out("  %s\n", name);
        any = true;
      }
      if (MB_ask_button_has_std_action(a)) {
        out("  STANDARD \n");
        any = true;
      }
      index = 0;
      while (MB_ask_post_action_name(a, &index, &name)) {
        out("  %s\n", name);
        any = true;
      }
      if (!any)
        out("  No Actions.\n");
    }
    if (settings.show[SHOW_STATES] != 0 && MB_ask_num_states(a) > 0) {
      out(" States:");
      int state = 0;
      for (int i = 0; MB_ask_next_state(i, a, &state); ++i)
        out("  %s\n", smUIstateName(state));
    }
  }
  // Without compression, a blank line separates items.
  if (settings.compress == 0)
    out("\n");
}

// Debug display adds the registration's source file without its directories; for example,
// "a/b/c.def" is shown as "(c.def)".
void standard_line(const button_obj_s &object, const settings_s &settings) {
  if (settings.show[SHOW_TYPE] != 0)
    out("%-8s ", MB_ask_button_type_name(object.attributes.type));
  const std::string &source = object.registration.source;
  if (KVUI_is_display_debug()) {
    const std::size_t slash = source.find_last_of('/');
    out("%-30s (%s)\n", object.data.name.c_str(),
        (slash == std::string::npos ? source : source.substr(slash + 1)).c_str());
  } else {
    out("%-30s\n", object.data.name.c_str());
  }
}

// Special actions write nothing at all, not even a newline. A name starting with '<' writes only
// the newline.
void action_line(const action_s &action) {
  if (action.special_button != 0)
    return; // a button's own callback run as a special action
  if (action.kind == MB_KIND_SYSTEM_COMMAND)
    out("%s", action.text.c_str());
  else if (action.kind == MB_KIND_USER_TOOL)
    out("%s", action.name);
  else if (action.name[0] != '<') {
    if (KVUI_is_display_debug() && action.kind == MB_KIND_QJ_PROGRAM)
      out("%s cb = %p cb data = %p", action.name, reinterpret_cast<void *>(action.callback),
          action.client_data);
    else
      out("%s ", action.name);
  }
  out("\n");
}

// Walks indices from 0 until the first null, so the result keeps registration index order.
std::vector<const action_s *> registered_actions() {
  std::vector<const action_s *> all;
  for (int position = 0; const action_s *action = MB__ask_action_by_index(position); ++position)
    all.push_back(action);
  return all;
}

// The first pass lists non-standard items other than cascades and separators. The second lists
// standard items whose shared object carries any pre- or post-action.
void custom_section(MB_menubar_data_s *menubar, const settings_s &settings) {
  line("************** Custom Menu Items ****************");
  line(" The following custom menu items have been added:");
  each_instance(menubar->first, [&](MB_button_instance_s *i) {
    const char type = i->attributes->type;
    if (!is_standard_button(i->attributes) && type != MB_TYPE_CASCADE && type != MB_TYPE_SEPARATOR)
      item_line(i, settings);
  });
  line(" The following standard menu items have one or more custom actions:");
  each_instance(menubar->first, [&](MB_button_instance_s *i) {
    const button_obj_s *object = MB__ask_instance_button_obj(i);
    if (is_standard_button(i->attributes) && object != nullptr &&
        (!object->data.pre_actions.empty() || !object->data.post_actions.empty()))
      item_line(i, settings);
  });
}

// Items with an undefined action appear only in the first list; the second excludes them even when
// they also lack actions.
void missing_section(MB_menubar_data_s *menubar, const settings_s &settings) {
  line("**************** Missing Actions ****************");
  line(" The following menu items referenced one or more undefined actions:");
  each_instance(menubar->first, [&](MB_button_instance_s *i) {
    if ((i->attributes->flags & MB_FLAG_UNREGISTERED_ACTION) != 0)
      item_line(i, settings);
  });
  line(" The following menu items did not specify an action:");
  each_instance(menubar->first, [&](MB_button_instance_s *i) {
    const unsigned flags = i->attributes->flags;
    if ((flags & MB_FLAG_NO_ACTIONS) != 0 && (flags & MB_FLAG_UNREGISTERED_ACTION) == 0)
      item_line(i, settings);
  });
  line(" The following custom menu items requested the standard action:");
  each_instance(menubar->first, [&](MB_button_instance_s *i) {
    if (!is_standard_button(i->attributes) && (i->attributes->flags & MB_FLAG_STANDARD_ASKED) != 0)
      item_line(i, settings);
  });
}

} // namespace

void kvui::menus::write_duplicate_actions() {
  line("**************** Duplicate Actions ****************");
  line("*** The following duplicate actions have been registered:");
  // Each action lands in the group of its name. Singletons are skipped. For a name at indices [0,
  // 4, 7], index 0 writes 0, 4, 7; index 4 writes 4, 7; index 7 writes nothing. For a pair [1, 3],
  // only index 1 writes, and it writes 1 then 3.
  const std::vector<const action_s *> actions = registered_actions();
  // The actions of each name in order (most names have one, kept beside
  // the key), and how many of them were written first so far; each action
  // knows its name's group, so that the name is hashed once.
  struct group_s {
    std::size_t first = 0;
    std::vector<std::size_t> more;
    std::size_t written = 0;
    std::size_t size() const { return 1 + more.size(); }
    // Rank 0 is the first action of the name; later ranks come from more, in index order.
    std::size_t operator[](std::size_t rank) const { return rank == 0 ? first : more[rank - 1]; }
  };
  // Keys view the actions' own names, which outlive this function's use of them. reserve makes
  // room for every action being a separate name.
  std::unordered_map<std::string_view, group_s> by_name;
  by_name.reserve(actions.size());
  // Pointers to the map's values remain valid across rehashing because unordered_map does not move
  // its elements.
  std::vector<group_s *> group_of(actions.size());
  for (std::size_t i = 0; i < actions.size(); ++i) {
    auto [entry, added] = by_name.try_emplace(actions[i]->name);
    if (added)
      entry->second.first = i;
    else
      entry->second.more.push_back(i);
    group_of[i] = &entry->second;
  }
  for (std::size_t i = 0; i < actions.size(); ++i) {
    group_s &same = *group_of[i];
    // written counts this name's actions visited so far, so it equals action i's rank within its
    // group.
    const std::size_t rank = same.written++;
    if (rank + 1 >= same.size())
      continue;
    action_line(*actions[i]);
    for (std::size_t later = rank + 1; later < same.size(); ++later)
      action_line(*actions[same[later]]);
  }
}

namespace {

void registered_section() {
  line("**************** Registered Actions ****************");
  line("The following custom actions have been registered");
  for (const action_s *action : registered_actions())
    action_line(*action);
}

// Each standard button once: the object its id names outside any menubar
// (other menubar families' objects of it carry copies of the registration).
bool registration_holder(const button_obj_s &object) { return MB__get_button_obj(object.id) == &object; }

// Any registered standard button may appear on menubars with ids above MB_APPLICATION_POPUP; on
// the fixed ones it must be a valid owner.
bool may_appear(const button_obj_s &object, const MB_menubar_data_s *menubar) {
  return object.is_standard && object.registration.type != 0 &&
         (menubar->id > MB_APPLICATION_POPUP || MB_is_valid_button_owner(object.id, menubar->id));
}

void unused_section(const MB_menubar_data_s *menubar, const settings_s &settings) {
  line("********** Unused Standard Buttons ***********");
  line(" The following standard menu items are not used on the selected menubar or popup menu");
  for (const button_obj_s &object : objects()) {
    if (!registration_holder(object) || !may_appear(object, menubar))
      continue;
    // The menubar's own object of the id holds its instances.
    const button_obj_s *own = MB__get_button_obj_in(menubar, object.id);
    bool used = false;
    for (const MB_button_instance_s *instance : own != nullptr ? own->instances : object.instances)
      used = used || (instance->menubar == menubar && !instance->removed);
    if (!used)
      standard_line(object, settings);
  }
}

void standard_section(const MB_menubar_data_s *menubar, const settings_s &settings) {
  line("**************** Standard Buttons ****************");
  line("The following standard buttons are available for the selected menubar/popup menu");
  for (const button_obj_s &object : objects())
    if (registration_holder(object) && may_appear(object, menubar))
      standard_line(object, settings);
}

void complete_section(MB_menubar_data_s *menubar, const settings_s &settings) {
  line("**************** Complete Menubar Report ****************");
  each_instance(menubar->first, [&](MB_button_instance_s *i) { item_line(i, settings); });
}

// Out-of-range choices give nullptr, and the writers then return before clearing or writing
// anything.
MB_menubar_data_s *chosen_menubar(const settings_s &settings) {
  const std::vector<MB_menubar_data_s *> all = menubars();
  if (settings.menubar < 0 || settings.menubar >= static_cast<int>(all.size()))
    return nullptr;
  return all[static_cast<std::size_t>(settings.menubar)];
}

// Runs while the dialog is up, so the report uses its edited settings through s.open.
int apply_cb(DLG_cb_data_s *, void *, void *) {
  kvui::menus::write_menubar_report();
  return 0;
}

int extract_cb(DLG_cb_data_s *, void *, void *) {
  kvui::menus::write_menubar_labels();
  return 0;
}

using kvui::mt::build::item;

} // namespace

// The dialog's working copy wins over the saved settings. The listing is cleared only once a
// menubar is chosen.
void kvui::menus::write_menubar_report() {
  const settings_s &settings = s.open != nullptr ? *s.open : s.settings;
  MB_menubar_data_s *menubar = chosen_menubar(settings);
  if (menubar == nullptr)
    return;
  if (settings.clear != 0)
    listUIcleanText();
  const std::string rule(HEAD_RULE_LENGTH, '*');
  out("%s\n                Menubar Report\n                %s\n%s\n\n", rule.c_str(),
      menubar_name(menubar).c_str(), rule.c_str());
  if (settings.customization != 0) {
    custom_section(menubar, settings);
    missing_section(menubar, settings);
    write_duplicate_actions();
    registered_section();
  }
  if (settings.standard_items != 0) {
    unused_section(menubar, settings);
    standard_section(menubar, settings);
  }
  if (settings.complete != 0)
    complete_section(menubar, settings);
}

void kvui::menus::write_menubar_labels() {
  // Copied so the forced label-only, quoted, compressed format never reaches the saved settings.
  // The section toggles and clear are ignored.
  settings_s settings = s.open != nullptr ? *s.open : s.settings;
  settings.show[SHOW_LABEL] = 1;
  settings.quote = 1;
  settings.compress = 1;
  settings.show[SHOW_TYPE] = settings.show[SHOW_NAME] = settings.show[SHOW_ACTIONS] =
      settings.show[SHOW_STATES] = 0;
  if (MB_menubar_data_s *menubar = chosen_menubar(settings))
    each_instance(menubar->first, [&](MB_button_instance_s *i) { item_line(i, settings); });
}

void kvui::menus::set_report_choice(int menubar, bool customization, bool standard_items,
                                    bool complete) {
  s.settings.menubar = menubar;
  s.settings.customization = customization ? 1 : 0;
  s.settings.standard_items = standard_items ? 1 : 0;
  s.settings.complete = complete ? 1 : 0;
}

// show must hold SHOW_COUNT (5) entries, in show_t order.
void kvui::menus::set_report_format(const bool show[5], bool compress, bool clear) {
  for (int i = 0; i < SHOW_COUNT; ++i)
    s.settings.show[i] = show[i] ? 1 : 0;
  s.settings.compress = compress ? 1 : 0;
  s.settings.clear = clear ? 1 : 0;
}

MB_cb_status_t MB_info_menubar_report_tool(int, void *, MB_callback_info_t *) {
  kvUIbeginSpecial();
  // Edits go to a copy and are saved only after the dialog call returns.
  settings_s edited = s.settings;
  // The menubars by name; the kept choice stays when it is still listed.
  std::vector<std::string> names;
  for (const MB_menubar_data_s *menubar : menubars())
    names.push_back(menubar_name(menubar));
  std::vector<const char *> labels;
  for (const std::string &name : names)
    labels.push_back(name.c_str());
  // A kept choice past the current list, such as 3 with two menubars, falls back to the first
  // menubar.
  if (edited.menubar >= static_cast<int>(names.size()))
    edited.menubar = 0;
  MT_options_s menubar_options;
  MT_init_options_def(&menubar_options);
  menubar_options.num_options = static_cast<int>(labels.size());
  menubar_options.labels = labels.data();

  std::vector<MT_item_s> items;
  items.push_back(item(MT_LABEL, text::MENUBARS));
  MT_item_s menubar_item = item(MT_OPTION_MENU, nullptr, &edited.menubar);
  menubar_item.options = &menubar_options;
  items.push_back(menubar_item);
  items.push_back(item(MT_LABEL, text::REPORTS));
  items.push_back(item(MT_TOGGLE_BUTTON, text::CUSTOMIZATION, &edited.customization));
  items.push_back(item(MT_TOGGLE_BUTTON, text::STANDARD_ITEMS, &edited.standard_items));
  items.push_back(item(MT_TOGGLE_BUTTON, text::COMPLETE, &edited.complete));
  items.push_back(item(MT_LABEL, text::SHOW));
  for (int i = 0; i < SHOW_COUNT; ++i)
    items.push_back(item(MT_TOGGLE_BUTTON, text::SHOW_LABELS[i], &edited.show[i]));
  items.push_back(item(MT_LABEL, text::FORMAT));
  items.push_back(item(MT_TOGGLE_BUTTON, text::COMPRESS, &edited.compress));
  items.push_back(item(MT_TOGGLE_BUTTON, text::CLEAR, &edited.clear));
  items.push_back(item(MT_ACTION_BUTTON, text::EXTRACT));
  // An index rather than a pointer, because the later push_back may reallocate items; the address
  // is taken only after the last push.
  const std::size_t extract_index = items.size() - 1;
  MT_item_s apply = item(MT_APPLY, text::APPLY);
  apply.proc1 = apply_cb;
  items.push_back(apply);
  // Hooks Extract Labels on activation; the button has no proc1 of its own.
  mtVaAddExtendedAttributes(1, &items[extract_index], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON,
                            extract_cb, nullptr, 0, 0, 0);

  // Apply and Extract Labels write what the dialog shows at that moment.
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, REPORT_TOOL_DIALOG_ID);
  // s.open must be cleared before edited goes out of scope, or it would point at a dead local.
  s.open = &edited;
  mtDialogExtended(text::CUE, text::TITLE, static_cast<int>(items.size()), items.data(), &attributes);
  s.open = nullptr;
  s.settings = edited;
  kvUIendSpecial();
  return MB_CB_CONTINUE;
}

MB_cb_status_t MB_info_menubar_custom_items(int, void *, MB_callback_info_t *) {
  kvUIbeginSpecial();
  listUIcleanText();
  // Uses fresh defaults rather than the tool's settings: type, name, label and actions are shown,
  // states are not, and every menubar's custom section is written in order.
  settings_s settings;
  settings.show[SHOW_TYPE] = settings.show[SHOW_NAME] = settings.show[SHOW_LABEL] =
      settings.show[SHOW_ACTIONS] = 1;
  settings.compress = 0;
  for (MB_menubar_data_s *menubar : menubars())
    custom_section(menubar, settings);
  kvUIendSpecial();
  return MB_CB_CONTINUE;
}

MB_cb_status_t MB_info_menubar_report_accl(int, void *, MB_callback_info_t *) {
  kvUIbeginSpecial();
  // The earlier release reports the menubars' own accelerators; the
  // current one those of the command model.
  if constexpr (kvui::earlier_release)
    kvui::menus::earlier_hooks.report_menubar_accelerators();
  else
    AMX__report_accelerators();
  kvUIendSpecial();
  return MB_CB_CONTINUE;
}
