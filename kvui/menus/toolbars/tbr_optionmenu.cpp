// Option menus on toolbars: a choice of one entry, as a list or as a
// palette of images. Only a palette has a widget (an optiondropdown action
// made when a toolbar first shows it); a list is kept and answers every
// call but shows nothing. Each user choice is written to the macro being
// recorded and played back into the same callbacks.
#include <kvui/tbr.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <source_location>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/memory/sm.h"
#include "kvui/menus/toolbars/tbr_earlier_hooks.h"
#include "kvui/base/guards.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/toolbars/tbr_controls_internal.h"
#include <kvui/amx.h>
#include <kvui/desc.h>
#include <kvui/evt.h>
#include <kvui/macro.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

namespace text {
// Report formats: each %s takes a menu identifier and each %d a callback type, position or reason,
// except INCORRECT_TYPE, which takes the type before the identifier.
constexpr const char *ALREADY_INITIALIZED = "Optionmenu <%s> is already initialized";
constexpr const char *NOT_INITIALIZED = "Optionmenu <%s> is not initialized ";
constexpr const char *ALREADY_REGISTERED = "Optionmenu <%s> is already registered";
constexpr const char *ALREADY_UNREGISTERED = "Optionmenu <%s> is already unregistered";
constexpr const char *NOT_REGISTERED = "Optionmenu <%s> is not registered";
constexpr const char *SET_ONCE = "Items for Optionmenu <%s> with Palette style could be set only once";
constexpr const char *NOT_REMOVED = "Items for Optionmenu <%s> with Palette style could not be removed";
constexpr const char *SYNTAX = "Macro syntax is incorrect.";
constexpr const char *INSUFFICIENT = "Macro line has insufficient parameters.";
constexpr const char *INCORRECT_TYPE = "Incorrect callback type <%d> for Optionmenu %s";
constexpr const char *NOT_AVAILABLE = "The Optionmenu control with id = <%s> is not available";
constexpr const char *OTHER_STATE = "Have you run the macro at a different state?";
constexpr const char *INCORRECT_POSITION = "Incorrect position <%d> for this callback type.";
constexpr const char *UNSUPPORTED = "Unsupported callback reason %d.";
} // namespace text

// This is the first word of every recorded line; TBR_playback_macro_line in tbr_store.cpp matches
// the same word and passes the rest of the line to TBR__playback_optionmenu.
constexpr const char *OPTIONMENU_KEYWORD = "OPTIONMENU";
// Stored as the bitmap when the attributes give none, so menu->bitmap is never null after
// TBR__init_optionmenu.
constexpr const char *NO_BITMAP = "blank";
// The buffer is one longer for the terminator, and snprintf cuts a longer line short instead of
// overrunning it.
constexpr std::size_t MACRO_LINE_LENGTH = 1023;
// Columns a palette is given when it asks for none.
constexpr int DEFAULT_DIMENSION = 1;
// The action callback reasons a palette listens on.
constexpr int CALLBACK_REASONS = 2;
// Items are translated only when the application asked for it.
constexpr std::int16_t TRANSLATE = 1;

// Frees the four strings that TBR__init_optionmenu copies, then the record itself.
struct menu_deleter {
  void operator()(TBR_optionmenu_s *menu) const {
    SM_free(menu->id);
    SM_free(menu->label);
    SM_free(menu->tooltip);
    SM_free(menu->bitmap);
    delete menu;
  }
};

