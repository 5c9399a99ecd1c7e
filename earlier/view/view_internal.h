// What the earlier release's view files share: the validity of a view
// sequence number, the device check and the reason lists they call.
#pragma once
#include <cstdint>
#include <kvui/dss_view_earlier.h>

void DSS_VIEW__remove_view(int vsn, bool keep_pick_data);

namespace dssv2 {

// A view sequence number of 1 or more that names a view; otherwise the
// note "Bad view sequence number argument %d" and false.
bool valid(int vsn);
// With checks on, the display device must be the version-2 pipeline.
void device_check();
// Calls the system's callback list of a reason number with the view.
void call_reason(int reason, int view);
// The stubs' nesting count (for the fitting stubs).
int stub_nesting();

inline constexpr int SPACE_MODEL = 3;
inline constexpr int SPACE_VIEW = 132;
inline constexpr int REASON_VIEW_FITTED = 10;
inline constexpr int REASON_VIEW_RESTORED = 16;
inline constexpr int REASON_BLANKED = 18;
inline constexpr int REASON_UNBLANKED = 19;
inline constexpr int REASON_FRAME_RENDERED = 23;

} // namespace dssv2
