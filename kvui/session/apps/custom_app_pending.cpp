// Stands in for the user exits and custom applications until they are built: no function watches state changes.
#include <kvui/app.h>

void KVUI_call_change_state(int, int) {}
