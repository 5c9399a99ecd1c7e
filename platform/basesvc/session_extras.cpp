/*
 * Resets the OM, AUTOLOG and LDR test state, in that order.
 */
#include "basesvc/session/session_extras.h"

#include "basesvc/errors/autolog.h"
#include "basesvc/session/ldr.h"
#include "basesvc/memory/om.h"

void BASESVC_reset_extras() {
  OM__reset_for_tests();
  AUTOLOG__reset_for_tests();
  LDR__reset_for_tests();
}
