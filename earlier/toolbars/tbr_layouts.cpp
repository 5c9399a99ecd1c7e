// Toolbar layouts per application: the entries, found by title and file
// name through an index, bound to the loaded toolbars they describe; the
// capture of a live toolbar's state and the application of a stored one.
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "earlier/toolbars/tbr_earlier_internal.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/toolbars/tbr_internal.h"
#include <kvui/layui.h>
#include <kvui/tbr.h>

namespace {

using namespace kvui::earlier_toolbars;
namespace tb = kvui::toolbars;

// Each time an application's entry array is full, its capacity grows by this many slots; for
// example, capacity 10 with count 10 becomes 20.
constexpr int ENTRY_GROWTH = 10;
// A toolbar hidden by hide-all or made unavailable does not show its real state, so capture skips
// it and leaves its entry as it was.
constexpr std::uint32_t NOT_CAPTURED_FLAGS = TBR__FLAG_HIDDEN_BY_HIDE_ALL | TBR__FLAG_UNAVAILABLE;

// Lookups for one application: entries by a key of title and file name, and entries by the toolbar
// they are bound to. The second map and each entry's tool_def are kept in step by bind and unbind.
struct index_s {
  std::unordered_map<std::string, TBR_layout_entry_s *> by_title_file;
  std::unordered_map<const TBR__toolbar_s *, TBR_layout_entry_s *> by_toolbar;
};

struct state_s {
  // std::deque keeps element addresses stable on emplace_back, so callers can hold
  // TBR_application_layouts_s pointers and index_of can compare addresses.
  std::deque<TBR_application_layouts_s> applications; // records never move
  std::deque<index_s> indexes;                        // one per application, same order
  // Maps an application name to its position in both deques; that position is the size of
  // applications when the record was made.
  std::unordered_map<std::string, std::size_t> by_name;
};
state_s s;
const kvui::session_registration reg{"earlier toolbar layouts", [] { s = state_s{}; }};

// The name without its directory ('/' or '\').
std::string_view file_name_part(std::string_view path) {
  // find_last_of takes either separator, so "a\\b/c.tbr" yields "c.tbr"; a path with no separator
  // is returned whole.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Builds the by_title_file key: the title, a newline, then the file name without its directory,
// with a null title or file counting as empty. Title "Edit" with file "/x/edit.tbr" gives
// "Edit\nedit.tbr", so the same file loaded from another directory matches the same entry.
std::string key_of(const char *title, const char *file) {
  std::string key = title != nullptr ? title : "";
  key += '\n';
  key += file_name_part(file != nullptr ? file : "");
  return key;
}

// Scans by address for a record that by_name did not find; returns null for a record not held in
// s.applications.
index_s *index_of(const TBR_application_layouts_s *application) {
  for (std::size_t i = 0; i < s.applications.size(); ++i)
    if (&s.applications[i] == application)
      return &s.indexes[i];
  return nullptr;
}

// Name lookup first, address scan second; the result is a reference, so the application must be
// one of s.applications.
index_s &checked_index(const TBR_application_layouts_s *application) {
  if (const auto found = s.by_name.find(application->name); found != s.by_name.end())
    return s.indexes[found->second];
  return *index_of(application);
}

// Releases the five owned strings before the entry itself; the caller clears the array slot and
// the index maps.
void free_entry(TBR_layout_entry_s *entry) {
  tb::free_text(entry->title);
  tb::free_text(entry->file);
  tb::free_text(entry->show_list);
  tb::free_text(entry->hide_list);
  tb::free_text(entry->checked_list);
  tb::destroy(entry);
}

// Keeps entries and toolbars paired one to one within an application. The entry's old toolbar
// loses its map record, and any other entry bound to this toolbar loses its tool_def, before the
// new pair is recorded in both directions.
void bind(TBR_application_layouts_s *application, TBR_layout_entry_s *entry, TBR__toolbar_s *toolbar) {
  index_s &index = checked_index(application);
  if (entry->tool_def != nullptr && entry->tool_def != toolbar)
    index.by_toolbar.erase(entry->tool_def);
  if (const auto found = index.by_toolbar.find(toolbar); found != index.by_toolbar.end() && found->second != entry)
    found->second->tool_def = nullptr;
  entry->tool_def = toolbar;
  index.by_toolbar[toolbar] = entry;
}

// Clears both sides of the pairing; an entry that is not bound only has tool_def reset to null.
void unbind(TBR_application_layouts_s *application, TBR_layout_entry_s *entry) {
  if (entry->tool_def != nullptr)
    checked_index(application).by_toolbar.erase(entry->tool_def);
  entry->tool_def = nullptr;
}

// The entry that describes a toolbar in an application: the bound one,
// else the one of its title and file.
TBR_layout_entry_s *entry_for(TBR_application_layouts_s *application, TBR__toolbar_s *toolbar) {
  // A null application or toolbar gives null. The title and file fallback lets a reloaded toolbar
  // find the entry its previous instance left behind.
  if (application == nullptr || toolbar == nullptr)
    return nullptr;
  if (TBR_layout_entry_s *bound = TBR__layout_find_by_toolbar(application, toolbar))
    return bound;
  return TBR__layout_find(application, toolbar->title, toolbar->file_name);
}

// Always returns an entry bound to toolbar. A newly made entry is not marked set, so callers that
// want it applied later set it themselves.
TBR_layout_entry_s *find_or_create(TBR_application_layouts_s *application, TBR__toolbar_s *toolbar) {
  TBR_layout_entry_s *entry = entry_for(application, toolbar);
  if (entry == nullptr)
    entry = TBR__layout_create(application, toolbar->title, toolbar->file_name);
  bind(application, entry, toolbar);
  return entry;
}

// The old text is freed first; new text is copied only when it is non-empty.
void set_list(char *&list, const std::string &text) {
  tb::free_text(list);
  if (!text.empty())
    list = tb::copy(text);
}

// Builds a comma-separated list with no separator before the first name: appending "a" then "b"
// gives "a,b".
void append(std::string &list, const std::string &name) {
  if (!list.empty())
    list += ',';
  list += name;
}

// Only button items whose button is a toggle count, so no other item ever enters the checked list.
bool is_toggle(const TBR__item_s *item) {
  return item->type == TBR__BUTTON_ITEM && item->button != nullptr && item->button->kind == TBR__TOGGLE_BUTTON;
}

// The views point into list's text, so the set is usable only while that text is unchanged; a null
// list gives an empty set.
std::unordered_set<std::string_view> elements_of(const char *list) {
  std::unordered_set<std::string_view> set;
  if (list != nullptr)
    for (std::string_view element : list_elements(list))
      set.insert(element);
  return set;
}

// Copies an entry's stored place into the out parameters. Returns false, writing nothing, when
// there is no entry or it was never set. default_position needs room for TBR_LAYOUT_DEFAULT_VALUES
// values.
bool fill_pos_state(const TBR_layout_entry_s *entry, const char *caption, int *docking_position,
                    std::int16_t *float_x, std::int16_t *float_y, std::int16_t *float_width,
                    std::int16_t *float_height, std::int16_t *dock_x, std::int16_t *dock_y, std::int16_t *row,
                    std::int16_t *column, std::int16_t *shown, std::int16_t *default_position) {
  if (entry == nullptr || !entry->set)
    return false;
  if (debug_dump_on())
    dump_entry(caption, entry);
  *docking_position = entry->docking_position;
  *float_x = entry->float_x;
  *float_y = entry->float_y;
  *float_width = entry->float_width;
  *float_height = entry->float_height;
  *dock_x = entry->dock_x;
  *dock_y = entry->dock_y;
  *row = entry->row;
  *column = entry->column;
  *shown = entry->shown;
  for (int i = 0; i < TBR_LAYOUT_DEFAULT_VALUES; ++i)
    default_position[i] = entry->default_position[i];
  return true;
}

} // namespace

namespace kvui::earlier_toolbars {
// Every application's layouts, in the order they were made (for the write).
std::deque<TBR_application_layouts_s> &all_applications() { return s.applications; }
} // namespace kvui::earlier_toolbars

TBR_application_layouts_s *TBR__layout_application(const char *name) {
  if (name == nullptr)
    return nullptr;
  // try_emplace records the next deque position before anything is appended. Only for a new name
  // are the record and its index appended, so both deques stay the same length and found->second
  // points at the new record.
  const auto [found, made] = s.by_name.try_emplace(name, s.applications.size());
  if (made) {
    TBR_application_layouts_s &application = s.applications.emplace_back();
    application.name = tb::copy(name);
    s.indexes.emplace_back();
  }
  return &s.applications[found->second];
}

TBR_layout_entry_s *TBR__layout_create(TBR_application_layouts_s *application, const char *title,
                                       const char *file) {
  if (application == nullptr)
    return nullptr;
  // A full array grows through the position found by name; an unknown name passes -1, which fails
  // the grow check and leaves the array unchanged.
  if (application->count == application->capacity) {
    const auto found = s.by_name.find(application->name);
    TBR__layout_grow_application(found != s.by_name.end() ? static_cast<int>(found->second) : -1);
  }
  auto *entry = tb::make<TBR_layout_entry_s>();
  entry->title = tb::copy(title != nullptr ? title : "");
  entry->file = tb::copy(file != nullptr ? file : "");
  application->entries[application->count++] = entry;
  // try_emplace keeps the first entry for a key. A second entry with the same title and file name
  // is stored in the array but never found by TBR__layout_find.
  checked_index(application).by_title_file.try_emplace(key_of(entry->title, entry->file), entry);
  return entry;
}

// Any null argument gives null. The file is reduced to its name part in the key, so the directory
// does not matter.
TBR_layout_entry_s *TBR__layout_find(TBR_application_layouts_s *application, const char *title, const char *file) {
  if (application == nullptr || title == nullptr || file == nullptr)
    return nullptr;
  const index_s &index = checked_index(application);
  const auto found = index.by_title_file.find(key_of(title, file));
  return found != index.by_title_file.end() ? found->second : nullptr;
}

TBR_layout_entry_s *TBR__layout_find_by_toolbar(TBR_application_layouts_s *application,
                                                const TBR__toolbar_s *toolbar) {
  if (application == nullptr)
    return nullptr;
  const index_s &index = checked_index(application);
  const auto found = index.by_toolbar.find(toolbar);
  return found != index.by_toolbar.end() ? found->second : nullptr;
}

// index is a position in s.applications; an out-of-range value reports an error and changes
// nothing. Slots past the old capacity are nulled before the reallocated block replaces entries.
void TBR__layout_grow_application(int index) {
  if (!ERROR_check(index >= 0 && index < static_cast<int>(s.applications.size()), "index >= 0"))
    return;
  TBR_application_layouts_s &application = s.applications[static_cast<std::size_t>(index)];
  const int grown = application.capacity + ENTRY_GROWTH;
  auto *entries = static_cast<TBR_layout_entry_s **>(SM_realloc_in_area(
      TBR__ask_area(), application.entries, sizeof(TBR_layout_entry_s *) * static_cast<std::size_t>(grown)));
  for (int i = application.capacity; i < grown; ++i)
    entries[i] = nullptr;
  application.entries = entries;
  application.capacity = grown;
}

// Frees every entry and empties both maps but keeps the record, its name, its position and its
// allocated capacity, so later creates reuse the array.
void TBR__layout_free_application(const char *name) {
  if (name == nullptr)
    return;
  const auto found = s.by_name.find(name);
  if (found == s.by_name.end())
    return;
  TBR_application_layouts_s &application = s.applications[found->second];
  for (int i = 0; i < application.count; ++i) {
    free_entry(application.entries[i]);
    application.entries[i] = nullptr;
  }
  application.count = 0;
  s.indexes[found->second] = index_s{};
}

// Records shown state and place through native_ask_place, optionally marks every default position
// unknown, then rebuilds the three item lists. It does not mark the entry set; callers do that.
void TBR__layout_capture(TBR_layout_entry_s *entry, TBR__toolbar_s *toolbar, bool reset_default) {
  if (!ERROR_check(toolbar != nullptr, "tool_def != NULL") || entry == nullptr)
    return;
  if ((toolbar->flags & NOT_CAPTURED_FLAGS) != 0)
    return;
  entry->shown = native_is_shown(toolbar) ? 1 : 0;
  native_ask_place(toolbar, entry);
  if (reset_default)
    for (std::int16_t &value : entry->default_position)
      value = TBR_LAYOUT_UNKNOWN;
  std::string show, hide, checked;
  int position = 0;
  // position is each item's zero-based place, passed with the item to item_list_name.
  for (const TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next, ++position) {
    const std::string name = item_list_name(item, position);
    // Every item goes into exactly one of show or hide by its hidden bit, and toggles that are on
    // are also added to checked.
    append((item->flags & TBR__ITEM_HIDDEN_SHOWN_BIT) == 0 ? show : hide, name);
    if (is_toggle(item) && (item->button->toggle_state & TBR__TOGGLE_ON) != 0)
      append(checked, name);
  }
  // Each stored list is replaced, so a list that comes out empty drops the old text.
  set_list(entry->show_list, show);
  set_list(entry->hide_list, hide);
  set_list(entry->checked_list, checked);
}

void TBR__layout_apply_items(TBR__toolbar_s *toolbar, TBR_layout_entry_s *entry) {
  if (!ERROR_check(toolbar != nullptr, "tool_def != NULL") || entry == nullptr)
    return;
  // A toolbar flagged for reload keeps its docking and item state; only a log line is written.
  if ((toolbar->flags & TBR__FLAG_RELOAD) != 0) {
    ERROR_lprintf("TBR::LOAD <%s> state for items not set from registry because of RELOAD\n",
                  toolbar->title != nullptr ? toolbar->title : "");
    return;
  }
  toolbar->dock = entry->docking_position;
  const auto shown = elements_of(entry->show_list);
  const auto hidden = elements_of(entry->hide_list);
  const auto checked = elements_of(entry->checked_list);
  int position = 0;
  for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next, ++position) {
    const std::string name = item_list_name(item, position);
    // An item found in neither list, such as one added after the layout was stored, keeps its
    // current hidden bit; the show list wins if a name is in both.
    if (shown.contains(name))
      item->flags &= ~TBR__ITEM_HIDDEN_SHOWN_BIT;
    else if (hidden.contains(name))
      item->flags |= TBR__ITEM_HIDDEN_SHOWN_BIT;
    // Visibility is pushed for every item, whether or not its bit changed.
    TBR__set_item_vis(toolbar, item, (item->flags & TBR__ITEM_HIDDEN_SHOWN_BIT) == 0);
    if (item->type != TBR__BUTTON_ITEM || item->button == nullptr)
      continue;
    // A toggle is on only if its name is in the checked list. Non-toggle buttons also have the on
    // bit cleared, but only toggles get the native update.
    const bool on = is_toggle(item) && checked.contains(name);
    if (on)
      item->button->toggle_state |= TBR__TOGGLE_ON;
    else
      item->button->toggle_state &= ~TBR__TOGGLE_ON;
    if (is_toggle(item))
      native_set_item_toggle(toolbar, item, on);
  }
}

