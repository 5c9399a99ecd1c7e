// The display's view list: the work views of the graphics devices, one
// entry per device in ascending device order. A view's list index names it
// in files that outlive the session (a macro's positions); the view
// sequence numbers themselves may differ in the next session.
#pragma once

// The list index of a view, -1 for a view no device shows. A view that
// several devices show is named by the entry of the open window under the
// cursor when that window shows it (the window a gesture came from), else
// by the first.
int VLL_ask_vli(int vsn);
// The view at a list index, -1 for an index outside the list.
int VLL_ask_vsn(int vli);
// The view at a list index and the device that shows it; false (nothing
// set) for an index outside the list.
bool VLL_ask_vsn_and_device_index(int vli, int *vsn, int *device_index);

// ---- Windows of the graphics devices ----
// The id of the open window that shows a device (above 0), 0 while the
// device has no open window.
int VLL_ask_window_id(int device);
// The device whose open window has the id, -1 when no open window has it.
int VLL_ask_device_index(int window_id);
