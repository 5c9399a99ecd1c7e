/*
 * Returns the stub registry, application identity, run state and journal indicators to their
 * starting values.
 */
#include "commonkit/app.h"
#include "commonkit/journal.h"
#include "commonkit/stub.h"
#include "commonkit/rtenv.h"

void COMMONKIT_reset_session() {
  STUB__reset_commonkit_for_tests();
  APP__reset_identity_for_tests();
  RTENV__reset_for_tests();
  JOURNAL__reset_indicators_for_tests();
}
