// Stands for graphics interaction's name selection until the gesture engine
// runs it: the objects of the name are selected into the context and the
// name gesture is reported to the context's gesture callback.
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>

bool GIT_select_by_name(KVUI_selection_s *context, const char *name, bool find_all) {
  if (context == nullptr || name == nullptr || *name == '\0')
    return false;
  if (SEL_process_name_selection(context, name, find_all ? 1 : 0) <= 0)
    return false;
  context->g = KVUI_NAME_SELECTION;
  GIT_report_gesture(context);
  return true;
}
