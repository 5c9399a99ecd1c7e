// What a toolbar button does when it is pressed, and the questions the
// command model asks of the bars that toolbars show on.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/tbr_records.h>

struct AMX__action_list_s;

// Runs the action of a pressed button of a toolbar read from a file: an
// ACTION text is first resolved to a file by the directories of the
// toolbar's origin, then run as its kind of user command; a switch button
// hides its OFF entries and then shows its ON entries. A failure shows an
// information message and runs nothing.
KVUI_EXPORT void TBR__action_cb(TBR__item_s *item);
// A button of a panel toolbar: its own callback when it has one, else as
// TBR__action_cb.
KVUI_EXPORT void TBR__panel_action_cb(TBR__item_s *item);

// The load kind of the toolbar whose bar the list is (the toolbar is the
// list's client data); 0 for any other list.
KVUI_EXPORT std::uint32_t TBR__ask_item_toolbar_flags(AMX__action_list_s *list);

// The next place of a toolbar that floats: the layout store's initial tool
// place, then 10 further right and down for each next toolbar, starting
// again once the cascade has moved more than 120 to the right.
KVUI_EXPORT void TBR__next_float_position(int *x, int *y);
