// The host's lines for the persistent selection and its clients:
//   show graphics            what the graphics window shows highlighted and
//                            preselected
//   client <name> [accept <types>] [private <cut,copy,delete,paste,special>]
//          [paste <types>]   a sample client that filters the persistent
//                            selection (taking objects of the entity types
//                            given, every type without "accept") and
//                            prints every notice it gets
//   client-select <tag>      a client's navigator row picked: the object is
//                            selected on its behalf
//   clipboard <type>         data of a named type is put on the clipboard
//   undo-mark <name>, undo   an undo mark is set; the user's undo
// and the Edit menu's standard buttons with the selection preferences.
#include <algorithm>
#include <array>
#include <charconv>
#include <utility>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "basesvc/session/clipboard.h"
#include "basesvc/memory/sm.h"
#include "datakeep/undo.h"
#include "headless/headless.h"
#include "host_commands.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include <kvui/bui.h>
#include <kvui/mb.h>
#include <kvui/sel.h>
#include <kvui/sel_msg.h>
#include <kvui/sel_pscm.h>
#include <kvui/sm_ui.h>

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

// The tag number, followed by the entity's name when it has one, as in "42 bolt".
std::string describe(tag_t tag) {
  std::string text = std::to_string(tag);
  if (const char *name = ES_read_entity_name(tag))
    text += std::string(" ") + name;
  return text;
}

// ---- show graphics ----

void show_graphics() {
  std::string line;
  // The first tag is preceded by a space and later ones by ", ", giving "highlighted: 5, 7".
  for (tag_t tag : DSS_HILT_ask_highlighted())
    line += (line.empty() ? " " : ", ") + describe(tag);
  say("highlighted:" + (line.empty() ? std::string(" none") : line));
  tag_t *tags = nullptr;
  // The display hands back a count and a tag array, which SM_free releases after the loop.
  const int count = DISPLAY_ask_superhilite_list(&tags);
  for (int i = 0; i < count; ++i) {
    SEL_selected_object_s object{};
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(tags[i], &type, &subtype);
    SEL_initialize_selected_object(&object, tags[i], type, subtype);
    // Builds the message a user would see for the preselected object from its type and subtype.
    // The text is freed right after printing.
    char *text = SEL_create_presel_msg(&object, 0, true, nullptr);
    say("preselected: " + describe(tags[i]) + " \"" + (text != nullptr ? text : "") + "\"");
    SM_free(text);
  }
  SM_free(tags);
  if (count == 0)
    say("preselected: none");
}

// ---- The sample clients ----

constexpr const char *REASON_NAMES[] = {
    "",          "CLEAR",         "CLEARED",       "OBJECT_ADDED",  "OBJECT_REMOVED",
    "UNDONE",    "",              "CUT",           "COPY",          "DELETE",
    "PASTE",     "PASTE_SPECIAL", "LIST_RETAINED", "LIST_CLEARED",  "BEFORE_CUT",
    "BEFORE_COPY", "PASTE_OFFER", "AFTER_PASTE",   "AFTER_CUT",     "AFTER_COPY",
    "PERSISTENT_ACTIVE", "PERSISTENT_INACTIVE", "LAST_SELECTED", "LIST_CHANGED"};

// One sample client as the client line describes it. support holds the PSCM support bits of its
// private Edit commands. index stays PSCM_NO_CLIENT until registration returns a number.
struct sample_client_s {
  std::string name;
  std::vector<int> types; // empty: every type
  unsigned support = 0;
  std::vector<std::string> formats;
  int index = PSCM_NO_CLIENT;
};

// The clients in the order they came; a client's notify function knows
// its place.
constexpr std::size_t MAX_SAMPLE_CLIENTS = 8;
// The notify and accept callbacks find their client by position in this vector. Reserving room for
// the maximum keeps the elements in place while clients are added.
std::vector<sample_client_s> g_clients = [] {
  std::vector<sample_client_s> clients;
  clients.reserve(MAX_SAMPLE_CLIENTS);
  return clients;
}();

// The notice reasons whose data is a selected object, so the object's tag can be added to the
// printed line.
bool carries_object(PSCM_notify_reason_e reason) {
  return reason == PSCM_OBJECT_ADDED || reason == PSCM_OBJECT_REMOVED ||
         reason == PSCM_LAST_SELECTED || reason == PSCM_PERSISTENT_ACTIVE ||
         reason == PSCM_PERSISTENT_INACTIVE;
}

// Reason names come from REASON_NAMES by the reason's value. A reason of 0 or one past the table's
// end prints as its number.
template <std::size_t N> void notify(PSCM_notify_reason_e reason, void *data) {
  const auto *object = static_cast<const SEL_selected_object_s *>(data);
  std::string line = reason > 0 && reason < static_cast<int>(std::size(REASON_NAMES))
                         ? REASON_NAMES[reason]
                         : std::to_string(reason);
  if (carries_object(reason) && object != nullptr)
    line += " " + describe(object->eid);
  say("client " + g_clients[N].name + " hears " + line);
}

