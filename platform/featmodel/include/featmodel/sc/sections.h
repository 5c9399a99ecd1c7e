// Sections of the feature-modelling library: an ordered string of curves
// and edges added by rules, with their own tolerances, kept in the undo
// journal so that rolling back to a mark puts a section back as it was.
#pragma once
#include <cstdint>
#include <vector>

#include "featmodel/sc/rules.h"

using SC_mode_t = std::int32_t;

// The section crosses itself (the rules were added all the same).
inline constexpr int SC_ERR_SELF_INTERSECTION = 670002;
// A tag that is no section.
inline constexpr int SC_ERR_NO_SECTION = 670003;
// A point added to a section lies farther than the tolerance from its ends.
inline constexpr int SC_ERR_POINT_AWAY = 670009;
// The body is not an awake sheet.
inline constexpr int SC_ERR_NOT_A_SHEET = 670062;

struct SC_section_s;
struct SC_collector_use_s;

// A section in a part with its distance, chaining and angle (degrees)
// tolerances: 0 and the section, else SC_ERR_BAD_VALUE (null).
int SC_section_create(SC_tag_t part, double distance_tolerance, double chaining_tolerance, double angle_tolerance,
                      SC_section_s **out);
void SC_section_delete(SC_section_s *section);
SC_tag_t SC_section_ask_tag(const SC_section_s *section);
SC_section_s *SC_section_of_tag(SC_tag_t tag); // null for no section

// ---- Adding and removing rules -------------------------------------------------------
// Adds each rule's collected entities in chain order (a rule's members that
// the section holds already are not added twice). With limits, the chain is
// cut at the start and end limit points (points of the model, 0 none). The
// seed and the pick point say which way an open chain runs. Returns 0,
// SC_ERR_SELF_INTERSECTION when the output now crosses itself and crossing
// is not allowed (the rules stay), or the collection's error (nothing
// added).
int SC_section__add_rules_to_section(SC_section_s *section, int count, const int *kinds,
                                     const QJ_SC_input_data_s *inputs, double chaining_tolerance,
                                     double distance_tolerance, double angle_tolerance, SC_tag_t start_limit,
                                     SC_tag_t end_limit, SC_tag_t seed, const double pick_point[3],
                                     bool self_crossing_allowed, bool journaled, SC_mode_t mode);
// Removes the rule that brought the entity in (every member of it), or only
// the entity (its rule then lists the others). 0, or SC_ERR_BAD_ENTITY when
// the section does not hold it.
int SC_section__remove_all_of_intent(SC_section_s *section, SC_tag_t entity, bool journaled, SC_mode_t mode);
int SC_section__remove_single_section_element(SC_section_s *section, SC_tag_t entity, bool journaled,
                                              SC_mode_t mode);

