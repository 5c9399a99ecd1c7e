// The toolbar manager's list: every loaded definition, found by pointer,
// path or file-name part through indexes; loading, reloading and unloading
// (sub-toolbars first); the removals held while hiding is suspended; the
// availability archive of an application's toolbars; the suspension of
// showing; the navigator toggle names; pop-up menus made from toolbars.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/menus/toolbars/tbr_earlier_hooks.h"
#include "kvui/menus/toolbars/tbr_internal.h"
#include "winlayer/menus/tbr_dialog_tables.h"
#include <kvui/amx.h>
#include <kvui/kvtl.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_toolbar.h>
#include <kvui/tbr.h>
#include "kvui/customize/actions/amx_actions_internal.h"

using namespace kvui::toolbars;

namespace {

// The list grows by ten slots at first, then by half its size, so that a
// long list is not copied once for every ten toolbars.
constexpr std::int32_t LIST_GROWTH = 10;
constexpr const char *NOT_MANUAL_TEXT = "You can not reload a toolbar that is not loaded manually.";
// Type bits that keep a toolbar out of an application's switch.
constexpr std::uint32_t NOT_APPLICATION_TYPES = TBR__B_TOOL_TYPE_DROPDOWN | TBR__B_TOOL_TYPE_PALETTE |
                                                TBR__B_TOOL_TYPE_LIST | TBR__B_TOOL_TYPE_PANEL;

struct archive_entry_s {
  bool available;
  TBR__toolbar_s *toolbar;
};

struct state_s {
  TBR__loaded_tools_s list;
  // Order of entry: the list's order, for lookups that answer the first.
  std::unordered_map<const TBR__toolbar_s *, std::uint64_t> entered;
  std::uint64_t next_entry = 0;
  std::unordered_map<std::string, std::vector<TBR__toolbar_s *>> by_file_part;
  std::vector<TBR__toolbar_s *> hide_toolbars;
  bool suspend_show = false;
  std::vector<archive_entry_s> archive;
  std::vector<std::string> toggle_names;
  std::unordered_set<std::string> toggle_name_set;
  TBR_toolbar_list_s compat;
  TBR_dialog_table_s *dialog = nullptr;
};
// The single state instance; the registration below resets it to defaults and records its digest
// for the session.
state_s s;
// Registered in the normal reset phase, so a session reset drops every index, pending removal,
// archive entry and toggle name at once.
const kvui::session_registration reg{"toolbar manager list", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The earlier release's toolbar lists tell their own table: there none is
// asked here.
TBR_dialog_table_s *dialog_table() {
  if constexpr (kvui::earlier_release)
    return nullptr;
  else
    return kvui::window_table(s.dialog, TBR_DIALOG_TABLE);
}

// A toolbar with no file name gets the empty key, so all nameless toolbars share one bucket.
std::string index_key(const TBR__toolbar_s *toolbar) {
  return std::string(file_part(toolbar->file_name != nullptr ? toolbar->file_name : ""));
}

// The first loaded toolbar named by `text` that passes the test.
template <class Test> TBR__toolbar_s *find_named(const char *text, Test test) {
  // A null or empty name finds nothing without consulting any index.
  if (text == nullptr || *text == '\0')
    return nullptr;
  const std::string key(file_part(text));
  TBR__toolbar_s *found = nullptr;
  // Starting at the largest value lets any entry win the first comparison; keeping the lowest
  // entry makes the answer the earliest-loaded toolbar still in the list, matching a scan of the
  // list in order.
  std::uint64_t found_entry = UINT64_MAX;
  const auto look = [&](const std::string &name) {
    const auto bucket = s.by_file_part.find(name);
    if (bucket == s.by_file_part.end())
      return;
    for (TBR__toolbar_s *toolbar : bucket->second) {
      // at() relies on every toolbar in a bucket also having an entry; TBR__add_toolbar and
      // take_out_of_list update both maps together to keep that true.
      const std::uint64_t entry = s.entered.at(toolbar);
      // The bucket only narrows by file part; names_file then checks the full text against the
      // toolbar's file name before the caller's test runs.
      if (entry < found_entry && names_file(text, toolbar->file_name) && test(toolbar)) {
        found = toolbar;
        found_entry = entry;
      }
    }
  };
  look(key);
  // A name with no dot is also looked up with the toolbar extension appended, and the earliest
  // entry across both buckets wins.
  if (key.find('.') == std::string::npos)
    look(key + TBR__FILE_EXTENSION);
  return found;
}

// A toolbar is ordinary when no type bit is set at all.
bool ordinary(const TBR__toolbar_s *toolbar) { return toolbar->type == 0; }

// Must run after every change to the list or to hide_toolbars, because the view holds raw pointers
// into both and goes stale when either reallocates.
void publish_compat() {
  s.compat.toolbars = s.list.tool_list;
  s.compat.count = s.list.num_loaded;
  s.compat.removals = s.hide_toolbars.data();
  s.compat.removal_count = static_cast<int>(s.hide_toolbars.size());
}

// Removes one toolbar from the list and every index. A toolbar that is not in the list returns
// here, before any index is touched.
void take_out_of_list(TBR__toolbar_s *toolbar) {
  TBR__toolbar_s **slots = s.list.tool_list;
  const int count = s.list.num_loaded;
  const auto end = slots + count;
  const auto place = std::find(slots, end, toolbar);
  if (place == end)
    return;
  // Shifting keeps the list in entry order; the freed last slot is nulled so slots past num_loaded
  // stay null.
  std::move(place + 1, end, place);
  slots[count - 1] = nullptr;
  --s.list.num_loaded;
  s.entered.erase(toolbar);
  auto bucket = s.by_file_part.find(index_key(toolbar));
  if (bucket != s.by_file_part.end()) {
    std::erase(bucket->second, toolbar);
    if (bucket->second.empty())
      s.by_file_part.erase(bucket);
  }
  // A pending removal is nulled rather than erased so the other entries keep their positions in
  // the published view; the vector is emptied once nothing real is left in it.
  std::replace(s.hide_toolbars.begin(), s.hide_toolbars.end(), toolbar, static_cast<TBR__toolbar_s *>(nullptr));
  if (std::all_of(s.hide_toolbars.begin(), s.hide_toolbars.end(), [](auto *t) { return t == nullptr; }))
    s.hide_toolbars.clear();
  // Archive entries for this toolbar are dropped so a later restore never reaches a freed
  // definition.
  std::erase_if(s.archive, [toolbar](const archive_entry_s &entry) { return entry.toolbar == toolbar; });
  publish_compat();
}

// Registers each edit item that has a non-negative edit id, together with its toolbar.
void attach_edit_items(TBR__toolbar_s *toolbar) {
  for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next)
    if (item->edit != nullptr && item->edit->edit_id >= 0)
      TBR__add_edit_item(item->edit->edit_id, item, toolbar);
}

// Either pointer being null counts as a mismatch.
bool same_name(const char *a, const char *b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

// The toolbars an application's switch works on.
bool application_toolbar_of(const TBR__toolbar_s *toolbar, const char *application) {
  // A null application never matches, since same_name rejects null on either side.
  return (toolbar->type & NOT_APPLICATION_TYPES) == 0 && (toolbar->flags & TBR__FLAG_HIDDEN_BY_HIDE_ALL) == 0 &&
         (toolbar->load_kind & (TBR__LOADED_FROM_STARTUP | TBR__LOADED_MANUALLY)) == 0 &&
         same_name(toolbar->application, application);
}

} // namespace

namespace kvui::toolbars {

// Depth first: every dropdown's sub-toolbar is entered and built before its owner, so add_dropdown
// finds the sub's action list already made. An already loaded toolbar is not added again, but its
// edit items are attached and its bar is built once more.
void enter_read_toolbar(TBR__toolbar_s *toolbar) {
  for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next)
    if (item->dropdown != nullptr && item->dropdown->dropdown_toolbar != nullptr)
      enter_read_toolbar(item->dropdown->dropdown_toolbar);
  if (!TBR__is_loaded_toolbar(toolbar))
    TBR__add_toolbar(toolbar);
  attach_edit_items(toolbar);
  TBR__build_toolbar(toolbar);
  if constexpr (kvui::earlier_release)
    earlier_hooks.toolbar_entered(toolbar);
}

// Both sides of each link are cut before the sub goes, so the owner-link step in
// TBR__unload_toolbar finds nothing to clear. Loaded subs are unloaded, which recurses through
// their own subs; subs that were never entered are only freed.
void unload_sub_toolbars(TBR__toolbar_s *toolbar) {
  for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next) {
    if (item->dropdown == nullptr || item->dropdown->dropdown_toolbar == nullptr)
      continue;
    TBR__toolbar_s *sub = item->dropdown->dropdown_toolbar;
    item->dropdown->dropdown_toolbar = nullptr;
    item->dropdown->first_visible = nullptr;
    sub->owner_item = nullptr;
    sub->owner_toolbar = nullptr;
    if (TBR__is_loaded_toolbar(sub))
      TBR__unload_toolbar(sub);
    else
      TBR__free_toolbar(sub);
  }
}

} // namespace kvui::toolbars

