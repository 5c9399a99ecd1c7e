// Combo boxes on toolbars: applications describe a box by identifier and
// drive it by handle; the first toolbar that shows it gets its widget as a
// combobox action. The native widget's events become the application's
// callbacks, each user event is written to the macro being recorded, and
// played back into the same callbacks.
#include <kvui/tbr.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <source_location>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/session/callback.h"
#include "basesvc/memory/sm.h"
#include "kvui/menus/toolbars/tbr_earlier_hooks.h"
#include "kvui/base/guards.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/menus/toolbars/tbr_controls_internal.h"
#include <kvui/amx.h>
#include <kvui/desc.h>
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/mt_boxes.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

namespace text {
constexpr const char *ALREADY_INITIALIZED = "Combobox <%s> is already initialized";
constexpr const char *NOT_INITIALIZED = "Combobox <%s> is not initialized ";
constexpr const char *ALREADY_REGISTERED = "Combobox <%s> is already registered";
constexpr const char *ALREADY_UNREGISTERED = "Combobox <%s> is already unregistered";
constexpr const char *NOT_REGISTERED = "Combobox <%s> is not registered";
constexpr const char *NOT_ITI = "Combobox <%s> is not registered as an ITI";
constexpr const char *MUST_USE_ITI = "Combobox <%s> is registered as iti, you must use TEXT_p_t";
// The three lines of the warning TBR__confirm_text_loss shows.
constexpr const char *LOSS_LINES[] = {"Some text was in another language.",
                                      "Continuing will cause this text to be lost.", "Do you want to continue?"};
constexpr const char *SYNTAX = "Macro syntax is incorrect.";
constexpr const char *INSUFFICIENT = "Macro line has insufficient parameters.";
constexpr const char *INCORRECT_TYPE = "Incorrect callback type <%d> for Combobox %s";
constexpr const char *NOT_AVAILABLE = "The Combobox control with id = <%s> is not available";
constexpr const char *OTHER_STATE = "Have you run the macro at a different state?";
constexpr const char *INCOMPLETE_FILE = "Incomplete macro file.";
constexpr const char *INVALID_KEYWORD = "The macro line has an invalid key word. ";
constexpr const char *INCOMPLETE_LINE = "Incomplete line.";
constexpr const char *NOT_LOCALE = "Failed to convert recorded data to locale.";
constexpr const char *LIST_LINES = "Incorrect number of lines %d or position <%d> for this callback type.";
constexpr const char *UNSUPPORTED = "Unsupported callback reason %d.";
constexpr const char *FREEING_TEXT = "Freeing TEXT_p_t...\n";
} // namespace text

// Head of a recorded line: "COMBO <id> <type> <position> <piece count>". TBR__playback_combobox
// reads the four fields after the keyword.
constexpr const char *COMBO_KEYWORD = "COMBO";
// Each piece of a recorded text follows the head on its own LINE line, in quotes.
constexpr const char *LINE_KEYWORD = "LINE";
// When this callback reason fires, terminating is set, and the update pass stops calling boxes.
constexpr const char *TERMINATE_REASON = "KVII: terminate";
// A recorded text goes in pieces of this many characters, one line each.
constexpr std::size_t PIECE_LENGTH = 100;
// The longest recorded control line.
constexpr std::size_t MACRO_LINE_LENGTH = 1023;
constexpr char QUOTE = '"';
// Sizes the widget is given when the box asks for none.
constexpr int DEFAULT_WIDTH = 8;
// The widget's list size when the box's height is not positive.
constexpr int DEFAULT_LIST_SIZE = 8;
// Passed as the widget's text limit when the box has no positive limit.
constexpr int NO_LIMIT = 0;
// Position used for edit-end events, both live and recorded.
constexpr int EDIT_NO_POSITION = -1;

// Frees the four strings the box's fields hold, then the box itself. Boxes are owned only through
// s.boxes.
struct box_deleter {
  void operator()(TBR_combobox_s *box) const {
    SM_free(box->id);
    SM_free(box->label);
    SM_free(box->tooltip);
    SM_free(box->value);
    delete box;
  }
};