// menus owns every record, and by_id maps an identifier to its index in menus. Records are only
// appended here, never erased, so the indexes stay valid. in_order holds the same pointers in
// creation order. update_ui is the event-loop hook that the first TBR__init_optionmenu of a
// session adds.
struct state_s {
  std::vector<std::unique_ptr<TBR_optionmenu_s, menu_deleter>> menus;
  std::vector<TBR_optionmenu_s *> in_order; // the same, for the update pass
  std::unordered_map<std::string, std::size_t> by_id;
  EVT_registered_update_ui_s *update_ui = nullptr;
};
state_s s;
// A session reset replaces s with an empty state, which frees every menu through menu_deleter and
// nulls update_ui, so the next init adds the update hook again.
const kvui::session_registration reg{"toolbar option menus", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

char *copy_or_null(const char *text) { return text != nullptr ? SM_string_copy(text) : nullptr; }

// A null identifier matches nothing; otherwise one hash lookup in by_id gives the index into
// menus.
TBR_optionmenu_s *find(const char *id) {
  if (id == nullptr)
    return nullptr;
  const auto found = s.by_id.find(id);
  return found != s.by_id.end() ? s.menus[found->second].get() : nullptr;
}

// A null menu returns false without a report. An unregistered one is reported at the caller's
// location, because the default argument is evaluated at the call site.
bool registered(TBR_optionmenu_s *menu, std::source_location where = std::source_location::current()) {
  if (menu == nullptr)
    return false;
  if (!menu->registered) {
    kvui::report(where, text::NOT_REGISTERED, menu->id);
    return false;
  }
  return true;
}

// Copies count labels, turning null entries into empty strings; a null array gives an empty
// vector. Only the earlier-release hooks use it.
[[maybe_unused]] std::vector<std::string> label_texts(int count, const char *const *labels) {
  std::vector<std::string> texts;
  for (int i = 0; labels != nullptr && i < count; ++i)
    texts.emplace_back(labels[i] != nullptr ? labels[i] : "");
  return texts;
}

bool palette(const TBR_optionmenu_s *menu) { return menu->style == TBR_OPTIONMENU_PALETTE_STYLE; }

// A palette counts as having items once its palette record holds a positive item_count, or once
// TBR__set_optionmenu_items has set a non-empty list; this is what refuses a second set.
bool palette_has_items(const TBR_optionmenu_s *menu) {
  return (menu->palette != nullptr && menu->palette->item_count > 0) || menu->items_set;
}

// The title is the tooltip, else the label, translated, or empty when both are null; for example a
// null tooltip and the label "Zoom" give the translation of "Zoom".
const char *title_of(const TBR_optionmenu_s *menu) {
  const char *title = menu->tooltip != nullptr ? menu->tooltip : menu->label;
  return title != nullptr ? DESC_translate_string(title) : "";
}

// Writes lines such as "OPTIONMENU zoom <type> 3" (keyword, identifier, type, position): the
// fields that TBR__playback_optionmenu reads back once the keyword is removed.
void TBR__record_optionmenu_event(const TBR_optionmenu_s *menu, int type, int position) {
  char line[MACRO_LINE_LENGTH + 1];
  std::snprintf(line, sizeof line, "%s %s %d %d", OPTIONMENU_KEYWORD, menu->id, type, position);
  MACRO_record_tbr_event(line);
}

// Handles both live widget choices and macro playback. While it runs, enabled is held false and
// then restored, so that moving the palette from here is ignored by TBR__optionmenu_action_cb
// instead of coming back as a new choice.
void TBR__do_optionmenu_callback(TBR_optionmenu_s *menu, UICOM_toolbar_optionmenu_cb_data_t *data) {
  kvui::restore_on_exit<bool> quiet(menu->enabled, false);
  switch (data->type) {
  // The choice is stored and recorded before the client hears of it. The palette is moved to the
  // same position, so playback leaves the widget as a live choice would. no_selection is cleared
  // because a position is now chosen.
  case TBR_OPTIONMENU_CB_SELECT:
    menu->selected = data->position;
    TBR__record_optionmenu_event(menu, data->type, data->position);
    if (palette(menu) && menu->action != nullptr)
      AMX__select_optionmenu_value(menu->action, data->position);
    menu->no_selection = false;
    if (menu->value_cb != nullptr)
      menu->value_cb(menu, menu->client_data, data);
    break;
  case TBR_OPTIONMENU_CB_INIT:
    // Not recorded: no playback takes it back.
    if (menu->init_cb != nullptr)
      menu->init_cb(menu, menu->client_data, data);
    break;
  // A list request is recorded with its position; on playback, TBR__read_optionmenu_cb_data
  // accepts only the no-position value for it.
  case TBR_OPTIONMENU_CB_LIST:
    TBR__record_optionmenu_event(menu, data->type, data->position);
    if (menu->list_cb != nullptr)
      menu->list_cb(menu, menu->client_data, data);
    break;
  // Update callbacks never come through here; the update pass calls update_cb directly.
  default:
    break;
  }
}

// Added for each callback reason in TBR__make_optionmenu_action, with the menu as client data. It
// returns at once while enabled is false, that is, while the menu is unregistered or while this
// file is driving the action itself. Activate becomes a select, list becomes a list request, and
// the action's word becomes the position.
void TBR__optionmenu_action_cb(AMX__action_s *, AMX_button_action_cb_s *call_data, void *client_data) {
  auto *menu = static_cast<TBR_optionmenu_s *>(client_data);
  if (menu == nullptr || call_data == nullptr || !menu->enabled)
    return;
  UICOM_toolbar_optionmenu_cb_data_t data;
  switch (call_data->reason) {
  case AMX_REASON_ACTIVATE:
    TBR__init_optionmenu_cb_data(&data, TBR_OPTIONMENU_CB_SELECT);
    break;
  case AMX_REASON_LIST:
    TBR__init_optionmenu_cb_data(&data, TBR_OPTIONMENU_CB_LIST);
    break;
  default:
    return;
  }
  data.position = call_data->word;
  kvui::tbr::reporting_errors("TBR__optionmenu_action_cb", [&] { TBR__do_optionmenu_callback(menu, &data); });
}

// Called from TBR__find_optionmenu_by_name the first time a palette is asked for. An existing
// optiondropdown action with this identifier is reused and made sensitive again; otherwise one is
// created. If creation fails, the menu stays without an action.
void TBR__make_optionmenu_action(TBR_optionmenu_s *menu) {
  AMX__action_s *action = AMX__find_action(menu->id, AMX_ACTION_OPTIONDROPDOWN);
  if (action != nullptr)
    AMX__set_action_sensitivity(action, true);
  else
    action = AMX__create_optiondropdown_action(menu->id);
  if (action == nullptr)
    return;
  menu->action = action;
  AMX__set_action_title(action, title_of(menu));
  // A dimension of zero or less falls back to one column: 0 gives 1, while 4 stays 4.
  AMX__set_optionmenu_dimension(action, menu->dimension > 0 ? menu->dimension : DEFAULT_DIMENSION);
  AMX__set_optionmenu_style(action, menu->style_flag);
  // Reasons 0 and 1 are added; TBR__optionmenu_action_cb picks out activate and list itself.
  for (int reason = 0; reason < CALLBACK_REASONS; ++reason)
    AMX__add_action_callback(action, reason, TBR__optionmenu_action_cb, menu);
  // The init callback runs only for a registered menu that has one. It runs with enabled false, so
  // anything it does to the action is not taken as a user choice, and on_exit sets enabled back to
  // true even if the callback throws.
  if (!menu->registered || menu->init_cb == nullptr)
    return;
  UICOM_toolbar_optionmenu_cb_data_t data;
  TBR__init_optionmenu_cb_data(&data, TBR_OPTIONMENU_CB_INIT);
  menu->enabled = false;
  kvui::on_exit enable([menu] { menu->enabled = true; });
  menu->init_cb(menu, menu->client_data, &data);
}

// Runs on every pass of the event loop: a plain walk over the menus.
void TBR__update_optionmenus_cb(void *) {
  UICOM_toolbar_optionmenu_cb_data_t data;
  for (TBR_optionmenu_s *menu : s.in_order) {
    // Only registered menus that already have an action are updated; list menus never get one, so
    // they are always skipped.
    if (!menu->registered || menu->action == nullptr || menu->update_cb == nullptr)
      continue;
    // data is reset for each menu, since the previous callback may have written into it.
    data = {TBR_OPTIONMENU_CB_UPDATE, TBR_OPTIONMENU_NO_POSITION};
    // As in TBR__do_optionmenu_callback, enabled is false around the callback. The catch sets it
    // back before rethrowing, so an exception does not leave the menu ignoring its widget.
    menu->enabled = false;
    try {
      menu->update_cb(menu, menu->client_data, &data);
    } catch (...) {
      menu->enabled = true;
      throw;
    }
    menu->enabled = true;
  }
}

// Returns false so callers can return its result directly.
bool sync_error(const std::string &message, const char *hint = nullptr) {
  MACRO_sync_error(message.c_str(), hint, nullptr, nullptr);
  return false;
}

// A played-back line is refused when no registered menu has the identifier, when the type is
// neither select nor list (the only recorded types), or when the menu was made insensitive. The
// first and last cases carry the hint that the macro ran in another state.
TBR_optionmenu_s *TBR__check_playback_optionmenu(const std::string &id, std::int32_t type) {
  TBR_optionmenu_s *menu = find(id.c_str());
  if (menu == nullptr || !menu->registered) {
    sync_error(kvui::format(text::NOT_AVAILABLE, id.c_str()), text::OTHER_STATE);
    return nullptr;
  }
  if (type != TBR_OPTIONMENU_CB_SELECT && type != TBR_OPTIONMENU_CB_LIST) {
    sync_error(kvui::format(text::INCORRECT_TYPE, type, id.c_str()));
    return nullptr;
  }
  if (menu->sensitive == 0) {
    sync_error(kvui::format(text::NOT_AVAILABLE, id.c_str()), text::OTHER_STATE);
    return nullptr;
  }
  return menu;
}

// A select keeps its recorded position. A list must carry the no-position value, which
// TBR__init_optionmenu_cb_data has already stored in data. Any other type is refused.
bool TBR__read_optionmenu_cb_data(std::int32_t type, std::int32_t position,
                                  UICOM_toolbar_optionmenu_cb_data_t *data) {
  TBR__init_optionmenu_cb_data(data, type);
  switch (type) {
  case TBR_OPTIONMENU_CB_SELECT:
    data->position = position;
    return true;
  case TBR_OPTIONMENU_CB_LIST:
    if (position != TBR_OPTIONMENU_NO_POSITION)
      return sync_error(kvui::format(text::INCORRECT_POSITION, position));
    return true;
  default:
    return sync_error(kvui::format(text::UNSUPPORTED, type));
  }
}

} // namespace

