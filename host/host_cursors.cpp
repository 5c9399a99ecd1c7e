// The graphics window's cursor as the user sees it:
//   cursor graphics         prints "cursor: window 0 shape <n> tip <i> <bitmap>"
//                           (the shape as the windowing layer numbers it, the
//                           tip's bitmap or "-"), or "cursor: window 0
//                           override <n>" while an override is in force
//   cursor graphics watch   prints that line whenever the cursor changes
#include <string>

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "host_commands.h"
#include "rendersvc/dss_windows.h"
#include "winlayer/graphics/git_csr_tables.h"
#include <kvui/git_context.h>

namespace {

constexpr int GRAPHICS_WINDOW = 0;
constexpr int RECORD_SLOT = 0;
constexpr int NO_OVERRIDE = -1;

struct state_s {
  bool watching = false;
  std::string last_line;
};
state_s s;

std::string cursor_line(int window) {
  const std::string head = "cursor: window " + std::to_string(window);
  HL_graphics_cursor_s cursor;
  if (!HL_graphics_cursor(window, &cursor))
    return head + " not started";
  const auto *record = static_cast<const GIT_CSR_dvc_data_s *>(DSS_DVC_ask_client_data(window, RECORD_SLOT));
  if (record != nullptr && record->override_shape != NO_OVERRIDE)
    return head + " override " + std::to_string(cursor.shape);
  const char *bitmap = GIT_TIP_ask_bmp_name(cursor.tip);
  return head + " shape " + std::to_string(cursor.shape) + " tip " + std::to_string(cursor.tip) + " " +
         (bitmap != nullptr ? bitmap : "-");
}

void print_cursor(int window) {
  s.last_line = cursor_line(window);
  HL_print(s.last_line);
}

void watch() {
  s.watching = true;
  print_cursor(GRAPHICS_WINDOW);
  HL_set_graphics_cursor_observer([](int window) {
    if (!s.watching || window != GRAPHICS_WINDOW || cursor_line(window) == s.last_line)
      return;
    print_cursor(window);
  });
}

bool cursor_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments == "graphics") {
    *action = HL_action_s{"cursor graphics", [] { print_cursor(GRAPHICS_WINDOW); }};
    return true;
  }
  if (arguments == "graphics watch") {
    *action = HL_action_s{"cursor graphics watch", watch};
    return true;
  }
  *error = "cursor takes \"graphics\" or \"graphics watch\"";
  return false;
}

} // namespace

void host_register_cursor_commands() { HL_register_script_command("cursor", cursor_command); }