struct state_s {
  // In the order initialised; an identifier stays taken for the session.
  std::vector<std::unique_ptr<TBR_combobox_s, box_deleter>> boxes;
  // Raw pointers stay valid while boxes grows, because each box lives in its own heap allocation
  // owned by a unique_ptr.
  std::vector<TBR_combobox_s *> in_order; // the same, for the update pass
  // Maps an identifier to its index in boxes; TBR__find_combobox hands that index out.
  std::unordered_map<std::string, std::size_t> by_id;
  // Added once, by the first TBR__init_combobox.
  EVT_registered_update_ui_s *update_ui = nullptr;
  bool terminate_registered = false;
  bool terminating = false;
};
state_s s;
const kvui::session_registration reg{"toolbar combo boxes", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

char *copy_or_null(const char *text) { return text != nullptr ? SM_string_copy(text) : nullptr; }

// A null or unknown id gives null without any report.
TBR_combobox_s *find(const char *id) {
  if (id == nullptr)
    return nullptr;
  const auto found = s.by_id.find(id);
  return found != s.by_id.end() ? s.boxes[found->second].get() : nullptr;
}

// The default argument takes the caller's source location, so the report points to the public
// function that failed. A null box fails without a report.
bool registered(TBR_combobox_s *box, std::source_location where = std::source_location::current()) {
  if (box == nullptr)
    return false;
  if (!box->registered) {
    kvui::report(where, text::NOT_REGISTERED, box->id);
    return false;
  }
  return true;
}

bool registered_iti(TBR_combobox_s *box, std::source_location where = std::source_location::current()) {
  if (!registered(box, where))
    return false;
  if (!box->international) {
    kvui::report(where, text::NOT_ITI, box->id);
    return false;
  }
  return true;
}

// The tooltip is preferred over the label and translated; with neither set the title is "".
const char *title_of(const TBR_combobox_s *box) {
  const char *title = box->tooltip != nullptr ? box->tooltip : box->label;
  return title != nullptr ? DESC_translate_string(title) : "";
}

// ---- Texts ----
// An international text in the locale; false when characters were lost on
// the way (a text of this build is held in the locale already).
bool to_locale(const void *text, std::string *out) {
  *out = kvui::tbr::locale_of(text);
  return true;
}

// Locale copies of international texts, the user asked when some would be
// lost; false when the user declines.
bool locale_texts(int count, const void *const *texts, std::vector<std::string> *out) {
  // Converts every text even after one is lost, so out always gets count entries, and the user is
  // asked at most once, at the end. A null array gives a null text for every entry.
  bool lost = false;
  for (int i = 0; i < count; ++i) {
    std::string converted;
    lost |= !to_locale(texts != nullptr ? texts[i] : nullptr, &converted);
    out->push_back(std::move(converted));
  }
  return !lost || TBR__confirm_text_loss();
}

// A null array or a null entry becomes "". Translation is done only for boxes that ask for it, and
// out always has count entries.
std::vector<std::string> item_texts(const TBR_combobox_s *box, int count, const char *const *strings) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    const char *item = strings != nullptr && strings[i] != nullptr ? strings[i] : "";
    out.emplace_back(box->translate_items ? DESC_translate_string(item) : item);
  }
  return out;
}

// The pointers point into texts, so they are valid only while that vector lives unchanged; each
// caller keeps it for the widget call.
std::vector<const char *> pointers(const std::vector<std::string> &texts) {
  std::vector<const char *> out;
  for (const std::string &t : texts)
    out.push_back(t.c_str());
  return out;
}

// ---- The widget ----
void set_items(TBR_combobox_s *box, const std::vector<std::string> &texts) {
  if (box->action == nullptr)
    return;
  const std::vector<const char *> items = pointers(texts);
  // enabled is held false during the widget call, so any event the call raises is ignored by
  // TBR__combobox_action_cb. The old value is restored on exit.
  kvui::restore_on_exit<bool> quiet(box->enabled, false);
  AMX__set_combobox_items(box->action, static_cast<int>(items.size()), items.data());
}

void insert_items(TBR_combobox_s *box, int position, const std::vector<std::string> &texts) {
  if (box->action == nullptr)
    return;
  const std::vector<const char *> items = pointers(texts);
  kvui::restore_on_exit<bool> quiet(box->enabled, false);
  AMX__insert_combobox_items(box->action, position, static_cast<int>(items.size()), items.data());
}

// The widget shows the text (none after a clearing, when no text is given)
// and the box keeps it as its value.
void TBR__show_combobox_value(TBR_combobox_s *box, const char *value) {
  // The stored value is emptied before the widget is set. A null value ends up stored as "", not
  // null.
  SM_free(box->value);
  box->value = nullptr;
  {
    kvui::restore_on_exit<bool> quiet(box->enabled, false);
    AMX__set_combobox_text(box->action, value != nullptr ? value : "");
  }
  box->value = SM_string_copy(value != nullptr ? value : "");
}

void terminating_cb(int, void *, void *) { s.terminating = true; }

void TBR__dispatch_combobox_init(TBR_combobox_s *box) {
  // The terminate callback is registered on the first init dispatch, whether or not this box has
  // an init callback or widget.
  if (!s.terminate_registered) {
    CALLBACK_register(CALLBACK_add_reason(TERMINATE_REASON), terminating_cb, nullptr);
    s.terminate_registered = true;
  }
  if (box->init_cb == nullptr || box->action == nullptr)
    return;
  UICOM_toolbar_combobox_cb_data_t data;
  TBR__init_combobox_cb_data(&data, TBR_COMBOBOX_CB_INIT);
  kvui::restore_on_exit<bool> quiet(box->enabled, false);
  box->init_cb(box, box->client_data, &data);
}

