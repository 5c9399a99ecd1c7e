// What the graphics pipeline says it can do (capabilities by code, from a
// table hosts and tests may change) and the attributes of its windows.
#pragma once

// 1 when the pipeline supports the capability; the table starts with the
// window options' capabilities (97, 106, 203, 205, 206, 207, 211) at 1 and
// every other code at 0.
int cgisu(int code);
void CGP__set_capability(int code, int answer);
// Capability questions asked since the session began.
int CGP__ask_capability_queries();

// Sets an attribute of each listed window to a value.
void CGPChangeWindowAttr(int window_count, const int *windows, int attribute, int value, int reserved);
// The attribute's value on a window, -1 when never set.
int CGP__ask_window_attr(int window, int attribute);

// The colour work-plane dimming uses; the highlighting's copy of it.
int DISPLAY_ask_work_plane_dim_clr();
void DSS_HILT_set_work_plane_dim_clr(int colour);
int DSS_HILT_ask_work_plane_dim_clr();
// The common utilities' refresh of the windows' settings; counted.
void cg009();
int CGP__ask_cg009_count();
void CGP__reset_windows_for_tests();
