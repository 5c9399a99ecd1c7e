// Pending: the reset of the top application's profile, until the profiles
// are built. There is no profile to reset yet.
#include <kvui/amx.h>

void AMX_reset_current_application_profile() {}