// Drops all bookkeeping; the toolbars and the slot memory are not freed here.
void kvui::menus::reset_toolbar_store() { s = state_s{}; }

// ---- Lookups ----
TBR__loaded_tools_s *TBR__ask_manager_list() { return &s.list; }

TBR_toolbar_list_s *TBR__ask_toolbar_list() {
  // Republished on every ask so the caller sees the current list and pending removals.
  publish_compat();
  return &s.compat;
}

bool TBR__is_loaded_toolbar(const TBR__toolbar_s *toolbar) {
  // Membership comes from the entry map, not a scan of the list; null is never loaded.
  return toolbar != nullptr && s.entered.contains(toolbar);
}

TBR__toolbar_s *TBR__find_toolbar_by_file(const char *path) {
  // Needs both the index match and an exact match of the whole path with the file name, and only
  // ordinary toolbars qualify.
  return find_named(path, [path](const TBR__toolbar_s *toolbar) {
    return ordinary(toolbar) && same_name(toolbar->file_name, path);
  });
}

TBR__toolbar_s *TBR__find_toolbar_by_file_part(const char *text) { return find_named(text, ordinary); }

TBR__toolbar_s *TBR__find_application_toolbar_by_file_part(const char *text) {
  return find_named(text, [](const TBR__toolbar_s *toolbar) {
    // Only ordinary toolbars that were loaded as an application's qualify.
    return ordinary(toolbar) && (toolbar->load_kind & TBR__LOADED_AS_APPLICATION) != 0;
  });
}

