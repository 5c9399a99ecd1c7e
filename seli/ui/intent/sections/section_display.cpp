// Sections on screen and in selection lists: showing a section's output
// (awake, on the work layer, shown through) and hiding it (erased and
// asleep), copying it into a list, the candidate filter that keeps a pick
// on what the active section can still take, and the marking of its
// self-intersections.
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "commonkit/stub.h"
#include "featmodel/sc/rules.h"
#include "featmodel/sc/sections.h"
#include "modeldoc/display/facet_views.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/sleep_state.h"
#include "modeldoc/display/view_table.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "../sc_internal.h"
#include "sections_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/mt_boxes.h>
#include <kvui/sel_intent_sections.h>
#include <kvui/sel_pick.h>
#include <kvui/uipos.h>

namespace {

// The marker of a self-intersection, shown in all views.
constexpr int CROSSING_MARKER = 94;
constexpr int ALL_VIEWS = -1;
constexpr int MARKER_COLOUR = 0;
constexpr int MARKER_SIZE = 4;
constexpr const char *CANNOT_ADD_TITLE = "Cannot add to section";

// A null section gives an empty vector.
std::vector<tag_t> output_of(const SC_section_s *section) {
  std::vector<tag_t> objects;
  if (section != nullptr)
    SC_section_ask_output(section, &objects);
  return objects;
}

tag_t prototype_of(tag_t entity) { return OCC_is_occurrence(entity) ? OCC_ask_prototype(entity) : entity; }

} // namespace

// The message is the decoded error, or "Error <code>" when none decodes (code 17 gives "Error
// 17"). A registered error dialog is used when there is one; otherwise a modal message dialog is
// shown.
void sc::sections::show_cannot_add(int code) {
  const char *decoded = ERROR_decode(code);
  const std::string text = decoded != nullptr ? decoded : "Error " + std::to_string(code);
  const char *lines[] = {text.c_str()};
  if (const STUB_mtErrorDialog_fn_t registered = STUB_ask_mtErrorDialog_fp()) {
    registered(CANNOT_ADD_TITLE, lines, 1, true, nullptr);
    return;
  }
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  MT_create_message_dialog(CANNOT_ADD_TITLE, lines, 1, true, ERROR_MB, nullptr, &attr);
}

// Each output object is woken and, outside context, moved to the layer `dsp451` gives. A failed
// move is logged and the object stays on its layer.
void UI_SC_section_show(SC_section_s *section, bool highlight) {
  if (section == nullptr)
    return;
  const std::vector<tag_t> objects = output_of(section);
  const bool in_context = CONTEXT_ask_in_context();
  for (tag_t object : objects) {
    RM_set_sleep_state(object, false);
    if (!in_context) {
      const int layer = dsp451();
      try {
        ES_move_to_layer(object, layer);
      } catch (const ERROR_exception_s &error) {
        // The output is shown on whatever layer it keeps.
        ERROR_lprintf("UI_SC_section_show: moving object %u to layer %d failed with %d (%s:%d)\n", object, layer,
                      error.code(), __FILE__, __LINE__);
      }
    }
    if (highlight)
      DSS_HILT_highlight_object(object);
  }
  // With no output, nothing is regenerated and no show-through is set.
  if (objects.empty())
    return;
  const int count = static_cast<int>(objects.size());
  DSS_REGEN_regen_objs_in_views(count, objects.data(), 0, nullptr);
  DSS_ATTR_set_show_through(objects.data(), count, true);
}

// Does the opposite of `UI_SC_section_show`: show-through goes off first, then each object is
// unhighlighted when asked, erased and put to sleep, all in one series of display changes.
void UI_SC_section_hide(SC_section_s *section, bool unhighlight) {
  if (section == nullptr)
    return;
  const std::vector<tag_t> objects = output_of(section);
  const int count = static_cast<int>(objects.size());
  DSS_ATTR_set_show_through(objects.data(), count, false);
  DSS_ATTR_begin_series_of_changes(count);
  for (tag_t object : objects) {
    if (unhighlight)
      DSS_HILT_do_highlighting(object, nullptr, DSS_HILT_UNHIGHLIGHT);
    gt316(object);
    RM_set_sleep_state(object, true);
  }
  DSS_ATTR_end_series_of_changes();
}

