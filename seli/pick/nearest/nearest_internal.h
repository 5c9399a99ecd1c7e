// What the pieces of the nearest-object search share: the working list's
// addition rule, depth in a view and the ordering steps run after the walk.
#pragma once
#include <cstdint>

#include "modeldoc/model/entity_types.h"
#include "seli/pick/nearest/sel_nearest_work.h"

// The walk's list function and cell test of a nearest search, the
// admission of one measured object, and the search proper (0 or the
// kernel's error code).
bool SEL__add_object_to_list(SEL__pick_s *pick, tag_t object, tag_t true_object);
bool SEL__add_wire_to_list(SEL__pick_s *pick, tag_t object, tag_t true_object, int type);
int SEL__nearest_box_test(SEL__pick_s *pick, const double search[4], const double box[4]);
int SEL__nearest_object(SEL__nearest_work_s *work, const double position[3], KVUI_selection_s *context);
// Moves the candidates hidden behind a body to the end, marked occluded.
void handle_occluded_objects(KVUI_selection_s *context, bool confirm, bool shaded_only, SEL_list_s *list);

namespace sel_nearest {

// Bits of the pick option word (the context's second option word).
inline constexpr std::uint32_t PICK_ARCS_AT_CENTRES = 0x2;
inline constexpr std::uint32_t PICK_EVERY_CELL = 0x8;
inline constexpr std::uint32_t PICK_HIGH_PRIORITY = 0x80;
inline constexpr std::uint32_t PICK_HANDLES = 0x100;
inline constexpr std::uint32_t PICK_DISPLAY_FIRST = 0x2000;
inline constexpr std::uint32_t PICK_EVERY_SOLID_EDGE_OCCLUSION = 0x20000000;

// int_flag bit of a solid reached through the wire path.
inline constexpr std::uint16_t SOLID_BY_WIRE = 0x8000;

inline constexpr int TYPE_FACET_DRAFTING = 25;
inline constexpr int TYPE_DIMENSION = 26;
inline constexpr int TYPE_GROUP = 15;
inline constexpr int TYPE_COMPONENT = 63;
inline constexpr int TYPE_SKETCH = 134;
inline constexpr int TYPE_FACETTED_BODY = 139;
inline constexpr int TYPE_DISPLAY_OBJECT = 149;
inline constexpr int TYPE_FEATURE = 205;
inline constexpr int TYPE_ELEMENT_DISPLAY = 232;
inline constexpr int SUBTYPE_BODY = 0;
inline constexpr int SUBTYPE_FACE = 2;
inline constexpr int SUBTYPE_EDGE = 3;
// Codes of the subtype set of solids.
inline constexpr int CODE_SOLID_FEATURE = 70;
inline constexpr int CODE_SOLID_BODY = 71;
inline constexpr int CODE_SOLID_FACE = 72;
inline constexpr int CODE_SOLID_EDGE = 73;

// Distances within this of each other are equal.
inline constexpr double TIE = 1e-10;

// Adds an object to the working list or updates the record listed for it;
// add_option 0 keeps only the nearest (unless every candidate is
// collected), any other value forces the addition after the list test.
bool SEL__add_to_confirm_wlist(KVUI_selection_s *context, tag_t object, double distance,
                          const double point[3], std::uint16_t int_flag, void *appl_data, int view,
                          int add_option, SEL_list_s *list);
// View depth of a model point (larger is nearer to the eye).
double depth_in_view(int view, const double point[3]);
// The listed record takes the new one's distance and points when the new
// point lies nearer to the eye.
void SEL__update_nearer_point(SEL_selected_object_s *listed, const SEL_selected_object_s *record);

// The ordering steps, each on the candidate list.
int prune_by_priority(SEL_list_s *list, std::uint32_t pick_options, int *handles, int *high);
void SEL__sort_wf_candidates(SEL_list_s *list);
void SEL__favor_selected_handle(KVUI_selection_s *context, SEL_list_s *list);
void drafting_first(SEL_list_s *list);
void SEL__order_shape_chain(SEL__nearest_work_s *work);
void SEL__order_by_fp_priority(SEL_list_s *list);
void SEL__sort_components_by_depth(KVUI_selection_s *context, SEL_list_s *list);
void SEL__components_in_front_first(KVUI_selection_s *context, SEL_list_s *list);
void SEL__work_part_objects_first(SEL_list_s *list);
void display_objects_first(SEL_list_s *list);
void drag_only_rules(SEL_list_s *list);
void preselection_swap(KVUI_selection_s *context, SEL_list_s *list);
void continue_after_next_object(SEL_list_s *list);

// Parents of the first n candidates and of the solid candidates' bodies.
void SEL__add_parent_candidates(KVUI_selection_s *context, SEL__nearest_work_s *work, int n);
// One hit of the kernel pick with its feature set, component and feature.
void SEL__add_solid_and_parent_candidate(int kind, KVUI_selection_s *context,
                                    SEL_selected_object_s *record);

} // namespace sel_nearest
