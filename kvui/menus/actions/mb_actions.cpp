// The registry of named actions and the resolution of the action words of
// menu files: a registered name, a system command in double quotes, or the
// name of a file whose kind says how it runs.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "kvui/base/release.h"
#include "kvui/menus/mb_earlier_hooks.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/menus/actions/mb_command_line.h"
#include "kvui/menus/actions/mb_runners.h"

using namespace kvui::menus;
namespace fs = std::filesystem;

namespace {

// The whole registry of one session, replaced by a fresh value when the session registration below
// resets it. Positions handed out by MB__add_action are indices into actions, and client_data of
// file actions and dialog actions points into these deques, so elements are only ever appended.
struct state_s {
  std::deque<action_s> actions;                  // never removed or moved
  // Filled with try_emplace, so a later action with a name already present is still appended to
  // actions but lookups keep returning the earlier position.
  std::unordered_map<std::string, int> by_name;  // the first of a name
  // Incremented before use, so the first system command becomes Immediate_1, the next Immediate_2,
  // and none is ever reused.
  int immediate = 0;                             // Immediate_%d
  // Set by MB_register_error_actions so the error actions are added once per session.
  bool error_actions = false;
  // Used as a stack by push_search_dir and pop_search_dir; find_file_in_search_dirs walks it from
  // the back.
  std::vector<std::string> search_dirs;          // innermost last
  std::deque<formwright_s> dialogs;              // never moved: actions point at them
  // Set only by MB_register_formwright_action and MB_register_kf and read back through
  // formwright_routine and knowledge_routine.
  MB_formwright_fn_t formwright_routine = nullptr;
  MB_knowledge_fn_t knowledge_routine = nullptr;
};
state_s s;

// Resets the registry to an empty state_s at the normal reset phase and digests it through
// record_digest.
const kvui::session_registration reg{"menubar actions", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// A reserved action name paired with the message stored as that action's text.
struct error_action_s {
  const char *name;
  const char *message;
};
// Registered once as QJ routine actions whose callback is MB__show_definition_error.
constexpr error_action_s ERROR_ACTIONS[] = {
    {ERROR_NO_ACTIONS, "No actions were specified for this button"},
    {ERROR_NOT_REGISTERED, "None of the actions specified for this button were registered"},
    {ERROR_NO_LIBRARIES, "No libraries were specified for this application button"},
    {ERROR_WRONG_APPLICATION, "This button is already registered for another application"},
    {ERROR_WRONG_TYPE, "This button is already defined with a different button type"},
    {ERROR_NOT_FOUND, "A BEFORE or AFTER command was specified for button before the button was "
                      "defined"},
};

// Longest text an action word expands to.
constexpr int EXPANDED_WORD_MAX = 4096;

// The word with its environment references replaced; false when one
// cannot be expanded.
bool expand_environment(const std::string &word, std::string *out) {
  // Left unfilled: the expansion writes its own end, and every button of a
  // menu file comes through here.
  std::array<char, EXPANDED_WORD_MAX> buffer;
  // A word whose expansion fails or does not fit in EXPANDED_WORD_MAX characters is refused, and
  // *out is left untouched.
  if (!ENV_expand_name(word.c_str(), buffer.data(), EXPANDED_WORD_MAX))
    return false;
  *out = buffer.data();
  return true;
}

// Takes its argument by value and lowers each byte through unsigned char, because std::tolower on
// a negative char is undefined.
std::string lower(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// An existing regular file as an absolute path, or "".
std::string existing(const fs::path &path) {
  // The error_code overloads keep filesystem failures from throwing; any failure yields "".
  std::error_code error;
  // A missing path, a directory or an unreadable entry all give "".
  if (!fs::is_regular_file(path, error))
    return {};
  // weakly_canonical resolves dot segments and links of the existing part; an error left by this
  // line turns the result into "".
  const fs::path absolute = fs::weakly_canonical(fs::absolute(path, error), error);
  return error ? std::string{} : absolute.string();
}

// A file of the word's directory, or searched for by its simple name.
std::string find_file(const fs::path &directory, const std::string &simple) {
  // A word that names a directory is looked for only there; the search directories are not tried
  // as a fallback.
  if (!directory.empty())
    return existing(directory / simple);
  return find_file_in_search_dirs(simple);
}

// Registers an action whose runner needs its own record: style 2 means the callback is called with
// the button id and an MB_callback_info_t (see MB__run_actions), text holds the file path or
// command, and client_data points at the action itself. Returns -1 when MB__add_action refuses the
// name.
int register_file_action(const std::string &name, int kind, MB_action_cb_t callback,
                         const std::string &path) {
  const int position = MB__add_action(name.c_str(), kind, callback, nullptr, 2);
  if (position >= 0) {
    s.actions[position].text = path;
    // Safe to keep because elements of the actions deque never move once appended.
    s.actions[position].client_data = &s.actions[position];
  }
  return position;
}

// The file must exist before any registration. An existing user-tool action of the name is reused;
// an action of the name but of another kind does not stop a new one being appended, though lookups
// by name keep finding the older one.
int MB__resolve_user_tool_action(const fs::path &directory, const std::string &simple,
                                 const std::string &name) {
  const std::string path = find_file(directory, simple);
  if (path.empty())
    return -1;
  const int found = MB__find_action_by_name(name.c_str());
  if (found >= 0 && s.actions[found].kind == MB_KIND_USER_TOOL)
    return found;
  return register_file_action(name, MB_KIND_USER_TOOL, MB__run_user_tool_action, path);
}

// extension is lower case without its dot; "so" makes a QJ program run by MB__run_qj_library,
// "qlx" and "vb" a program file run by MB__run_program_file.
int MB__resolve_program_action(const fs::path &directory, const std::string &simple,
                               const std::string &name, const std::string &extension) {
  // Registers under name, not under the file's name, so a suffix tried below does not appear in
  // the action's name.
  auto try_kind = [&](const std::string &file, int kind) -> int {
    const std::string path = find_file(directory, file);
    if (path.empty())
      return -1;
    return register_file_action(name, kind, kind == MB_KIND_QJ_PROGRAM ? MB__run_qj_library : MB__run_program_file,
                                path);
  };
  if (extension == "so")
    return try_kind(simple, MB_KIND_QJ_PROGRAM);
  if (extension == "qlx" || extension == "vb")
    return try_kind(simple, MB_KIND_PROGRAM_FILE);
  // Any other extension is refused without a search.
  if (!extension.empty())
    return -1;
  // Without an extension the suffixes are tried in this order and the first existing file wins:
  // for "report", report.so, then report.qlx, then report.vb, each registered as "report".
  for (const auto &[suffix, kind] : {std::pair{".so", MB_KIND_QJ_PROGRAM},
                                     std::pair{".qlx", MB_KIND_PROGRAM_FILE},
                                     std::pair{".vb", MB_KIND_PROGRAM_FILE}})
    if (const int found = try_kind(simple + suffix, kind); found >= 0)
      return found;
  return -1;
}

// A dialog action is found by the dialog file's name without ".dlg"; a
// dialog file found for it is registered as a dialog action without a
// callback table (its library may bring one before the first run).
int resolve_dialog(const fs::path &directory, const std::string &name, bool top) {
  // An action of this name of any kind is returned as it is, dialog or not.
  if (const int found = MB__find_action_by_name(name.c_str()); found >= 0)
    return found;
  const std::string path = find_file(directory, name + ".dlg");
  if (path.empty())
    return -1;
  // One record and the null-named closing record: no callback table and no data, so the dialog's
  // library can still bring a table later through reusable_dialog.
  const QJ_MB_formwright_actions_s records[] = {{path.c_str(), 0, nullptr, top ? 1 : 0},
                                                {nullptr, 0, nullptr, 0}};
  // The result is not checked; the lookup that follows tells whether the registration took,
  // returning -1 when it did not.
  MB_register_formwright_actions(records);
  return MB__find_action_by_name(name.c_str());
}

// The whole expanded word, directory included, becomes the name; the text is the word cut at
// ".dfa". When ".dfa" appears only in another case, find gives npos and the whole word is kept.
int MB__resolve_knowledge_action(const std::string &word) {
  const int found = MB__find_action_by_name(word.c_str());
  if (found >= 0 && s.actions[found].kind == MB_KIND_QJ_ROUTINE)
    return found;
  return register_file_action(word, MB_KIND_QJ_ROUTINE, MB__run_knowledge_file,
                              word.substr(0, word.find(".dfa")));
}

// Copies a dialog's callback table up to and including its closing entry.
// A table without one (within a bound no dialog comes near) is refused
// rather than read past its end.
bool copy_callback_table(const QJ_MB_formwright_callback_s *table, formwright_s &record) {
  // Upper bound on entries scanned before a table is taken as unterminated.
  constexpr std::size_t MOST_CALLBACKS = 4096;
  std::vector<std::string> names;
  std::vector<QJ_MB_formwright_callback_s> entries;
  for (std::size_t i = 0; i < MOST_CALLBACKS; ++i) {
    // A null name before the closing entry means the table is malformed and nothing is copied.
    if (table[i].name == nullptr)
      return false;
    // Names are copied into strings owned by the record; formwright_s::link later points each
    // entry's name back at these copies.
    names.emplace_back(table[i].name);
    entries.push_back(table[i]);
    // The closing entry is copied too, so the stored table keeps its terminator.
    if (names.back() == MB_FORMWRIGHT_NULL_OBJECT) {
      record.callback_names = std::move(names);
      record.callbacks = std::move(entries);
      return true;
    }
  }
  return false;
}

// The simple name of a dialog file without ".dlg"; false for another
// extension.
bool dialog_action_name(const char *file, std::string *name) {
  const fs::path path(file);
  const std::string extension = lower(path.extension().string());
  // The extension is compared in lower case, so "Edit.DLG" is accepted as "Edit", and a name
  // without an extension is taken whole.
  if (!extension.empty() && extension != ".dlg")
    return false;
  *name = extension.empty() ? path.filename().string() : path.stem().string();
  // Fails when the path has no file name, as with a path ending in a separator.
  return !name->empty();
}

// The dialog record of an existing action that may take a callback table
// now: one without a table or data word, given a table.
formwright_s *reusable_dialog(int position, const QJ_MB_formwright_actions_s &incoming) {
  const action_s &action = s.actions[position];
  if (action.kind != MB_KIND_FORMWRIGHT && action.kind != MB_KIND_FORMWRIGHT_TOP)
    return nullptr;
  auto *record = static_cast<formwright_s *>(action.client_data);
  // A dialog that already has a table or data, or an incoming record without a table, cannot be
  // filled again, which makes register_dialog refuse that duplicate.
  if (!record->callbacks.empty() || record->record.data != 0 || incoming.callbacks == nullptr)
    return nullptr;
  return record;
}

// The callback table is staged before any record is looked up or created, so a malformed table
// leaves existing dialogs and the registry unchanged.
bool register_dialog(const QJ_MB_formwright_actions_s &incoming) {
  std::string name;
  if (!dialog_action_name(incoming.name, &name))
    return false;
  const int found = MB__find_action_by_name(name.c_str());
  formwright_s staged;
  if (incoming.callbacks != nullptr && !copy_callback_table(incoming.callbacks, staged))
    return false;
  formwright_s *record = nullptr;
  if (found >= 0) {
    record = reusable_dialog(found, incoming);
    if (record == nullptr)
      return false;
  } else {
    // Checked here, before a dialog record is appended, because MB__add_action would refuse the
    // same name and leave that record unused.
    if (name.size() >= static_cast<std::size_t>(MB_ACTION_NAME_SIZE))
      return false;
    // The dialogs deque keeps this address valid for the action's client_data.
    record = &s.dialogs.emplace_back();
    MB__add_action(name.c_str(), incoming.top_dialog != 0 ? MB_KIND_FORMWRIGHT_TOP : MB_KIND_FORMWRIGHT,
               MB__run_formwright_action, record, 2);
  }
  // file keeps the name exactly as given, path included, which MB__load_formwright_library uses to
  // find the library beside it.
  record->file = incoming.name;
  record->record.top_dialog = incoming.top_dialog;
  // Data is kept only together with a table; without one it is stored as 0, which keeps the dialog
  // reusable.
  record->record.data = incoming.callbacks != nullptr ? incoming.data : 0;
  record->callback_names = std::move(staged.callback_names);
  record->callbacks = std::move(staged.callbacks);
  // Must follow the moves: it points each entry's name and record.name at strings this record
  // owns.
  record->link();
  return true;
}

// The command is the text between the first and the last double quote: for "ls -l" it is ls -l. A
// word with a single quote has last equal to first and is refused.
int MB__register_immediate_action(const std::string &word) {
  const std::size_t first = word.find('"');
  const std::size_t last = word.rfind('"');
  if (first == std::string::npos || last == first)
    return -1; // an unclosed quote is refused
  const std::string command = word.substr(first + 1, last - first - 1);
  std::string line;
  // expand_command may refuse the command, in which case no counter value is used up.
  if (!expand_command(command, &line))
    return -1;
  const std::string name = "Immediate_" + std::to_string(++s.immediate);
  const int position = register_file_action(name, MB_KIND_SYSTEM_COMMAND, MB__run_system_command, line);
  // Reports show the quoted command as written, while text holds the expanded line that is run.
  if (position >= 0)
    s.actions[position].display = "\"" + command + "\"";
  return position;
}

// An action word taken apart: the word with its environment references
// expanded, its directory (empty without one), its simple name, that name
// without its extension, and the extension in lower case without its dot.
struct action_text_s {
  std::string expanded;
  fs::path directory;
  std::string simple;
  std::string stem;
  std::string extension;
};

// For "tools/Report.QLX": directory "tools", simple "Report.QLX", stem "Report", extension "qlx".
// For "Report" the directory is empty and the extension is "".
bool MB__split_action_text(const std::string &word, action_text_s *text) {
  if (!expand_environment(word, &text->expanded))
    return false;
  const fs::path path(text->expanded);
  // A bare name has no parent, which makes find_file search the search directories.
  text->directory = path.has_parent_path() ? path.parent_path() : fs::path{};
  text->simple = path.filename().string();
  text->extension = lower(path.extension().string());
  if (!text->extension.empty())
    text->extension.erase(0, 1);
  text->stem = path.stem().string();
  return true;
}

// Order of resolution: a quoted command, then any action already registered under the simple name,
// then a file chosen by the extension, and for a word without an extension a user tool, a dialog,
// and a program in that order.
int resolve(const std::string &word) {
  if (word.empty())
    return -1;
  if (word.front() == '"')
    return MB__register_immediate_action(word);
  action_text_s text;
  if (!MB__split_action_text(word, &text))
    return -1;
  const auto &[expanded, directory, simple, stem, extension] = text;
  // A name registered earlier wins whatever directory the word gives.
  if (const int found = MB__find_action_by_name(simple.c_str()); found >= 0)
    return found;
  if (extension == "so" || extension == "qlx" || extension == "vb")
    return MB__resolve_program_action(directory, simple, simple, extension);
  if (extension == "utd") {
    const int found = MB__resolve_user_tool_action(directory, simple, simple);
    // The earlier release also looks in the application directories.
    if constexpr (kvui::earlier_release)
      if (found < 0 && directory.empty())
        return kvui::menus::earlier_hooks.user_tool_action(simple.c_str());
    return found;
  }
  // Dialogs are found and registered by the stem, so "Edit.dlg" resolves to the action "Edit".
  if (extension == "dlg")
    return resolve_dialog(directory, stem, false);
  // The knowledge action takes the whole expanded word, directory included, not the simple name.
  if (extension == "dfa")
    return MB__resolve_knowledge_action(expanded);
  // An extension not handled above is refused.
  if (!extension.empty())
    return -1;
  // For "report": report.utd first, then report.dlg, then report.so, report.qlx and report.vb.
  if (const int found = MB__resolve_user_tool_action(directory, simple + ".utd", simple); found >= 0)
    return found;
  if (const int found = resolve_dialog(directory, simple, false); found >= 0)
    return found;
  return MB__resolve_program_action(directory, simple, simple, "");
}

} // namespace

// Adds a new action without checking the file or existing names.
int kvui::menus::MB__register_user_tool_action(const std::string &name, const std::string &path) {
  return register_file_action(name, MB_KIND_USER_TOOL, MB__run_user_tool_action, path);
}

// A null name or an unknown one gives -1; for a duplicated name the first registered position is
// returned.
int kvui::menus::MB__find_action_by_name(const char *name) {
  if (name == nullptr)
    return -1;
  const auto found = s.by_name.find(name);
  return found != s.by_name.end() ? found->second : -1;
}

// Gives the first action whose callback and client data both match; each output pointer may be
// null and is then skipped.
bool kvui::menus::MB__find_action_by_callback(MB_action_cb_t callback, const void *client_data,
                                              std::string *display, int *kind, int *style) {
  // Asked only when a report or a log names an action it has no position
  // for, so a walk of the registry is enough.
  const auto found = std::find_if(s.actions.begin(), s.actions.end(), [&](const action_s &action) {
    return action.callback == callback && action.client_data == client_data;
  });
  if (found == s.actions.end())
    return false;
  if (display != nullptr)
    *display = display_name(static_cast<int>(found - s.actions.begin()));
  if (kind != nullptr)
    *kind = found->kind;
  if (style != nullptr)
    *style = found->style;
  return true;
}

// The pointer stays valid for the session because the deque is only appended to.
const action_s *kvui::menus::MB__ask_action_by_index(int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= s.actions.size())
    return nullptr;
  return &s.actions[position];
}

// Returns the new position, or -1 when the name is null or does not fit MB_ACTION_NAME_SIZE with
// its terminator. A duplicate name still appends an action, reachable by position or callback but
// not by name.
int kvui::menus::MB__add_action(const char *name, int kind, MB_action_cb_t callback, void *client_data,
                            int style) {
  if (name == nullptr || std::strlen(name) >= static_cast<std::size_t>(MB_ACTION_NAME_SIZE)) {
    // At most 40 characters of the refused name are quoted.
    kvui::note("An action name longer than %d characters is refused: %.40s...",
               MB_ACTION_NAME_SIZE - 1, name != nullptr ? name : "");
    return -1;
  }
  // Taken before the append, so it is the index of the new element.
  const int position = static_cast<int>(s.actions.size());
  action_s &action = s.actions.emplace_back();
  std::strcpy(action.name, name);
  action.callback = callback;
  action.client_data = client_data;
  action.kind = kind;
  action.style = style;
  // The key is a copy of the name text, not a pointer into the action.
  s.by_name.try_emplace(action.name, position);
  return position;
}

// Failures raised as ERROR_exception_s become -1; any other exception propagates to the caller.
int kvui::menus::MB__resolve_action(const char *word) {
  if (word == nullptr)
    return -1;
  try {
    return resolve(word);
  } catch (const ERROR_exception_s &) {
    return -1;
  }
}

// Resolves a dialog word directly: environment expansion, a ".dlg" or missing extension, then
// lookup or registration under that name in the word's directory or the search directories.
int kvui::menus::MB__resolve_formwright_action(const char *word, bool top) {
  if (word == nullptr)
    return -1;
  try {
    std::string expanded;
    if (!expand_environment(word, &expanded))
      return -1;
    const fs::path path(expanded);
    std::string name;
    if (!dialog_action_name(expanded.c_str(), &name))
      return -1;
    return resolve_dialog(path.has_parent_path() ? path.parent_path() : fs::path{}, name, top);
  } catch (const ERROR_exception_s &) {
    return -1;
  }
}

// Must run after any change to file, callbacks or callback_names, because record holds raw
// pointers into them.
void kvui::menus::formwright_s::link() {
  for (std::size_t i = 0; i < callbacks.size(); ++i)
    callbacks[i].name = callback_names[i].c_str();
  record.name = file.c_str();
  // An empty table is handed on as a null pointer.
  record.callbacks = callbacks.empty() ? nullptr : callbacks.data();
}

MB_formwright_fn_t kvui::menus::formwright_routine() { return s.formwright_routine; }
MB_knowledge_fn_t kvui::menus::knowledge_routine() { return s.knowledge_routine; }

// Gives "" for a bad position; a system command shows its quoted text, any other action its name.
const char *kvui::menus::display_name(int position) {
  const action_s *action = MB__ask_action_by_index(position);
  if (action == nullptr)
    return "";
  return action->display.empty() ? action->name : action->display.c_str();
}

// Registers the error actions first so that the lookup by name can find them.
void kvui::menus::set_error_action(MB_button_attributes_s *attributes, const char *error_action) {
  MB_register_error_actions();
  add_action_index(attributes, MB__find_action_by_name(error_action), false);
}

// Innermost directory first, then the directory named by KVII_DEFAULT_MENU_DIR when that variable
// is set; "" when neither holds the file.
std::string kvui::menus::find_file_in_search_dirs(const std::string &name) {
  for (auto dir = s.search_dirs.rbegin(); dir != s.search_dirs.rend(); ++dir)
    if (std::string found = existing(fs::path(*dir) / name); !found.empty())
      return found;
  if (const char *defaults = ENV_translate_variable("KVII_DEFAULT_MENU_DIR"))
    if (std::string found = existing(fs::path(defaults) / name); !found.empty())
      return found;
  return {};
}

void kvui::menus::push_search_dir(const std::string &dir) { s.search_dirs.push_back(dir); }

// Popping an empty stack does nothing.
void kvui::menus::pop_search_dir() {
  if (!s.search_dirs.empty())
    s.search_dirs.pop_back();
}

// ---- Exported registration ----

void MB_register_user_actions(const MB_action_t *actions, int style) {
  // The list ends at the first entry with a null name; each entry becomes a QJ routine action with
  // the caller's style, and a name MB__add_action refuses is skipped.
  if (actions == nullptr)
    return;
  for (const MB_action_t *action = actions; action->name != nullptr; ++action)
    MB__add_action(action->name, MB_KIND_QJ_ROUTINE, action->callback, action->client_data, style);
}

// Registers HIDE_USER_TOOL once per session; the stored special button id goes with the action to
// MB__run_special_action.
void MB_register_special_actions() {
  constexpr int HIDE_USER_TOOL_BUTTON = 14338;
  if (MB__find_action_by_name("HIDE_USER_TOOL") >= 0)
    return;
  const int position = register_file_action("HIDE_USER_TOOL", MB_KIND_USER_TOOL, MB__run_special_action, "");
  s.actions[position].special_button = HIDE_USER_TOOL_BUTTON;
}

// The flag is part of the session state, so a reset lets the next call register the error actions
// again.
void MB_register_error_actions() {
  if (s.error_actions)
    return;
  s.error_actions = true;
  for (const error_action_s &entry : ERROR_ACTIONS)
    register_file_action(entry.name, MB_KIND_QJ_ROUTINE, MB__show_definition_error, entry.message);
}

const char *MB_ask_action_type_name(int kind) {
  static constexpr const char *NAMES[] = {"QJ routine",        "QJ program",
                                          "Quiln or journal",  "System Command",
                                          "User Tool",         "Formwright Dialog",
                                          "Formwright Top Dialog", "Legacy"};
  // Any kind outside 0 to 7 is reported as "Unknown".
  return kind >= 0 && kind < 8 ? NAMES[kind] : "Unknown";
}

// Every record up to the null-named one is tried even after a failure; one failing record is
// enough to return MB_ERROR_INVALID_FORMWRIGHT_NAME. A null list registers nothing and returns
// MB_RESULT_OK.
int MB_register_formwright_actions(const QJ_MB_formwright_actions_s *records) {
  int result = MB_RESULT_OK;
  for (const QJ_MB_formwright_actions_s *r = records; r != nullptr && r->name != nullptr; ++r)
    if (!register_dialog(*r))
      result = MB_ERROR_INVALID_FORMWRIGHT_NAME;
  return result;
}

void MB_register_formwright_action(MB_formwright_fn_t callback) { s.formwright_routine = callback; }

void MB_register_kf(MB_knowledge_fn_t callback) { s.knowledge_routine = callback; }

// An unknown or null name gives -1.
int MB_ask_action_kind(const char *name) {
  const action_s *action = MB__ask_action_by_index(MB__find_action_by_name(name));
  return action != nullptr ? action->kind : -1;
}

int MB_ask_num_actions() { return static_cast<int>(s.actions.size()); }
