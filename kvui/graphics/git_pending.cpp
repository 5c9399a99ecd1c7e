// Stands for graphics-window interaction until it is built: the selection
// model's deselect-all report (counted with the others).
#include "kvui/graphics/events/git_engine.h"
#include <kvui/git.h>

void GIT_report_deselect_all(SEL_list_s *) { git::count_deselect_all(); }
