// Where the toolbar store hands over to the earlier release's toolbar lists
// and layouts (earlier/toolbars), which register these steps. The store
// calls them only in that release (`if constexpr (kvui::earlier_release)`).
#pragma once
#include <string>
#include <vector>

#include <kvui/tbr_records.h>

struct TBR_combobox_s;
struct TBR_optionmenu_s;

namespace kvui::toolbars {

struct earlier_hooks_s {
  // The store set up: the lists' start-up callback.
  void (*store_started)() = nullptr;
  // A toolbar entered in the manager's list, or about to leave it.
  void (*toolbar_entered)(TBR__toolbar_s *toolbar) = nullptr;
  void (*toolbar_leaving)(TBR__toolbar_s *toolbar) = nullptr;
  // A toolbar forgotten as the session ends; its layout keeps the state it
  // ends the session in.
  void (*toolbar_ending)(TBR__toolbar_s *toolbar) = nullptr;
  // Shows or hides a toolbar's native bar; whether it is shown.
  void (*native_show)(TBR__toolbar_s *toolbar, bool shown) = nullptr;
  bool (*native_is_shown)(TBR__toolbar_s *toolbar) = nullptr;
  // An application's toolbar made available or not, shown or not, through
  // the toolbar lists.
  bool (*set_available)(TBR__toolbar_s *toolbar, bool available, bool skip_record) = nullptr;
  void (*set_shown)(TBR__toolbar_s *toolbar, bool shown) = nullptr;
  // The native combo boxes and option menus: entries set from `position`
  // (-1: all of them), and the entry chosen (-1: none; or by its text).
  void (*combobox_set_items)(TBR_combobox_s *box, int position, const std::vector<std::string> &entries) = nullptr;
  void (*combobox_select)(TBR_combobox_s *box, int index, const char *text) = nullptr;
  void (*optionmenu_set_items)(TBR_optionmenu_s *menu, int position, const std::vector<std::string> &labels) = nullptr;
  void (*optionmenu_select)(TBR_optionmenu_s *menu, int index) = nullptr;
};
inline constinit earlier_hooks_s earlier_hooks{};

} // namespace kvui::toolbars
