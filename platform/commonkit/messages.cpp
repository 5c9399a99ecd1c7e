// Messages the user may choose not to see again.
#include "commonkit/messages.h"

#include "basesvc/error.h"
#include "commonkit/stub.h"

int MT_user_controlled_message(const char *name, int kind, const char *title, const char *text) {
  if (STUB_mtUserControlledMessageDefault_fn_t box = STUB_ask_mtUserControlledMessageDefault_fp())
    return box(name, kind, title, text, false);
  ERROR_lprintf("%s: %s\n", title != nullptr ? title : "", text != nullptr ? text : "");
  return MT_MESSAGE_OK;
}
