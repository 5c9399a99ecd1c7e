// Fitting a view to what it shows: the box round the boxes of the objects
// the view shows, widened about its centre so that it takes up
// `fill_percent` of the view, fills the view (a journalled zoom to that
// rectangle, which the user's undo takes back). A box that is a line along
// one axis is filled along that axis. 0 done, else an error of the view
// operations (modeldoc/display/view_motion.h): JA_VIEW_ERR_NO_VIEW,
// JA_VIEW_ERR_EMPTY when the view shows nothing with extent, and
// JA_VIEW_ERR_SCALE for a fill outside (0, 100] or a scale the display
// cannot show.
#pragma once
#include <cstdint>

int JA_VIEW_fit(std::uint32_t view, double fill_percent);

// The box round the boxes of the objects view `vseq` shows, in its view
// coordinates; false when it shows none.
bool JA_VIEW_ask_shown_box(int vseq, double low[2], double high[2]);
