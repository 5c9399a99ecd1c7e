// The pop-up menu over the bars: each application's toolbars (checked while
// shown), the user's toolbars and "Customize...". Choosing a toolbar shows
// or hides it.
#include <kvui/amx.h>
#include <kvui/component.h>
#include <kvui/dyn_pop.h>
#include <kvui/mb.h>
#include <kvui/sm_ui.h>
#include <kvui/tbr_records.h>

#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "basesvc/memory/sm.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

using namespace kvui::amx;

namespace {

// Name of the application whose turn in the walk over the stack also offers the toolbars of
// internal origin; it is matched with same_text against each stacked name.
constexpr const char *BASE_APPLICATION = "KV_APP_NOPART";
constexpr const char *CUSTOMIZE_LABEL = "Customize...";
// Name of the menubar button whose callback run_customize launches when the dialog-builder state
// is not active.
constexpr const char *CUSTOMIZE_BUTTON = "KV_TOOLS_CUSTOMIZE";

// A toolbar the menu offers, found again by name after the menu closes:
// a nested loop may have destroyed it meanwhile.
struct offered_s {
  AMX__action_list_s *list;
  std::string name;
};

// Result of one showing, filled by choose while DYN_POP_show_menu runs and read after it returns:
// the offered toolbars in menu order, the index of the chosen one (-1 while none was chosen), and
// whether Customize was picked.
struct menu_s {
  std::vector<offered_s> offered;
  int chosen = -1;
  bool customize = false;
};

// Client data of one menu entry: the menu to write to, and the entry's slot in offered, or -1 for
// the Customize button.
struct choice_s {
  menu_s *menu;
  int index;
};

// Callback of every entry. It only records the choice, so the toolbar is shown or hidden, or
// Customize is run, after the menu has closed.
void choose(int, void *data, DYN_POP_call_data_s *) {
  auto *choice = static_cast<choice_s *>(data);
  if (choice->index < 0)
    choice->menu->customize = true;
  else
    choice->menu->chosen = choice->index;
}

// A toolbar is offered only when it has a widget and is available; other list types are never
// offered.
bool offerable(const AMX__action_list_s *list) {
  return list->type == AMX_LIST_TOOLBAR && list->widget != nullptr && list->available;
}

// The dialog-builder tool is switched off while the menu is up and on again
// on every way out.
struct formwright_pause_s {
  // The state is read when the pause is made, so the destructor switches the tool back on only if
  // the constructor switched it off.
  bool was = MT_is_formwright_active();
  formwright_pause_s() {
    if (was)
      MT_set_formwright_state(false);
  }
  ~formwright_pause_s() {
    if (was)
      MT_set_formwright_state(true);
  }
  formwright_pause_s(const formwright_pause_s &) = delete;
  formwright_pause_s &operator=(const formwright_pause_s &) = delete;
};

// Builds and owns the DYN_POP list for one showing; the menu_s it writes to must outlive the
// list's callbacks.
class builder_s {
public:
  explicit builder_s(menu_s &menu) : menu_(menu) {
    DYN_POP_init_list(&list_);
    // The list is kept after showing and freed by the destructor.
    list_->free_after_show = 0;
  }
  ~builder_s() { DYN_POP_free_list(list_); }
  builder_s(const builder_s &) = delete;
  builder_s &operator=(const builder_s &) = delete;