// Every callback record starts with no position, and callers set position afterwards when there is
// one; null data is ignored.
void TBR__init_optionmenu_cb_data(UICOM_toolbar_optionmenu_cb_data_t *data, int type) {
  if (data != nullptr)
    *data = {type, TBR_OPTIONMENU_NO_POSITION};
}

// Creates an unregistered record; the callbacks arrive later through TBR__register_optionmenu. The
// update hook is added once per session, even by a call that then fails as a duplicate. A second
// init with the same identifier is reported and changes nothing.
void TBR__init_optionmenu(const UICOM_toolbar_optionmenu_attributes_t *attributes) {
  if (attributes == nullptr || attributes->id == nullptr)
    return;
  if (s.update_ui == nullptr) {
    EVT_update_ui_attribute_t attr;
    EVT_init_update_ui_attributes(TBR__update_optionmenus_cb, nullptr, true, &attr);
    s.update_ui = EVT_add_update_ui_cb(&attr);
  }
  if (find(attributes->id) != nullptr) {
    kvui::report(std::source_location::current(), text::ALREADY_INITIALIZED, attributes->id);
    return;
  }
  std::unique_ptr<TBR_optionmenu_s, menu_deleter> menu(new TBR_optionmenu_s);
  menu->id = SM_string_copy(attributes->id);
  menu->label = copy_or_null(attributes->label);
  menu->tooltip = copy_or_null(attributes->tooltip != nullptr ? attributes->tooltip : attributes->label);
  menu->bitmap = SM_string_copy(attributes->bitmap != nullptr ? attributes->bitmap : NO_BITMAP);
  menu->width = attributes->width;
  menu->dimension = attributes->dimension;
  // Only the exact value TRANSLATE turns translation on; any other value, such as 2, leaves items
  // untranslated.
  menu->translate_items = attributes->translate_items == TRANSLATE;
  menu->style = attributes->style;
  menu->style_flag = attributes->style_flag;
  // The index is taken before push_back, so it equals the slot the record lands in.
  s.by_id.emplace(menu->id, s.menus.size());
  s.in_order.push_back(menu.get());
  s.menus.push_back(std::move(menu));
}

