// Macro and system-log files played back against the loops that wait for
// the user: the command level, file and directory boxes and message boxes.
// The files are outside input (edited by hand, cut short, from another
// release or another session's log), so no line may crash the player, hang
// a loop or leave the playback, a file record, a suspension or a callback
// level behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_custom.h>
#include <kvui/macro_files.h>
#include <kvui/macro_loop.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_files.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "session_reset.h"
#include "macro_runs.h"
#include "session_runs.h"

namespace {

// The first byte of an input chooses the kind of file and the loops it
// meets; the rest is the file.
constexpr std::uint8_t SYSLOG_BIT = 1;
constexpr int ROUNDS = 6;

std::string input_path(bool syslog) {
  return (fuzz::scratch_dir() / (syslog ? "input.syslog" : "input.macro")).string();
}

void command_level() {
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "end the command level");
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
}

void file_box() {
  char filter[MT_FILTER_SIZE] = "";
  std::snprintf(filter, sizeof filter, "%s/*.prt", fuzz::scratch_dir().c_str());
  char chosen[MT_FILE_NAME_SIZE] = "";
  int flag = 0;
  MT_item_s item;
  MT_initialize_item(&item);
  item.type = MT_TOGGLE_BUTTON;
  item.label = "Read Only";
  item.data = &flag;
  HL_queue_dismiss();
  MT_create_filebox("", "Open Part", filter, "", chosen, 1, &item);
}

void directory_box() {
  MT_directory_dialog_s attr;
  MT_init_directory_attributes(&attr, "Folder", "", fuzz::scratch_dir().c_str(), nullptr);
  HL_queue_dismiss();
  MT_create_directory_dialog(&attr);
  MT_free_directory_attributes(&attr);
}

void message_box() {
  const char *lines[] = {"Something happened."};
  mtMessage(INFORMATION_MB, lines, 1);
}

// A component with macro support of its own: it takes its CUSTOM lines,
// reads one more when its line asks for it and reports a line it cannot
// take, as a real component does.
bool custom_line(std::int16_t identity, void *, MACRO_custom_line_t *line) {
  const std::string text = line->line != nullptr ? line->line : "";
  if (text == "more")
    return MACRO_read_custom_line(identity, line);
  if (text == "bad")
    MACRO_display_custom_error(identity, "Bad line", nullptr, "good", text.c_str());
  return true;
}

void register_custom_dialog() {
  MACRO_custom_data_t data{};
  MACRO_init_custom_data(custom_line, "Fuzzed", 20, 1, &data);
  data.synchronization = custom_line;
  data.initialization = custom_line;
  MACRO_register_custom_dialog(&data);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  kvui::kept_session &session = fuzz::kept_session(fuzz::macro_playback_touched());
  fuzz::quiet_session();
  const fuzz::put_back_at_end put_back{session};
  HL_set_output([](const std::string &) {});
  const std::uint8_t choice = data[0];
  const std::string path = input_path((choice & SYSLOG_BIT) != 0);
  std::FILE *out = std::fopen(path.c_str(), "wb");
  if (out == nullptr)
    return 0;
  std::fwrite(data + 1, 1, size - 1, out);
  std::fclose(out);
  register_custom_dialog();
  if (MACRO__start_playback(path.c_str())) {
    for (int round = 0; round < ROUNDS && MACRO_isPlayback(); ++round) {
      fuzz::run_session([&] {
        switch ((choice >> 1) + round & 3) {
        case 0: command_level(); break;
        case 1: file_box(); break;
        case 2: directory_box(); break;
        default: message_box(); break;
        }
      });
    }
  }
  MACRO_abort_playback();
  fuzz::check_playback_idle();
  fuzz::end_input();
  return 0;
}
