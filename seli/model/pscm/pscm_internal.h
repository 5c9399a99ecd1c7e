// What the files of the persistent-selection client manager share.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <kvui/sel_pscm.h>

namespace pscm {

struct client_s {
  int (*accept_object)(unsigned object, unsigned *replacement) = nullptr;
  void (*notify)(PSCM_notify_reason_e reason, void *data) = nullptr;
  bool (*filters_persistent)(KVUI_selection_s *persistent) = nullptr;
  bool private_selection = false;
  std::vector<unsigned> formats;
  std::vector<unsigned char> format_global;
  unsigned support = 0;
  unsigned flags = 0;
  unsigned serial = 0; // tells a reused slot from the client that had it
};

// The client at an index, null for a free slot or an index out of range.
client_s *client_at(int index);
// Checks a client index (-1 too when allowed); a bad one is an internal
// error, and the caller does nothing.
bool valid_client(int index, bool any_allowed);
// Visits the clients by index, lowest first, as they were when the walk
// began: a client deregistered meanwhile is skipped, one registered
// meanwhile is not visited.
void for_each_client(const std::function<void(int index, client_s &client)> &fn);
// Whether a client may hear notifications now (the delivery rule).
bool deliverable(const client_s &client);
// Calls a client's notify; an error raised there is logged and kept for
// the end of the walk (`raise_kept`), so that the other clients still hear.
void tell(client_s &client, PSCM_notify_reason_e reason, void *data);
void raise_kept();
// Sends a notification with its data to every client that may hear it,
// but `skip`.
void tell_all(PSCM_notify_reason_e reason, void *data, int skip = -1);
// Sends to the clients with a private selection and the support bits.
void tell_private(PSCM_notify_reason_e reason, unsigned support);

// The insert status and the clear guard.
int &insert_status();
// Brings the paste states of the main menubar in line with the clipboard.
void sync_paste_states();
// The main menubar in a state or not (touched only when it differs).
void set_menubar_state(int state, bool in);

} // namespace pscm
