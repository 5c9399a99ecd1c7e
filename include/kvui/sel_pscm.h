// The persistent selection's clients hear of the user's Edit commands.
#pragma once
#include <kvui/kvui_export.h>

enum PSCM_notify_reason_e : int {
  PSCM_CLEAR = 1,
  PSCM_CLEARED = 2,
  PSCM_OBJECT_ADDED = 3,
  PSCM_OBJECT_REMOVED = 4,
  PSCM_UNDONE = 5,
  PSCM_CUT = 7,
  PSCM_COPY = 8,
  PSCM_DELETE = 9,
  PSCM_PASTE = 10,
  PSCM_PASTE_SPECIAL = 11,
  PSCM_LIST_RETAINED = 12,
  PSCM_LIST_CLEARED = 13,
  PSCM_BEFORE_CUT = 14,
  PSCM_BEFORE_COPY = 15,
  PSCM_PASTE_OFFER = 16,
  PSCM_AFTER_PASTE = 17,
  PSCM_AFTER_CUT = 18,
  PSCM_AFTER_COPY = 19,
  PSCM_PERSISTENT_ACTIVE = 20,
  PSCM_PERSISTENT_INACTIVE = 21,
  PSCM_LAST_SELECTED = 22,
  PSCM_LIST_CHANGED = 23,
};

struct KVUI_selection_s;
struct SEL_list_s;
struct SEL_selected_object_s;

// ---- Clients of the persistent selection ----
inline constexpr int PSCM_MAX_FORMATS = 10;
// Which fields of a registration are given, and behaviour bits.
inline constexpr unsigned PSCM_REG_ACCEPT_OBJECT = 0x01;
inline constexpr unsigned PSCM_REG_NOTIFY = 0x02;
inline constexpr unsigned PSCM_REG_FILTERS_PERSISTENT = 0x04;
inline constexpr unsigned PSCM_REG_FORMATS = 0x08;
inline constexpr unsigned PSCM_REG_ONLY_WHILE_ACTIVE = 0x10;
// What a client offers for its private selection.
inline constexpr unsigned PSCM_SUPPORT_CUT = 0x001;
inline constexpr unsigned PSCM_SUPPORT_COPY = 0x002;
inline constexpr unsigned PSCM_SUPPORT_DELETE = 0x004;
inline constexpr unsigned PSCM_SUPPORT_PASTE_OWN = 0x008;
inline constexpr unsigned PSCM_SUPPORT_PASTE_SPECIAL = 0x010;
inline constexpr unsigned PSCM_SUPPORT_BEFORE_CUT = 0x020;
inline constexpr unsigned PSCM_SUPPORT_BEFORE_COPY = 0x040;
inline constexpr unsigned PSCM_SUPPORT_PASTE_OFFER = 0x080;
inline constexpr unsigned PSCM_SUPPORT_AFTER_PASTE = 0x100;
inline constexpr unsigned PSCM_SUPPORT_AFTER_CUT = 0x200;
inline constexpr unsigned PSCM_SUPPORT_AFTER_COPY = 0x400;
// Insert states of a paste.
inline constexpr int PSCM_INSERT_SEARCHING = 0;
inline constexpr int PSCM_INSERT_TAKEN = 1;
inline constexpr int PSCM_INSERT_DONE = 2;
inline constexpr int PSCM_INSERT_REFUSED = 3;
// What deregistration answers: the caller's no-client value.
inline constexpr int PSCM_NO_CLIENT = -2;

struct PSCM_registration_s {
  unsigned flags;
  // 1 accept, 0 reject, anything else no opinion; may name a replacement.
  int (*accept_object)(unsigned object, unsigned *replacement);
  void (*notify)(PSCM_notify_reason_e reason, void *data);
  bool (*filters_persistent)(KVUI_selection_s *persistent);
  int n_formats;
  unsigned formats[PSCM_MAX_FORMATS];
  unsigned char format_global[PSCM_MAX_FORMATS];
};

// The client's index; -2 (nothing registered) for a null registration or a
// count of data types outside 0 to 10.
KVUI_EXPORT int PSCM_client_register(const PSCM_registration_s *registration);
KVUI_EXPORT int PSCM_client_deregister(int client);
KVUI_EXPORT void PSCM_allow_suppressed_component_selection(bool allow);
KVUI_EXPORT void PSCM_set_client_private_selection(int client, bool has_private, unsigned support);
KVUI_EXPORT void PSCM_set_client_private_insert_status(int status);
KVUI_EXPORT int PSCM_ask_client_private_insert_status();
// Runs an Edit command (1 clear, 7 to 11) for the clients; `asker` is the
// client that asks (-1 none).
KVUI_EXPORT void PSCM_notify_user_event(PSCM_notify_reason_e event, int asker);
// Selection on a client's behalf.
KVUI_EXPORT void PSCM_object_selected(const SEL_selected_object_s *object);
KVUI_EXPORT void PSCM_tag_selected(unsigned object);
KVUI_EXPORT void PSCM_tags_selected(unsigned tag_set);
KVUI_EXPORT void PSCM_object_deselected(const SEL_selected_object_s *object);
KVUI_EXPORT void PSCM_tag_deselected(unsigned object);
KVUI_EXPORT void PSCM_object_deleted(unsigned object);
// Reports of list changes (graphics interaction and inheritance).
KVUI_EXPORT void PSCM_object_added(SEL_selected_object_s *object);
KVUI_EXPORT void PSCM_object_removed(SEL_selected_object_s *object);
KVUI_EXPORT void PSCM_sel_list_activated(SEL_list_s *list);
KVUI_EXPORT void PSCM_freed_list();
KVUI_EXPORT void PSCM_notify_clients(SEL_selected_object_s *object, PSCM_notify_reason_e reason,
                                     int skip);
// Walks of a client's objects (-1: any client).
KVUI_EXPORT void PSCM_remove_all_objects(int client);
using PSCM_object_fn_t = bool (*)(unsigned object, void *data);
KVUI_EXPORT bool PSCM_for_all_client_objects(int client, bool current_list, PSCM_object_fn_t fn,
                                             void *data);
KVUI_EXPORT bool PSCM_find_next_in_list(int client, bool current_list,
                                        SEL_selected_object_s **cursor);
KVUI_EXPORT bool PSCM_is_on_list(bool current_list, unsigned object);
KVUI_EXPORT int PSCM_ask_num_objects_in_list(bool current_list);
KVUI_EXPORT bool PSCM_ask_objects_in_list(unsigned object);
KVUI_EXPORT bool PSCM_is_object_psc_specific(unsigned object);
KVUI_EXPORT bool PSCM_is_transient_selection_active();
// The callback reason "PSCM_check_for_sel_object" (made on first use); its
// listeners receive a PSCM_check_for_sel_object_s and may clear selectable.
struct PSCM_check_for_sel_object_s {
  unsigned object;
  bool selectable;
};
KVUI_EXPORT int PSCM_ask_check_for_selectable_object_reason();
KVUI_EXPORT void PSCM_reload_selection();
KVUI_EXPORT void PSCM_dump_state();
KVUI_EXPORT void PSCM_check_list();
// Whether the manager's hooks on undo and the stacks are installed.
KVUI_EXPORT bool PSCM_ask_hooks_installed();

// The selection preferences (declared with the other preferences).
#include <kvui/sel_prefs.h>

// ---- Copies of the persistent selection ----
// A selection list kept apart from the selection contexts: the records of a
// list in their order, without their flexible-priority word and without
// tool data (a record's tool data has one owner, the list that holds it).
struct SEL_om_selection_list_s;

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
