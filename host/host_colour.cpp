// The host's colour picker: "colour-picker <maximum> quick|full [start
// colours...]" runs the picker as a colour item of an application would and
// prints the colours the user chose (or that the user cancelled).
#include <sstream>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "host_commands.h"
#include <kvui/uico.h>

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

// Picker callback. Any reason other than UICO_CHOSEN_REASON counts as a cancel. The colours array
// is freed here, and only on the chosen branch.
void chosen(int *colours, int count, int reason, bool, void *, bool) {
  if (reason != UICO_CHOSEN_REASON) {
    say("the colour picker was cancelled");
    return;
  }
  std::string line = "colours chosen:";
  for (int i = 0; i < count; ++i)
    line += " " + std::to_string(colours[i]);
  say(line);
  SM_free(colours);
}

// Accepts "<maximum> quick|full [colours...]". For example, "5 quick 3 -1" gives maximum 5, the
// quick face and start colours {3, -1}. A missing or non-numeric maximum becomes -1 and is refused
// with the other errors.
bool picker_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::istringstream in(arguments);
  std::string word;
  long maximum = -1;
  if (!(in >> word) || !host_whole_number(word, &maximum))
    maximum = -1;
  std::string face;
  in >> face;
  std::vector<int> start;
  bool colours_in_range = true;
  while (in >> word) {
    long colour = 0;
    // Once one colour fails, colours_in_range stays false, and later words are pushed as 0 only to
    // keep reading; the whole line is refused below.
    colours_in_range = colours_in_range && host_whole_number(word, &colour) && colour >= -1 && colour <= 216;
    start.push_back(static_cast<int>(colours_in_range ? colour : 0));
  }
  if (maximum < 0 || maximum > 217 || (face != "quick" && face != "full") || !colours_in_range) {
    *error = "colour-picker needs a maximum (0 to 217), quick or full, and start colours from -1 to 216";
    return false;
  }
  const bool full = face == "full";
  *action = HL_action_s{"colour-picker " + arguments, [maximum, full, start] {
                          // The start colours are passed with their count; full selects the full
                          // face of the picker and false the quick one.
                          UICO_create_color_cube_dialog(static_cast<int>(maximum), start.data(),
                                                        static_cast<int>(start.size()), false, full, chosen,
                                                        nullptr);
                        }};
  return true;
}

} // namespace

void host_register_colour_commands() { HL_register_script_command("colour-picker", picker_command); }