void TBR__combobox_action_cb(AMX__action_s *action, AMX_button_action_cb_s *call_data, void *client_data);

// Reuses an existing combobox action with this id, making it sensitive again (as after
// unregistering), or else creates one. If neither works, action stays null and later widget calls
// skip the box. Each callback reason is routed to TBR__combobox_action_cb with the box as client
// data. The init callback runs last, once the widget is fully set up.
void TBR__make_combobox_action(TBR_combobox_s *box) {
  AMX__action_s *action = AMX__find_action(box->id, AMX_ACTION_COMBOBOX);
  if (action != nullptr)
    AMX__set_action_sensitivity(action, true);
  else
    action = AMX__create_combobox_action(box->id);
  if (action == nullptr)
    return;
  box->action = action;
  AMX__set_action_title(action, title_of(box));
  // Width and list size default to 8 when the box gives none; a limit of 0 means no limit.
  AMX__set_combobox_width(action, box->width > 0 ? box->width : DEFAULT_WIDTH);
  AMX__set_combobox_list_size(action, box->height > 0 ? box->height : DEFAULT_LIST_SIZE);
  AMX__set_combobox_limit(action, box->text_limit > 0 ? box->text_limit : NO_LIMIT);
  AMX__set_combobox_editable(action, box->editable);
  for (int reason = 0; reason < AMX_CALLBACK_REASONS; ++reason)
    AMX__add_action_callback(action, reason, TBR__combobox_action_cb, box);
  TBR__dispatch_combobox_init(box);
}

// ---- Recording ----
// The text in pieces: 100 bytes of a locale text, 100 characters of an
// international one (a character's bytes stay together).
std::vector<std::string> pieces(const std::string &text, bool international) {
  // Example: a 250-byte locale text gives pieces of 100, 100 and 50 bytes. An empty text gives no
  // pieces, and the head then records a count of 0.
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t to = std::min(from + PIECE_LENGTH, text.size());
    // Counts characters rather than bytes. UTF-8 continuation bytes (10xxxxxx) stay with their
    // lead byte, so an international piece may exceed 100 bytes.
    if (international) {
      std::size_t characters = 0;
      to = from;
      while (to < text.size() && characters < PIECE_LENGTH) {
        ++to;
        while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80)
          ++to;
        ++characters;
      }
    }
    out.push_back(text.substr(from, to - from));
    from = to;
  }
  return out;
}

// Writes the head through MACRO_record_tbr_event and then one quoted LINE line per piece. The
// piece count in the head tells playback how many LINE lines to read. snprintf cuts the head at
// 1023 characters.
void TBR__record_combobox_event(const TBR_combobox_s *box, int type, int position, const std::string &value,
                                bool international) {
  const std::vector<std::string> parts = pieces(value, international);
  char line[MACRO_LINE_LENGTH + 1];
  std::snprintf(line, sizeof line, "%s %s %d %d %d", COMBO_KEYWORD, box->id, type, position,
                static_cast<int>(parts.size()));
  MACRO_record_tbr_event(line);
  for (const std::string &part : parts)
    MACRO_log_printf("  %s  %c%s%c", LINE_KEYWORD, QUOTE, part.c_str(), QUOTE);
}

// The data's text in the locale, and whether it came as an international text.
std::string data_text(const UICOM_toolbar_combobox_cb_data_t *data, bool *international) {
  *international = data->iti_text != nullptr;
  // An international text is recorded and shown in its locale form.
  if (*international)
    return kvui::tbr::locale_of(data->iti_text);
  return data->text != nullptr ? data->text : "";
}

