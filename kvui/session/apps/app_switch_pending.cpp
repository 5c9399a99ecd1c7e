// Stands in for application switching until it is built: the session stays in its application.
#include <kvui/app.h>

void UI_APP__change_application(int, const char *, bool) {}

void UI_APP_return_to_gateway() {}
