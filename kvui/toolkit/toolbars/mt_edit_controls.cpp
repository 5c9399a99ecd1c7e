// Toolbar edit controls: the fixed table of edit controls, the callbacks
// applications register for them, and the conversion between the text a
// toolbar field shows and the typed value an application works with.
#include <kvui/mt_toolbar.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <source_location>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// Only the first row is written out; the remaining rows up to MT_EC_ID_LAST_NUM are
// value-initialised.
constexpr MT_ec_attr_t EDIT_CONTROLS[MT_EC_ID_LAST_NUM] = {
    {MT_EC_WORKLAYER, 3, MT_EDIT_STRING, "KV_WORKLAYER_CONTROL", "Work Layer", "Work Layer", 0},
};

struct registration_s {
  bool registered = false;
  MT_ec_data_t data{};
};

struct state_s {
  registration_s edits[MT_EC_ID_LAST_NUM];
};
// Holds one registration slot per edit id; the session reset puts back an all-unregistered state,
// and the digest lambda records that state.
state_s s;
const kvui::session_registration reg{"toolbar edit controls", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// Checks the range without reporting anything, unlike `id_in_table`.
bool known_id(int edit_id) { return edit_id >= 0 && edit_id < MT_EC_ID_LAST_NUM; }

// The checks that guard the table in every run (the assertions are
// reported in checking runs only).
bool id_in_table(int edit_id) {
  ERROR_check(edit_id >= 0, "edit_id >= 0");
  ERROR_check(edit_id < MT_EC_ID_LAST_NUM, "edit_id < MT_EC_ID_LAST_NUM");
  return known_id(edit_id);
}

// The defaulted source location is taken at the call site, so the reports name the caller rather
// than this helper.
bool registered_id(int edit_id, std::source_location where = std::source_location::current()) {
  if (!known_id(edit_id)) {
    kvui::report(where, "edit_id <%d> is unknown", edit_id);
    return false;
  }
  if (!s.edits[edit_id].registered) {
    kvui::report(where, "edit_id <%d> is not registered", edit_id);
    return false;
  }
  return true;
}

// At most MT_EC_TEXT_LENGTH characters of `text`.
std::string bounded(const char *text) {
  // `strnlen` stops at MT_EC_TEXT_LENGTH, so a longer text is cut and an unterminated buffer of
  // that size is still read safely.
  return std::string(text, strnlen(text, MT_EC_TEXT_LENGTH));
}

// The init callback's value as the text the toolbar shows; false for a
// type that is no edit type.
bool value_as_text(MT_ec_value_s &value, std::string &text) {
  // The one extra byte holds the terminator, so `snprintf` keeps at most MT_EC_TEXT_LENGTH
  // characters of any value.
  char buffer[MT_EC_TEXT_LENGTH + 1];
  switch (value.data_type) {
  case MT_EDIT_INTEGER:
    std::snprintf(buffer, sizeof buffer, "%d", value.value.int_val);
    break;
  case MT_EDIT_REAL:
    // "%f" of a large real runs to hundreds of digits: the text is cut.
    std::snprintf(buffer, sizeof buffer, "%f", value.value.real_val);
    break;
  case MT_EDIT_STRING:
    ERROR_check(value.value.string_val != nullptr, "in_data->value.string_val != NULL");
    std::snprintf(buffer, sizeof buffer, "%s", value.value.string_val != nullptr ? value.value.string_val : "");
    // The init callback hands over its string, so it is freed here once it has been copied into
    // the buffer.
    SM_free(value.value.string_val);
    value.value.string_val = nullptr;
    break;
  default:
    return false;
  }
  text = buffer;
  return true;
}

} // namespace

// The checks only report; only a null `data` stops the fill. The second and third callbacks start
// out null.
void MT_init_edit_control_data(MT_ec_data_t *data, MT_ec_cb_t init_cb, MT_ec_cb_t action_cb,
                               MT_ec_update_ui_cb_t update_ui_cb, void *client_data) {
  ERROR_check(data != nullptr, "edit_data != NULL");
  ERROR_check(init_cb != nullptr, "init_cb != NULL");
  ERROR_check(action_cb != nullptr, "action_cb != NULL");
  ERROR_check(update_ui_cb != nullptr, "update_ui_cb != NULL");
  if (data == nullptr)
    return;
  *data = MT_ec_data_t{init_cb, action_cb, nullptr, nullptr, update_ui_cb, client_data};
}

void MT_register_edit_control(int edit_id, const MT_ec_data_t *data) {
  if (!known_id(edit_id)) {
    kvui::report(std::source_location::current(), "edit_id <%d> is unknown", edit_id);
    return;
  }
  // A second registration is rejected and the first one is kept.
  if (s.edits[edit_id].registered) {
    kvui::report(std::source_location::current(), "edit_id <%d> is already registered", edit_id);
    return;
  }
  // The init callback is not required: without it, `MT_ask_edit_ctrl_value` shows a single space.
  const bool complete = data != nullptr && data->action_cb != nullptr && data->update_ui_cb != nullptr;
  ERROR_check(data != nullptr && data->action_cb != nullptr, "edit_data->action_cb != NULL");
  ERROR_check(data != nullptr && data->update_ui_cb != nullptr, "edit_data->update_ui_cb != NULL");
  // Without these two the toolbar could not be served: nothing is kept.
  if (!complete)
    return;
  s.edits[edit_id] = {true, *data};
}

