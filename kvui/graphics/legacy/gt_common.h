// What the legacy dialog routines share: the cue taken apart into a title,
// a cue and the alternate action's label, items made from menu lines, the
// dialog's run and the response a dialog result gives.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <kvui/gt.h>
#include <kvui/mt.h>
#include "kvui/toolkit/item_arrays/mt_item_build.h"

namespace kvui::gt {

inline constexpr int FLAG_ALTERNATE = 0x2;
inline constexpr int FLAG_KEEP_BACK = 0x4;
inline constexpr int FLAG_NATIVE = 0x8000;
// Dialog results of the routines' own buttons: a menu line's button ends
// the dialog with RESULT_BUTTON plus its index.
inline constexpr int RESULT_BUTTON = 1000;
inline constexpr int RESULT_ALTERNATE = 999;
inline constexpr int RESPONSE_OFFSET = 5; // a dialog result r answers r + 5

struct texts_s {
  std::string title; // empty: the dialog's default
  std::string cue;
  std::string alternate; // the alternate action's label, empty without one
};

// How a dialog is run beyond its items.
struct run_options_s {
  bool back_sensitive = false;
  bool nav_buttons = true;
  bool at_top = false; // shown at module top, taken down when it ends
  MT_nav_sensitivity_s *nav = nullptr; // null: OK, Apply, Cancel sensitive, Back as asked
};

bool has_flag(const int *flags, int bit);
// The cue, and outside programs run inside the session a title: the text
// before its first '-'; the alternate action's label with flag bit 1.
texts_s texts_of(const C_MSG_PTR *cue, const int *flags);
// The lines of a menu message (at most KVUI_MENU_MAX_ENTRIES).
std::vector<std::string> menu_lines(const C_MSG_PTR *menu, const int *flags);
// The message's first `count` decoded lines, blank ones empty.
std::vector<std::string> message_lines(const C_MSG_PTR *message, const int *flags);

using kvui::mt::build::item;
// A line of anything but blanks and dashes is a hot button ending the
// dialog with `result`; any other line a separator. The label must last
// until run_dialog, which keeps a copy.
void add_button(std::vector<MT_item_s> &items, const std::string &label, int result);
// The dialog manager keeps an item's label and a dialog's title by
// pointer, and a dialog run from module top stays allocated after its run
// until the manager is next reset there. A routine's own strings end with
// the routine, so the texts a dialog is shown with are copied into a block
// kept here: blocks go once a later dialog has run from module top (the
// reset at its start let go of every record that pointed at them).
struct kept_block_s;
class kept_texts_s {
public:
  kept_texts_s();
  kept_texts_s(const kept_texts_s &) = delete;
  kept_texts_s &operator=(const kept_texts_s &) = delete;
  // A copy that lives as long as the records that may point at it; null
  // stays null.
  const char *keep(const char *text);
  // Called when the run has returned normally: the older blocks go if it
  // ran from module top.
  void run_ended();

private:
  unsigned long serial_;
  bool resets_manager_;
  kept_block_s *block_; // texts are kept before the run, while the block stands
};

// Adds the alternate action's button (last) and the navigation, runs the
// dialog with its cue, title and labels kept and answers its result.
int run_dialog(const texts_s &t, std::vector<MT_item_s> &items, const run_options_s &options);
int response_of(int result);

} // namespace kvui::gt
