// The point of a snap comes from the inferred-point service.
#include "featmodel/sc/sections.h"
#include "sections_internal.h"
#include <kvui/git_context.h>
#include <kvui/infer_pt.h>

int sc::sections::make_snap_point(KVUI_selection_s *context, SC_section_s *section, tag_t *point) {
  return INFER_PT_modl_create_point(GIT_ask_snap_data(context), SC_section_ask_tag(section), point);
}
