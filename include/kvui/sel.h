// The selection model's session settings that the user interface hands on.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// Rectangle-selection methods: 0 inside, 1 outside, 2 crossing,
// 3 inside/crossing, 4 outside/crossing. The session starts with
// inside/crossing.
inline constexpr int SEL_DEFAULT_RECTANGLE_METHOD = 3;

// Keeps the rectangle method for the session.
KVUI_EXPORT void SEL_set_rectangle_method(int method);


// ---- Default selection scope ---------------------------------------------------
// The least of the selection model's scope services: the default scope and a
// stack of saved scopes, so that modes can set a scope and give the old one
// back. (Shadow scope, post filter and the rest of the scope state come with
// the selection model.)
inline constexpr int SEL_INITIAL_DEFAULT_SCOPE = 3;
inline constexpr int SEL_SCOPE_STACK_SIZE = 127;
inline constexpr int SEL_ERR_SCOPE_STACK_FULL = 930018;
inline constexpr const char *SEL_ERR_SCOPE_STACK_FULL_TEXT = "Selection scope stack not large enough";

KVUI_EXPORT int SEL_ask_default_scope();
// Saves the current scope on the stack and sets `scope`; a full stack raises
// SEL_ERR_SCOPE_STACK_FULL and changes nothing.
KVUI_EXPORT void SEL_push_default_scope(int scope);
// Restores the scope saved by the last push; with nothing saved it reports
// an internal error and changes nothing.
KVUI_EXPORT void SEL_pop_default_scope();
// Scopes saved and not yet restored.
KVUI_EXPORT int SEL_ask_scope_stack_depth();
// Clears the dynamic (mdyn) selection; answers whether there was one.
KVUI_EXPORT bool SEL_clear_mdyn_selection();


// ---- Selection records ----------------------------------------------------------
// The least of the selection model's records that dialogs carry: a selection
// context with its list of selected objects and its quick-pick candidates,
// and the list operations the toolkit uses on them.
struct SEL_selected_object_s {
  std::uint32_t tag; // the model object
  std::int32_t type;
  std::int32_t subtype;
};

// A growable list. `objects` is persistent storage the list owns;
// `num_objects` of its `size` records are in use.
struct SEL_list_s {
  SEL_selected_object_s *objects;
  std::int32_t num_objects;
  std::int32_t size;
};

// The quick-pick candidates of a context: a list and one word of state.
struct SEL_candidate_list_s {
  SEL_list_s list;
  std::int32_t word;
};

// A selection context. Its two lists belong to whoever made the context.
struct KVUI_selection_s {
  std::int32_t type;
  std::uint32_t options;
  SEL_list_s selected;
  SEL_candidate_list_s candidates;
};

// Raised by a walk over a list whose storage does not hold its objects.
inline constexpr int SEL_ERR_BAD_SELECTION_LIST = 930019;
inline constexpr const char *SEL_ERR_BAD_SELECTION_LIST_TEXT = "Selection list is not valid";

KVUI_EXPORT void SEL_initialize_selected_object(SEL_selected_object_s *object, std::uint32_t tag,
                                                int type, int subtype);
// Empties the record without freeing storage (for a record not yet in use).
KVUI_EXPORT void SEL_initialize_selection_list(SEL_list_s *list);
// Appends a copy of the object, growing the storage.
KVUI_EXPORT void SEL_add_to_list(SEL_list_s *list, const SEL_selected_object_s *object);
KVUI_EXPORT int SEL_ask_num_objects_in_list(const SEL_list_s *list);
// Steps through the list: a null *cursor gives the first object. False after
// the last. A list whose count does not fit its storage, or a cursor outside
// it, raises SEL_ERR_BAD_SELECTION_LIST.
KVUI_EXPORT bool SEL_find_next_in_list(const SEL_list_s *list, SEL_selected_object_s **cursor);
// Frees the list's storage and empties it. Nothing is highlighted yet, so
// `unhighlight` has no effect.
KVUI_EXPORT void SEL_free_list(SEL_list_s *list, bool unhighlight);

// ---- Selection-context stacks (least form) -------------------------------------
// The stacks of selection contexts, one per event-loop level. Started once
// by the toolkit's start-up; every level starts empty. (Pushing and popping
// contexts come with the selection model.)
KVUI_EXPORT void SEL_stack_init_module();
