// The clean-up of a running hidden-line computation: the same steps an
// aborted operation takes.
#include "obscura/hidden_line.h"
#include <kvui/uifw.h>

void UI_HLR_cleanup() {
  if (!OBSCURA_is_computation_running())
    return;
  hl0095(OBSCURA_ask_list(0));
  hl0095(OBSCURA_ask_list(1));
  hl0099();
}
