// The persistent selection's clients hear of the user's Edit commands.
#pragma once
#include <kvui/kvui_export.h>

enum PSCM_notify_reason_e : int {
  PSCM_CLEAR = 1,
  PSCM_CUT = 7,
  PSCM_COPY = 8,
  PSCM_DELETE = 9,
  PSCM_PASTE = 10,
  PSCM_PASTE_SPECIAL = 11,
};

// Sends a user event to the clients that support it; `asker` is the client
// that asks (-1 none), which is not told.
KVUI_EXPORT void PSCM_notify_user_event(PSCM_notify_reason_e event, int asker);

#include <kvui/sel_prefs.h>

// ---- Copies of the persistent selection ----
// A selection list kept apart from the selection contexts: the records of a
// list in their order, without their flexible-priority word and without
// tool data (a record's tool data has one owner, the list that holds it).
struct SEL_om_selection_list_s;
struct SEL_selected_object_s;
struct SEL_list_s;
struct KVUI_selection_s;

KVUI_EXPORT SEL_om_selection_list_s *SEL_create_om_selection_list();
KVUI_EXPORT void SEL_delete_om_selection_list(SEL_om_selection_list_s *list);
KVUI_EXPORT int SEL_ask_om_list_count(const SEL_om_selection_list_s *list);
// The tags of the entries, first to last.
KVUI_EXPORT int SEL_ask_om_list_tags(const SEL_om_selection_list_s *list, unsigned *tags,
                                     int room);
KVUI_EXPORT void SEL_clear_om_selection_list(SEL_om_selection_list_s *list);
// Appends an entry made from the record. A live object that is no modelling
// entity is not copied, unless it is one a transient selection never takes.
KVUI_EXPORT void SEL_add_to_om_list(const SEL_selected_object_s *object,
                                    SEL_om_selection_list_s *list);
// Deletes the first entry of the record's object; whether there was one.
KVUI_EXPORT bool SEL_remove_from_om_list(const SEL_selected_object_s *object,
                                         SEL_om_selection_list_s *list);
// Appends the entries of `from` to `to` and empties `from`.
KVUI_EXPORT void SEL_move_om_list(SEL_om_selection_list_s *from, SEL_om_selection_list_s *to);
KVUI_EXPORT void SEL_copy_list_to_om(SEL_list_s *list, SEL_om_selection_list_s *om_list);
// Adds the entries' objects that `list` does not hold yet (highlighting every
// entry's object when asked; with `check`, objects the persistent context
// would refuse now are unhighlighted and skipped); returns how many it added.
KVUI_EXPORT int SEL_update_list_from_om(SEL_om_selection_list_s *om_list, bool highlight,
                                        bool check, SEL_list_s *list);
// The two copies of the persistent list: the undo copy, kept in step with
// it, and the retained list, a snapshot kept while a command takes it over.
KVUI_EXPORT void SEL_set_om_psls(SEL_om_selection_list_s *persistent,
                                 SEL_om_selection_list_s *retained);
KVUI_EXPORT SEL_om_selection_list_s *SEL_ask_om_persistent_list();
KVUI_EXPORT SEL_om_selection_list_s *SEL_ask_om_retained_list();

// ---- The persistent selection list ----
// Which list: 0 the current context's selected list, 1 the persistent one.
using SEL_PSCM_apply_fn_t = void (*)(SEL_selected_object_s *object, void *data);
KVUI_EXPORT bool SEL_PSCM_pers_is_active();
KVUI_EXPORT int SEL_PSCM_for_all_in_list(int which, SEL_PSCM_apply_fn_t fn, void *data);
KVUI_EXPORT bool SEL_PSCM_find_next_in_list(int which, SEL_selected_object_s **cursor);
KVUI_EXPORT int SEL_PSCM_ask_num_objects_in_list(int which);
KVUI_EXPORT int SEL_PSCM_ask_persistent_count();
// The current context's tags in list order, in persistent memory the caller
// frees (SM_free); null and 0 without a current context.
KVUI_EXPORT int SEL_PSCM_ask_tags_in_persistent_list(unsigned **out);
KVUI_EXPORT unsigned SEL_PSCM_ask_tag_in_persistent_list(int n);
// 0 empty, 1 ordinary objects, 2 features, 3 components (by the first object).
KVUI_EXPORT int SEL_PSCM_ask_psl_obj_category();
KVUI_EXPORT bool SEL_is_obj_non_selectable(unsigned tag);
// Adds an object as the current selection mode takes it; flags: bit 1 a
// feature may stand for its member, bit 2 the object may be converted,
// bit 4 a feature is replaced by its first general object.
KVUI_EXPORT bool SEL_PSCM_add_obj_to_psl(SEL_selected_object_s *object, int flags);
KVUI_EXPORT bool SEL_PSCM_retain_psl();
KVUI_EXPORT bool SEL_PSCM_restore_psl();
KVUI_EXPORT void SEL_PSCM_clear_psls(bool unhighlight, bool report_each, bool clear_retained,
                                     bool tell_clients);
KVUI_EXPORT void SEL_PSCM_remove_tool_data();
KVUI_EXPORT bool SEL_PSCM_ask_tool_data(int where);
KVUI_EXPORT void SEL_PSCM_add_to_om_psl(const SEL_selected_object_s *object);
KVUI_EXPORT bool SEL_PSCM_remove_from_om_psl(const SEL_selected_object_s *object);
KVUI_EXPORT void SEL_PSCM_restore_undo_copy();
KVUI_EXPORT int SEL_PSCM_set_gesture_mask(int mask);

// ---- What the persistent selection's clients hear ----
KVUI_EXPORT void PSCM_persistent_selection_list_retained();
KVUI_EXPORT void PSCM_persistent_selection_list_cleared();
// Puts the client manager's selection filter back to its default.
KVUI_EXPORT void PSCM_reset_selection_filter();
