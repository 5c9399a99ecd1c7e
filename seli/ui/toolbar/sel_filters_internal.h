// What the selection toolbar's filter boxes share among their files.
#pragma once
#include <cstdint>

#include <kvui/sel.h>

struct TBR_combobox_s;
struct UICOM_toolbar_combobox_cb_data_t;

namespace sel::filters {

// The toolbar's combo boxes: the release registers its own
// (register_boxes, one definition per release) from rows of this form.
using box_cb_t = void (*)(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *);
struct box_row_s {
  const char *id;
  const char *tooltip;
  std::int16_t width;
  std::int16_t height;
  bool second_flag; // the box offers its entries only; the name box takes typed text
  box_cb_t update, activate, init, reason4;
};
enum box_index_t { SCOPE_BOX, TYPE_BOX, LAYER_BOX, NAME_BOX, BOX_COUNT };
void register_boxes();
TBR_combobox_s *register_box(const box_row_s &row);
void set_box(int index, TBR_combobox_s *box);
TBR_combobox_s *scope_box();
// The boxes' procedures the releases share.
void nothing(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *);
void scope_activate(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *);
void scope_init(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *);
void type_init(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *);
void layer_activate(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *);
void layer_refill(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *);
void name_activate(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *);

// The registered combo boxes (null before start-up).
TBR_combobox_s *type_box();
TBR_combobox_s *layer_box();
TBR_combobox_s *name_box();

// Whether the state object has a state on, and entering or leaving one.
bool state_on(int state);
void set_state(int state, bool on);

// The filter-changed bits and the reset rule.
void set_changed(KVUI_selection_s *context, std::uint8_t bits, bool on);
void clear_changed_and_refresh(KVUI_selection_s *context);

// The context's colour set as the colour filter's bits (1 to the colour
// count), and the colour line's text.
inline constexpr int COLOUR_GROUPS = 7;

} // namespace sel::filters
