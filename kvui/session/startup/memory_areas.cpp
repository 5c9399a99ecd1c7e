// The two named areas in which dialogs live.
#include "basesvc/error.h"
#include "kvui/session/startup/uicom_state.h"
#include <kvui/uicom.h>
#include "kvui/base/session_state.h"

using kvui::uicom::state;

void UICOM_create_areas() {
  state().ui_area = SM_create_area(UICOM_UI_AREA_NAME, UICOM_AREA_GRANULE);
  state().attr_area = SM_create_area(UICOM_ATTR_AREA_NAME, UICOM_AREA_GRANULE);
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
const kvui::session_registration session_registration{"memory areas", UICOM_create_areas,
                                                      kvui::reset_phase::restart};
} // namespace