// ---- Section methods ------------------------------------------------------------------
// The output objects in chain order.
void SC_section_ask_output(const SC_section_s *section, std::vector<SC_tag_t> *objects);
bool SC_section_holds(const SC_section_s *section, SC_tag_t entity);
// The element standing for an entity of the output.
struct SC_section_element_s {
  SC_tag_t element;    // the element (the entity itself here)
  SC_tag_t underlying; // the model entity behind it, 0 for none
  SC_tag_t reference;  // the reference it was taken through, 0 for none
  bool is_edge_reference;
  bool is_point_entity;
};
bool SC_section_ask_element_of_entity(const SC_section_s *section, SC_tag_t entity, SC_section_element_s *element);
// Where the output crosses itself: a flag (a true crossing) and the point.
struct SC_section_crossing_s {
  bool flag;
  double point[3];
};
void SC_section_ask_self_intersections(const SC_section_s *section, std::vector<SC_section_crossing_s> *crossings);
// Whether a face is taken (a face of a body the section's edges bound).
bool SC_section_is_face_taken(const SC_section_s *section, SC_tag_t face);
// Whether a curve is one the section can take (a valid chain curve).
bool SC_section_can_take_curve(const SC_section_s *section, SC_tag_t curve);
// The place of a curve in the section: the output object standing for it
// (replacing *curve) and its middle point; false when it has none.
bool SC_section_locate_curve(const SC_section_s *section, SC_tag_t *curve, double position[3]);
// Whether a point lies within the tolerance of the section's output.
bool SC_section_point_test(const SC_section_s *section, const double point[3], double tolerance);
void SC_section_hide(SC_section_s *section);
void SC_section_show(SC_section_s *section);
bool SC_section_is_hidden(const SC_section_s *section);
int SC_section_clear(SC_section_s *section, bool journaled);
int SC_section_remove_set(SC_section_s *section, int count, const SC_tag_t *entities, bool journaled);
// Whether the section sorts its output itself after each edit.
bool SC_section_sorts_itself(const SC_section_s *section);
void SC_section_set_sorts_itself(SC_section_s *section, bool sorts);
// The two settings reported with the suggested type, and the setting byte
// given to collector uses.
void SC_section_ask_settings(const SC_section_s *section, bool *first, bool *second);
void SC_section_set_settings(SC_section_s *section, bool first, bool second);
std::uint8_t SC_section_ask_setting_byte(const SC_section_s *section);
void SC_section_ask_tolerances(const SC_section_s *section, double *distance, double *chaining, double *angle);
// The output entries made from a point added to the section.
void SC_section_ask_entries_of_point(const SC_section_s *section, SC_tag_t point, std::vector<SC_tag_t> *entries);
// The rules in force, in the order added.
int SC_section_ask_rule_count(const SC_section_s *section);
bool SC_section_ask_rule(const SC_section_s *section, int index, int *kind, const QJ_SC_input_data_s **input);

// While suspended (counted), sections do not sort their output.
void SC_skip_sorting();
void SC_unskip_sorting();
bool SC_is_sorting_skipped();

// ---- Collector uses ------------------------------------------------------------------
void SC_section__ask_sc_uses(const SC_section_s *section, std::vector<SC_collector_use_s *> *uses);
// The collector a use chains (its tag), 0 for none.
SC_tag_t SC_collector_use__ask_chained_entity(const SC_collector_use_s *use);
// A use of an extracted point with the given tolerance, the section's own
// tolerance and setting byte; the section keeps it once added.
SC_collector_use_s *SC_collector_use_create_for_point(SC_tag_t point, double tolerance, double section_tolerance,
                                                      std::uint8_t setting);
// 0, or an error (the use is then deleted).
int SC_section_add_collector_use(SC_section_s *section, SC_collector_use_s *use);

// ---- Tolerances and points by section tag ----------------------------------------------
// The journaled forms under the session's marks, the JAX_ forms under the
// data manager's; both are undone with the journal. 0, SC_ERR_NO_SECTION,
// or SC_ERR_BAD_VALUE (value kept).
int JA_SECTION_set_distance_tolerance(SC_tag_t section, double value);
int JA_SECTION_set_chaining_tolerance(SC_tag_t section, double value);
int JA_SECTION_set_angle_tolerance(SC_tag_t section, double value);
int JAX_SECTION_set_distance_tolerance(SC_tag_t section, double value);
int JAX_SECTION_set_chaining_tolerance(SC_tag_t section, double value);
int JAX_SECTION_set_angle_tolerance(SC_tag_t section, double value);
// Adds a point of the model (or of the point collection) to the section's
// output: 0 when the output is empty or one of its ends lies within the
// tolerance of the point, else SC_ERR_POINT_AWAY (nothing added).
int JA_SECTION_add_smart_point(SC_tag_t section, SC_tag_t point, double tolerance);
// An extracted point of a point, associated to the section: 0 and the point.
int POINT_create_extract(SC_tag_t section, int mode, SC_tag_t point, int option, SC_tag_t *out);
