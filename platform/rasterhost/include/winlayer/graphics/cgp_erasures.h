// Erasures of the wireframe picture: overlay drawing (rubber bands,
// highlights, cursors) shown and taken off a window's picture erases the
// wireframe primitives under it. The pipeline keeps what was erased, per
// window, until it shows that window's overlay again or, where the display
// repairs erasures itself, until that repair redraws it.
#pragma once
#include <vector>

struct OGP_line_s;

// A window shows shaded views (its erasures are not wireframe erasures);
// windows show wireframe until told otherwise.
void CGP__set_window_shaded(int window, bool shaded);
// Whether erasures wait for repair: 1 when any does (in any window when
// `all_views`, else in wireframe windows), else 0.
int CGP_ask_erasures(bool all_views);
// Redraws what was erased (in every window, or wireframe windows only).
void CGP_repair_erasures(bool all_views);

// What hosts and tests see: the primitives erased and waiting, and those
// repaired since the session began.
struct CGP_erasure_s {
  int window;
  double from[2];
  double to[2];
};
std::vector<CGP_erasure_s> CGP_ask_pending_erasures();
int CGP_ask_repaired_count();
int CGP_ask_repair_runs();

// Called by the overlay as it shows (`shown`) or takes off the lines of a
// window. Showing the overlay again redraws the picture its earlier lines
// erased, so that only what the lines shown since erased stays pending;
// a pipeline whose display repairs erasures itself keeps them all until
// its repair (the display says so as it loads).
void CGP__note_overlay_drawn(int window, const std::vector<OGP_line_s> &lines, bool shown);
void CGP__keep_erasures_for_repair(bool kept);
void CGP__reset_erasures_for_tests();