bool TBR__is_startup_toolbar_loaded(const char *path) {
  // A null path is not loaded; the path is cut to its file part first, so a startup toolbar from
  // any directory with that file part counts.
  if (path == nullptr)
    return false;
  const std::string part(file_part(path));
  return find_named(part.c_str(), [](const TBR__toolbar_s *toolbar) {
           return (toolbar->load_kind & TBR__LOADED_FROM_STARTUP) != 0;
         }) != nullptr;
}

TBR__toolbar_s *TBR__find_toolbar_by_file_ending(const char *text) {
  // A dropdown's sub-toolbar shares its owner's file and is not meant.
  return find_named(text, [](const TBR__toolbar_s *toolbar) {
    return (toolbar->type & TBR__B_TOOL_TYPE_DROPDOWN) == 0;
  });
}

// Tries file names first, skipping dropdown sub-toolbars, then falls back to titles in list order.
// So a toolbar whose file matches beats an earlier one whose title matches.
TBR__toolbar_s *TBR__find_toolbar(const char *name) {
  if (name == nullptr)
    return nullptr;
  if (TBR__toolbar_s *toolbar = TBR__find_toolbar_by_file_ending(name))
    return toolbar;
  for (int i = 0; i < s.list.num_loaded; ++i) {
    TBR__toolbar_s *toolbar = s.list.tool_list[i];
    if ((toolbar->type & TBR__B_TOOL_TYPE_DROPDOWN) == 0 && same_name(toolbar->title, name))
      return toolbar;
  }
  return nullptr;
}

AMX__action_list_s *TBR__ask_action_list(TBR__toolbar_s *toolbar) {
  // The check reports a missing toolbar or action list; the function still returns null for a null
  // toolbar and passes a null list through.
  ERROR_check(toolbar != nullptr && toolbar->action_list != nullptr, "toolbar->action_list != NULL");
  return toolbar != nullptr ? toolbar->action_list : nullptr;
}

bool TBR__is_toolbar_available(TBR_toolbar_id *toolbar) {
  // A null toolbar counts as unavailable.
  return toolbar != nullptr && (toolbar->flags & TBR__FLAG_UNAVAILABLE) == 0;
}