// A set entry is applied to the toolbar and then bound. Otherwise an entry is found or made and
// bound without applying anything. Null and excluded toolbars are ignored.
void TBR__layout_attach_toolbar(TBR__toolbar_s *toolbar) {
  if (toolbar == nullptr || is_excluded(toolbar))
    return;
  TBR_application_layouts_s *top = top_layouts();
  if (TBR_layout_entry_s *entry = entry_for(top, toolbar); entry != nullptr && entry->set) {
    TBR__layout_apply_items(toolbar, entry);
    bind(top, entry, toolbar);
    return;
  }
  find_or_create(top, toolbar);
}

// Unbinds the toolbar in every application, since each application may hold its own entry bound to
// it.
void TBR__layout_detach_toolbar(TBR__toolbar_s *toolbar) {
  for (TBR_application_layouts_s &application : s.applications)
    if (TBR_layout_entry_s *entry = TBR__layout_find_by_toolbar(&application, toolbar))
      unbind(&application, entry);
}

// Each loaded toolbar that is not excluded and has a set entry gets that entry applied and bound.
// With create, a toolbar lacking one gets an entry captured from its present state, marked set,
// with shown forced to 0 after the capture. Without create, such toolbars are untouched.
void TBR__layout_apply_application(TBR_application_layouts_s *application, bool create) {
  if (application == nullptr)
    return;
  const TBR__loaded_tools_s *list = TBR__ask_manager_list();
  for (int i = 0; i < list->num_loaded; ++i) {
    TBR__toolbar_s *toolbar = list->tool_list[i];
    if (is_excluded(toolbar))
      continue;
    TBR_layout_entry_s *entry = entry_for(application, toolbar);
    if (entry != nullptr && entry->set) {
      TBR__layout_apply_items(toolbar, entry);
      bind(application, entry, toolbar);
    } else if (create) {
      entry = find_or_create(application, toolbar);
      TBR__layout_capture(entry, toolbar, true);
      entry->set = true;
      entry->shown = 0;
    }
  }
}