const MT_ec_attr_t *MT_ask_edit_ctrl_attributes(int edit_id) {
  return id_in_table(edit_id) ? &EDIT_CONTROLS[edit_id] : nullptr;
}

bool MT_ask_edit_ctrl_registered(const char *name, int *edit_id) {
  ERROR_check(name != nullptr, "edit_name != NULL");
  if (name == nullptr)
    return false;
  for (const MT_ec_attr_t &row : EDIT_CONTROLS) {
    if (std::strcmp(row.name, name) == 0) {
      if (edit_id != nullptr)
        *edit_id = row.edit_id;
      return true;
    }
  }
  return false;
}

void MT_set_edit_value(int edit_id, int data_type, MT_ec_value_t value) {
  if (registered_id(edit_id))
    TBR__set_edit_value(edit_id, data_type, &value);
}

void MT_set_edit_sens(int edit_id, bool sensitive) {
  if (registered_id(edit_id))
    TBR__set_edit_sens(edit_id, sensitive);
}

// Asks the init callback for a value of the table's type and hands it back as text; the text is a
// new copy the caller must free. An unregistered control shows " ". When the callback returns a
// type that is no edit type, `cb_data` is left untouched.
void MT_ask_edit_ctrl_value(int edit_id, MT_ec_cb_data_t *cb_data) {
  ERROR_check(cb_data != nullptr, "cb_data != NULL");
  if (cb_data == nullptr || !id_in_table(edit_id))
    return;
  std::string text = " ";
  const registration_s &edit = s.edits[edit_id];
  if (edit.registered && edit.data.init_cb != nullptr) {
    MT_ec_value_s value{0, EDIT_CONTROLS[edit_id].data_type, {}};
    edit.data.init_cb(edit_id, edit.data.client_data, &value);
    if (!value_as_text(value, text)) {
      kvui::report(std::source_location::current(), "Bad data value returned");
      return;
    }
  }
  cb_data->data_type = MT_EDIT_STRING;
  cb_data->text = SM_string_copy(text.c_str());
}

// For an unregistered control the toolbar field is made insensitive instead of calling anything.
void MT_dispatch_edit_ctrl_cb(int edit_id, MT_ec_cb_data_t *cb_data) {
  ERROR_check(cb_data != nullptr, "cb_data != NULL");
  if (cb_data == nullptr || !id_in_table(edit_id))
    return;
  const registration_s &edit = s.edits[edit_id];
  if (!edit.registered) {
    TBR__set_edit_sens(edit_id, false);
    return;
  }
  // An update-UI request carries no value, so no text is converted.
  if (cb_data->reason == MT_EC_UPDATE_UI_REASON) {
    ERROR_check(edit.data.update_ui_cb != nullptr, "p_edit->data.update_ui_cb != NULL");
    if (edit.data.update_ui_cb != nullptr)
      edit.data.update_ui_cb(edit_id, edit.data.client_data);
    return;
  }
  ERROR_check(cb_data->data_type == MT_EDIT_STRING, "cb_data->data_type == MT_EDIT_STRING");
  if (cb_data->data_type != MT_EDIT_STRING)
    return;
  const std::string text = bounded(cb_data->text != nullptr ? cb_data->text : "");
  MT_ec_value_s value{0, EDIT_CONTROLS[edit_id].data_type, {}};
  switch (value.data_type) {
  case MT_EDIT_INTEGER:
    // `strtol` reads leading digits and ignores the rest: "12abc" gives 12 and an empty text gives
    // 0.
    value.value.int_val = static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
    break;
  case MT_EDIT_REAL:
    value.value.real_val = std::strtod(text.c_str(), nullptr);
    break;
  case MT_EDIT_STRING:
    value.value.string_val = SM_string_copy(text.c_str());
    break;
  default:
    kvui::report(std::source_location::current(), "Unknown registered data type");
    return;
  }
  // The text made here is freed on every way out, errors included.
  kvui::on_exit free_text([&value] {
    if (value.data_type == MT_EDIT_STRING)
      SM_free(value.value.string_val);
  });
  MT_ec_cb_t callback = nullptr;
  // Any other reason still builds and frees the value but calls nothing; the second and third
  // callbacks run only if they were set, since `MT_init_edit_control_data` leaves them null.
  switch (cb_data->reason) {
  case MT_EC_ACTION_REASON:
    ERROR_check(edit.data.action_cb != nullptr, "p_edit->data.action_cb != NULL");
    callback = edit.data.action_cb;
    break;
  case MT_EC_SECOND_REASON:
    callback = edit.data.second_cb;
    break;
  case MT_EC_THIRD_REASON:
    callback = edit.data.third_cb;
    break;
  default:
    break;
  }
  if (callback != nullptr)
    callback(edit_id, edit.data.client_data, &value);
}
