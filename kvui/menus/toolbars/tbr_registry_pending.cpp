// Stands in for the toolbar layouts of the per-user registry until they are built: nothing is read or stored.
#include <kvui/mt_init.h>
#include <kvui/tbr.h>

void TBR_read_registry() {}
void TBR__store_registry_layouts() {}
void TBR_capture_application_layout(const char *) {}
