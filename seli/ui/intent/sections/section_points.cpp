// An existing point added to a section as an extracted point, one undoable
// step: a step that fails is shown and undone.
#include <vector>

#include "basesvc/errors/error.h"
#include "featmodel/sc/sections.h"
#include "modeldoc/model/model.h"
#include "../sc_internal.h"
#include "sections_internal.h"
#include <kvui/sel_intent_sections.h>

namespace {

// An occurrence is replaced by its prototype, so the extract is made from the prototype point.
tag_t prototype_of(tag_t entity) { return OCC_is_occurrence(entity) ? OCC_ask_prototype(entity) : entity; }

} // namespace

void UI_SC_add_point_to_section(SC_section_s *section, tag_t point, double tolerance) {
  // A null section returns before any mark is set.
  if (section == nullptr)
    return;
  sc::sections::step_mark_c mark(false, sc::sections::MARK_FAILURE_TEXT);
  // A null point returns after the mark is set, so the mark is deleted with nothing rolled back.
  if (point == NULL_TAG)
    return;
  const int result = sc::sections::guarded_edit([&] {
    tag_t extracted = NULL_TAG;
    const SC_tag_t section_tag = SC_section_ask_tag(section);
    // A failed extraction ends the edit with its code and adds no collector use.
    if (const int error = POINT_create_extract(section_tag, 1, prototype_of(point), 0, &extracted); error != 0)
      return error;
    double distance = 0, chaining = 0, angle = 0;
    SC_section_ask_tolerances(section, &distance, &chaining, &angle);
    // The collector use takes the caller's tolerance, the section's distance tolerance and the
    // section's setting byte.
    SC_collector_use_s *use =
        SC_collector_use_create_for_point(extracted, tolerance, distance, SC_section_ask_setting_byte(section));
    return SC_section_add_collector_use(section, use);
  });
  if (result != 0) {
    sc::sections::show_cannot_add(result);
    mark.undo();
  }
}

// Does nothing, whatever its arguments.
void UI_modl_update_selection(bool, bool, bool) {}