// Each client takes the objects of its types; one without types, any.
template <std::size_t N> int accept(unsigned object, unsigned *) {
  const std::vector<int> &types = g_clients[N].types;
  if (types.empty())
    return 1;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return std::find(types.begin(), types.end(), type) != types.end() ? 1 : 2;
}

// The PSCM callbacks take no pointer to their client, so one instance of notify and of accept is
// made per slot. Slot 3 gets notify<3>, which prints g_clients[3].
template <std::size_t... N> constexpr auto notifiers(std::index_sequence<N...>) {
  return std::array<void (*)(PSCM_notify_reason_e, void *), sizeof...(N)>{notify<N>...};
}
template <std::size_t... N> constexpr auto acceptors(std::index_sequence<N...>) {
  return std::array<int (*)(unsigned, unsigned *), sizeof...(N)>{accept<N>...};
}
constexpr auto NOTIFIERS = notifiers(std::make_index_sequence<MAX_SAMPLE_CLIENTS>{});
constexpr auto ACCEPTORS = acceptors(std::make_index_sequence<MAX_SAMPLE_CLIENTS>{});

// Every sample client reports that it filters the persistent selection, whatever selection it is
// asked about.
bool filters(KVUI_selection_s *) { return true; }

// Cut and copy also ask for the before and after notices of that command, and paste for the
// after-paste notice. An unknown word gives 0, which client_command rejects.
unsigned support_of(const std::string &word) {
  static const std::map<std::string, unsigned> bits{
      {"cut", PSCM_SUPPORT_CUT | PSCM_SUPPORT_BEFORE_CUT | PSCM_SUPPORT_AFTER_CUT},
      {"copy", PSCM_SUPPORT_COPY | PSCM_SUPPORT_BEFORE_COPY | PSCM_SUPPORT_AFTER_COPY},
      {"delete", PSCM_SUPPORT_DELETE},
      {"paste", PSCM_SUPPORT_PASTE_OWN | PSCM_SUPPORT_AFTER_PASTE},
      {"special", PSCM_SUPPORT_PASTE_SPECIAL}};
  const auto found = bits.find(word);
  return found != bits.end() ? found->second : 0;
}

// Unlike the popup's class splitter, empty pieces are dropped, so "1,,2" gives "1" and "2".
std::vector<std::string> split_commas(const std::string &text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty())
      out.push_back(item);
  return out;
}

// The next free slot picks the callbacks. Once eight clients are held, no more are registered.
void register_client(const sample_client_s &given) {
  const std::size_t slot = g_clients.size();
  if (slot >= MAX_SAMPLE_CLIENTS) {
    say("client " + given.name + ": the host has room for 8 clients");
    return;
  }
  PSCM_registration_s r{};
  r.flags = PSCM_REG_ACCEPT_OBJECT | PSCM_REG_NOTIFY | PSCM_REG_FILTERS_PERSISTENT;
  r.accept_object = ACCEPTORS[slot];
  r.notify = NOTIFIERS[slot];
  r.filters_persistent = filters;
  if (!given.formats.empty()) {
    r.flags |= PSCM_REG_FORMATS;
    r.n_formats = static_cast<int>(given.formats.size());
    for (std::size_t i = 0; i < given.formats.size(); ++i) {
      // Each paste type name is turned into a clipboard data type. It is global only when the
      // client has no private Edit commands. The count was kept within PSCM_MAX_FORMATS when the
      // line was read.
      r.formats[i] = CLIPBOARD_establish_datatype(given.formats[i].c_str());
      r.format_global[i] = given.support == 0 ? 1 : 0;
    }
  }
  // The client is stored before PSCM_client_register, so its slot is filled even when the
  // registration is refused.
  g_clients.push_back(given);
  sample_client_s &client = g_clients.back();
  client.index = PSCM_client_register(&r);
  if (client.index < 0) {
    say("client " + client.name + " was refused");
    return;
  }
  say("client " + client.name + " registered as " + std::to_string(client.index));
  // Private selection is switched on only when some Edit command was named, and it is given the
  // support bits.
  PSCM_set_client_private_selection(client.index, client.support != 0, client.support);
}

// After the name come key and value pairs. An accept list adds to the types, and a later paste
// replaces the earlier list. For example "client a accept 70,22 private cut" takes entity types 70
// and 22 and handles cut privately.
bool client_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::istringstream in(arguments);
  sample_client_s client;
  if (!(in >> client.name)) {
    *error = "client needs a name";
    return false;
  }
  std::string key, value;
  while (in >> key) {
    if (!(in >> value)) {
      *error = "client: \"" + key + "\" needs a value";
      return false;
    }
    if (key == "accept") {
      for (const std::string &word : split_commas(value)) {
        int type = 0;
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), type);
        // Entity types must be whole numbers from 0 to 1000.
        if (ec != std::errc{} || ptr != word.data() + word.size() || type < 0 || type > 1000) {
          *error = "client: bad entity type \"" + word + "\"";
          return false;
        }
        client.types.push_back(type);
      }
    } else if (key == "private") {
      for (const std::string &word : split_commas(value)) {
        const unsigned bits = support_of(word);
        if (bits == 0) {
          *error = "client: unknown Edit command \"" + word + "\"";
          return false;
        }
        client.support |= bits;
      }
    } else if (key == "paste") {
      client.formats = split_commas(value);
      if (client.formats.size() > static_cast<std::size_t>(PSCM_MAX_FORMATS)) {
        *error = "client: at most 10 clipboard types";
        return false;
      }
    } else {
      *error = "client: unknown word \"" + key + "\"";
      return false;
    }
  }
  *action = HL_action_s{"client " + arguments, [client] { register_client(client); }};
  return true;
}

