// An option toggle's value lines, which only the current release's items
// have: its option and its toggle, recorded or played back.
#include <cstdint>

#include "basesvc/errors/error.h"
#include <kvui/desc.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include "kvui/macro/values/macro_item_values.h"
#include "kvui/macro/values/macro_value_hooks.h"

namespace mv = kvui::macro::values;

namespace {

// Reported during playback when neither the value's extra data nor the item's data gives a place
// to write the played option and toggle.
constexpr const char *NO_DATA = "No location for data";

// The option index and toggle state of an option toggle's value.
struct option_pair_s {
  std::int32_t option = 0;
  std::int32_t toggle = 0;
};

// Reads the option and toggle from the value's extra data when there is any, else from the item's
// data, and gives {0, 0} when neither exists; the words {3, 5} come back as {3, 1}.
option_pair_s pair_of(const KVUI_value_cb_s *value, const KVUI_descriptor_s *item) {
  const auto *words = value != nullptr && value->extra_data != nullptr
                          ? static_cast<const std::int32_t *>(value->extra_data)
                          : static_cast<const std::int32_t *>(item->data);
  if (words == nullptr)
    return {};
  return {words[0], words[1] != 0 ? 1 : 0};
}

} // namespace

void MACRO_record_ask_value_option_toggle(int dialog, KVUI_value_cb_s *value,
                                          KVUI_descriptor_s *item) {
  if (item == nullptr || !mv::is_recorded(dialog))
    return;
  // A played line is written to the same place pair_of reads below, so the line logged afterwards
  // carries the played values, not the ones that were there before.
  if (mv::plays_lines()) {
    MACRO_item_value_s recorded;
    if (MACRO_read_ask_item(item, &recorded, MACRO_READ_INTEGER) != MACRO_ITEM_ACCEPTED)
      return;
    if (value != nullptr && value->extra_data != nullptr) {
      auto *words = static_cast<std::int32_t *>(value->extra_data);
      words[0] = recorded.option;
      words[1] = recorded.toggle ? 1 : 0;
      // The option also becomes the value's integer before it is applied, so the item is shown
      // with the played choice.
      value->integer_value = recorded.option;
      MACRO_apply_item_value(value, item);
    } else if (item->data != nullptr) {
      auto *words = static_cast<std::int32_t *>(item->data);
      words[0] = recorded.option;
      words[1] = recorded.toggle ? 1 : 0;
    } else {
      ERROR_internal(NO_DATA);
    }
  }
  // Checked only after playback has written its value, so a suppressed record still takes the
  // played line.
  if (MACRO_is_value_record_suppressed())
    return;
  const option_pair_s pair = pair_of(value, item);
  mv::line_head_s head{};
  // No line is written when head_of fails, for example for a type without a code.
  if (!mv::head_of(item, pair.option, &head))
    return;
  MACRO_log_printf("%s%s %2d (%d %s %d) = %d %d ! %s", mv::prefix(), mv::ITEM, head.number,
                   head.sensitive, head.code, head.dialog_id, pair.option, pair.toggle,
                   mv::comment_of(item, pair.option).c_str());
}
