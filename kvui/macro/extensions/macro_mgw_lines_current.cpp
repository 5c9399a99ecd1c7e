// Actions of the multiple-graphics-window layer as MGW ACTION lines.
#include <string>

#include "kvui/base/reports.h"
#include "kvui/macro/extensions/macro_extensions_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include <kvui/kvui_reg.h>
#include <kvui/macro_extensions.h>
#include <kvui/macro_files.h>

namespace {
constexpr const char *MGW_LINE = "MGW ACTION %d %d %d";
// The only recorded action the layer replays: kind 6, with 4 as its mode.
constexpr int REPLAYED_KIND = 6;
constexpr int REPLAYED_MODE = 4;
} // namespace

void MACRO_record_mgw_handler(int action, int first, int second) {
  MACRO__record_line(kvui::format(MGW_LINE, action, first, second).c_str());
}

void kvui::macro::extensions::play_mgw_action(const std::string &line) {
  const char *at = after_two_words(line);
  int numbers[3] = {};
  for (int &number : numbers)
    if (at == nullptr || !read_number(at, &number))
      return;
  if (numbers[1] == REPLAYED_KIND && numbers[2] == REPLAYED_MODE)
    KVUI_REG_play_action_event(numbers[0], REPLAYED_MODE);
}