void UI_SC_section_add_output_to_sel_list(SC_section_s *section, SEL_list_s *list, bool show) {
  if (section == nullptr || list == nullptr)
    return;
  const std::vector<tag_t> objects = output_of(section);
  // Any copies already in the list are taken off first, so no output appears twice.
  if (!objects.empty())
    SEL_find_and_remove_objects_from_list(list, static_cast<int>(objects.size()), objects.data());
  for (tag_t object : objects) {
    SEL_selected_object_s record{};
    SEL_initialize_selected_object_full(&record, object);
    SEL_add_to_list(list, &record);
  }
  if (show)
    UI_SC_section_show(section, true);
}

// A feature is accepted while any of its curves is not yet in the section, and a face while the
// section has not taken it. Other solid objects are refused, except edges; invalid curves are
// refused.
bool UI_SC_section_filter_candidate(SC_section_s *section, tag_t candidate, KVUI_selection_s *context,
                                    double tolerance) {
  if (section == nullptr || candidate == NULL_TAG)
    return false;
  const tag_t prototype = prototype_of(candidate);
  if (sc::is_feature(prototype)) {
    std::vector<SC_tag_t> curves;
    SC_CURVE_ask_feature_curves(prototype, &curves);
    for (SC_tag_t curve : curves)
      if (!SC_section_holds(section, curve))
        return true;
    return false;
  }
  int type = 0, subtype = 0;
  sc::type_of(prototype, &type, &subtype);
  if (type == RM_SOLID_TYPE && subtype == sc::SUBTYPE_FACE)
    return !SC_section_is_face_taken(section, prototype);
  if (type == RM_SOLID_TYPE && subtype != sc::SUBTYPE_EDGE)
    return false;
  if (!SC_CURVE_is_valid_curve(prototype))
    return false;
  // The candidate's point nearest the pick, seen through the pick view.
  double point[3] = {0, 0, 0};
  // With a context, the pick is mapped through the pick view to the candidate's nearest point.
  // Without one, the point stays at the origin.
  if (context != nullptr) {
    double picked[3] = {0, 0, 0};
    UIPOS_in_view(context->point, context->objView, picked);
    MAP_view_to_abs(static_cast<std::uint32_t>(context->objView), picked);
    double matrix[9];
    VIEW_ask_matrix(static_cast<std::uint32_t>(context->objView), matrix);
    if (!SEL__closest_curve_point(candidate, picked, matrix, point))
      return false;
  }
  const bool held = SC_section_holds(section, prototype);
  const int gesture = context != nullptr ? SEL_ask_gesture(context) : 0;
  // On a deselect, only objects the section holds can be picked.
  if ((context != nullptr && SEL_is_deselect_gesture(context)) || gesture == KVUI_PRE_DESEL)
    return held;
  tag_t located = prototype;
  // A held curve is kept only if the section can locate it.
  if (held) {
    double position[3];
    if (!SC_section_locate_curve(section, &located, position))
      located = NULL_TAG;
  }
  // The candidate is refused when the section's point test passes for that point.
  return located != NULL_TAG && !SC_section_point_test(section, point, tolerance);
}

int UI_SC_check_and_display_self_intersections(SC_section_s *section) {
  if (section == nullptr)
    return 0;
  std::vector<SC_section_crossing_s> crossings;
  SC_section_ask_self_intersections(section, &crossings);
  for (const SC_section_crossing_s &crossing : crossings)
    if (crossing.flag)
      DSS_TEMP_display_markers(ALL_VIEWS, 1, crossing.point, CROSSING_MARKER, MARKER_COLOUR, MARKER_SIZE);
  // Only flagged crossings are marked, but any crossing at all makes the result
  // `SC_ERR_SELF_INTERSECTION`.
  return crossings.empty() ? 0 : SC_ERR_SELF_INTERSECTION;
}
