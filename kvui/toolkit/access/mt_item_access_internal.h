// What the run-time item and dialog operations share: the three ways of
// finding an item's descriptor, the handle tests, the resize guard, the
// forwarding of operations on component items, the texts they report and
// the services of other parts of the system they rely on.
#pragma once
#include <string>
#include <type_traits>
#include <utility>

#include "basesvc/errors/error.h"
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/toolkit/components/mt_component_internal.h"
#include <kvui/mt.h>

namespace kvui::mtrt {

// ---- Reported texts ----------------------------------------------------------------
namespace text {
inline constexpr const char *NULL_HANDLE = "dialog_data is NULL";
inline constexpr const char *NULL_HANDLE_DOT = "dialog_data is NULL.";
inline constexpr const char *NULL_DESCRIPTOR = "Descriptor is NULL.";
inline constexpr const char *NOT_TEXTUAL =
    "Either widget %p is not valid, or it's not a textual descriptor.";
inline constexpr const char *ASSERT_HANDLE =
    "DLG_ask_cb_data_type((DLG_cb_data_p_t)dialogData) == DLG_DIALOG_DATA";
inline constexpr const char *ASSERT_HANDLE_LOWER =
    "DLG_ask_cb_data_type((DLG_cb_data_p_t)dialog_data) == DLG_DIALOG_DATA";
inline constexpr const char *NOT_DIALOG_DATA = "dialog_data type is not DLG_DIALOG_DATA";
inline constexpr const char *NOT_DIALOG_DATA_MULTI_LINE = "The dialog_data is not DLG_DIALOG_DATA";
inline constexpr const char *NULL_WIDGET = "descriptor->widget is NULL";
inline constexpr const char *INVALID_DIALOG_DATA = "Invalid dialog data";
} // namespace text

// ---- Checking runs -------------------------------------------------------------------
using kvui::checking;

// ---- Lookups -------------------------------------------------------------------------
// Plain: null when the dialog is not active or the item does not exist.
KVUI_descriptor_s *plain_lookup(DLG_cb_data_s *dialog_data, int item);
// Strict: a null handle is an internal error; a missing item fails the
// "descriptor" assertion (checking runs). Null means go no further.
KVUI_descriptor_s *strict_lookup(DLG_cb_data_s *dialog_data, int item);
// Reported: a null handle and a missing item are internal errors (null).
KVUI_descriptor_s *reported_lookup(DLG_cb_data_s *dialog_data, int item);
// Textual: as reported; an item that is no text item is noted and answered
// all the same.
KVUI_descriptor_s *textual_lookup(DLG_cb_data_s *dialog_data, int item);

// ---- Handle tests --------------------------------------------------------------------
// The "assert" kind: a checking-run assertion; the operation goes on.
void assert_dialog_handle(const void *dialog_data, const char *expression = text::ASSERT_HANDLE);
// The "always" kind: a null handle is reported with `null_text` and a
// dialog-bar handle with `bar_text`, in every run; false means go no further.
bool require_dialog_handle(const DLG_cb_data_s *dialog_data, const char *null_text,
                           const char *bar_text = text::NOT_DIALOG_DATA);
inline DLG_cb_data_s *as_cb_data(void *dialog_data) {
  return static_cast<DLG_cb_data_s *>(dialog_data);
}
// The dialog index of a dialog handle; DLG_NULL_DIALOG for null.
int dialog_of(const void *dialog_data);
// The tile dialog of a dialog handle; the null index when it has none.
TILE_dialog_index_t tile_dialog_of(const void *dialog_data);

// ---- Resize guard --------------------------------------------------------------------
// While it lives the dialog's window keeps (or may change) its size; the
// previous policy comes back at its end, also when the change raises. A
// dialog-bar or null handle is left alone.
class resize_guard_s {
public:
  resize_guard_s(DLG_cb_data_s *dialog_data, bool allow_resize);
  ~resize_guard_s();
  resize_guard_s(const resize_guard_s &) = delete;
  resize_guard_s &operator=(const resize_guard_s &) = delete;

private:
  DLG_cb_data_s *dialog_data_ = nullptr;
  bool previous_ = true;
};

// ---- Text-item types -----------------------------------------------------------------
bool is_textual_type(int type);

// ---- Component items -----------------------------------------------------------------
// Method ids of a component's method table that the run-time operations use.
enum component_method_t : int {
  COMPONENT_FOCUS = 30,
  COMPONENT_DEFAULT_ACTION = 33,
  COMPONENT_SET_CURSOR_POSITION = 34,
  COMPONENT_TEXT_CUT = 35,
  COMPONENT_TEXT_COPY = 36,
  COMPONENT_TEXT_PASTE = 37,
  COMPONENT_ASK_TEXT_INSERT_POSITION = 38,
  COMPONENT_SET_TEXT_INSERT_POSITION = 39,
  COMPONENT_INSERT_TEXT = 40,
  COMPONENT_ASK_MULTI_LINE_TEXT = 41,
  COMPONENT_SET_MULTI_LINE_TEXT = 42,
  COMPONENT_INSERT_TEXT_ITI = 43,
  COMPONENT_ASK_MULTI_LINE_TEXT_ITI = 44,
  COMPONENT_SET_MULTI_LINE_TEXT_ITI = 45,
  COMPONENT_TEXT_ASK_SELECTION = 46,
  COMPONENT_TEXT_ASK_SELECTION_ITI = 47,
  COMPONENT_TEXT_ASK_SELECTION_POS = 48,
  COMPONENT_TEXT_SET_SELECTION = 49,
  COMPONENT_TEXT_SET_EDITABLE = 50,
  COMPONENT_TEXT_SHOW_CURSOR = 51,
  COMPONENT_ASK_OPTION_MENU_OPTIONS = 52,
  COMPONENT_ASK_SPIN_VIS = 54,
  COMPONENT_ASK_SPIN_WRAP = 55,
  COMPONENT_SET_SPIN_VIS = 56,
  COMPONENT_SET_SPIN_WRAP = 57,
  COMPONENT_SET_SPIN_RANGE = 58,
  COMPONENT_SET_SPIN_INCREMENT = 59,
  COMPONENT_SET_SPIN_PRECISION = 60,
  COMPONENT_ASK_COLOR_INDEXES = 61,
  COMPONENT_SET_COLOR_INDEXES = 62,
};

inline bool is_component(const KVUI_descriptor_s *desc) {
  return desc != nullptr && desc->type == KVUI_BEGIN_COMPONENT;
}

// Calls method `method` of the component behind a KVUI_BEGIN_COMPONENT
// descriptor with the remaining arguments, unchanged, and answers its
// result. A descriptor without a component object, or a component type
// without that method, is reported and answers the neutral result. The
// earlier release has no components and forwards nothing.
void component_unavailable(const KVUI_descriptor_s *desc, int method);
template <typename R = void, typename... Args>
R call_component(KVUI_descriptor_s *desc, int method, Args &&...args) {
  if constexpr (!kvui::earlier_release) {
    using method_t = R (*)(MT_component_s *, std::decay_t<Args>...);
    auto *component = is_component(desc) ? static_cast<MT_component_s *>(desc->data) : nullptr;
    if (auto fn = kvui::mtc::method<method_t>(component, method))
      return fn(component, std::forward<Args>(args)...);
  }
  component_unavailable(desc, method);
  if constexpr (!std::is_void_v<R>)
    return R{};
}

// An operation on a looked-up item: none answers `none`, a component item
// goes to method `method` of its component, any other to `operation`.
template <typename R, typename Op, typename... Args>
R item_answer(KVUI_descriptor_s *desc, R none, int method, Op operation, Args... args) {
  if (desc == nullptr)
    return none;
  if (is_component(desc))
    return call_component<R>(desc, method, args...);
  return operation(desc, args...);
}

template <typename Op, typename... Args>
void on_item(KVUI_descriptor_s *desc, int method, Op operation, Args... args) {
  if (desc == nullptr)
    return;
  if (is_component(desc))
    return call_component(desc, method, args...);
  operation(desc, args...);
}

// The toolkit type of a component item and the built-in type it derives
// from; in the earlier release both are the descriptor's own.
int component_mt_type(const KVUI_descriptor_s *desc);
int component_base_mt_type(const KVUI_descriptor_s *desc);
// The component's own answers (the current release's:
// mt_item_access_current.cpp).
int component_own_mt_type(const KVUI_descriptor_s *desc);
int component_own_base_mt_type(const KVUI_descriptor_s *desc);

// ---- Menubar (mt_item_access_services.cpp) ---------------------------------------------
bool menubar_set_sensitivity(int button_id, bool sensitive);

// ---- International texts (mt_item_access_services.cpp) --------------------------------
// A TEXT_s holds its characters as a zero-terminated locale string in a
// persistent block.
std::string text_to_locale(const TEXT_s *text);
TEXT_s *text_from_locale(const char *line);
void text_free(TEXT_s *text);

} // namespace kvui::mtrt
