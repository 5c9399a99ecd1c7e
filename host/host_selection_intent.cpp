// Selection intent in the host's hands: "intent" equips the current
// selection context with the rules a command would offer (the first of
// each list in force), "intent off" takes them off again. The status line's
// prompt is printed as a "prompt:" line.
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "host_commands.h"
#include "host_intent.h"
#include "headless/headless.h"
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel.h>
#include <kvui/sel_intent.h>

namespace {

// Pairs a command word with the bit it adds to a rule or kind mask; each table below is searched
// linearly by word.
struct word_bit_s {
  const char *word;
  std::uint32_t bit;
};

// Face rules; e.g. "faces region,tangent" sets both bits and makes region the face default.
constexpr std::array<word_bit_s, 8> FACE_WORDS{{{"single", UI_SC_FACE_SINGLE_BIT},
                                                {"region", UI_SC_FACE_REGION_BIT},
                                                {"tangent", UI_SC_FACE_TANGENT_BIT},
                                                {"tangent-region", UI_SC_FACE_TANGENT_REGION_BIT},
                                                {"body", UI_SC_FACE_BODY_BIT},
                                                {"feature", UI_SC_FACE_FEATURE_BIT},
                                                {"adjacent", UI_SC_FACE_ADJACENT_BIT},
                                                {"any", UI_SC_FACE_ANY_BIT}}};
// Curve rules, parsed against this table only, so "tangent" here gives a curve bit and not the
// face table's bit.
constexpr std::array<word_bit_s, 10> CURVE_WORDS{{{"single", UI_SC_SECTION_SINGLE},
                                                  {"connected", UI_SC_SECTION_CONNECTED},
                                                  {"tangent", UI_SC_SECTION_TANGENT_CHAIN},
                                                  {"face-edges", UI_SC_SECTION_FACE_EDGES},
                                                  {"body-edges", UI_SC_SECTION_BODY_EDGES},
                                                  {"sheet-edges", UI_SC_SECTION_BODY_BNDRY_EDGES},
                                                  {"feature", UI_SC_SECTION_FEATURE_EDGES},
                                                  {"vertex", UI_SC_CURVE_VERTEX_BIT},
                                                  {"vertex-tangent", UI_SC_CURVE_VERTEX_TANGENT_BIT},
                                                  {"any", UI_SC_SECTION_ANY}}};
// "datums" selects the face-like kind.
constexpr std::array<word_bit_s, 5> KIND_WORDS{{{"edges", UI_SC_KIND_EDGES},
                                                {"curves", UI_SC_KIND_CURVES},
                                                {"points", UI_SC_KIND_POINTS},
                                                {"faces", UI_SC_KIND_FACES},
                                                {"datums", UI_SC_KIND_FACE_LIKE}}};

// Returned as the error for an empty line, an odd word count or an unknown key.
constexpr const char *USAGE =
    "intent needs \"off\" or [faces <rule>[,<rule>...]] [curves <rule>[,<rule>...]] [kinds <kind>[,...]]";

// The parsed line: each default is the first word of its list, each mask the union of the list's
// words; when off is set, run ignores every other field.
struct request_s {
  bool off = false;
  std::uint32_t face_default = 0, faces = 0;
  std::uint32_t curve_default = 0, curves = 0;
  std::uint32_t kinds = 0;
};

// A comma-separated list of known words, each once; the first is the default.
template <std::size_t N>
bool parse_list(const std::string &text, const std::array<word_bit_s, N> &words, std::uint32_t *first,
                std::uint32_t *all, std::string *error, const char *what) {
  // Caught up front because getline yields no empty last field for a trailing comma; e.g.
  // "single," would parse as just "single".
  if (text.empty() || text.back() == ',') {
    error->assign("intent: a list of ").append(what).append(" needs words separated by single commas");
    return false;
  }
  std::stringstream stream(text);
  std::string word;
  while (std::getline(stream, word, ',')) {
    // An empty field comes from a leading comma or two adjacent ones, e.g. ",single" or
    // "single,,region".
    if (word.empty()) {
      error->assign("intent: a list of ").append(what).append(" needs words separated by single commas");
      return false;
    }
    std::uint32_t bit = 0;
    // A word matching no entry leaves bit at 0 and is rejected just below.
    for (const word_bit_s &known : words)
      if (word == known.word)
        bit = known.bit;
    if (bit == 0) {
      error->assign("intent: unknown ").append(what).append(" \"").append(word).append("\"");
      return false;
    }
    // Checked against the mask built so far, so "single,single" fails on its second word.
    if ((*all & bit) != 0) {
      error->assign("intent: ").append(what).append(" \"").append(word).append("\" given twice");
      return false;
    }
    // *all is still zero only for the first accepted word, so it becomes the default; e.g.
    // "tangent,single" makes tangent the default.
    if (*all == 0)
      *first = bit;
    *all |= bit;
  }
  return true;
}

bool parse(const std::string &arguments, request_s *request, std::string *error) {
  // Splits on whitespace, so a list may hold no spaces: "single, region" would count as two words
  // and break the pairing.
  std::stringstream stream(arguments);
  std::vector<std::string> words;
  for (std::string word; stream >> word;)
    words.push_back(word);
  // "off" is recognised only alone; "off faces single" is an odd count and fails below.
  if (words.size() == 1 && words[0] == "off") {
    request->off = true;
    return true;
  }
  // Arguments must form key and list pairs, so the word count must be even and nonzero.
  if (words.empty() || words.size() % 2 != 0) {
    *error = USAGE;
    return false;
  }
  // One flag per key, indexed 0 faces, 1 curves, 2 kinds, so each key is accepted once.
  bool seen[3] = {false, false, false};
  for (std::size_t at = 0; at < words.size(); at += 2) {
    const std::string &key = words[at];
    const std::string &list = words[at + 1];
    const int which = key == "faces" ? 0 : key == "curves" ? 1 : key == "kinds" ? 2 : -1;
    if (which < 0) {
      *error = USAGE;
      return false;
    }
    if (seen[which]) {
      error->assign("intent: \"").append(key).append("\" given twice");
      return false;
    }
    seen[which] = true;
    // Kinds have no default, so the first kind is written here and dropped.
    std::uint32_t unused = 0;
    const bool ok = which == 0   ? parse_list(list, FACE_WORDS, &request->face_default, &request->faces, error, "face rule")
                    : which == 1 ? parse_list(list, CURVE_WORDS, &request->curve_default, &request->curves, error,
                                              "curve rule")
                                 : parse_list(list, KIND_WORDS, &unused, &request->kinds, error, "kind");
    if (!ok)
      return false;
  }
  // Kinds alone give the collectors no rules, so at least one rule list is required.
  if (!seen[0] && !seen[1]) {
    *error = "intent needs faces or curves";
    return false;
  }
  if (!seen[2]) // the kinds the rules given pick by default
    request->kinds = (seen[0] ? UI_SC_KIND_FACES : 0u) | (seen[1] ? UI_SC_KIND_EDGES | UI_SC_KIND_CURVES : 0u);
  return true;
}

void say(const std::string &line) { HL_print("host: " + line); }

void print_prompt() {
  // Printed unless the status message is null, empty or a single space.
  const char *prompt = KVUI_ask_message(UI_STATUS_AREA);
  if (prompt != nullptr && *prompt != '\0' && std::string(prompt) != " ")
    HL_print(std::string("prompt: ") + prompt);
}

void run(const request_s &request) {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  if (context == nullptr) {
    say("no selection context");
    return;
  }
  if (request.off) {
    // Turning intent off only disables the collectors; no rule data is built.
    UI_SC_disable_collectors(context);
    say("selection intent off");
    return;
  }
  UI_SC_data_s data;
  // Initialised first so every field not set below keeps the value UI_SC_init_sc_data gives it.
  UI_SC_init_sc_data(&data);
  data.face_default = request.face_default;
  data.face_rules = request.faces;
  data.curve_default = request.curve_default;
  data.curve_rules = request.curves;
  data.entity_kinds = request.kinds;
  data.sel_context = context;
  UI_SC_enable_collectors(&data);
  say("selection intent on");
  print_prompt();
}

// Parsing happens now, so errors come back at command time; the request is copied into the action,
// which applies it when run.
bool intent_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  request_s request;
  if (!parse(arguments, &request, error))
    return false;
  *action = HL_action_s{"intent " + arguments, [request] { run(request); }};
  return true;
}

