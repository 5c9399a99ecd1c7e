// The display's highlighting as the selection model drives it: each object
// is highlighted or not, and superhighlighted (the preselection highlight)
// or not, with the display's list of superhighlighted objects in the order
// they were superhighlighted. Batches of changes, the workstation update
// and the overlay primitives are counted so that callers can see them.
#pragma once
#include "modeldoc/display/display_undo.h"
#include <cstdint>
#include <vector>

using MODEL_tag_t = std::uint32_t;

// Highlight actions.
inline constexpr int DSS_HILT_HIGHLIGHT = 0;
inline constexpr int DSS_HILT_UNHIGHLIGHT = 1;
inline constexpr int DSS_HILT_SUPERHIGHLIGHT = 2;
inline constexpr int DSS_HILT_REMOVE_SUPERHIGHLIGHT = 3;

// Applies one action to an object of the model; other actions and unknown
// objects change nothing. The application data is the caller's and is not
// read.
void DSS_HILT_do_highlighting(MODEL_tag_t tag, void *appl_data, int action);
bool DISPLAY_is_superhilite(MODEL_tag_t tag);
// The superhighlighted objects, in a block the caller frees with SM_free
// (null when there are none); the count is returned.
int DISPLAY_ask_superhilite_list(MODEL_tag_t **tags);
void DISPLAY_remove_all_superhilite();
// Highlights one object of the model (as the highlight action does).
void DSS_HILT_highlight_object(MODEL_tag_t tag);
// How an object is shown in a view: 3 preselected, 4 normally (other modes
// are kept as given); 0 when never set.
inline constexpr int DSS_HILT_SHOW_PRESELECTED = 3;
inline constexpr int DSS_HILT_SHOW_NORMAL = 4;
void DSS_HILT_hilight_in_display(MODEL_tag_t tag, int mode, int view);
int DSS_HILT__ask_display_mode(MODEL_tag_t tag);
// The colour of the preselection feedback drawn under the cursor.
int DSS_HILT_ask_pre_sel_color();
void DSS_HILT__set_pre_sel_color(int colour);
// Every highlighted object of the model, in tag order.
std::vector<MODEL_tag_t> DSS_HILT_ask_highlighted();

// Whether the display is open (the graphics window shows the model).
bool DSS_is_display_open();
void DSS_set_display_open(bool open);

void DSS_set_update_ws_needed();
void DSS_ATTR_begin_series_of_changes(int count);
void DSS_ATTR_end_series_of_changes();
// Temporary display: markers drawn under a label until the label is
// deleted. A new label collects what is displayed until it is ended; new
// labels are numbered from DSS_TEMP_FIRST_NEW_LABEL up, below which callers
// keep fixed labels of their own (the preselection's is 2). A marker is
// drawn in a view at a point in view coordinates.
inline constexpr int DSS_TEMP_FIRST_NEW_LABEL = 1000;
int DSS_TEMP_new_label();
void DSS_TEMP_display_marker(int view, int kind, const double point[2]);
void DSS_TEMP_end_label();
// Deletes the label's temporary display in the views a specification names:
// {view, -1} every view from `view` on (so {0, -1} every view), {view, view}
// that view.
void DSS_TEMP_delete_by_label(int label, const int view_spec[2]);
// Groups of labels: labels made while a group is open belong to it and are
// deleted with it. A new group label opens a group, reusing one reopens it.
int DSS_TEMP_new_group_label();
void DSS_TEMP_reuse_group_label(int group);
void DSS_TEMP_end_group_label();
void DSS_TEMP_delete_by_group_label(const int view_spec[2], int group, bool update);
// The group a label belongs to (0 none) and the label being drawn under
// (0 none).
int DSS_TEMP_ask_group_of_label(int label);
int DSS_TEMP__ask_open_label();
struct DSS_TEMP_marker_s {
  int label;
  int view;
  int kind;
  double point[2];
  int colour = 0;
  int size = 0;
};
// Markers of one kind, colour and size at points in view coordinates
// (three doubles each), under the override label when one is set, else
// under the open label.
void DSS_TEMP_display_markers(int view, int count, const double *points, int kind, int colour,
                              int size);
// The markers on the screen, in the order they were drawn.
std::vector<DSS_TEMP_marker_s> DSS_TEMP_ask_markers();
void CGP_clear_highlighting_attr(int which);


struct DSS_HILT_counts_s {
  int updates;     // workstation updates asked for
  int series;      // series of changes begun
  int open_series; // series begun and not ended
  int temp_deletes;
};
DSS_HILT_counts_s DSS_HILT_ask_counts();
// Forgets every superhighlight and count (with the model).
void DSS_HILT__reset();
