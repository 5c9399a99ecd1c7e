// Folders of the user that the common utilities know.
#pragma once

// The per-user application folder: where the system keeps what it learns
// about one user across sessions. Made when it does not exist yet; null
// when the user has no home to hold it.
const char *DIR_ask_velk_application_folder();
