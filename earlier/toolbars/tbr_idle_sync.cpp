// Toolbar buttons in step with the menubar: at idle time after a change,
// each shown toolbar's buttons take the sensitivity (and toggle state) of
// the menubar buttons they stand for, or of their panel's callback; the
// menu attributes a toolbar button takes from its menubar button; and the
// toolbars' start-up at the first pass of the event loop.
#include <string>
#include <unordered_map>

#include "basesvc/errors/error.h"
#include "earlier/toolbars/tbr_earlier_internal.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/toolbars/tbr_internal.h"
#include <kvui/evt.h>
#include <kvui/mb.h>
#include <kvui/tbr.h>

namespace {

using namespace kvui::earlier_toolbars;

// Where a toolbar button's menu attributes are looked for, in this order.
constexpr const char *MENUBAR_NAMES[] = {MB_MAIN_MENUBAR_NAME, MB_VIEW_POPUP_NAME, MB_APPLICATION_POPUP_NAME,
                                         "KV_QUANDOR_POST_PROCESS_POPUP"};
// Palette and list toolbars are passed over by sync_buttons, so their items never take state from
// the menubar.
constexpr std::uint32_t NOT_SYNCED_TYPES = TBR__B_TOOL_TYPE_PALETTE | TBR__B_TOOL_TYPE_LIST;

// What a toolbar button knows of its menubar button.
struct item_info_s {
  bool menu_button = false; // it stands for a menubar button
  bool toggle = false;      // that button is a toggle ('c')
};

// What the sync keeps between passes: for each toolbar item, what was learned of its menubar
// button, plus the work proc queued by TBR__request_idle_sync while one is outstanding.
struct state_s {
  std::unordered_map<const TBR__item_s *, item_info_s> items;
  EVT_registered_workproc_s *pending = nullptr;
};
state_s s;
// Each new session starts with no cached item knowledge and no queued work proc.
const kvui::session_registration reg{"earlier toolbar idle sync", [] { s = state_s{}; }};

// Only a button item with a button or a dropdown item with a dropdown has a name; every other item
// gives null and is skipped by both the sync and the attribute loading.
const char *item_button_name(const TBR__item_s *item) {
  if (item->type == TBR__BUTTON_ITEM && item->button != nullptr)
    return item->button->name;
  if (item->type == TBR__DROPDOWN_ITEM && item->dropdown != nullptr)
    return item->dropdown->name;
  return nullptr;
}

// The first ask for an item runs TBR__load_menu_button_attributes, which always creates and fills
// s.items[item], so the operator[] after it finds that entry rather than making an empty one.
const item_info_s &info_of(TBR__item_s *item) {
  const auto found = s.items.find(item);
  if (found != s.items.end())
    return found->second;
  TBR__load_menu_button_attributes(item, 0);
  return s.items[item];
}

void sync_item(TBR__toolbar_s *toolbar, TBR__item_s *item) {
  const char *name = item_button_name(item);
  if (name == nullptr)
    return;
  bool sensitive = true;
  // A panel toolbar's button with a sensitivity callback takes its sensitivity from the callback
  // alone; the menubar is not asked and its toggle state is left as it is.
  if ((toolbar->type & TBR__B_TOOL_TYPE_PANEL) != 0 && item->button != nullptr &&
      item->button->sensitivity_cb != nullptr) {
    sensitive = item->button->sensitivity_cb(name, item->button->client_data);
  } else {
    const item_info_s &info = info_of(item);
    // An item that stands for no menubar button returns here, so its native sensitivity is never
    // touched.
    if (!info.menu_button)
      return;
    sensitive = MB_is_menu_item_sensitive(name);
    if (info.toggle && item->button != nullptr) {
      bool on = false;
      // The stored toggle bit and the native toggle change only when the menubar reports a state;
      // a failed ask leaves both as they were.
      if (MB_ask_toggle_state_by_name(name, &on)) {
        if (on)
          item->button->toggle_state |= TBR__TOGGLE_ON;
        else
          item->button->toggle_state &= ~TBR__TOGGLE_ON;
        native_set_item_toggle(toolbar, item, on);
      }
    }
  }
  native_set_item_sensitivity(toolbar, item, sensitive);
}

} // namespace