// Stores the toolbar in the top application with shown overridden by the argument. set and shown
// are written even when the capture itself is skipped for a hidden-by-hide-all or unavailable
// toolbar.
void TBR__layout_set_visibility(TBR__toolbar_s *toolbar, bool shown) {
  if (toolbar == nullptr)
    return;
  TBR_layout_entry_s *entry = find_or_create(top_layouts(), toolbar);
  TBR__layout_capture(entry, toolbar, true);
  entry->set = true;
  entry->shown = shown ? 1 : 0;
}

// Only an entry already bound to the toolbar is captured, and false is returned when there is
// none. With detach, the pairing is dropped after the capture.
bool TBR__layout_capture_toolbar(TBR__toolbar_s *toolbar, bool detach) {
  TBR_application_layouts_s *top = top_layouts();
  TBR_layout_entry_s *entry = TBR__layout_find_by_toolbar(top, toolbar);
  if (entry == nullptr)
    return false;
  TBR__layout_capture(entry, toolbar, true);
  entry->set = true;
  if (detach)
    unbind(top, entry);
  return true;
}

// Captures each loaded toolbar that is not excluded, hidden by hide-all or unavailable into the
// named application, creating the record if needed. Then the application layout is captured as
// well when the navigator-state preference is on.
void TBR__layout_capture_application(const char *name, int) {
  TBR_application_layouts_s *application = TBR__layout_application(name);
  if (application == nullptr)
    return;
  const TBR__loaded_tools_s *list = TBR__ask_manager_list();
  for (int i = 0; i < list->num_loaded; ++i) {
    TBR__toolbar_s *toolbar = list->tool_list[i];
    if (is_excluded(toolbar) || (toolbar->flags & NOT_CAPTURED_FLAGS) != 0)
      continue;
    TBR_layout_entry_s *entry = find_or_create(application, toolbar);
    TBR__layout_capture(entry, toolbar, true);
    entry->set = true;
  }
  if (LAYUI_ask_pref_navigator_state_saving() != 0)
    TBR_capture_application_layout(name);
}

