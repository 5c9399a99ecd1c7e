// Stands in for the tree lists' registry settings until they are built: nothing is written.
#include <kvui/kvtl.h>

void KVTL_write_registry() {}
