// The override shape in force on the cursor window, -1 when none.
#pragma once

int GIT_CSR_ask_override_cursor();
