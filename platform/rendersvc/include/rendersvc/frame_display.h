// The graphics pipeline while a view moves: whether it favours the frame
// rate over the quality of each frame.
#pragma once

void CGP_optimize_for_frame_rate(bool on);
// What was last asked, and how often it changed (hosts and tests).
bool CGP__ask_optimized_for_frame_rate();
int CGP__ask_frame_rate_changes();
void CGP__reset_frame_rate_for_tests();