// ---- Loading and unloading ----
void TBR__add_toolbar(TBR__toolbar_s *toolbar) {
  // Null and already loaded toolbars are ignored, so each toolbar is in the list at most once.
  if (toolbar == nullptr || TBR__is_loaded_toolbar(toolbar))
    return;
  if (s.list.num_loaded == s.list.num_allocations) {
    // Growth is the larger of ten slots and half the current size: 0 becomes 10, then 20, then 30,
    // then 45.
    const std::int32_t grown = s.list.num_allocations + std::max(LIST_GROWTH, s.list.num_allocations / 2);
    auto *slots = static_cast<TBR__toolbar_s **>(SM_realloc_in_area(
        TBR__ask_area(), s.list.tool_list, sizeof(TBR__toolbar_s *) * static_cast<std::size_t>(grown)));
    // New slots are nulled to keep the rule that slots past num_loaded hold null.
    std::fill(slots + s.list.num_allocations, slots + grown, nullptr);
    s.list.tool_list = slots;
    s.list.num_allocations = grown;
  }
  s.list.tool_list[s.list.num_loaded++] = toolbar;
  // The entry number and the bucket are recorded together, which find_named's at() depends on.
  s.entered[toolbar] = s.next_entry++;
  s.by_file_part[index_key(toolbar)].push_back(toolbar);
  publish_compat();
}

// Returns null when the file load reports a nonzero code; otherwise the toolbar and its
// sub-toolbars are entered and built before returning.
TBR__toolbar_s *TBR__load_new_toolbar(const char *path, bool show, int load_kind) {
  TBR__toolbar_s *toolbar = nullptr;
  if (TBR__load_toolbar_file(&toolbar, path, show, load_kind) != 0)
    return nullptr;
  enter_read_toolbar(toolbar);
  return toolbar;
}

// Order: sub-toolbars, then the earlier release's hook, then the native bar, then the list and
// indexes, then the owner's link, and only then the memory. The hook and the bar teardown
// therefore still see a complete definition.
void TBR__unload_toolbar(TBR_toolbar_id *toolbar) {
  if (!TBR__is_loaded_toolbar(toolbar))
    return;
  unload_sub_toolbars(toolbar);
  if constexpr (kvui::earlier_release)
    earlier_hooks.toolbar_leaving(toolbar);
  TBR__destroy_toolbar_bar(toolbar);
  take_out_of_list(toolbar);
  // Clears the owning dropdown's pointers so the owner does not point at the definition freed
  // next.
  if (TBR__item_s *owner = toolbar->owner_item; owner != nullptr && owner->dropdown != nullptr) {
    owner->dropdown->dropdown_toolbar = nullptr;
    owner->dropdown->first_visible = nullptr;
  }
  TBR__free_toolbar(toolbar);
}

void TBR_remove_toolbar(TBR_toolbar_id *toolbar) {
  // An unknown pointer is only noted, never dereferenced.
  if (!TBR__is_loaded_toolbar(toolbar)) {
    ERROR_note("Invalid Toolbar id passed to %s", "TBR_remove_toolbar");
    return;
  }
  // While hiding is suspended the removal is queued once, with duplicates skipped, and the toolbar
  // stays loaded and findable.
  if (MT_is_hide_toolbar_suspended()) {
    if (std::find(s.hide_toolbars.begin(), s.hide_toolbars.end(), toolbar) == s.hide_toolbars.end())
      s.hide_toolbars.push_back(toolbar);
    publish_compat();
    return;
  }
  TBR__unload_toolbar(toolbar);
}

bool TBR__reload_toolbar(TBR__toolbar_s *toolbar) {
  if (!TBR__is_loaded_toolbar(toolbar))
    return false;
  // Only manually loaded toolbars reload; an application's or a startup toolbar gets the message
  // and false.
  if ((toolbar->load_kind & (TBR__LOADED_AS_APPLICATION | TBR__LOADED_FROM_STARTUP)) != 0) {
    const char *lines[] = {NOT_MANUAL_TEXT};
    mtMessage(INFORMATION_MB, lines, 1);
    return false;
  }
  // A toolbar whose file no longer reads is unloaded: its old contents no
  // longer stand for any file.
  const std::string path = toolbar->file_name;
  // Starting from the existing toolbar makes the load fill that definition in place rather than
  // make a new one.
  TBR__toolbar_s *reloaded = toolbar;
  int code = 0;
  try {
    code = TBR__load_toolbar_file(&reloaded, path.c_str(), true, TBR__LOAD_MANUAL);
  } catch (...) {
    // On an exception the half-read toolbar is unloaded before the exception continues.
    TBR__unload_toolbar(toolbar);
    throw;
  }
  if (code != 0) {
    // After a failed read the pointer passed in has been freed; the caller only sees false.
    TBR__unload_toolbar(toolbar);
    return false;
  }
  // The toolbar is still loaded, so it is not added again; its edit items and bar are rebuilt from
  // the new contents.
  enter_read_toolbar(toolbar);
  free_text(toolbar->application);
  // A reloaded toolbar belongs to whichever application is on top at the time.
  toolbar->application = copy(AMX_ask_top_application());
  return true;
}

