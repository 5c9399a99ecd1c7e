// The earlier release's combo boxes and option menus on toolbars: what the
// toolbar layer's control operations send to the toolbar items that show
// them (only the earlier release's library defines these).
#pragma once
#include <string>
#include <vector>

struct TBR__toolbar_s;
struct TBR_combobox_s;
struct TBR_optionmenu_s;

namespace kvui::earlier_toolbars {
// The controls a toolbar holds get their native items and show what their
// control shows; leaving, they stop hearing of changes.
void controls_entered(TBR__toolbar_s *toolbar);
void controls_leaving(TBR__toolbar_s *toolbar);
// Entries given at `position` are inserted there; at -1 they replace all.
void combobox_set_items(TBR_combobox_s *box, int position, const std::vector<std::string> &entries);
// The entry shown by index, or (index -1) an editable box's text.
void combobox_select(TBR_combobox_s *box, int index, const char *text);
void optionmenu_set_items(TBR_optionmenu_s *menu, int position, const std::vector<std::string> &labels);
void optionmenu_select(TBR_optionmenu_s *menu, int index);
} // namespace kvui::earlier_toolbars
