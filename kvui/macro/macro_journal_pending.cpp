// Stands in for journaling until it is built: no journal takes comments.
#include <kvui/macro.h>

bool UI_JAM_insert_ui_comments() { return false; }

void UI_JAM_comment_menu(const char *) {}

void UI_JAM_comment_dialog(const char *) {}