// Used by live events and by playback alike: it records the event, then calls the application's
// callback while events are quiet. List and edit events are recorded only when the box has the
// matching callback.
void TBR__do_combobox_callback(TBR_combobox_s *box, UICOM_toolbar_combobox_cb_data_t *data) {
  kvui::restore_on_exit<bool> quiet(box->enabled, false);
  bool international = false;
  switch (data->type) {
  case TBR_COMBOBOX_CB_ACTIVATE:
  case TBR_COMBOBOX_CB_VALUE_CHANGED: {
    const std::string value = data_text(data, &international);
    TBR__record_combobox_event(box, data->type, data->position, value, international);
    if (box->action != nullptr)
      TBR__show_combobox_value(box, value.c_str());
    // A chosen value ends any clearing done by TBR__select_combobox_value.
    box->value_cleared = false;
    if (box->value_cb != nullptr)
      box->value_cb(box, box->client_data, data);
    break;
  }
  case TBR_COMBOBOX_CB_LIST:
    if (box->list_cb != nullptr) {
      TBR__record_combobox_event(box, data->type, data->position, "", false);
      box->list_cb(box, box->client_data, data);
    }
    break;
  case TBR_COMBOBOX_CB_EDIT:
    if (box->edit_cb != nullptr) {
      TBR__record_combobox_event(box, data->type, data->position, data_text(data, &international),
                                 international);
      box->edit_cb(box, box->client_data, data);
    }
    break;
  case TBR_COMBOBOX_CB_EDIT_END:
    if (box->edit_cb != nullptr) {
      // Edit end is recorded with no position and no text, so playback reads no LINE lines for it.
      TBR__record_combobox_event(box, data->type, EDIT_NO_POSITION, "", false);
      box->edit_cb(box, box->client_data, data);
    }
    break;
  default:
    break;
  }
}

// ---- Native events ----
// The user chose or entered a value (activate, or another value when
// `changed`): a box that is not editable takes only what its list offers.
void value_event(TBR_combobox_s *box, int type, int position, bool changed) {
  // Without a value callback the event is ignored, and no revert of the widget is made either.
  if (box->value_cb == nullptr)
    return;
  UICOM_toolbar_combobox_cb_data_t data;
  TBR__init_combobox_cb_data(&data, type);
  data.position = position;
  char *native = AMX__ask_combobox_text(box->action);
  // The native text is freed on every return path below.
  kvui::on_exit free_native([native] { SM_free(native); });
  const std::string entered = native != nullptr ? native : "";
  const bool same = box->value != nullptr && entered == box->value;
  // For an international box, a change that repeats the stored value is dropped. Otherwise the
  // text is wrapped as an international text for the dispatch and freed afterwards. The editable
  // check below does not apply to these boxes.
  if (box->international) {
    if (changed && same)
      return;
    void *iti = kvui::tbr::text_of(entered);
    kvui::on_exit free_iti([iti] { kvui::tbr::free_text(iti); });
    data.iti_text = static_cast<TEXT_s *>(iti);
    TBR__dispatch_combobox_callback_ex(box, &data);
    return;
  }
  const char *name = box->label != nullptr ? box->label : box->tooltip;
  // When the box is not editable and the list lookup fails, the widget is quietly put back to the
  // stored value and no callback runs.
  if (!box->editable && !AMX__find_combobox_item(box->action, name, 1, 0)) {
    kvui::restore_on_exit<bool> quiet(box->enabled, false);
    AMX__set_combobox_text(box->action, box->value != nullptr ? box->value : "");
    return;
  }
  // A value-changed event that repeats the stored value is dropped; activate always dispatches.
  if (changed && same)
    return;
  data.text = native;
  TBR__dispatch_combobox_callback_ex(box, &data);
}

void dropped_event(TBR_combobox_s *box, UICOM_toolbar_combobox_cb_data_t *data) {
  kvui::tbr::reporting_errors("TBR__combobox_action_cb", [&] { TBR__dispatch_combobox_callback_ex(box, data); });
}

void TBR__combobox_action_cb(AMX__action_s *, AMX_button_action_cb_s *call_data, void *client_data) {
  auto *box = static_cast<TBR_combobox_s *>(client_data);
  // Events arriving while enabled is false are dropped. The quiet guards in this file rely on
  // this, so that widget changes made by the code are not taken as user events.
  if (box == nullptr || call_data == nullptr || !box->enabled)
    return;
  // The native call data carries the list position in toggle_state.
  const auto position = static_cast<std::int32_t>(call_data->toggle_state);
  UICOM_toolbar_combobox_cb_data_t data;
  switch (call_data->reason) {
  case AMX_REASON_ACTIVATE:
  case AMX_REASON_VALUE_CHANGED: {
    const bool changed = call_data->reason == AMX_REASON_VALUE_CHANGED;
    // Leaves the box enabled when this event ends, whatever value_event did.
    kvui::on_exit enable([box] { box->enabled = true; });
    value_event(box, changed ? TBR_COMBOBOX_CB_VALUE_CHANGED : TBR_COMBOBOX_CB_ACTIVATE, position, changed);
    break;
  }
  case AMX_REASON_LIST:
    TBR__init_combobox_cb_data(&data, TBR_COMBOBOX_CB_LIST);
    dropped_event(box, &data);
    break;
  case AMX_REASON_EDIT_CHANGED: {
    // Edit changes are ignored for international boxes, for boxes without an edit callback, and
    // when no position comes with them.
    if (box->edit_cb == nullptr || box->international || position == EDIT_NO_POSITION)
      return;
    // The text is copied so that data.text points to writable storage that lives through the
    // dispatch.
    std::string typed = call_data->text != nullptr ? call_data->text : "";
    TBR__init_combobox_cb_data(&data, TBR_COMBOBOX_CB_EDIT);
    data.position = position;
    data.text = typed.data();
    dropped_event(box, &data);
    break;
  }
  case AMX_REASON_EDIT_END:
    TBR__init_combobox_cb_data(&data, TBR_COMBOBOX_CB_EDIT_END);
    data.position = EDIT_NO_POSITION;
    dropped_event(box, &data);
    break;
  default:
    break;
  }
}

