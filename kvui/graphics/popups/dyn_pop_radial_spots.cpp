// Where an object operation's pop-up entry goes in the radial pop-up: the
// spot of the dynamic button it was made from, else its registration's.
#include <kvui/dyn_pop.h>
#include <kvui/git.h>
#include <kvui/gs.h>

namespace {

bool is_spot(int spot) { return spot >= 0 && spot < DYN_POP_RADIAL_SPOTS; }

int spot_of(const GS_dynamic_button_s *button) {
  return button->radial_spot;
}

} // namespace

void DYN_POP_assign_radial_popup_spot(DYN_POP_item_s *item, const GS_button_registration_s *registration,
                                      const GS_dynamic_button_s *button, int, int location) {
  if (item == nullptr || location != DYN_POP_RADIAL_LOCATION)
    return;
  if (item->type == DYN_POP_TOGGLE || item->type == DYN_POP_SEPARATOR || item->type == DYN_POP_CASCADE)
    item->radial_spot = DYN_POP_RADIAL_EMPTY;
  const int button_spot = button != nullptr ? spot_of(button) : DYN_POP_RADIAL_NONE;
  const int registration_spot = registration != nullptr ? registration->radial_spot : DYN_POP_RADIAL_NONE;
  if (button != nullptr && is_spot(button_spot))
    item->radial_spot = button_spot;
  else if (registration != nullptr && is_spot(registration_spot))
    item->radial_spot = registration_spot;
  else if ((button != nullptr ? button_spot : registration_spot) == DYN_POP_RADIAL_EMPTY)
    item->radial_spot = DYN_POP_RADIAL_EMPTY;
}
