// The host's toolbar files: "toolbar load <file>" loads a file as the user
// would by hand, "toolbar app <file name>" asks for an application toolbar,
// "toolbar reload|remove|info <file or title>" reloads, removes or lists a
// loaded toolbar, "toolbar hide|show <title>" hides or shows it. In the
// earlier release "toolbar place <title>" prints where it stands and
// "toolbar move <title> top|bottom|left|right <row> <column>" or
// "toolbar move <title> float <x> <y>" moves it as the user drags it.
// What happened is printed on the transcript.
#include <filesystem>
#include <string>

#include "headless/headless.h"
#include "headless/earlier/headless_toolbars_earlier.h"
#include <sstream>
#include "host_commands.h"
#include <kvui/mt_toolbar.h>
#include <kvui/tbr.h>

namespace fs = std::filesystem;

namespace {

// Implements "toolbar <verb> <name>". Parsing checks the verb and keeps the name, and run carries
// out the verb when the action fires. Verbs other than load and app need the name to match a
// loaded toolbar, and loaded prints a note when none does. The earlier release adds place and
// move. g_script_dir is set when the command is registered, and relative file names given to load
// are resolved against it.
fs::path g_script_dir = ".";

void say(const std::string &line) { HL_print("host: " + line); }

// A null title or file name becomes empty, and only the last part of the file's path is printed.
std::string described(const TBR__toolbar_s *toolbar) {
  const std::string title = toolbar->title != nullptr ? toolbar->title : "";
  const std::string file = fs::path(toolbar->file_name != nullptr ? toolbar->file_name : "").filename().string();
  return "toolbar \"" + title + "\" (" + file + ", " + std::to_string(toolbar->item_count) + " items)";
}

void print_line(const char *text, void *) { HL_print(std::string("  ") + text); }

// Prints the miss itself, so callers only need to stop when null comes back.
TBR__toolbar_s *loaded(const std::string &name) {
  TBR__toolbar_s *toolbar = TBR__find_toolbar(name.c_str());
  if (toolbar == nullptr)
    say("no toolbar " + name + " is loaded");
  return toolbar;
}

#if KVUI_EARLIER_API()
// Indexed by docking position: index 0 floats, and say_place treats only 1 to 4 as docked.
constexpr const char *SIDES[] = {"float", "top", "bottom", "left", "right"};

void say_place(TBR__toolbar_s *toolbar) {
  HL_earlier_toolbar_s bar;
  if (!HL_ask_earlier_toolbar(toolbar, &bar)) {
    say("toolbar \"" + std::string(toolbar->title) + "\" has no window");
    return;
  }
  std::string place = bar.docking_position > 0 && bar.docking_position < 5
                          ? std::string("docked ") + SIDES[bar.docking_position] + " row " + std::to_string(bar.row) +
                                " column " + std::to_string(bar.column)
                          : "floating at " + std::to_string(bar.float_x) + "," + std::to_string(bar.float_y);
  say("toolbar \"" + std::string(toolbar->title) + "\": " + (bar.shown ? "shown, " : "hidden, ") + place);
}

// "<title> <side> <row> <column>" or "<title> float <x> <y>".
bool move(const std::string &arguments) {
  // The title is read as a single word. The function returns false only when the line does not
  // parse or the side is unknown; a toolbar that is not loaded returns true, because loaded has
  // already reported it.
  std::istringstream in(arguments);
  std::string title, side;
  int first = 0, second = 0;
  if (!(in >> title >> side >> first >> second))
    return false;
  TBR__toolbar_s *toolbar = loaded(title);
  if (toolbar == nullptr)
    return true;
  for (int i = 0; i < 5; ++i)
    if (side == SIDES[i]) {
      if (i == 0)
        HL_float_earlier_toolbar(toolbar, first, second);
      else
        HL_dock_earlier_toolbar(toolbar, i, first, second);
      say_place(toolbar);
      return true;
    }
  return false;
}
#endif

void run(const std::string &verb, const std::string &name) {
#if KVUI_EARLIER_API()
  if (verb == "move") {
    if (!move(name))
      say("toolbar move " + name + ": not a place");
    return;
  }
#endif
  if (verb == "load") {
    // A relative name is resolved against the script's directory, not the working directory.
    const fs::path path = fs::path(name).is_absolute() ? fs::path(name) : g_script_dir / name;
    TBR__toolbar_s *toolbar = TBR__load_toolbar_from_path(path.string().c_str(), true, TBR__LOAD_MANUAL);
    say(toolbar != nullptr ? described(toolbar) + " loaded" : name + " not loaded");
  } else if (verb == "app") {
    TBR_toolbar_id *toolbar = MT_show_toolbar(name.c_str(), true);
    say(toolbar != nullptr ? "application " + described(toolbar) + " shown" : name + " not loaded");
  } else if (TBR__toolbar_s *toolbar = loaded(name)) {
    if (verb == "reload") {
      say(TBR__reload_toolbar(toolbar) ? described(toolbar) + " reloaded" : name + " not reloaded");
    } else if (verb == "hide" || verb == "show") {
      MT_set_toolbar_vis(toolbar, verb == "show");
      say(described(toolbar) + (verb == "show" ? " shown" : " hidden"));
#if KVUI_EARLIER_API()
    } else if (verb == "place") {
      say_place(toolbar);
#endif
    } else if (verb == "remove") {
      // described reads the toolbar's fields, so the line is built while the toolbar is still
      // loaded, before MT_remove_toolbar.
      say(described(toolbar) + " removed");
      MT_remove_toolbar(toolbar);
    } else {
      say(described(toolbar) + ":");
      TBR__format_toolbar_definition(toolbar, print_line, nullptr);
    }
  }
}

bool toolbar_script_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::size_t blank = arguments.find(' ');
  const std::string verb = arguments.substr(0, blank);
  // Extra blanks after the verb are skipped, so "reload   X" gives the name "X".
  const std::size_t start = blank == std::string::npos ? std::string::npos : arguments.find_first_not_of(' ', blank);
  const std::string name = start == std::string::npos ? "" : arguments.substr(start);
  // place and move are accepted only when KVUI_EARLIER_API() holds.
  const bool earlier_verb = KVUI_EARLIER_API() && (verb == "place" || verb == "move");
  if ((verb != "load" && verb != "app" && verb != "reload" && verb != "remove" && verb != "info" && verb != "hide" &&
       verb != "show" && !earlier_verb) ||
      name.empty()) {
    *error = "toolbar load|app|reload|remove|info|hide|show <file or title>";
    return false;
  }
  *action = HL_action_s{"toolbar " + arguments, [verb, name] { run(verb, name); }};
  return true;
}

} // namespace

void host_register_toolbar_commands(const char *script) {
  // A script path with no directory part gives an empty parent, which is replaced by "." so
  // relative loads use the working directory.
  g_script_dir = fs::path(script).parent_path();
  if (g_script_dir.empty())
    g_script_dir = ".";
  HL_register_script_command("toolbar", toolbar_script_command);
}