// ---- The update-UI pass ----
// Runs on every pass of the event loop: a plain walk over the boxes.
void TBR__update_comboboxes_cb(void *) {
  // Once the terminate reason has fired, the pass does nothing.
  if (s.terminating)
    return;
  UICOM_toolbar_combobox_cb_data_t data;
  // Walks boxes in init order, skipping unregistered ones, ones without a widget and ones without
  // an update callback.
  for (TBR_combobox_s *box : s.in_order) {
    if (!box->registered || box->action == nullptr || box->update_cb == nullptr)
      continue;
    data = {TBR_COMBOBOX_CB_UPDATE, TBR_COMBOBOX_NO_POSITION, nullptr, nullptr};
    // The update callback runs with events quiet, so widget changes it makes are not dispatched.
    // If it throws, enabled is restored before the exception goes on.
    box->enabled = false;
    try {
      box->update_cb(box, box->client_data, &data);
    } catch (...) {
      box->enabled = true;
      throw;
    }
    box->enabled = true;
  }
}

// ---- Playback ----
bool sync_error(const std::string &message, const char *hint = nullptr) {
  // Always returns false, so callers can return its result directly.
  MACRO_sync_error(message.c_str(), hint, nullptr, nullptr);
  return false;
}

// A played line needs a box that is initialised and registered, a type that is ever recorded, and
// a sensitive box. A missing or insensitive box gets the hint that the macro may have run in
// another state.
TBR_combobox_s *TBR__check_playback_combobox(const std::string &id, std::int32_t type) {
  TBR_combobox_s *box = find(id.c_str());
  if (box == nullptr || !box->registered) {
    sync_error(kvui::format(text::NOT_AVAILABLE, id.c_str()), text::OTHER_STATE);
    return nullptr;
  }
  switch (type) {
  case TBR_COMBOBOX_CB_ACTIVATE:
  case TBR_COMBOBOX_CB_LIST:
  case TBR_COMBOBOX_CB_VALUE_CHANGED:
  case TBR_COMBOBOX_CB_EDIT:
  case TBR_COMBOBOX_CB_EDIT_END:
    break;
  default:
    sync_error(kvui::format(text::INCORRECT_TYPE, type, id.c_str()));
    return nullptr;
  }
  if (box->sensitive == 0) {
    sync_error(kvui::format(text::NOT_AVAILABLE, id.c_str()), text::OTHER_STATE);
    return nullptr;
  }
  return box;
}

// Whether the line's first word is exactly `word` (the keyword test of
// macro lines looks only at the word's beginning).
bool first_word_is(const std::string &line, const char *word) {
  // Example: in "  LINEX \"a\"" the first word is "LINEX", so the line is refused, where a test on
  // the word's beginning alone would accept it.
  const std::size_t from = line.find_first_not_of(" \t");
  if (from == std::string::npos)
    return false;
  const std::size_t end = line.find_first_of(" \t", from);
  return line.compare(from, end == std::string::npos ? std::string::npos : end - from, word) == 0;
}

// The recorded text: `count` LINE lines, each read whole and taken between
// its first and its last quote, so that quotes and "!" inside stay.
bool read_pieces(std::int32_t count, std::string *value) {
  // The pieces are appended in order, which puts back the value that pieces split when recording.
  for (std::int32_t i = 0; i < count; ++i) {
    std::string line;
    if (!MACRO__read_line_no_step(&line))
      return sync_error(text::INCOMPLETE_FILE);
    if (!MACRO_is_keyword_line(line.c_str(), LINE_KEYWORD, nullptr) || !first_word_is(line, LINE_KEYWORD))
      return sync_error(text::SYNTAX, text::INVALID_KEYWORD);
    // The buffer is one char longer than the whole line, so the quoted part always fits.
    std::vector<char> piece(line.size() + 1);
    // A line with no quote at all is refused before extraction is tried.
    if (std::strchr(line.c_str(), QUOTE) == nullptr ||
        !MACRO__extract_quoted_string(line.c_str(), piece.data(), static_cast<int>(piece.size())))
      return sync_error(text::SYNTAX, text::INCOMPLETE_LINE);
    value->append(piece.data());
  }
  return true;
}

