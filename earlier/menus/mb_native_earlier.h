// The earlier release's native menus: every native change of a menubar
// goes through the windowing layer's "MBMenuBar" table. An instance gets
// its native entry (slot 12) before it is first shown; entries come on and
// off the screen in runs of one menu (slots 1 and 0); sensitivity, toggle
// state and label follow the buttons (slots 4, 6, 7).
#pragma once
#include <kvui/mb.h>
#include <kvui/mb_edits.h>

namespace kvui::menus {
struct button_obj_s;
}

// Brings the native entries of a sorted-by-menu edit list's instances in
// line with the states to apply: entries to show are prepared (except on
// the pop-ups, menubars 1 and 2) and managed, entries to hide unmanaged
// (on the view pop-up even when not managed), in runs per menu. Each
// entry's restore state becomes 2 for a button of the configuring
// application, otherwise what the native entry showed before (a hidden
// entry of the view pop-up restores to shown).
void MB__configure_menubar_buttons(MB_button_edit_list_s *list, int application, int menubar_id);
// Takes off the native sub-menu of the cascade and of every cascade below
// it, depth first; nothing for an instance without a native entry.
void MB__unmanage_cascade_children(MB_button_instance_s *instance);
// The main menu takes no more choices.
KVUI_EXPORT void MB_disable_main_menu();
// Asks the windowing layer to bring each native entry of the chain up to
// date (cascades after their children) and clears each button's 0x4000
// attribute flag.
void MB__update_native_chain(MB_button_instance_s *first);

// Visitors of the menubar layer's walks over a button's instances
// (MB_instance_visitor_t): true stops the walk.
// `data` is a bool that takes the instance's hidden flag; stops at the
// first hidden instance.
bool MB__hidden_test_visitor(MB_button_instance_s *instance, void *data, int *result);
// Stops at the first instance that neither it nor a menu above it hides
// (`data`, when given, a bool set true then).
bool MB__visible_through_parents_visitor(MB_button_instance_s *instance, void *data, int *result);
// Stops at the instance whose button id is the int `data` points at.
bool MB__match_button_id_visitor(MB_button_instance_s *instance, void *data, int *result);
// Show or hide one instance through the menubar's configuration (a one-entry
// edit applied to its menubar); the walk goes on.
bool MB__show_instance_visitor(MB_button_instance_s *instance, void *data, int *result);
bool MB__hide_instance_visitor(MB_button_instance_s *instance, void *data, int *result);

namespace kvui::earlier {
// The native entries of a menubar's tree made afresh (the main menubar's
// replace what the layer showed) and the visible ones managed.
void native_build(MB_menubar_data_s *menubar);
// Takes a chain of instances off the screen.
void native_take_off(MB_button_instance_s *first);
// Brings an instance's native entry, and those of the menus above it, in
// line with what the menubar shows; `instances` of one menu in runs.
void native_sync(MB_button_instance_s *instance);
void native_sync_run(MB_button_instance_s *const *instances, int count);
void native_sensitivity(const kvui::menus::button_obj_s &object);
void native_toggle(const kvui::menus::button_obj_s &object);
void native_label(MB_button_instance_s *instance);
// The native side of a configuration: while one is held (between its
// begin and its end), a single change is not synced on its own; the
// configuration's edit list is applied in runs when it is released.
void native_batch_begin();
void native_batch_end();
bool native_batch_held();
// Applies an edit list natively with the states of `state_index` (0 the
// states to apply, 1 the states to restore), then brings every instance of
// the list and its menus in line.
void configure_native(MB_button_edit_list_s *list, int application, int menubar_id, int state_index);
} // namespace kvui::earlier
