// The display's view list (see vll.h).
#include "rendersvc/vll.h"

#include <vector>

#include "rendersvc/dss_windows.h"
#include "rendersvc/dss_xcb.h"

// Index into DSS_DVC_ask_devices of a device whose work view is vsn, preferring the device under
// the cursor to the first match; -1 when vsn is not positive or no device shows it. With devices
// [3, 5] both on view 2 and the cursor in 5, the answer is 1.
int VLL_ask_vli(int vsn) {
  if (vsn <= 0)
    return -1;
  const std::vector<int> devices = DSS_DVC_ask_devices();
  // Only an open window can be under the cursor.
  const int cursor = DSS_DVC_ask_window(DSS_DVC_ask_cursor_window()) != nullptr
                         ? DSS_DVC_ask_cursor_window()
                         : -1;
  int first = -1;
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (static_cast<int>(DSS_DVC_ask_work_view(devices[i])) != vsn)
      continue;
    if (devices[i] == cursor)
      return static_cast<int>(i);
    if (first < 0)
      first = static_cast<int>(i);
  }
  return first;
}

// vli indexes the same device list; false when out of range, and either output may be null to skip
// it.
bool VLL_ask_vsn_and_device_index(int vli, int *vsn, int *device_index) {
  const std::vector<int> devices = DSS_DVC_ask_devices();
  if (vli < 0 || static_cast<std::size_t>(vli) >= devices.size())
    return false;
  if (vsn != nullptr)
    *vsn = static_cast<int>(DSS_DVC_ask_work_view(devices[static_cast<std::size_t>(vli)]));
  if (device_index != nullptr)
    *device_index = devices[static_cast<std::size_t>(vli)];
  return true;
}

int VLL_ask_vsn(int vli) {
  int vsn = -1;
  return VLL_ask_vsn_and_device_index(vli, &vsn, nullptr) ? vsn : -1;
}

// A window's id is its device's number plus one, for as long as it is open.
namespace {
constexpr int FIRST_WINDOW_ID = 1;
} // namespace

// 0 for a negative device or a closed window; device 0 gets id 1.
int VLL_ask_window_id(int device) {
  if (device < 0 || DSS_DVC_ask_window(device) == nullptr)
    return 0;
  return device + FIRST_WINDOW_ID;
}

int VLL_ask_device_index(int window_id) {
  if (window_id < FIRST_WINDOW_ID)
    return -1;
  const int device = window_id - FIRST_WINDOW_ID;
  // The reverse mapping, -1 when the window is closed.
  return DSS_DVC_ask_window(device) != nullptr ? device : -1;
}