// Owns the text and the international text that data points to, for as long as the dispatch runs.
// The international text is freed when played goes out of scope, and a line is printed to stdout
// as it is.
struct played_data_s {
  UICOM_toolbar_combobox_cb_data_t data{};
  std::string text;
  void *iti = nullptr;
  ~played_data_s() {
    if (iti != nullptr) {
      std::fputs(text::FREEING_TEXT, stdout);
      kvui::tbr::free_text(iti);
    }
  }
};

// Value and edit types read count LINE lines, and a count of 0 gives "". A list event must carry
// TBR_COMBOBOX_NO_POSITION and a count of 0. Edit end reads nothing and takes no position.
bool TBR__read_combobox_cb_data(const TBR_combobox_s *box, std::int32_t type, std::int32_t position,
                           std::int32_t count, played_data_s *played) {
  TBR__init_combobox_cb_data(&played->data, type);
  switch (type) {
  case TBR_COMBOBOX_CB_ACTIVATE:
  case TBR_COMBOBOX_CB_VALUE_CHANGED:
  case TBR_COMBOBOX_CB_EDIT:
    if (count < 0)
      return sync_error(kvui::format(text::LIST_LINES, count, position));
    if (!read_pieces(count, &played->text))
      return false;
    // The callback sees the position it saw when the line was recorded.
    played->data.position = position;
    if (box->international) {
      played->iti = kvui::tbr::text_of(played->text);
      // A text that cannot be converted ends playback with a sync error.
      if (played->iti == nullptr)
        return sync_error(text::NOT_LOCALE);
      played->data.iti_text = static_cast<TEXT_s *>(played->iti);
    } else {
      played->data.text = played->text.data();
    }
    return true;
  case TBR_COMBOBOX_CB_LIST:
    if (position != TBR_COMBOBOX_NO_POSITION || count != 0)
      return sync_error(kvui::format(text::LIST_LINES, count, position));
    return true;
  case TBR_COMBOBOX_CB_EDIT_END:
    played->data.position = EDIT_NO_POSITION;
    return true;
  default:
    return sync_error(kvui::format(text::UNSUPPORTED, type));
  }
}

} // namespace

// ---- Callback data ----
void TBR__init_combobox_cb_data(UICOM_toolbar_combobox_cb_data_t *data, int type) {
  // Every field is reset: the type is set, the position is TBR_COMBOBOX_NO_POSITION and both text
  // pointers are null. Null data is ignored.
  if (data != nullptr)
    *data = {type, TBR_COMBOBOX_NO_POSITION, nullptr, nullptr};
}

// ---- The table and registration ----
void TBR__init_combobox(const UICOM_toolbar_combobox_attributes_t *attributes) {
  if (attributes == nullptr || attributes->id == nullptr)
    return;
  // The update-UI callback is added on the first call, even when that call then fails on a
  // duplicate id.
  if (s.update_ui == nullptr) {
    EVT_update_ui_attribute_t attr;
    EVT_init_update_ui_attributes(TBR__update_comboboxes_cb, nullptr, true, &attr);
    s.update_ui = EVT_add_update_ui_cb(&attr);
  }
  // A duplicate id is reported, and the first box keeps its settings.
  if (find(attributes->id) != nullptr) {
    kvui::report(std::source_location::current(), text::ALREADY_INITIALIZED, attributes->id);
    return;
  }
  std::unique_ptr<TBR_combobox_s, box_deleter> box(new TBR_combobox_s);
  box->id = SM_string_copy(attributes->id);
  box->label = copy_or_null(attributes->label);
  // The tooltip falls back to the label, so title_of finds a text when either is given.
  box->tooltip = copy_or_null(attributes->tooltip != nullptr ? attributes->tooltip : attributes->label);
  box->width = attributes->width;
  // A positive limit or the no-limit marker is kept as given; zero or any other negative becomes
  // the no-limit marker.
  box->text_limit = attributes->text_limit == MT_TOOLBAR_COMBOBOX_NO_TEXT_LIMIT || attributes->text_limit > 0
                        ? attributes->text_limit
                        : MT_TOOLBAR_COMBOBOX_NO_TEXT_LIMIT;
  box->height = attributes->height;
  box->translate_items = attributes->translate_items;
  box->editable = attributes->editable;
  box->international = attributes->international;
  // The index is taken before push_back, so it is the position the new box gets in boxes.
  s.by_id.emplace(box->id, s.boxes.size());
  s.in_order.push_back(box.get());
  s.boxes.push_back(std::move(box));
}

