#include "basesvc/session_extras.h"

#include "basesvc/autolog.h"
#include "basesvc/journal.h"
#include "basesvc/ldr.h"
#include "basesvc/om.h"

void BASESVC_reset_extras() {
  OM__reset_for_tests();
  AUTOLOG__reset_for_tests();
  LDR__reset_for_tests();
  JOURNAL__reset_for_tests();
}
