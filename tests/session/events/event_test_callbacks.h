// Client callbacks for the bridge's tests: each names itself in a shared
// trace when called, runs an optional body and answers a set result.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <kvui/evt.h>

inline std::vector<std::string> trace;

struct Client {
  std::string name;
  bool result = false;      // event callbacks, work procedures
  unsigned interval = 0;    // time-outs
  std::function<void()> body = {};

  // A client without a name leaves the trace to its body.
  void called() {
    if (!name.empty())
      trace.push_back(name);
    if (body)
      body();
  }
};

inline bool event_cb(void *data) {
  auto *client = static_cast<Client *>(data);
  client->called();
  return client->result;
}
// A second proc, for registrations that must differ by proc.
inline bool other_event_cb(void *data) { return event_cb(data); }

inline unsigned timeout_cb(void *data) {
  auto *client = static_cast<Client *>(data);
  client->called();
  return client->interval;
}

inline bool workproc_cb(void *data) { return event_cb(data); }

inline void update_ui_cb(void *data) { static_cast<Client *>(data)->called(); }

inline void add_event_cb(Client &client, EVT_callback_type_t type, EVT_event_proc_t proc = event_cb,
                         bool in_macro_event = false) {
  EVT_attribute_t attr;
  EVT_init_attributes(proc, &client, type, &attr);
  attr.dispatch_in_macro_event = in_macro_event ? 1 : 0;
  EVT_add_event_cb(&attr);
}

inline EVT_registered_update_ui_s *add_update_ui(Client &client, bool in_playback = false,
                                                 bool skip_in_modal = false) {
  EVT_update_ui_attribute_t attr;
  EVT_init_update_ui_attributes(update_ui_cb, &client, in_playback, &attr);
  if (skip_in_modal)
    attr.flags |= EVT_SKIP_IN_MODAL_LOOP;
  return EVT_add_update_ui_cb(&attr);
}
