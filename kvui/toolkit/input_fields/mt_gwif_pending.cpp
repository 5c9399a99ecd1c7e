// Stands in for the toolkit's graphics-window input fields until they are built: none is created, so none is shown.
#include <kvui/mt_gwif.h>

void MT_gwif_manage(void *, bool) {}