// Needs an earlier TBR__init_combobox with this id. An unknown or already registered id is
// reported; null data fails silently and leaves the box unregistered. Success enables events and
// marks the box sensitive for playback.
TBR_combobox_s *TBR__register_combobox(const char *id, const UICOM_toolbar_combobox_data_t *data) {
  TBR_combobox_s *box = find(id);
  if (box == nullptr) {
    kvui::report(std::source_location::current(), text::NOT_INITIALIZED, id != nullptr ? id : "");
    return nullptr;
  }
  if (box->registered) {
    kvui::report(std::source_location::current(), text::ALREADY_REGISTERED, id);
    return nullptr;
  }
  if (data == nullptr)
    return nullptr;
  box->update_cb = data->update_cb;
  box->value_cb = data->value_cb;
  box->init_cb = data->init_cb;
  box->list_cb = data->list_cb;
  box->edit_cb = data->edit_cb;
  box->client_data = data->client_data;
  box->registered = true;
  box->enabled = true;
  box->sensitive = 1;
  return box;
}

// Drops the callbacks and the stored value and greys out the widget. The box and its action stay,
// so a later register reuses both. Unregistering twice is reported.
void TBR__unregister_combobox(TBR_combobox_s *box) {
  if (box == nullptr)
    return;
  if (!box->registered) {
    kvui::report(std::source_location::current(), text::ALREADY_UNREGISTERED, box->id);
    return;
  }
  box->update_cb = box->value_cb = box->init_cb = box->list_cb = box->edit_cb = nullptr;
  box->client_data = nullptr;
  if (box->action != nullptr)
    AMX__set_action_sensitivity(box->action, false);
  box->registered = false;
  box->enabled = false;
  box->value_cleared = false;
  box->sensitive = 0;
  SM_free(box->value);
  box->value = nullptr;
}

// The index is the box's position in init order. A box is found whether it is registered or not.
bool TBR__find_combobox(const char *id, int *index) {
  const auto found = id != nullptr ? s.by_id.find(id) : s.by_id.end();
  if (found == s.by_id.end())
    return false;
  if (index != nullptr)
    *index = static_cast<int>(found->second);
  return true;
}

// The widget action is made on the first lookup by name, so whichever toolbar asks first gets the
// built action. An unknown id gives null.
TBR_combobox_s *TBR__find_combobox_by_name(const char *id) {
  TBR_combobox_s *box = find(id);
  if (box != nullptr && box->action == nullptr)
    TBR__make_combobox_action(box);
  return box;
}

AMX__action_s *TBR__ask_combobox_action(const char *id) {
  TBR_combobox_s *box = TBR__find_combobox_by_name(id);
  return box != nullptr ? box->action : nullptr;
}

// ---- What applications set ----
void TBR__set_combobox_sens(TBR_combobox_s *box, bool sensitive) {
  // Keeps the widget's sensitivity and the box's sensitive flag in step; playback refuses a box
  // whose flag is 0.
  if (!registered(box))
    return;
  if (box->action != nullptr)
    AMX__set_action_sensitivity(box->action, sensitive);
  box->sensitive = sensitive ? 1 : 0;
}

void TBR__set_combobox_items(TBR_combobox_s *box, int count, const char *const *items) {
  // The earlier release also sends the entries to the toolbar items that show the box.
  if constexpr (kvui::earlier_release) {
    if (!registered(box))
      return;
    kvui::toolbars::earlier_hooks.combobox_set_items(box, -1, item_texts(box, std::max(count, 0), items));
  }
  // A negative count is treated as zero.
  if (box != nullptr && box->action != nullptr)
    set_items(box, item_texts(box, std::max(count, 0), items));
}

void TBR__insert_combobox_items(TBR_combobox_s *box, int position, int count, const char *const *items) {
  if constexpr (kvui::earlier_release) {
    if (!registered(box))
      return;
    // The earlier release's hooks get the position clamped to 0, while the widget gets the
    // position as passed.
    kvui::toolbars::earlier_hooks.combobox_set_items(box, std::max(position, 0), item_texts(box, std::max(count, 0), items));
  }
  if (registered(box) && box->action != nullptr)
    insert_items(box, position, item_texts(box, std::max(count, 0), items));
}

void TBR__set_combobox_items_iti(TBR_combobox_s *box, int count, const void *const *items) {
  std::vector<std::string> texts;
  // Nothing changes for a count below one or when the user declines losing text.
  if (!registered_iti(box) || count < 1 || !locale_texts(count, items, &texts))
    return;
  set_items(box, texts);
}

void TBR__insert_combobox_items_iti(TBR_combobox_s *box, int position, int count, const void *const *items) {
  std::vector<std::string> texts;
  if (!registered_iti(box) || count < 1 || !locale_texts(count, items, &texts))
    return;
  insert_items(box, position, texts);
}

