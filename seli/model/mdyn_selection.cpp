// The dynamic (mdyn) selection. No gesture of this system creates one yet,
// so there is never one to clear.
#include <kvui/sel.h>

bool SEL_clear_mdyn_selection() { return false; }