void TBR__unload_all_toolbars() {
  // Cleared first so no restore can reach toolbars freed below.
  s.archive.clear();
  if constexpr (kvui::earlier_release)
    for (int i = 0; i < s.list.num_loaded; ++i)
      earlier_hooks.toolbar_ending(s.list.tool_list[i]);
  // The native bars are gone by now: each definition only forgets its own.
  for (int i = 0; i < s.list.num_loaded; ++i) {
    // The first pass cuts every owner link before anything is freed, so no free in the second pass
    // meets a link into a sibling already gone.
    TBR__toolbar_s *toolbar = s.list.tool_list[i];
    toolbar->action_list = nullptr;
    if (toolbar->owner_item != nullptr && toolbar->owner_item->dropdown != nullptr)
      toolbar->owner_item->dropdown->dropdown_toolbar = nullptr;
    toolbar->owner_item = nullptr;
  }
  for (int i = 0; i < s.list.num_loaded; ++i) {
    // Each slot is nulled before its toolbar is freed.
    TBR__toolbar_s *toolbar = s.list.tool_list[i];
    s.list.tool_list[i] = nullptr;
    TBR__free_toolbar(toolbar);
  }
  // The slot memory itself goes, and the list returns to its empty state with no allocation.
  SM_free(s.list.tool_list);
  s.list = TBR__loaded_tools_s{};
  s.entered.clear();
  s.by_file_part.clear();
  s.hide_toolbars.clear();
  publish_compat();
}

// ---- Availability ----
void TBR__set_toolbar_availability(TBR__toolbar_s *toolbar, bool available, bool keep_archive) {
  if (available)
    toolbar->flags &= ~TBR__FLAG_UNAVAILABLE;
  else
    toolbar->flags |= TBR__FLAG_UNAVAILABLE;
  if (toolbar->action_list != nullptr)
    AMX__set_action_list_available(toolbar->action_list, available);
  if (!keep_archive)
    for (archive_entry_s &entry : s.archive)
      if (entry.toolbar == toolbar)
        entry.available = available;
}

void TBR__set_application_toolbars_available_decided(const char *application, bool available,
                                                     TBR__availability_decider_t decider) {
  // Turning on restores every archived toolbar that is still loaded and still the application's,
  // then empties the archive. With a null application nothing is restored, but the archive is
  // still emptied.
  if (available) {
    if (application != nullptr)
      for (const archive_entry_s &entry : s.archive)
        if (TBR__is_loaded_toolbar(entry.toolbar) && application_toolbar_of(entry.toolbar, application))
          TBR__set_toolbar_availability(entry.toolbar, entry.available, true);
    s.archive.clear();
    return;
  }
  if (application == nullptr)
    return;
  // An off switch is expected to follow an on switch; the check reports a leftover archive, which
  // is then discarded.
  ERROR_check(s.archive.empty(), "archive == NULL");
  s.archive.clear();
  // Showing is held suspended while availability changes and the earlier setting is put back
  // afterwards, so an outer suspension survives.
  const bool suspended = s.suspend_show;
  s.suspend_show = true;
  for (int i = 0; i < s.list.num_loaded; ++i) {
    TBR__toolbar_s *toolbar = s.list.tool_list[i];
    if (!application_toolbar_of(toolbar, application))
      continue;
    // Records the availability from before the switch, which the matching on switch restores.
    s.archive.push_back({TBR__is_toolbar_available(toolbar), toolbar});
    const std::string part(file_part(toolbar->file_name));
    // The decider is given the file part and decides which toolbars stay available; with no
    // decider every application toolbar becomes unavailable.
    TBR__set_toolbar_availability(toolbar, decider != nullptr && decider(part.c_str()), true);
  }
  s.suspend_show = suspended;
}

void TBR__set_application_toolbars_available(const char *application, bool available) {
  TBR__set_application_toolbars_available_decided(application, available, nullptr);
}

// ---- Suspending the showing of toolbars ----
void TBR_suspend_application_toolbars() {
  // A second suspend is reported by the check and the suspension still holds; the dialog table is
  // told 1.
  ERROR_check(!s.suspend_show, "suspend_show != 1");
  s.suspend_show = true;
  kvui::call_slot_void(dialog_table(), &TBR_dialog_table_s::suspend_toolbars, 1);
}