// Attaches the client callbacks to an initialized menu and returns it as the handle for every
// other call. It fails with a report for an unknown or already registered identifier, and silently
// for null data. Setting enabled and sensitive lets widget choices and playback reach the
// callbacks from now on.
TBR_optionmenu_s *TBR__register_optionmenu(const char *id, const UICOM_toolbar_optionmenu_data_t *data) {
  TBR_optionmenu_s *menu = find(id);
  if (menu == nullptr) {
    kvui::report(std::source_location::current(), text::NOT_INITIALIZED, id != nullptr ? id : "");
    return nullptr;
  }
  if (menu->registered) {
    kvui::report(std::source_location::current(), text::ALREADY_REGISTERED, id);
    return nullptr;
  }
  if (data == nullptr)
    return nullptr;
  menu->update_cb = data->update_cb;
  menu->value_cb = data->value_cb;
  menu->init_cb = data->init_cb;
  menu->list_cb = data->list_cb;
  menu->client_data = data->client_data;
  menu->registered = true;
  menu->enabled = true;
  menu->sensitive = 1;
  return menu;
}

// Drops the callbacks and client data but keeps the record, so the identifier can be registered
// again. enabled false makes TBR__optionmenu_action_cb ignore the widget, and sensitive 0 makes
// playback refuse the menu.
void TBR__unregister_optionmenu(TBR_optionmenu_s *menu) {
  if (menu == nullptr)
    return;
  if (!menu->registered) {
    kvui::report(std::source_location::current(), text::ALREADY_UNREGISTERED, menu->id);
    return;
  }
  menu->update_cb = menu->value_cb = menu->init_cb = nullptr;
  menu->client_data = nullptr;
  if (menu->action != nullptr)
    AMX__set_action_sensitivity(menu->action, false);
  menu->registered = false;
  menu->enabled = false;
  menu->no_selection = false;
  menu->sensitive = 0;
}