// shown is written only when true is returned; on false the caller's value stays as it was.
bool TBR__layout_ask_visibility(TBR__toolbar_s *toolbar, bool *shown) {
  const TBR_layout_entry_s *entry = entry_for(top_layouts(), toolbar);
  if (entry == nullptr || !entry->set)
    return false;
  *shown = entry->shown != 0;
  return true;
}

bool TBR__layout_is_set(TBR__toolbar_s *toolbar) {
  const TBR_layout_entry_s *entry = entry_for(top_layouts(), toolbar);
  return entry != nullptr && entry->set;
}

bool TBR__ask_pos_state(TBR__toolbar_s *toolbar, int *docking_position, std::int16_t *float_x,
                        std::int16_t *float_y, std::int16_t *float_width, std::int16_t *float_height,
                        std::int16_t *dock_x, std::int16_t *dock_y, std::int16_t *row, std::int16_t *column,
                        std::int16_t *shown, std::int16_t *default_position) {
  // Reads from the top application's entry for the toolbar, whether bound or matched by title and
  // file name.
  return fill_pos_state(entry_for(top_layouts(), toolbar), "TBR__ask_pos_state", docking_position, float_x,
                        float_y, float_width, float_height, dock_x, dock_y, row, column, shown, default_position);
}

bool TBR__ask_pos_state_app(TBR__toolbar_s *toolbar, const char *application, int *docking_position,
                            std::int16_t *float_x, std::int16_t *float_y, std::int16_t *float_width,
                            std::int16_t *float_height, std::int16_t *dock_x, std::int16_t *dock_y,
                            std::int16_t *row, std::int16_t *column, std::int16_t *shown,
                            std::int16_t *default_position) {
  // An application name never made gives false without creating a record. The contains check must
  // come first, because TBR__layout_application would add the name.
  if (application == nullptr || !s.by_name.contains(application))
    return false;
  return fill_pos_state(entry_for(TBR__layout_application(application), toolbar), "TBR__ask_pos_state_app",
                        docking_position, float_x, float_y, float_width, float_height, dock_x, dock_y, row,
                        column, shown, default_position);
}