// The whole argument must be one unsigned tag number. On failure the message is built from the
// command's name.
bool read_tag(const std::string &text, tag_t *tag, std::string *error, const char *command) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *tag);
  if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size()) {
    error->assign(command).append(" needs an object tag");
    return false;
  }
  return true;
}

bool client_select_command(const std::string &arguments, HL_action_s *action,
                           std::string *error) {
  tag_t tag = 0;
  if (!read_tag(arguments, &tag, error, "client-select"))
    return false;
  *action = HL_action_s{"client-select " + arguments, [tag] { PSCM_tag_selected(tag); }};
  return true;
}

bool clipboard_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  // A data type name is one word; any space makes it an error.
  if (arguments.empty() || arguments.find(' ') != std::string::npos) {
    *error = "clipboard needs one data type name";
    return false;
  }
  *action = HL_action_s{"clipboard " + arguments, [arguments] {
                          CLIPBOARD_put(CLIPBOARD_establish_datatype(arguments.c_str()));
                          say("the clipboard holds " + arguments);
                        }};
  return true;
}

bool undo_mark_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "undo-mark needs a name";
    return false;
  }
  *action = HL_action_s{"undo-mark " + arguments, [arguments] {
                          UNDO_mark_t mark = UNDO_NO_MARK;
                          // The mark is set as a visible undo mark under the given name.
                          JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, arguments.c_str(), &mark);
                          say("undo mark " + arguments + " set");
                        }};
  return true;
}

bool undo_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "undo takes no arguments";
    return false;
  }
  *action = HL_action_s{"undo", [] { say(UNDO_KV_user_undo() ? "undone" : "nothing to undo"); }};
  return true;
}

bool show_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  // "graphics" is the only thing show can show.
  if (arguments != "graphics") {
    *error = "show needs \"graphics\"";
    return false;
  }
  *action = HL_action_s{"show graphics", show_graphics};
  return true;
}

// ---- The Edit menu's standard buttons ----

constexpr int FIRST_EDIT_BUTTON = 1201;
// Each state list ends with KVSTATE_NULL_STATE. A button is blocked while its Edit command's off
// state is entered.
const int CUT_OFF[] = {KVSTATE_CUT_OFF, KVSTATE_NULL_STATE};
const int COPY_OFF[] = {KVSTATE_COPY_OFF, KVSTATE_NULL_STATE};
const int PASTE_OFF[] = {KVSTATE_PASTE_OFF, KVSTATE_NULL_STATE};
const int PASTE_SPECIAL_OFF[] = {KVSTATE_PASTE_SPECIAL_OFF, KVSTATE_NULL_STATE};
const int DELETE_OFF[] = {KVSTATE_DELETE_SELECTED_OFF, KVSTATE_NULL_STATE};

// One Edit menu button: its menubar name, its blocking state list or null, and its callback.
struct edit_button_s {
  const char *name;
  const int *blocked_by;
  MB_button_cb_t callback;
};

} // namespace

void host_register_persistent_commands(const char *) {
  HL_register_script_command("show", show_command);
  HL_register_script_command("client", client_command);
  HL_register_script_command("client-select", client_select_command);
  HL_register_script_command("clipboard", clipboard_command);
  HL_register_script_command("undo-mark", undo_mark_command);
  HL_register_script_command("undo", undo_command);
}

// Buttons get consecutive ids from 1201 in table order, so KV_PREFS_SELECTION is 1206. That
// follows the drawing-sheet button's 1200. The selection preferences button has no blocking
// states.
void host_register_persistent_buttons() {
  const edit_button_s buttons[] = {
      {"KV_EDIT_CUT", CUT_OFF, BCB_edit_cut},
      {"KV_EDIT_COPY", COPY_OFF, BCB_edit_copy},
      {"KV_EDIT_PASTE", PASTE_OFF, BCB_edit_paste},
      {"KV_EDIT_PASTE_SPECIAL", PASTE_SPECIAL_OFF, BCB_edit_paste_special},
      {"KV_EDIT_DELETE", DELETE_OFF, BCB_edit_delete_selected},
      {"KV_PREFS_SELECTION", nullptr, bcb_Prefs_Selection},
  };
  int id = FIRST_EDIT_BUTTON;
  for (const edit_button_s &b : buttons) {
    MB_standard_buttons_t record{};
    record.button_id = id++;
    record.type = MB_TYPE_BUTTON;
    record.name = b.name;
    record.source = "host_persistent.cpp";
    record.required_states = b.blocked_by;
    record.owning_menubars = 1;
    record.callback = b.callback;
    MB_register_standard_button(&record);
  }
}
