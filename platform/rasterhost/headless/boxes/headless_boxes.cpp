// The headless boxes: "MTMessage", "MTwip" and "MTConf". A box keeps what
// the user sees (title, lines, buttons, toggle, typed answers); a box that
// waits runs a nested loop of context 3 until the user answers it (or the
// library ends the loop). Everything shown is printed as a user would see it.
// A message box met by a playback that hides its dialogs stays hidden (its
// loop runs and the macro answers it) until the dialogs are shown again;
// modeless messages already on screen go out of sight with them.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <dlfcn.h>
#include <memory>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "boxes/headless_boxes_internal.h"
#include "headless_internal.h"
#include "macro/headless_macro_internal.h"
#include "winlayer/graphics/uip.h"

namespace hl::boxes {
namespace {

struct box_s {
  HL_box_state_s state;
  bool hidden = false;           // out of sight
  bool listed = false;           // has a place in the shown list
  std::size_t history = 0;       // index in the shown list
  int loop_response = 0;         // the response of a waiting box's loop
  std::size_t next_field = 0;    // the prompt field "enter" types into next
  MT_CONF_highlight_fn_t highlight = nullptr;
  void *highlight_data = nullptr;
};

struct store_s {
  std::vector<std::unique_ptr<box_s>> open;
  std::vector<HL_box_state_s> shown;
  std::uintptr_t next_handle = 1;
  MT_wip_resp_e_t wip_response = MT_WIP_RESP_NONE;
};
store_s g_store;

// Handles are numbers of their own, so a closed box's handle never names
// a later box.
void *new_handle() {
  return reinterpret_cast<void *>((g_store.next_handle++) << 4);
}

// A label as the user reads it: the mnemonic marks are not shown.
std::string shown_label(const std::string &label) {
  std::string shown;
  for (char c : label)
    if (c != '&')
      shown.push_back(c);
  return shown;
}

bool same_label(const std::string &shown, const std::string &typed) {
  const std::string a = shown_label(shown);
  const std::string b = shown_label(typed);
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

void sync_history(const box_s &box) {
  if (box.listed)
    g_store.shown[box.history] = box.state;
}

HL_box_state_s state_of(const MT__message_s *record, HL_box_role_t role) {
  HL_box_state_s state;
  state.role = role;
  if (record == nullptr)
    return state;
  state.kind = record->kind;
  state.box_class = record->box_class;
  state.title = record->title != nullptr ? record->title : "";
  // A line with line breaks reads as several lines.
  for (int i = 0; record->lines != nullptr && i < record->num_lines; ++i) {
    const std::string line = record->lines[i] != nullptr ? record->lines[i] : "";
    std::size_t start = 0;
    for (std::size_t end; (end = line.find('\n', start)) != std::string::npos; start = end + 1)
      state.lines.push_back(line.substr(start, end - start));
    state.lines.push_back(line.substr(start));
  }
  for (const MT__message_button_s &button : record->buttons)
    if (button.present)
      state.buttons.push_back({button.label != nullptr ? button.label : "", button.response});
  state.position = record->position;
  state.x = record->x;
  state.y = record->y;
  state.flag = record->flag != 0;
  state.waits = record->waits != 0;
  state.pause = record->pause != 0;
  return state;
}

void print_box(const HL_box_state_s &state) {
  std::string line = "box \"" + state.title + "\":";
  for (std::size_t i = 0; i < state.lines.size(); ++i)
    line += (i == 0 ? " " : " / ") + state.lines[i];
  for (const HL_box_button_s &button : state.buttons)
    line += " [" + shown_label(button.label) + "]";
  if (state.has_toggle)
    line += " [ ] " + state.toggle_label;
  HL_print(line);
}

// A box that was on screen before comes back in its place of the shown
// list; the user sees it again either way.
void show_box(box_s &box) {
  box.hidden = false;
  if (!box.listed) {
    box.listed = true;
    box.history = g_store.shown.size();
    g_store.shown.push_back(box.state);
  } else {
    sync_history(box);
  }
  print_box(box.state);
}

// The message layer's boxes are not shown while a playback hides its
// dialogs, unless the library asked for them to be shown ("MTMessage"
// slot 5). The flag alone cannot decide: it is off from the session's
// start, when every box shows.
bool hidden_by_playback(HL_box_role_t role) {
  const bool message_layer = role == HL_BOX_WAITING || role == HL_BOX_LIST ||
                             role == HL_BOX_PROMPT || role == HL_BOX_NONMODAL;
  return message_layer && !HL_ask_mt_init().obey_manage && hl::macro::playback_hides_dialogs();
}

box_s &open_box(HL_box_state_s state) {
  state.handle = new_handle();
  auto box = std::make_unique<box_s>();
  box->state = std::move(state);
  if (hidden_by_playback(box->state.role))
    box->hidden = true;
  else
    show_box(*box);
  g_store.open.push_back(std::move(box));
  return *g_store.open.back();
}

void close_box(void *handle) {
  auto found = std::find_if(g_store.open.begin(), g_store.open.end(),
                            [handle](const auto &box) { return box->state.handle == handle; });
  if (found == g_store.open.end())
    return;
  (*found)->state.open = false;
  sync_history(**found);
  g_store.open.erase(found);
}

box_s *find_open(void *handle) {
  for (auto &box : g_store.open)
    if (box->state.handle == handle)
      return box.get();
  return nullptr;
}

// Closes the box on every way out of its loop, errors included.
class box_guard_s {
public:
  explicit box_guard_s(void *handle) : handle_(handle) {}
  box_guard_s(const box_guard_s &) = delete;
  box_guard_s &operator=(const box_guard_s &) = delete;
  ~box_guard_s() { close_box(handle_); }

private:
  void *handle_;
};

// Runs a waiting box's loop until the user (or the library) ends it.
int run_loop(box_s &box) {
  void *handle = box.state.handle;
  EVT_loop_attributes_s attributes{};
  attributes.tile_widget = handle;
  attributes.dialog = -1;
  EVT_event_context_t context = EVT_EVENT_MESSAGE_BOX;
  if (box.state.role == HL_BOX_CONFIRM)
    context = EVT_EVENT_CONFIRMATION;
  else if (box.state.role == HL_BOX_WAITING && box.state.kind == ERROR_MB)
    context = EVT_EVENT_ERROR_BOX;
  loop_table()->enter(context, nullptr, nullptr, &box.loop_response, &attributes);
  box_s *still = find_open(handle);
  if (still == nullptr)
    return 0;
  still->state.response = still->loop_response;
  sync_history(*still);
  return still->loop_response;
}

// Ends the waiting box's loop with `response`; only the loop on top can be
// ended, as only the newest modal box takes the user's input.
bool end_loop(box_s &box, int response) {
  int *current = nullptr;
  loop_table()->ask_thread_info(nullptr, nullptr, &current);
  if (current != &box.loop_response) {
    ERROR_lprintf("headless windowing layer: box \"%s\" does not take input now; a box above it "
                  "waits\n",
                  box.state.title.c_str());
    return false;
  }
  box.loop_response = response;
  box.state.answered = true;
  box.state.response = response;
  sync_history(box);
  loop_table()->set_return_value(1);
  return true;
}

// ---- "MTMessage" ----

int prompt_dialog(MT__message_s *record, const char *const *defaults, int max_length,
                  char **answers) {
  HL_box_state_s state = state_of(record, HL_BOX_PROMPT);
  state.max_length = max_length;
  for (std::size_t i = 0; i < state.lines.size(); ++i)
    state.fields.emplace_back(defaults != nullptr && defaults[i] != nullptr ? defaults[i] : "");
  box_s &box = open_box(std::move(state));
  void *handle = box.state.handle;
  box_guard_s guard(handle);
  const int response = run_loop(box);
  box_s *done = find_open(handle);
  if (done != nullptr && response == MT_RESPONSE_OK && answers != nullptr)
    for (std::size_t i = 0; i < done->state.fields.size(); ++i)
      answers[i] = SM_string_copy(done->state.fields[i].c_str());
  return response;
}

int message_list(MT__message_s *record, int height) {
  HL_box_state_s state = state_of(record, HL_BOX_LIST);
  state.list_height = height;
  box_s &box = open_box(std::move(state));
  box_guard_s guard(box.state.handle);
  return run_loop(box);
}

int message_box(MT__message_s *record, MT__message_toggle_s *toggle) {
  HL_box_state_s state = state_of(record, HL_BOX_WAITING);
  if (toggle != nullptr) {
    state.has_toggle = true;
    state.toggle_label = toggle->label != nullptr ? toggle->label : "";
    state.toggle_on = toggle->state != 0;
  }
  box_s &box = open_box(std::move(state));
  void *handle = box.state.handle;
  box_guard_s guard(handle);
  const int response = run_loop(box);
  if (box_s *done = find_open(handle); done != nullptr && toggle != nullptr)
    toggle->state = done->state.toggle_on ? 1 : 0;
  return response;
}

void *create_nonmodal(MT__message_s *record) {
  return open_box(state_of(record, HL_BOX_NONMODAL)).state.handle;
}

void delete_nonmodal(void *handle) {
  if (box_s *box = find_open(handle); box != nullptr && box->state.role == HL_BOX_NONMODAL)
    close_box(handle);
}

// Showing dialogs again shows the boxes a playback kept hidden, so that the
// user can answer what the macro did not. Hiding them takes the library's
// modeless messages (`table`) out of sight while a playback hides its
// dialogs; boxes that wait for an answer stay as they are.
void set_obey_manage(bool flag, int table_size, void *const *table) {
  note_obey_manage(flag, table_size);
  if (flag) {
    for (auto &box : g_store.open)
      if (box->hidden)
        show_box(*box);
    return;
  }
  if (!hl::macro::playback_hides_dialogs() || table == nullptr)
    return;
  for (int i = 0; i < table_size; ++i)
    if (box_s *box = table[i] != nullptr ? find_open(table[i]) : nullptr;
        box != nullptr && box->state.role == HL_BOX_NONMODAL)
      box->hidden = true;
}

MT_message_table_s g_message_table{
    .prompt_dialog = prompt_dialog,
    .message_list = message_list,
    .message_box = message_box,
    .create_nonmodal = create_nonmodal,
    .delete_nonmodal = delete_nonmodal,
    .set_obey_manage = set_obey_manage,
};

// ---- "MTwip" ----

box_s *working_box() {
  for (auto &box : g_store.open)
    if (box->state.role == HL_BOX_WORKING)
      return box.get();
  return nullptr;
}

void wip_close() {
  if (box_s *box = working_box())
    close_box(box->state.handle);
}

void wip_create(MT__message_s *record, int) {
  wip_close();
  g_store.wip_response = MT_WIP_RESP_NONE;
  open_box(state_of(record, HL_BOX_WORKING));
}

MT_wip_resp_e_t wip_ask_response() { return g_store.wip_response; }

MT_wip_table_s g_wip_table{
    .create = wip_create,
    .close = wip_close,
    .ask_response = wip_ask_response,
};

// ---- "MTConf" ----

void highlight(box_s &box, bool on) {
  if (box.highlight != nullptr)
    box.highlight(box.state.confirm_current, on, box.highlight_data);
}

int confirm(int count, const void *, int value1, int value2, int value3,
            MT_CONF_highlight_fn_t highlight_fn, void *data) {
  HL_box_state_s state;
  state.role = HL_BOX_CONFIRM;
  state.title = "Confirm";
  state.lines.push_back("Object 1 of " + std::to_string(count));
  state.buttons = {{HL_CONF_NEXT, 0}, {HL_CONF_ACCEPT, 0}, {HL_CONF_CANCEL, MT_RESPONSE_CANCEL}};
  state.confirm_count = count;
  state.confirm_values[0] = value1;
  state.confirm_values[1] = value2;
  state.confirm_values[2] = value3;
  state.waits = true;
  box_s &box = open_box(std::move(state));
  box.highlight = highlight_fn;
  box.highlight_data = data;
  void *handle = box.state.handle;
  box_guard_s guard(handle);
  highlight(box, true);
  const int response = run_loop(box);
  if (box_s *done = find_open(handle))
    highlight(*done, false);
  return response;
}

void confirm_handle_event(const void *) {
  for (auto it = g_store.open.rbegin(); it != g_store.open.rend(); ++it)
    if ((*it)->state.role == HL_BOX_CONFIRM) {
      ++(*it)->state.confirm_events;
      sync_history(**it);
      return;
    }
}

MT_conf_table_s g_conf_table{
    .confirm = confirm,
    .handle_event = confirm_handle_event,
};

// ---- The user's hands ----

using delete_nonmodal_entry_t = void (*)(void *handle);

// The library's entry that forgets a modeless message the user closed.
void tell_library_nonmodal_closed(void *handle) {
  auto entry = reinterpret_cast<delete_nonmodal_entry_t>(dlsym(RTLD_DEFAULT, "MT__delete_nonmodal_msg"));
  if (entry != nullptr)
    entry(handle);
  // Without the library's entry (or when the library no longer knows the
  // message) the window still goes when the user closes it.
  close_box(handle);
}

void press(box_s &box, const HL_box_button_s &button) {
  switch (box.state.role) {
  case HL_BOX_WORKING:
    g_store.wip_response = static_cast<MT_wip_resp_e_t>(button.response);
    box.state.answered = true;
    box.state.response = button.response;
    sync_history(box);
    return;
  case HL_BOX_NONMODAL:
    box.state.answered = true;
    box.state.response = button.response;
    sync_history(box);
    tell_library_nonmodal_closed(box.state.handle);
    return;
  case HL_BOX_CONFIRM:
    if (same_label(button.label, HL_CONF_NEXT)) {
      highlight(box, false);
      box.state.confirm_current = (box.state.confirm_current + 1) % std::max(box.state.confirm_count, 1);
      box.state.lines = {"Object " + std::to_string(box.state.confirm_current + 1) + " of " +
                         std::to_string(box.state.confirm_count)};
      sync_history(box);
      highlight(box, true);
      return;
    }
    end_loop(box, same_label(button.label, HL_CONF_ACCEPT) ? box.state.confirm_current
                                                           : MT_RESPONSE_CANCEL);
    return;
  default:
    end_loop(box, button.response);
    return;
  }
}

} // namespace

void answer(const std::string &label) {
  for (auto it = g_store.open.rbegin(); it != g_store.open.rend(); ++it) {
    box_s &box = **it;
    if (box.hidden)
      continue;
    for (const HL_box_button_s &button : box.state.buttons)
      if (same_label(button.label, label)) {
        const HL_box_button_s pressed = button;
        press(box, pressed);
        return;
      }
  }
  hl::nothing_to_act_on("answer " + label, "no box on screen has that button");
}

void enter(const std::string &text) {
  for (auto it = g_store.open.rbegin(); it != g_store.open.rend(); ++it) {
    box_s &box = **it;
    if (box.hidden || box.state.role != HL_BOX_PROMPT)
      continue;
    if (box.next_field >= box.state.fields.size()) {
      hl::nothing_to_act_on("enter " + text, "the prompt has no more fields");
      return;
    }
    box.state.fields[box.next_field++] = text;
    sync_history(box);
    return;
  }
  hl::nothing_to_act_on("enter " + text, "no prompt on screen");
}

void tick(const std::string &label, bool on) {
  for (auto it = g_store.open.rbegin(); it != g_store.open.rend(); ++it) {
    box_s &box = **it;
    if (!box.hidden && box.state.has_toggle && same_label(box.state.toggle_label, label)) {
      box.state.toggle_on = on;
      sync_history(box);
      return;
    }
  }
  hl::nothing_to_act_on((on ? "tick " : "untick ") + label, "no box on screen has that toggle");
}

void reset_boxes() { g_store = store_s{}; }

} // namespace hl::boxes

void HL_install_boxes() {
  UIP_register_interface(MT_MESSAGE_TABLE, &hl::boxes::g_message_table);
  UIP_register_interface(MT_WIP_TABLE, &hl::boxes::g_wip_table);
  UIP_register_interface(MT_CONF_TABLE, &hl::boxes::g_conf_table);
  UIP_register_interface(MT_STATUS_BAR_TABLE, hl::boxes::status_bar_table());
  hl::boxes::register_script_commands();
}

void HL_reset_boxes() {
  hl::boxes::reset_boxes();
  hl::boxes::reset_status();
}

void HL_queue_answer(const std::string &button_label) {
  HL_queue_call([button_label] { hl::boxes::answer(button_label); }, "answer " + button_label);
}

void HL_queue_enter(const std::string &text) {
  HL_queue_call([text] { hl::boxes::enter(text); }, "enter " + text);
}

void HL_queue_tick(const std::string &toggle_label, bool on) {
  HL_queue_call([toggle_label, on] { hl::boxes::tick(toggle_label, on); },
                (on ? "tick " : "untick ") + toggle_label);
}

std::vector<HL_box_state_s> HL_ask_open_boxes() {
  std::vector<HL_box_state_s> boxes;
  for (const auto &box : hl::boxes::g_store.open)
    if (!box->hidden)
      boxes.push_back(box->state);
  return boxes;
}

std::vector<HL_box_state_s> HL_ask_shown_boxes() { return hl::boxes::g_store.shown; }
