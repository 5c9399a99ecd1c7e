// Stands in for the menubar's menu-file reader and configuration until they are built: a menu file reads as no edits, so nothing is configured.
#include "kvui/session/apps/app_registry_internal.h"

namespace kvui::app {

int read_menu_file_edits(int, const char *, MB_menubar_edit_s **edits) {
  *edits = nullptr;
  return 0;
}
bool configure_menubar(int, MB_menubar_edit_s *) { return true; }
void unconfigure_menubar(MB_menubar_edit_s *) {}

} // namespace kvui::app
