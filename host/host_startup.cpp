#include "host_startup.h"

#include "host_services.h"
#include "kvui_reg.h"
#include "uicom.h"
#include "winlayer/headless.h"

void host_start_ui(bool interactive) {
  HL_install();
  KVUI_REG_register(&host_services());
  STUB_register_kvui();
  if (interactive)
    STUB_register_kvui_non_batch();
  // What the toolkit's module start-up does first: the memory areas in
  // which dialogs live, then whether dialog building is timed.
  UICOM_create_areas();
  UICOM_init_dialog_timing();
}
