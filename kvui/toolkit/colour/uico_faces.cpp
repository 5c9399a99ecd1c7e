// The picker's two faces as persistent dialogs, built at their first use and
// kept for the session: their items call the picker's controls, and every
// change of the picker shows in their fields and labels.
#include "kvui/toolkit/colour/colour_internal.h"

#include <cstring>
#include <vector>

#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include <kvui/desc.h>
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>

namespace kvui::colour {
namespace {

// Both faces share this title; only the cue passed to build differs.
constexpr const char *TITLE = "Color";
constexpr unsigned FULL_DIALOG_ID = 0x434f4c46; // distinct ids for the dialog cache
constexpr unsigned QUICK_DIALOG_ID = 0x434f4c51;

// The enumerator order is the order in which items are placed in the vector, so each value is also
// the item number used with mtChangeItemVisibility, MT_set_item_value and the callbacks. Adding an
// item means keeping the enum and the build in step. F_COUNT and Q_COUNT size the vectors.
enum full_item_t {
  F_CUBE, F_STRIP, F_MESSAGE, F_RGB, F_NUMBER, F_INHERIT, F_DESELECT, F_SELECT, F_NAME, F_BACKGROUND, F_OK_BUTTON,
  F_CANCEL, F_COUNT
};
enum quick_item_t { Q_PALETTE, Q_INHERIT, Q_DESELECT, Q_SELECT, Q_MORE, Q_NUMBER, Q_RGB, Q_NAME, Q_OK, Q_CANCEL, Q_COUNT };

// The face handles stay set after the first successful build and are reused for the rest of the
// session.
struct state_s {
  void *full = nullptr;
  void *quick = nullptr;
  // The items' application variables.
  int number = 0;
  // Sized for the longest value string plus its terminator.
  char name[KVUI_VALUE_STRING_LEN + 1] = "";
  int inherit = 0;
  int background = 0;
  // The quick face's inherit toggle has its own variable, separate from the full face's.
  int quick_inherit = 0;
};
state_s s;
// Reset only clears the pointers and values held here; the dialogs themselves are not touched by
// it.
const session_registration reg{"colour picker faces", [] { s = state_s{}; }, kvui::reset_phase::normal,
                               [] { return kvui::record_digest(s); }};

// The reason is set to value-changed before mtAskItemValue fills in the item's current value.
KVUI_value_cb_s value_of(DLG_cb_data_s *face, int item) {
  KVUI_value_cb_s value{};
  value.reason = KVUI_VALUE_CHANGED_REASON;
  mtAskItemValue(face, item, &value);
  return value;
}

// A control's step. In the earlier release a step that fails takes the
// picker down before its error goes on.
template <typename Step> int control_step(Step step) {
  // The branch is chosen at compile time. In the current release a throwing step propagates with
  // no cleanup here. The function returns 0 whenever the step completes.
  if constexpr (kvui::earlier_release) {
    try {
      step();
    } catch (...) {
      // Cleanup runs before the rethrow, so the original error still reaches the caller.
      clean_after_failed_step();
      throw;
    }
  } else {
    step();
  }
  return 0;
}

// Each control's callback: the picker does the work.
// The user goes on typing numbers: the field keeps the focus.
int on_number(DLG_cb_data_s *face, void *, void *) {
  return control_step([face] {
    number_activated(value_of(face, F_NUMBER).integer_value);
    mtSetFocusToItem(face, F_NUMBER);
  });
}
int on_name(DLG_cb_data_s *face, void *, void *) {
  return control_step([face] { name_activated(value_of(face, F_NAME).string_value); });
}
int on_background(DLG_cb_data_s *face, void *, void *) {
  return control_step([face] { background_toggled(value_of(face, F_BACKGROUND).integer_value != 0); });
}
int on_inherit(DLG_cb_data_s *face, void *, void *) {
  // One callback serves both faces. The face pointer decides which toggle item to read, because
  // Q_INHERIT and F_INHERIT are different item numbers.
  const int item = face == s.quick ? static_cast<int>(Q_INHERIT) : static_cast<int>(F_INHERIT);
  return control_step([face, item] { inherit_toggled(value_of(face, item).integer_value != 0); });
}
// These callbacks ignore which face called them, so the same button on either face does the same
// thing.
int on_select_all(DLG_cb_data_s *, void *, void *) { return control_step(select_all); }
int on_deselect_all(DLG_cb_data_s *, void *, void *) { return control_step(deselect_all); }
int on_more(DLG_cb_data_s *, void *, void *) { return control_step(more_colours); }
int on_ok(DLG_cb_data_s *, void *, void *) { return control_step(ok); }
int on_cancel(DLG_cb_data_s *, void *, void *) { return control_step(cancel); }

// Both faces are built this way, with navigation buttons off and the item array passed by count
// and pointer. build_faces treats a null result as a failed build.
void *build(const char *cue, unsigned id, std::vector<MT_item_s> &items) {
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, id);
  attributes.has_nav_buttons = false;
  return MT_create_persistent_dialog(cue, TITLE, static_cast<int>(items.size()), items.data(), &attributes, false);
}

void *build_full() {
  // Every slot is assigned below, so the vector must hold F_COUNT items in enum order.
  std::vector<MT_item_s> items(F_COUNT);
  items[F_CUBE] = item(MT_DRAWING_AREA, nullptr);
  items[F_STRIP] = item(MT_DRAWING_AREA, nullptr);
  items[F_MESSAGE] = item(MT_LABEL, "");
  items[F_RGB] = item(MT_LABEL, "RGB Value");
  // The number field, the toggles and the name field are given addresses of state_s fields as
  // their application variables.
  items[F_NUMBER] = item(MT_INTEGER, "Number", &s.number);
  // Fields act on activation, toggles on a change of value, and buttons on activation.
  on(items[F_NUMBER], KVUI_ACTIVATE_REASON, on_number);
  items[F_INHERIT] = item(MT_TOGGLE_BUTTON, "Inherit From Object", &s.inherit);
  items[F_INHERIT].pixmap = "inherit_color_from_object_lc.bmp";
  on(items[F_INHERIT], KVUI_VALUE_CHANGED_REASON, on_inherit);
  items[F_DESELECT] = item(MT_ACTION_BUTTON, "Deselect All Colors", nullptr);
  items[F_DESELECT].pixmap = "deselect_all_colors_lc.bmp";
  on(items[F_DESELECT], KVUI_ACTIVATE_REASON, on_deselect_all);
  items[F_SELECT] = item(MT_ACTION_BUTTON, "Select All Colors", nullptr);
  items[F_SELECT].pixmap = "select_all_colors_lc.bmp";
  on(items[F_SELECT], KVUI_ACTIVATE_REASON, on_select_all);
  items[F_NAME] = item(MT_STRING, "Color Name", s.name);
  on(items[F_NAME], KVUI_ACTIVATE_REASON, on_name);
  items[F_BACKGROUND] = item(MT_TOGGLE_BUTTON, "Select Background as color", &s.background);
  items[F_BACKGROUND].pixmap = "user_image_sc.bmp";
  on(items[F_BACKGROUND], KVUI_VALUE_CHANGED_REASON, on_background);
  items[F_OK_BUTTON] = item(MT_ACTION_BUTTON, "OK");
  on(items[F_OK_BUTTON], KVUI_ACTIVATE_REASON, on_ok);
  items[F_CANCEL] = item(MT_ACTION_BUTTON, "Cancel");
  on(items[F_CANCEL], KVUI_ACTIVATE_REASON, on_cancel);
  return build("Choose colors", FULL_DIALOG_ID, items);
}

void *build_quick() {
  std::vector<MT_item_s> items(Q_COUNT);
  items[Q_PALETTE] = item(MT_DRAWING_AREA, nullptr);
  items[Q_INHERIT] = item(MT_TOGGLE_BUTTON, "Inherit", &s.quick_inherit);
  on(items[Q_INHERIT], KVUI_VALUE_CHANGED_REASON, on_inherit);
  items[Q_DESELECT] = item(MT_ACTION_BUTTON, "Deselect All");
  on(items[Q_DESELECT], KVUI_ACTIVATE_REASON, on_deselect_all);
  items[Q_SELECT] = item(MT_ACTION_BUTTON, "Select All");
  on(items[Q_SELECT], KVUI_ACTIVATE_REASON, on_select_all);
  items[Q_MORE] = item(MT_ACTION_BUTTON, "More Colors");
  on(items[Q_MORE], KVUI_ACTIVATE_REASON, on_more);
  // The quick face shows the number, RGB and name as plain labels rather than editable fields;
  // show_face_texts fills them.
  items[Q_NUMBER] = item(MT_LABEL, "");
  items[Q_RGB] = item(MT_LABEL, "");
  items[Q_NAME] = item(MT_LABEL, "");
  items[Q_OK] = item(MT_ACTION_BUTTON, "OK");
  on(items[Q_OK], KVUI_ACTIVATE_REASON, on_ok);
  items[Q_CANCEL] = item(MT_ACTION_BUTTON, "Cancel");
  on(items[Q_CANCEL], KVUI_ACTIVATE_REASON, on_cancel);
  return build("Choose a color", QUICK_DIALOG_ID, items);
}

// The faces are held as void pointers, but the dialog calls take DLG_cb_data_s.
DLG_cb_data_s *handle(void *face) { return static_cast<DLG_cb_data_s *>(face); }

void set_text(void *face, int item, const std::string &text) {
  MT_set_item_value(handle(face), item, text.c_str(), false);
}

} // namespace

