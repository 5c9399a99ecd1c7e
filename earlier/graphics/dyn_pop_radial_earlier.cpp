// This release has no radial pop-up: nothing is built, shown or chosen.
#include <kvui/dyn_pop.h>

// Reports no radial pop-up support; when the caller passes a flag it is set to true, and a null
// pointer is skipped.
bool DYN_POP_query_radial_popup_support(bool *disabled) {
  if (disabled != nullptr)
    *disabled = true;
  return false;
}
void DYN_POP_set_radial_popup_state(std::uint32_t) {}
std::uint32_t DYN_POP_query_radial_popup_state() { return 0; }
void DYN_POP_clear_radial_popup() {}
void *DYN_POP_build_radial_popup(void *, int, int, DYN_POP_manager_list_s *, bool) { return nullptr; }
void *DYN_POP_build_radial_view_popup(void *, int, int, MB_menubar_data_s *, bool) { return nullptr; }
void DYN_POP_display_radial_popup(void *) {}
bool DYN_POP_is_radial_popup_displayed(void *) { return false; }
// Both button calls answer DYN_POP_RADIAL_NONE whatever their arguments, so callers never see a
// radial entry chosen.
int DYN_POP_set_radial_popup_button(void *, int, int, bool) { return DYN_POP_RADIAL_NONE; }
int DYN_POP_dismiss_radial_popup(void *, int, int, bool) { return DYN_POP_RADIAL_NONE; }
