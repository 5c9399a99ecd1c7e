// Stands in for the resource bar's and browser's registry settings until they are built: nothing is stored.
#include <kvui/mt_init.h>

void MT_write_resource_bar_registry() {}
void MT_write_browser_registry() {}