void TBR_resume_application_toolbars() {
  ERROR_check(s.suspend_show, "suspend_show != 0");
  s.suspend_show = false;
  // The top application's toolbars are shown before the table is told 0, in that order.
  kvui::call_slot_void(dialog_table(), &TBR_dialog_table_s::show_application_toolbars, AMX_ask_top_application());
  kvui::call_slot_void(dialog_table(), &TBR_dialog_table_s::suspend_toolbars, 0);
}

bool TBR__is_suspend_show_toolbar() { return s.suspend_show; }

// ---- Navigator toggles ----
void TBR__add_toggle_nav_menu_name(const char *name) {
  // Null names are ignored.
  if (name == nullptr)
    return;
  // The vector keeps every name in order, duplicates included; the set is what lookups use.
  s.toggle_names.emplace_back(name);
  s.toggle_name_set.insert(name);
}

bool TBR__is_toggle_nav_menu_name(const char *name) { return name != nullptr && s.toggle_name_set.contains(name); }

// ---- Pop-up menus from toolbars ----
// The entries and their labels are one block, freed at once.
TL_menu_entry_s *TBR__build_toolbar_menu(const char *file_name) {
  // Found by file ending, so dropdown sub-toolbars are never turned into menus; an unknown name
  // gives null.
  TBR__toolbar_s *toolbar = TBR__find_toolbar_by_file_ending(file_name);
  if (toolbar == nullptr)
    return nullptr;
  const auto label_of = [](const TBR__button_data_s *button) {
    // A button with no label is shown by its name.
    return std::string_view(button->label != nullptr ? button->label : button->name);
  };
  // One entry per item plus the end entry. For two buttons labelled "Open" and "Save" and a
  // separator, that is four entries, and labels_size is 5 + 5 = 10.
  const std::size_t entries_size = sizeof(TL_menu_entry_s) * (static_cast<std::size_t>(toolbar->item_count) + 1);
  std::size_t labels_size = 0;
  for (const TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next)
    if (item->type == TBR__BUTTON_ITEM)
      labels_size += label_of(item->button).size() + 1;
  // The block is zeroed, so flags start clear and each copied label is followed by a zero byte.
  auto *block = static_cast<char *>(SM_calloc_persistent(1, entries_size + labels_size));
  auto *menu = reinterpret_cast<TL_menu_entry_s *>(block);
  char *labels = block + entries_size;
  MB_menubar_data_s *menubar = MB_ask_main_menubar();
  int count = 0;
  for (const TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next) {
    TL_menu_entry_s &entry = menu[count];
    switch (item->type) {
    case TBR__BUTTON_ITEM: {
      const TBR__button_data_s *button = item->button;
      entry.type = TL_MENU_ENTRY_BUTTON;
      entry.command = MB_ask_button_id_by_name(button->name, menubar, 0);
      bool sensitive = true;
      // Sensitivity is asked only when there is a menubar and a nonzero command. A failed ask is
      // noted and the entry keeps the sensitive default.
      if (menubar != nullptr && entry.command != 0 &&
          MB_ask_sensitivity(menubar, entry.command, &sensitive) != MB_RESULT_OK)
        ERROR_note("Unable to build popup menu");
      if (!sensitive)
        entry.flags |= TL_MENU_ENTRY_INSENSITIVE;
      if (button->kind == TBR__TOGGLE_BUTTON) {
        bool on = false;
        MB_main_ask_toggle_state(entry.command, &on);
        entry.flags |= on ? TL_MENU_ENTRY_TOGGLE_ON : TL_MENU_ENTRY_TOGGLE_OFF;
      }
      const std::string_view label = label_of(button);
      // Only the characters are copied; the zeroed block supplies the terminator, and the cursor
      // moves past it.
      std::memcpy(labels, label.data(), label.size());
      entry.label = labels;
      labels += label.size() + 1;
      break;
    }
    case TBR__SEPARATOR_ITEM:
      entry.type = TL_MENU_ENTRY_SEPARATOR;
      break;
    case TBR__EDIT_ITEM:
      // Edit items take no entry: continue skips the count, so the next item reuses this slot.
      continue;
    default:
      kvui::note("Unexpected item type: %s\n", toolbar->file_name);
      // An unknown item still takes a slot, with the end type.
      entry.type = TL_MENU_ENTRY_END;
      break;
    }
    ++count;
  }
  // The end entry sits right after the last entry written.
  menu[count].type = TL_MENU_ENTRY_END;
  return menu;
}

// Entries and labels are one allocation, so a single free releases both.
void TBR__free_toolbar_menu(TL_menu_entry_s *menu) { SM_free(menu); }