void TBR__remove_combobox_items(TBR_combobox_s *box, int first, int last) {
  if (!registered(box) || box->action == nullptr)
    return;
  // first and last go to the widget unchanged, with events quiet.
  kvui::restore_on_exit<bool> quiet(box->enabled, false);
  AMX__remove_combobox_items(box->action, first, last);
}

void TBR__set_combobox_tooltip(TBR_combobox_s *, const char *) {}

// The clear index empties the widget and marks the value as cleared; the earlier release's hook
// gets -1 for it. Any other index shows that entry's text, and an index with no entry leaves
// everything as it was.
void TBR__select_combobox_value(TBR_combobox_s *box, int index) {
  if constexpr (kvui::earlier_release) {
    if (!registered(box))
      return;
    kvui::toolbars::earlier_hooks.combobox_select(box, index == TBR_COMBOBOX_CLEAR_INDEX ? -1 : index, nullptr);
  }
  if (!registered(box) || box->action == nullptr)
    return;
  if (index == TBR_COMBOBOX_CLEAR_INDEX) {
    box->value_cleared = true;
    TBR__show_combobox_value(box, nullptr);
    return;
  }
  char *entry = AMX__ask_combobox_item(box->action, index);
  if (entry == nullptr)
    return;
  kvui::on_exit free_entry([entry] { SM_free(entry); });
  TBR__show_combobox_value(box, entry);
}

void TBR__set_combobox_value(TBR_combobox_s *box, const void *value, bool international) {
  // The earlier release's boxes have no command-model action.
  if (!registered(box) || (!kvui::earlier_release && box->action == nullptr))
    return;
  // Reset before the kind checks, so even a rejected call ends a clearing.
  box->value_cleared = false;
  // The value's kind must match the box's: an international box needs an international value, and
  // a plain box a plain one. A mismatch is reported and nothing is set.
  if (box->international && !international) {
    kvui::report(std::source_location::current(), text::MUST_USE_ITI, box->id);
    return;
  }
  if (!box->international && international) {
    kvui::report(std::source_location::current(), text::NOT_ITI, box->id);
    return;
  }
  std::string text;
  if (international) {
    if (!to_locale(value, &text) && !TBR__confirm_text_loss())
      return;
  } else if (value != nullptr) {
    // A null plain value is shown and stored as "".
    text = static_cast<const char *>(value);
  }
  if constexpr (kvui::earlier_release) {
    kvui::toolbars::earlier_hooks.combobox_select(box, -1, text.c_str());
    if (box->action == nullptr)
      return;
  }
  TBR__show_combobox_value(box, text.c_str());
}

bool TBR__confirm_text_loss() {
  MT_MESSAGE_BOX_OPTIONS_t *none = nullptr;
  // True only when the user answers OK.
  return mtWarningBox(nullptr, text::LOSS_LINES, static_cast<int>(std::size(text::LOSS_LINES)), none) ==
         MT_RESPONSE_OK;
}

// ---- Dispatch ----
void TBR__dispatch_combobox_callback_ex(TBR_combobox_s *box, UICOM_toolbar_combobox_cb_data_t *data) {
  // A null box or null data is ignored.
  if (box != nullptr && data != nullptr)
    TBR__do_combobox_callback(box, data);
}

void TBR__dispatch_combobox_callback(TBR__item_s *item, UICOM_toolbar_combobox_cb_data_t *data) {
  // The item's combobox data points to the shared box, so every toolbar showing the box reaches
  // the same callbacks.
  if (item != nullptr && item->combobox != nullptr)
    TBR__dispatch_combobox_callback_ex(item->combobox->combobox, data);
}

void TBR__dispatch_init_cb(TBR__item_s *) {}

// The arguments are "<id> <type> <position> <count>", followed in the file by count LINE lines.
// Fewer than four words or a non-integer field is a syntax error. The played event goes through
// the same dispatch as a live one, so it is passed to TBR__record_combobox_event too.
bool TBR__playback_combobox(void *, const char *arguments) {
  const std::vector<std::string_view> fields = kvui::tbr::words(arguments != nullptr ? arguments : "");
  std::int32_t type = 0;
  std::int32_t position = 0;
  std::int32_t count = 0;
  if (fields.size() < 4 || !kvui::tbr::integer(fields[1], &type) || !kvui::tbr::integer(fields[2], &position) ||
      !kvui::tbr::integer(fields[3], &count))
    return sync_error(text::SYNTAX, text::INSUFFICIENT);
  const std::string id(fields[0]);
  TBR_combobox_s *box = TBR__check_playback_combobox(id, type);
  if (box == nullptr)
    return false;
  // played outlives the dispatch, so the text pointers in its data stay valid while the callback
  // runs.
  played_data_s played;
  if (!TBR__read_combobox_cb_data(box, type, position, count, &played))
    return false;
  TBR__dispatch_combobox_callback_ex(box, &played.data);
  return true;
}