void on(MT_item_s &it, int reason, KVUI_cb_fn_t callback) {
  // The second entry, with KVUI_NULL_REASON, ends the list, so the item gets exactly one callback,
  // for one reason.
  const KVUI_cb_list_s list[] = {{reason, callback, nullptr, 0, 1}, {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&it, list);
}

// Only missing faces are built, so a face whose build failed is tried again on the next call. The
// result is true only when both faces exist.
bool build_faces() {
  if (s.full == nullptr)
    s.full = build_full();
  if (s.quick == nullptr)
    s.quick = build_quick();
  return s.full != nullptr && s.quick != nullptr;
}

void *face_dialog(bool full) { return full ? s.full : s.quick; }

void *face_area_widget(area_t area) {
  // The quick area lives on the quick face, while the cube and favourites areas live on the full
  // face. A face not yet built gives null.
  void *face = area == QUICK_AREA ? s.quick : s.full;
  if (face == nullptr)
    return nullptr;
  const int item = area == CUBE_AREA         ? static_cast<int>(F_CUBE)
                   : area == FAVOURITES_AREA ? static_cast<int>(F_STRIP)
                                             : static_cast<int>(Q_PALETTE);
  return MT_ask_widget_id(face, item);
}

// Uses both face handles without checking them, so build_faces must have succeeded before this is
// called.
void show_face_controls() {
  const view_s &v = view();
  // Select All and Deselect All apply only to a multiple selection, so both faces hide them for a
  // single one.
  const int multiple = v.single ? 0 : 1;
  mtChangeItemVisibility(handle(s.full), F_SELECT, multiple);
  mtChangeItemVisibility(handle(s.full), F_DESELECT, multiple);
  mtChangeItemVisibility(handle(s.quick), Q_SELECT, multiple);
  mtChangeItemVisibility(handle(s.quick), Q_DESELECT, multiple);
  mtChangeItemVisibility(handle(s.full), F_BACKGROUND, v.background_selectable ? 1 : 0);
  // Colour 0 is the background, so the number field allows 0 only when the background is
  // selectable. Otherwise its lowest value is 1.
  MT_set_spin_range(handle(s.full), F_NUMBER, v.background_selectable ? 0 : 1, COLOR_MAX_COLOR);
  // Both inherit toggles are switched off each time the controls are shown.
  int off = 0;
  MT_set_item_value(handle(s.full), F_INHERIT, &off, false);
  MT_set_item_value(handle(s.quick), Q_INHERIT, &off, false);
  int background = v.background_toggle ? 1 : 0;
  MT_set_item_value(handle(s.full), F_BACKGROUND, &background, false);
}

void show_face_texts() {
  const view_s &v = view();
  // A face is updated only while it is up and built.
  if (v.full_up && s.full != nullptr) {
    mtChangeItemLabel(handle(s.full), F_MESSAGE, v.message.c_str());
    // An empty RGB text puts back the label the item was built with.
    mtChangeItemLabel(handle(s.full), F_RGB, v.rgb_text.empty() ? "RGB Value" : v.rgb_text.c_str());
    // Empty number text leaves the field as it is. Otherwise atoi parses the text, giving 0 for
    // text that does not begin with a number.
    if (!v.number_text.empty()) {
      int number = std::atoi(v.number_text.c_str());
      MT_set_item_value(handle(s.full), F_NUMBER, &number, false);
    }
    set_text(s.full, F_NAME, v.name_text);
  }
  if (v.quick_up && s.quick != nullptr) {
    // The three quick labels are in number, RGB, name order.
    mtChangeItemLabel(handle(s.quick), Q_NUMBER, v.quick_labels[0].c_str());
    mtChangeItemLabel(handle(s.quick), Q_RGB, v.quick_labels[1].c_str());
    mtChangeItemLabel(handle(s.quick), Q_NAME, v.quick_labels[2].c_str());
  }
}

} // namespace kvui::colour
