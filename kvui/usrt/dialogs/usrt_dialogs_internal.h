// What the tool dialogs share between their builder, their callbacks and
// the actions their entries run.
#pragma once

struct DLG_cb_data_s;
struct USRT__component_s;
struct USRT__tool_s;

// Builds the dialog of a tool record that has at least one component.
void USRT__build_tool_dialog(USRT__tool_s *tool);

// The callbacks of a tool dialog's items (client data: the component, or
// the tool for the toggle, Apply, OK and Cancel).
int USRT__palette_cb(DLG_cb_data_s *dialog, void *client_data, void *call_data);
int USRT__button_cb(DLG_cb_data_s *dialog, void *client_data, void *call_data);
int USRT__list_cb(DLG_cb_data_s *dialog, void *client_data, void *call_data);
int USRT__dismiss_toggle_cb(DLG_cb_data_s *dialog, void *client_data, void *call_data);
int USRT__apply_cb(DLG_cb_data_s *dialog, void *client_data, void *call_data);
int USRT__ok_cb(DLG_cb_data_s *dialog, void *client_data, void *call_data);
int USRT__cancel_cb(DLG_cb_data_s *dialog, void *client_data, void *call_data);

// The toolkit item number of a component's first item in its tool's
// dialog, -1 for a component that has no items (no elements).
int USRT__first_item_of(const USRT__tool_s *tool, int component);

// Runs one element's action (the log line first).
void USRT__run_action(int element, USRT__component_s *component);