  void toolbar(AMX__action_list_s *list) {
    // The index is read before push_back, so it equals the toolbar's slot in offered: the third
    // toolbar added gets index 2.
    const int index = static_cast<int>(menu_.offered.size());
    menu_.offered.push_back(offered_s{list, list->name});
    entry(DYN_POP_TOGGLE, DYN_POP_FLAG_UNTRANSLATED | (list->visible ? DYN_POP_FLAG_ON : DYN_POP_FLAG_OFF),
          list->title != nullptr ? list->title : list->name, index);
  }
  void separator() { entry(DYN_POP_SEPARATOR, 0, nullptr, 0); }
  // Customize is greyed out while customize mode is already on; its index -1 makes choose set
  // customize instead of chosen.
  void customize(bool on) { entry(DYN_POP_BUTTON, on ? DYN_POP_FLAG_INSENSITIVE : 0, CUSTOMIZE_LABEL, -1); }
  DYN_POP_manager_list_s *list() { return list_; }

private:
  void entry(DYN_POP_item_type_t type, std::int32_t flags, const char *label, int index) {
    DYN_POP_item_s *item = nullptr;
    DYN_POP_init_item(&item);
    item->type = type;
    item->kind = DYN_POP_KIND_CLIENT;
    // Item ids count up from the list's current count, so they follow the order of adding.
    item->id = list_->count;
    item->flags = flags;
    item->label = label != nullptr ? SM_string_copy(label) : nullptr;
    // choices_ is a deque so the addresses handed out as client_data stay valid while later
    // entries are pushed back; a vector could move them.
    choices_.push_back(choice_s{&menu_, index});
    item->callback = choose;
    item->client_data = &choices_.back();
    DYN_POP_add_item(item, -1, list_);
  }
  menu_s &menu_;
  DYN_POP_manager_list_s *list_ = nullptr;
  std::deque<choice_s> choices_; // addresses stay while entries are added
};

// Bars of toolbar definitions whose dock was given or whose bar was made:
// they are offered apart from their application's bars.
constexpr std::uint32_t OFFERED_APART = TBR__FLAG_DOCK_GIVEN | TBR__FLAG_BAR_MADE;

// Collects the action lists of loaded toolbars flagged dock-given or bar-made; fill leaves these
// out of their application's group and offers them in a group of their own.
std::unordered_set<const AMX__action_list_s *> bars_offered_apart() {
  std::unordered_set<const AMX__action_list_s *> apart;
  const TBR__loaded_tools_s *loaded = TBR__ask_manager_list();
  for (int i = 0; loaded != nullptr && i < loaded->num_loaded; ++i)
    if (TBR__toolbar_s *toolbar = loaded->tool_list[i]; toolbar != nullptr && (toolbar->flags & OFFERED_APART) != 0)
      if (const AMX__action_list_s *list = TBR__ask_action_list(toolbar))
        apart.insert(list);
  return apart;
}

// Menu order: for each application from the bottom of the stack up, its toolbars; then the bars
// offered apart; then the user's toolbars; then Customize. Each group gets a trailing separator
// only when it added at least one entry.
void fill(builder_s &builder, const std::vector<AMX__action_list_s *> &lists) {
  const std::unordered_set<const AMX__action_list_s *> apart = bars_offered_apart();
  for (const char *application = AMX_find_first_application(); application != nullptr;
       application = AMX_find_next_application(application)) {
    bool any = false;
    for (AMX__action_list_s *list : lists) {
      // User-made toolbars are skipped here and offered together after the bars offered apart.
      if (!offerable(list) || list->origin == AMX_ORIGIN_CUSTOM)
        continue;
      // Internal toolbars appear only in the base application's turn; toolbars from code appear in
      // the turn of the application they belong to.
      const bool internal = list->origin == AMX_ORIGIN_INTERNAL && same_text(application, BASE_APPLICATION);
      const bool code = list->origin == AMX_ORIGIN_CODE && same_text(list->application, application) &&
                        !apart.contains(list);
      if (internal || code) {
        builder.toolbar(list);
        any = true;
      }
    }
    if (any)
      builder.separator();
  }
  bool any_apart = false;
  for (AMX__action_list_s *list : lists)
    if (offerable(list) && list->origin == AMX_ORIGIN_CODE && apart.contains(list)) {
      builder.toolbar(list);
      any_apart = true;
    }
  if (any_apart)
    builder.separator();
  bool any = false;
  for (AMX__action_list_s *list : lists)
    if (offerable(list) && list->origin == AMX_ORIGIN_CUSTOM) {
      builder.toolbar(list);
      any = true;
    }
  if (any)
    builder.separator();
  builder.customize(AMX__ask_customize_mode());
}

// In the dialog-builder UI state the dialog is opened directly; otherwise the Customize button's
// callback is launched by its id, and nothing happens when the lookup gives an id of 0 or less.
void run_customize() {
  MB_menubar_data_s *main = MB_ask_main_menubar();
  if (smUIinState(main, KVSTATE_IN_UIFORMWRIGHT)) {
    open_customize_dialog();
    return;
  }
  const int id = MB_ask_button_id_by_name(CUSTOMIZE_BUTTON, main, 0);
  if (id > 0)
    MB_launch_callback_by_id(id);
}

} // namespace

void AMX__show_common_popup_menu(int x, int y) {
  const std::vector<AMX__action_list_s *> lists(AMX__get_action_manager()->lists.begin(),
                                                AMX__get_action_manager()->lists.end());
  menu_s menu;
  {
    // The scope ends right after showing, so the list is freed and the dialog-builder tool
    // restored before any chosen action runs; the pause is made after fill, so the tool is off
    // only while the menu is shown.
    builder_s builder(menu);
    fill(builder, lists);
    formwright_pause_s pause;
    DYN_POP_show_menu(nullptr, x, y, builder.list(), false);
  }
  if (menu.customize) {
    run_customize();
    return;
  }
  if (menu.chosen < 0)
    return;
  // The saved name lets is_live_list check that the list still exists before its visibility is
  // flipped.
  const offered_s &offered = menu.offered[static_cast<std::size_t>(menu.chosen)];
  if (is_live_list(offered.list, offered.name))
    AMX__show_action_list(offered.list, !offered.list->visible);
}
