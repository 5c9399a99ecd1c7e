// The display library's view and refresh services that the user interface
// calls.
#pragma once
#include <cstdint>

// Redraws the graphics windows: the refresh function handed over runs, then
// the display counts as updated (the start-timer function runs). Headless,
// a refresh is counted.
void DSS_REFRSH_refresh_display();
// Whether the display can be drawn in; the graphics pipeline's redraw of
// every window; an update of the workstation at once (counted headless).
bool DSS_is_display_okay();
void CGPRefreshDisplay();
void DSS_update_ws_immediate();
int DSS__ask_immediate_update_count();
// The active view sequence of a view, 0 when the view has none: a view of
// the model has its own number unless the display gave it another or took
// it away.
int DSS_VIEW_ask_active_vseq_of_tag(std::uint32_t view_tag);

// A length in a view's device units as a length on the screen, in inches
// (the screen shows DSS_SCREEN_DOTS_PER_INCH device units per inch).
inline constexpr double DSS_SCREEN_DOTS_PER_INCH = 96.0;
double DSS_ask_length_on_screen(int view, double length);

// Test support.
int DSS_REFRSH__ask_refresh_count();
// Gives a view its active view sequence (0: it has none).
void DSS_VIEW__set_active_vseq(std::uint32_t view_tag, int view_sequence);
// Forgets the views and the refresh count.
void DSS__reset_for_tests();
