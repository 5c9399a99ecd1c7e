// Stands in for the user tools' registry layout until it is built: nothing is read or written.
#include <kvui/usrt.h>

void USRT_read_registry() {}
void USRT_write_registry() {}