void TBR__clear_optionmenu_registrations() {
  // The menus and their identifiers stay: applications hold them.
  for (const auto &menu : s.menus)
    if (menu->registered)
      TBR__unregister_optionmenu(menu.get());
}

// The stored flag is what playback checks; the widget changes only for a palette that has one.
void TBR__set_optionmenu_sens(TBR_optionmenu_s *menu, bool sensitive) {
  if (!registered(menu))
    return;
  if (palette(menu) && menu->action != nullptr)
    AMX__set_action_sensitivity(menu->action, sensitive);
  menu->sensitive = sensitive ? 1 : 0;
}

// A palette accepts items once. Outside the earlier-release hook, a list menu's items reach no
// widget. All labels are copied (translated when the menu asked for it) before any pointer is
// taken, because a growing vector may move short strings and leave earlier pointers dangling.
void TBR__set_optionmenu_items(TBR_optionmenu_s *menu, int count, const char *const *labels,
                               const char *const *bitmaps) {
  if (!registered(menu))
    return;
  if (palette(menu) && palette_has_items(menu)) {
    kvui::report(std::source_location::current(), text::SET_ONCE, menu->id);
    return;
  }
  // The earlier release also sends the entries to the toolbar items that show the menu.
  if constexpr (kvui::earlier_release)
    kvui::toolbars::earlier_hooks.optionmenu_set_items(menu, -1, label_texts(count, labels));
  if (menu->action == nullptr || !palette(menu))
    return;
  std::vector<std::string> texts;
  std::vector<const char *> pointers;
  for (int i = 0; i < count; ++i) {
    const char *label = labels != nullptr && labels[i] != nullptr ? labels[i] : "";
    texts.emplace_back(menu->translate_items ? DESC_translate_string(label) : label);
  }
  for (const std::string &t : texts)
    pointers.push_back(t.c_str());
  // Any callback the action fires while its items change is ignored by TBR__optionmenu_action_cb.
  kvui::restore_on_exit<bool> quiet(menu->enabled, false);
  AMX__set_optionmenu_items(menu->action, static_cast<int>(pointers.size()), pointers.data(), bitmaps);
  // items_set stays false for an empty list, so a palette given zero items can still be given
  // items later.
  menu->items_set = count > 0;
}

// Palettes are refused before the registration check. A negative position reaches the hook as 0;
// for example, -1 becomes 0.
void TBR__insert_optionmenu_items(TBR_optionmenu_s *menu, int position, int count, const char *const *labels,
                                  const char *const *) {
  if (menu == nullptr)
    return;
  if (palette(menu)) {
    kvui::report(std::source_location::current(), text::SET_ONCE, menu->id);
    return;
  }
  if (!registered(menu))
    return;
  // The earlier release sends the entries to the toolbar items that show the menu.
  if constexpr (kvui::earlier_release)
    kvui::toolbars::earlier_hooks.optionmenu_set_items(menu, std::max(position, 0), label_texts(count, labels));
}

// Palettes refuse removal; for a list the only effect is the registration check and its report.
void TBR__remove_optionmenu_items(TBR_optionmenu_s *menu, int, int) {
  if (menu == nullptr)
    return;
  if (palette(menu)) {
    kvui::report(std::source_location::current(), text::NOT_REMOVED, menu->id);
    return;
  }
  registered(menu);
}

// Only a palette ever gets an action, so this and the visibility setter do nothing for a list
// menu.
void TBR__set_optionmenu_item_sens(TBR_optionmenu_s *menu, int index, bool sensitive) {
  if (registered(menu) && menu->action != nullptr)
    AMX__set_optionmenu_item_sensitivity(menu->action, index, sensitive);
}

