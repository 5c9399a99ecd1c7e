// Pending: the registry's part of the profiles (user-interface preferences,
// toolbar layouts of the registry workspace, workspace exports), until it
// is built. Nothing is read; an export is refused in the log.
#include "basesvc/error.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace kvui::amx {

void read_ui_preferences() {}
void write_ui_preferences() {}
void read_registry_layouts() {}

void export_registry_workspace(const char *application, const char *path) {
  ERROR_lprintf("Velk cannot export %s to %s yet; nothing is written\n",
                application != nullptr ? application : "all applications", path);
}

} // namespace kvui::amx