void kvui::earlier_toolbars::sync_buttons() {
  sync_menu_toggles();
  const TBR__loaded_tools_s *list = TBR__ask_manager_list();
  for (int i = 0; i < list->num_loaded; ++i) {
    TBR__toolbar_s *toolbar = list->tool_list[i];
    // Toolbars whose native bar is not made yet are skipped, because native_set_item_* needs a
    // made bar.
    if ((toolbar->flags & TBR__FLAG_BAR_MADE) == 0 || (toolbar->type & NOT_SYNCED_TYPES) != 0)
      continue;
    for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next)
      sync_item(toolbar, item);
  }
}

namespace {

bool sync_work_proc(void *) {
  // Cleared before the pass, so a request made during or after it queues a new work proc instead
  // of being dropped.
  s.pending = nullptr;
  try {
    try {
      sync_buttons();
    } catch (ERROR_exception_s &error) {
      // Marking the error handled keeps it from being reported again once the work proc returns;
      // any other exception is only logged by the outer catch.
      error.set_handled(true);
      ERROR_lprintf("$$TBR::IDLE:ERROR - from sync button states proc\n");
    }
  } catch (...) {
    ERROR_lprintf("$$TBR::IDLE:ERROR - from sync work proc\n");
  }
  return true;
}

bool startup_callback(void *) {
  // Removed before loading, so start-up runs once even when loading throws.
  EVT_remove_event_cb(startup_callback);
  try {
    TBR__init_menu_toggles();
    TBR_load_startup_toolbars();
  } catch (ERROR_exception_s &) {
    ERROR_lprintf("$$TBR::STARTUP:ERROR - from evt cb\n");
    // Rethrown after logging, so the failure still reaches the event loop.
    throw;
  }
  return true;
}

} // namespace

void TBR__load_menu_button_attributes(TBR__item_s *item, int) {
  if (item == nullptr)
    return;
  // operator[] makes the entry when absent, and it is reset so a reload does not keep the flags of
  // an earlier lookup.
  item_info_s &info = s.items[item];
  info = item_info_s{};
  const char *name = item_button_name(item);
  if (name == nullptr)
    return;
  // The first menubar in MENUBAR_NAMES where the name has attributes decides, and the return below
  // ends the search there.
  for (const char *menubar_name : MENUBAR_NAMES) {
    MB_menubar_data_s *menubar = MB_ask_menubar_by_name(menubar_name);
    if (menubar == nullptr)
      continue;
    const int id = MB_ask_button_by_name(menubar, name);
    const MB_button_attributes_s *attributes = id > 0 ? MB_ask_button_attributes(menubar, id) : nullptr;
    if (attributes == nullptr)
      continue;
    info.menu_button = true;
    // The menubar label is copied only into a button that has no label of its own.
    if (item->button != nullptr && item->button->label == nullptr)
      if (const char *label = MB_ask_label(menubar, id))
        item->button->label = kvui::toolbars::copy(label);
    if (attributes->type == MB_TYPE_TOGGLE) {
      info.toggle = true;
      if (item->button != nullptr)
        item->button->kind = TBR__TOGGLE_BUTTON;
    } else if (attributes->type != MB_TYPE_BUTTON && attributes->type != MB_TYPE_APPLICATION) {
      ERROR_lprintf("$TBR:: <%s> menu button type is not supported\n", name);
    }
    return;
  }
  // Reached only when no menubar knew the name; both flags stay false, so sync_item skips the
  // item.
  ERROR_lprintf("$TBR:: <%s> menu button has no menu attributes\n", name);
}

void TBR__request_idle_sync() {
  // At most one work proc is queued: requests made before it runs fold into a single pass.
  if (s.pending == nullptr)
    s.pending = EVT_add_workproc(sync_work_proc, nullptr);
}

void TBR__register_startup_callback() {
  EVT_attribute_t attributes{};
  // startup_callback is the callback registered here, and it removes itself at its first call.
  EVT_init_attributes(startup_callback, nullptr, EVT_PRIOR_WHILE_LOOP, &attributes);
  EVT_add_event_cb(&attributes);
}