void TBR__set_optionmenu_item_visibility(TBR_optionmenu_s *menu, int index, bool visible) {
  if (registered(menu) && menu->action != nullptr)
    AMX__set_optionmenu_item_visibility(menu->action, index, visible);
}

// The value is stored for any registered menu, so an action made later picks it up in
// TBR__make_optionmenu_action; a palette that already has an action is changed now.
void TBR__set_optionmenu_dimension(TBR_optionmenu_s *menu, int dimension) {
  if (!registered(menu))
    return;
  menu->dimension = static_cast<std::int16_t>(dimension);
  if (palette(menu) && menu->action != nullptr)
    AMX__set_optionmenu_dimension(menu->action, dimension);
}

// With the earlier release, the hook is told first and the index is stored even without an action.
// The no-position value marks no selection. A palette is moved with enabled held false, so the
// change is neither recorded nor passed to value_cb.
void TBR_select_optionmenu_value(TBR_optionmenu_s *menu, int index) {
  // The earlier release also sends the choice to the toolbar items that show the menu.
  if constexpr (kvui::earlier_release) {
    if (!registered(menu))
      return;
    menu->selected = index;
    kvui::toolbars::earlier_hooks.optionmenu_select(menu, index);
  }
  if (!registered(menu) || menu->action == nullptr)
    return;
  menu->selected = index;
  if (index == TBR_OPTIONMENU_NO_POSITION)
    menu->no_selection = true;
  if (palette(menu)) {
    kvui::restore_on_exit<bool> quiet(menu->enabled, false);
    AMX__select_optionmenu_value(menu->action, index);
  }
}

// Gives the menu's index in creation order; pass a null index to test only whether the menu
// exists.
bool TBR__find_optionmenu(const char *id, int *index) {
  const auto found = id != nullptr ? s.by_id.find(id) : s.by_id.end();
  if (found == s.by_id.end())
    return false;
  if (index != nullptr)
    *index = static_cast<int>(found->second);
  return true;
}

// The first lookup of a palette makes its action, so a palette gets a widget only once a toolbar
// asks for it.
TBR_optionmenu_s *TBR__find_optionmenu_by_name(const char *id) {
  TBR_optionmenu_s *menu = find(id);
  if (menu != nullptr && palette(menu) && menu->action == nullptr)
    TBR__make_optionmenu_action(menu);
  return menu;
}

// Null for an unknown identifier, for a list menu, or when the action could not be made.
AMX__action_s *TBR__ask_optionmenu_action(const char *id) {
  TBR_optionmenu_s *menu = TBR__find_optionmenu_by_name(id);
  return menu != nullptr ? menu->action : nullptr;
}

void TBR__dispatch_optionmenu_callback_ex(TBR_optionmenu_s *menu, UICOM_toolbar_optionmenu_cb_data_t *data) {
  if (menu != nullptr && data != nullptr)
    TBR__do_optionmenu_callback(menu, data);
}

// Items that carry no option menu are ignored.
void TBR__dispatch_optionmenu_callback(TBR__item_s *item, UICOM_toolbar_optionmenu_cb_data_t *data) {
  if (item != nullptr && item->optionmenu != nullptr)
    TBR__dispatch_optionmenu_callback_ex(item->optionmenu->optionmenu, data);
}

// The init callback runs in TBR__make_optionmenu_action when the action is made.
void TBR__dispatch_optionmenu_init_cb(TBR__item_s *) {}

// Reads the text after the keyword: identifier, type and position. Fewer than three fields, or a
// type or position that is not an integer, is a syntax error. The dispatch calls the client and
// also records the line again.
bool TBR__playback_optionmenu(void *, const char *arguments) {
  const std::vector<std::string_view> fields = kvui::tbr::words(arguments != nullptr ? arguments : "");
  std::int32_t type = 0;
  std::int32_t position = 0;
  if (fields.size() < 3 || !kvui::tbr::integer(fields[1], &type) || !kvui::tbr::integer(fields[2], &position))
    return sync_error(text::SYNTAX, text::INSUFFICIENT);
  const std::string id(fields[0]);
  TBR_optionmenu_s *menu = TBR__check_playback_optionmenu(id, type);
  if (menu == nullptr)
    return false;
  UICOM_toolbar_optionmenu_cb_data_t data;
  if (!TBR__read_optionmenu_cb_data(type, position, &data))
    return false;
  TBR__dispatch_optionmenu_callback_ex(menu, &data);
  return true;
}
