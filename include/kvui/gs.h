// The object pop-up: operations that applications register for object
// classes (a main-menubar button, or a generator of entries made at pop-up
// time), the operations valid for every object of the persistent selection,
// kept up to date while objects are selected and deselected, the MB3
// pop-up list built from them and the default action of one object.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

struct DYN_POP_manager_list_s;
struct DYN_POP_call_data_s;

// ---- Error codes (catalogue range 3290000, texts registered by GS_init_module)
inline constexpr int GS_ERROR_BASE = 3290000;
inline constexpr int GS_ERROR_RANGE = 5000;
inline constexpr int GS_ERR_NO_OPERATION = 3290001;
inline constexpr int GS_ERR_ALREADY_REGISTERED = 3290002;
inline constexpr int GS_ERR_SELECTION_STARTED = 3290003;
inline constexpr int GS_ERR_INVALID_OPERATION = 3290004;
inline constexpr int GS_ERR_INVALID_DEFAULT = 3290005;
inline constexpr int GS_ERR_BIT_MASK_CORRUPTED = 3290006;
inline constexpr int GS_ERR_MEMORY = 3290007;

inline constexpr int GS_OPERATION_TYPES = 7; // pop-up groups 0..6
inline constexpr int GS_NO_RADIAL_SPOT = 8;
inline constexpr int GS_NEVER_RADIAL = -1;
inline constexpr const char *GS_DEBUG_TOKEN = "Obj_Specific_Popup";
// The class whose sections share their neighbours' default action.
inline constexpr const char *GS_TABULAR_NOTE_SECTION_CLASS = "TABNOT_section_c";

// Where an operation is offered: anywhere, or only on the graphics window's
// MB3 pop-up (the location of the radial pop-up).
enum GS_operation_location_e : std::int32_t { GS_ANY_LOCATION = 0, GS_MB3_POPUP_LOCATION = 1 };

// ---- Entries made at pop-up time --------------------------------------------------
struct GS_dynamic_button_s {
  std::uint8_t menubar_button; // 1: a main-menubar button given by id
  std::uint8_t insensitive;
  std::int32_t id;
  char *name;                  // label; required for client buttons
  std::int32_t client_word;
  std::uint8_t toggle;
  std::uint8_t toggle_state;
  std::uint8_t separator;
  std::int32_t radial_spot;    // 0..7, -1 never radial, 8 none
};

// A client button's entry runs this with (its id, its call data record,
// the pop-up's call data).
using GS_button_cb_t = void (*)(int id, void *client_data, DYN_POP_call_data_s *call_data);

struct GS_dynamic_data_s {
  SEL_list_s *selection;
  std::int32_t button_count;
  GS_dynamic_button_s *buttons; // persistent; the pop-up frees it and the names
  char *cascade_label;          // persistent or null: all entries go into one cascade
  std::int32_t cascade_id;      // -1 before the call
  GS_button_cb_t callback;      // of the client buttons
};

// The client data of a client button's entry (persistent; freed with the
// entry's list).
struct GS_button_call_data_s {
  SEL_list_s *selection;
  std::int32_t index; // of the button in the generated array
  char *name;
  std::int32_t client_word;
};

using GS_dynamic_generation_fn_t = void (*)(GS_dynamic_data_s *data);
using GS_filter_fn_t = bool (*)(tag_t object);
using GS_dynamic_default_fn_t = bool (*)(int button_id, tag_t object);

struct GS_button_registration_s {
  std::int32_t type;              // pop-up group 0..6
  std::int32_t location;          // GS_operation_location_e
  std::uint8_t multiple;          // valid with several objects selected
  std::uint8_t outside_work_part; // valid for objects outside the work part
  std::uint8_t default_action;    // may be an object's default action (types 1, 3, 4, 6)
  GS_dynamic_generation_fn_t dynamic_generation;
  GS_filter_fn_t filter;
  GS_dynamic_default_fn_t dynamic_default_action;
  std::int32_t class_count;
  std::int32_t *classes;          // class_count object-manager class ids
  std::int32_t radial_spot;       // 0..7, -1 never radial, 8 none
};

// ---- The registry ------------------------------------------------------------------
// Clears the tracking state and registers the error texts (and, in checking
// runs, the debug token). 0.
KVUI_EXPORT int GS_init_module();
// A registration with the defaults for `class_count` classes (the caller
// fills `classes`); null for a count below 1.
KVUI_EXPORT GS_button_registration_s *GS_new_registration_node(int class_count);
// Allocates `count` dynamic buttons (menubar buttons, radial spot 8) into an
// empty data record. 0 or GS_ERR_INVALID_OPERATION.
KVUI_EXPORT int GS_init_dynamic_buttons(int count, GS_dynamic_data_s *data);
// Each takes the registration (freed when refused). 0 or a GS_ERR_ code.
KVUI_EXPORT int GS_register_operation(int button_id, GS_button_registration_s *registration,
                                      const char *op_name);
KVUI_EXPORT int GS_add_reuse_of_operation(int button_id, GS_button_registration_s *registration,
                                          const char *op_name);
KVUI_EXPORT int GS_add_classes_for_operation(int button_id, int count, const std::int32_t *classes);
KVUI_EXPORT int GS_delete_classes_for_operation(int button_id, int count, const std::int32_t *classes);
// A persistent copy (without classes; free it with SM_free) of the
// registration covering the class, or null.
KVUI_EXPORT GS_button_registration_s *GS_ask_info_of_operation(int button_id, int class_id);
KVUI_EXPORT int GS_set_info_of_operation(int button_id, const GS_button_registration_s *registration,
                                         int class_id);
KVUI_EXPORT bool GS_is_registered(int button_id);
KVUI_EXPORT int GS_deregister_all_operations();

// ---- Tracking, build and default actions ----------------------------------------------
// The objects the persistent selection gained or lost. 0 or a GS_ERR_ code.
KVUI_EXPORT int GS_process_selection(int count, const SEL_selected_object_s *objects);
KVUI_EXPORT int GS_process_deselection(int count, const SEL_selected_object_s *objects);
// Forgets the tracking state. 0.
KVUI_EXPORT int GS_cleanup();
// The pop-up of the operations valid for every tracked object (or, with
// `use_given_list`, every object of `list`) at a location: 0 with the list
// in *popup, 1 with null when nothing was offered.
KVUI_EXPORT int GS_build_popup(SEL_list_s *list, DYN_POP_manager_list_s **popup, bool use_given_list,
                               int location);
// The object's default action: true with its button id.
KVUI_EXPORT bool GS_ask_default_action(tag_t object, int *button_id);
KVUI_EXPORT bool GS_is_op_valid_for_obj(int button_id, tag_t object);
