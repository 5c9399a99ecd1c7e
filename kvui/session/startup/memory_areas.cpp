// The two named areas in which dialogs live.
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/session/startup/uicom_state.h"
#include <kvui/uicom.h>
#include "kvui/base/session_state.h"

using kvui::uicom::state;

namespace {

// The areas as the allocator holds them. Kept apart from the session's
// state, which a reset clears before the areas are made afresh, so that
// the last session's areas are freed rather than left behind.
struct made_s {
  SM_area_id_t ui = SM_null_area_id;
  SM_area_id_t attr = SM_null_area_id;
};
made_s made;

SM_area_id_t standing(SM_area_id_t area, const char *name) {
  return SM_is_valid_area(area) ? area : SM_create_area(name, UICOM_AREA_GRANULE);
}

// A new session starts with empty areas: the last session's go with all
// they hold.
void make_areas_afresh() {
  for (SM_area_id_t *area : {&made.ui, &made.attr}) {
    if (SM_is_valid_area(*area))
      SM_free_area(*area);
    *area = SM_null_area_id;
  }
  UICOM_create_areas();
}

} // namespace

// Asked again while the areas stand (the toolkit's start after the
// session's own), the same areas serve.
void UICOM_create_areas() {
  made.ui = standing(made.ui, UICOM_UI_AREA_NAME);
  made.attr = standing(made.attr, UICOM_ATTR_AREA_NAME);
  state().ui_area = made.ui;
  state().attr_area = made.attr;
}

SM_area_id_t UICOM_ask_ui_area() {
  const SM_area_id_t ui_area = state().ui_area;
  ERROR_check(ui_area != SM_null_area_id, "ui_area != SM_null_area_id");
  return ui_area;
}

SM_area_id_t UICOM_ask_attr_area() {
  const SM_area_id_t attr_area = state().attr_area;
  ERROR_check(attr_area != SM_null_area_id, "attr_area != SM_null_area_id");
  return attr_area;
}

namespace {
// A started session always has its memory areas.
const kvui::session_registration session_registration{"memory areas", make_areas_afresh,
                                                      kvui::reset_phase::restart};
} // namespace
