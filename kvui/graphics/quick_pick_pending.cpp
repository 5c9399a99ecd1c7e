// Stands in for quick pick until it is built: no quick-pick list is ever up.
#include <kvui/ui_qp.h>

bool UI_QP_is_active() { return false; }