// The Selection Intent toolbar's buttons of the main menubar.
struct intent_button_s {
  int id;
  char type;
  const char *name;
  MB_button_cb_t callback;
};
// Buttons 2121 to 2123: the two toggles use the library's callbacks directly, and the third wraps
// UI_SC_more_options in a callback that returns MB_CB_CONTINUE.
const std::array<intent_button_s, 3> INTENT_BUTTONS{{
    {2121, MB_TYPE_TOGGLE, "KV_SC_STOP_AT_INTERSECTION", UI_SC_stop_at_intersection_cb},
    {2122, MB_TYPE_TOGGLE, "KV_SC_FOLLOW_FILLET", UI_SC_follow_fillet_cb},
    {2123, MB_TYPE_BUTTON, "KV_SC_MORE_OPTIONS",
     [](int, void *, MB_callback_info_t *) {
       UI_SC_more_options();
       return MB_CB_CONTINUE;
     }},
}};

} // namespace

// Each button becomes a standard button owned by one menubar, with this file's name recorded as
// its source.
void host_register_intent_buttons() {
  for (const intent_button_s &button : INTENT_BUTTONS) {
    MB_standard_buttons_t record{};
    record.button_id = button.id;
    record.type = button.type;
    record.name = button.name;
    record.source = "host_selection_intent.cpp";
    record.owning_menubars = 1;
    record.callback = button.callback;
    MB_register_standard_button(&record);
  }
}

// Registers "intent" with intent_command as its parser.
void host_register_intent_commands() { HL_register_script_command("intent", intent_command); }
