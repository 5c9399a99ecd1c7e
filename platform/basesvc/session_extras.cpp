#include "basesvc/session_extras.h"

#include "basesvc/autolog.h"
#include "basesvc/ldr.h"
#include "basesvc/om.h"
#include "basesvc/undo.h"

void BASESVC_reset_extras() {
  OM__reset_for_tests();
  UNDO__reset_for_tests();
  AUTOLOG__reset_for_tests();
  LDR__reset_for_tests();
}
