// Stands in for the object-specific popups until they are built: no
// application registers popup commands here yet, so there is never a popup
// to build for a list of objects.
#include <kvui/git.h>

int GS_build_popup(SEL_list_s *, void **popup, int, int) {
  if (popup != nullptr)
    *popup = nullptr;
  return 1;
}

void GS_cleanup() {}
