// The tool-path source file lives in the manufacturing application's legacy
// editor, which this build does not hold: its buffer is always empty, a save
// has no file to write and is refused, and a close only refreshes the title.
#include "kvui/base/reports.h"
#include "quiln/quiln.h"
#include <kvui/uifw.h>

namespace {
// The status a save answers while there is no editor to save from.
constexpr int CLSF_NO_EDITOR = 1;
} // namespace

int CLSF_save() {
  kvui::note("CLSF: there is no tool-path source editor to save from");
  return CLSF_NO_EDITOR;
}

void CLSF_close() {
  if (!inquiln())
    kvUIupdateGraphicsTitle();
}

bool CLSF_is_empty() { return true; }
