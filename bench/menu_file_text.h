// The text of a menubar create file of about `lines` lines, for benches
// that read one: menus of 20 buttons, five lines each (BUTTON, LABEL,
// ACCELERATOR, ACTIONS and every fifth a SEPARATOR), all running the
// action "bench_action".
#pragma once
#include <algorithm>
#include <string>

namespace bench {

inline std::string menu_file(int lines) {
  constexpr int LINES_PER_MENU = 90;
  constexpr int BUTTONS_PER_MENU = 20;
  constexpr int SEPARATOR_EVERY = 5;
  const int menus = std::max(1, lines / LINES_PER_MENU);
  std::string text = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE Bench\nTOP_MENU\n";
  // Appended piece by piece: GCC 12 takes a C string joined to a string
  // (`"B" + std::to_string(m)`) for an overlapping copy.
  for (int m = 0; m < menus; ++m) {
    text.append("  CASCADE_BUTTON M").append(std::to_string(m));
    text.append("\n  LABEL Menu ").append(std::to_string(m)).append("\n");
  }
  text += "END_OF_TOP_MENU\n";
  for (int m = 0; m < menus; ++m) {
    text.append("MENU M").append(std::to_string(m)).append("\n");
    for (int b = 0; b < BUTTONS_PER_MENU; ++b) {
      std::string name = "B";
      name.append(std::to_string(m)).append("_").append(std::to_string(b));
      text += "  BUTTON " + name + "\n  LABEL &" + name + "\n  ACCELERATOR Ctrl+" +
              static_cast<char>('A' + b) + "\n  ACTIONS bench_action\n";
      if (b % SEPARATOR_EVERY == SEPARATOR_EVERY - 1)
        text += "  SEPARATOR\n";
    }
    text += "END_OF_MENU\n";
  }
  return text;
}

} // namespace bench
