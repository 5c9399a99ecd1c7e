// The steps every legacy dialog routine shares.
#include "kvui/graphics/legacy/gt_common.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <list>

#include "commonkit/rtenv.h"
#include "kvui/base/session_state.h"
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>

namespace kvui::gt {

// One dialog build's kept texts; serial orders the blocks so run_ended can erase the older ones.
struct kept_block_s {
  unsigned long serial = 0;
  std::deque<std::string> texts; // a deque: growing it moves no text
};

namespace {

// texts_of treats this environment like RTENV_INTERNAL_PROGRAM: the cue keeps its dash and no
// title is split off.
constexpr int RTENV_QUIET_PROGRAM = 3;

// add_button packs the dialog result into the callback data pointer; this unpacks it and ends the
// event loop with it.
int button_pressed(DLG_cb_data_s *dialog, void *data, void *) {
  mtEndEventLoop(dialog, static_cast<int>(reinterpret_cast<std::intptr_t>(data)));
  return 0;
}

// Legacy lines fill a fixed-size array and may lack a terminator, so strnlen bounds the length.
std::string line_of(const KVUI_legacy_line_t line) { return {line, strnlen(line, KVUI_LEGACY_LINE_SIZE)}; }

// A list keeps each block at a fixed address while others are added or erased, so a block_ pointer
// stays valid.
struct kept_state_s {
  std::list<kept_block_s> blocks;
  unsigned long next_serial = 0;
};

kept_state_s kept;
// A session reset drops every block and restarts the serials.
const kvui::session_registration kept_reg{"legacy dialog texts", [] { kept = kept_state_s{}; }};

} // namespace

// Only a build with no run under way and the top tile current is sure to
// reset the manager; any other keeps every block (a little memory, no
// dangling pointer).
kept_texts_s::kept_texts_s()
    : serial_(++kept.next_serial),
      resets_manager_(DLG_ask_modal_nesting_count() == 0 && DLG_ask_current_tile() == TILE_top),
      block_(&kept.blocks.emplace_back(kept_block_s{serial_, {}})) {}

const char *kept_texts_s::keep(const char *text) {
  return text != nullptr ? block_->texts.emplace_back(text).c_str() : nullptr;
}

// Erases the blocks with a smaller serial, those built before this one: after a module-top run of
// serial 3, blocks 1 and 2 go and block 3 stays.
void kept_texts_s::run_ended() {
  if (!resets_manager_)
    return;
  std::erase_if(kept.blocks, [this](const kept_block_s &block) { return block.serial < serial_; });
}

bool has_flag(const int *flags, int bit) { return flags != nullptr && (*flags & bit) != 0; }

texts_s texts_of(const C_MSG_PTR *cue, const int *flags) {
  char joined[KVUI_CUE_SIZE] = {}, alternate[KVUI_LEGACY_LINE_SIZE] = {};
  kvUIconvertMessages(cue, has_flag(flags, FLAG_NATIVE), has_flag(flags, FLAG_ALTERNATE), joined, alternate);
  texts_s t;
  t.cue = joined;
  if (has_flag(flags, FLAG_ALTERNATE))
    t.alternate = alternate;
  const int env = RTENV_ask_env();
  // "Pick - choose a corner" gives title "Pick" and cue "choose a corner"; a trailing dash leaves
  // an empty cue, a leading one an empty title, the dialog's default.
  const std::size_t dash = t.cue.find('-');
  if (env != RTENV_INTERNAL_PROGRAM && env != RTENV_QUIET_PROGRAM && dash != std::string::npos) {
    std::string title = t.cue.substr(0, dash);
    while (!title.empty() && title.back() == ' ')
      title.pop_back();
    const std::size_t rest = t.cue.find_first_not_of(' ', dash + 1);
    t.title = title;
    t.cue = rest == std::string::npos ? "" : t.cue.substr(rest);
  }
  return t;
}

std::vector<std::string> menu_lines(const C_MSG_PTR *menu, const int *flags) {
  KVUI_legacy_line_t entries[KVUI_MENU_MAX_ENTRIES];
  // The clamp keeps a negative or oversized count from indexing past entries.
  const int count = std::clamp(kvUIconvertMenu(menu, has_flag(flags, FLAG_NATIVE), KVUI_MENU_MAX_ENTRIES, entries), 0,
                               KVUI_MENU_MAX_ENTRIES);
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i)
    lines.push_back(line_of(entries[i]));
  return lines;
}

std::vector<std::string> message_lines(const C_MSG_PTR *message, const int *flags) {
  // The zeroed array makes each undecoded line empty; all KVUI_LEGACY_MAX_LINES lines are
  // returned.
  KVUI_legacy_line_t lines[KVUI_LEGACY_MAX_LINES] = {};
  kvUIdecodeKVmessage(message, has_flag(flags, FLAG_NATIVE), false, lines);
  std::vector<std::string> out;
  for (const KVUI_legacy_line_t &line : lines)
    out.push_back(line_of(line));
  return out;
}

void add_button(std::vector<MT_item_s> &items, const std::string &label, int result) {
  // An empty label has no character outside blanks and dashes either, so it too becomes a
  // separator.
  if (label.find_first_not_of(" -") == std::string::npos) {
    items.push_back(item(MT_SEPARATOR));
    return;
  }
  items.push_back(item(MT_ACTION_BUTTON, label.c_str()));
  const KVUI_cb_list_s list[] = {
      {KVUI_ACTIVATE_REASON, button_pressed, reinterpret_cast<void *>(static_cast<std::intptr_t>(result)), 0, 1},
      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&items.back(), list);
}

int run_dialog(const texts_s &t, std::vector<MT_item_s> &items, const run_options_s &options) {
  if (!t.alternate.empty())
    add_button(items, t.alternate, RESULT_ALTERNATE);
  // This default lives until the run ends; options.nav replaces it.
  MT_nav_sensitivity_s nav{1, 1, options.back_sensitive ? 1 : 0, 1};
  items.push_back(item(MT_NAV_SENSITIVITY));
  items.back().options = options.nav != nullptr ? options.nav : &nav;
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.has_nav_buttons = options.nav_buttons;
  attributes.atTop = options.at_top;
  kept_texts_s kept_texts;
  // Labels are swapped for kept copies before the run because the manager keeps them by pointer
  // after it.
  for (MT_item_s &i : items)
    i.label = kept_texts.keep(i.label);
  const int result =
      mtDialogExtended(kept_texts.keep(t.cue.c_str()), kept_texts.keep(t.title.empty() ? nullptr : t.title.c_str()),
                       static_cast<int>(items.size()), items.data(), &attributes);
  kept_texts.run_ended();
  return result;
}

// A RESULT_BUTTON result would come out as 1005, which is why callers map button results before
// calling this.
int response_of(int result) { return result == RESULT_ALTERNATE ? GT_RESPONSE_ALTERNATE : result + RESPONSE_OFFSET; }

} // namespace kvui::gt
