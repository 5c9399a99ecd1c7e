// Writing an application's (or every application's) profile data to a file
// chosen by its kind: a profile file or a registry workspace file.
#include <kvui/amx_registry.h>

#include "basesvc/cfi.h"
#include "basesvc/error.h"

namespace {

constexpr const char *REFUSED = "Profile data is not written to %s: only profile files (.mtx) and "
                                "registry workspace files (.rws) are written\n";

} // namespace

bool AMX_write_profile_to_file(const char *application, const char *path) {
  if (!ERROR_check(path != nullptr, "filename") || path == nullptr) {
    ERROR_lprintf(REFUSED, "(no file)");
    return false;
  }
  switch (CFI_get_file_type(path)) {
  case CFI_MTX_TYPE:
    AMX__write_profile_xml(application, path);
    return true;
  case CFI_RWS_TYPE:
    return AMX__export_registry_workspace(application, path);
  default:
    ERROR_check(false, "cfi_file_type == CFI_MTX_TYPE || cfi_file_type == CFI_RWS_TYPE");
    ERROR_lprintf(REFUSED, path);
    return false;
  }
}
