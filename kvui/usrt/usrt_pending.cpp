// Stands in for the user tools until they are built: no user-tool dialog is up to re-evaluate.
#include <kvui/usrt.h>

void USRT_notify_change_state() {}
