// Pending: the profile-file writer. Until profile files are written, a
// request to write one is logged and nothing is written.
#include <kvui/amx_registry.h>

#include "basesvc/error.h"

void AMX__write_profile_xml(const char *application, const char *path) {
  ERROR_lprintf("Profile file %s is not written: profile files of %s cannot be written yet\n",
                path != nullptr ? path : "", application != nullptr ? application : "every application");
}
