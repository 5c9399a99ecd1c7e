// Stands for view-macro playback until it lands: no view macro carries
// display parameters yet, so a ball size is never rescaled.
#include <kvui/macro.h>

void DSS_MACRO_scale_ball_size(double *) {}
