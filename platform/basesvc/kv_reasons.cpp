// The system services' reasons, each with its callback list.
#include "basesvc/session/kv_reason.h"

#include <string>

#include "basesvc/session/callback.h"

int KV_REASON_ask_reason_number(int reason) {
  if (reason < 0)
    return 0;
  return CALLBACK_add_reason(("KV reason " + std::to_string(reason)).c_str());
}
