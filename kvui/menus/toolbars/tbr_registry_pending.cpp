// Stands in for the toolbar layouts of the per-user registry until they are built: nothing is read or stored.
#include <kvui/mt_init.h>

void TBR_read_registry() {}
void TBR__store_registry_layouts() {}
