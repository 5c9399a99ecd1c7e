// The earlier release's event callbacks: what its files share.
#pragma once
#include <kvui/evt.h>

// The slot of the event-callback table holding the procedure, -1 when none.
int EVT__find_event_cb(EVT_event_proc_t proc);
