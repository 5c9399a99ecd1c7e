// The tool-path source file of the manufacturing application's legacy
// editor: saving it after the site's user exit, closing it, and whether the
// editor holds any of it.
#include <string>

#include "basesvc/files/wf.h"
#include "commonkit/boxes.h"
#include "machining/clsf_editor.h"
#include "modeldoc/model/model.h"
#include "quiln/quiln.h"
#include <kvui/app.h>
#include <kvui/qjexit.h>
#include <kvui/uifw.h>

namespace {
// The user exit a site binds to the saving of a tool-path source file.
constexpr int USER_CLS_SAVE = 26;
// The exit's response that says the exit saved the file itself.
constexpr int EXIT_SAVED_THE_FILE = 1;
// The legacy listing window that lists the tool-path source file.
constexpr int CLSF_LISTING_WINDOW = 21;
} // namespace

int CLSF_save() {
  const std::string name = ED_ask_buffer_file_name();
  const int exit_number = USER_CLS_SAVE;
  int response = 0;
  int status = 0;
  qjexit(&exit_number, name.c_str(), &response, &status);
  if (status < 0)
    kverr(status);
  else if (response < 0)
    kverr(response);
  // The exit may have closed the last part.
  if (PART_ask_work_part() == 0) {
    UI_APP_return_to_gateway();
    return 0;
  }
  if (response != EXIT_SAVED_THE_FILE)
    return ed2010();
  return response;
}

void CLSF_close() {
  if (!inquiln())
    kvUIupdateGraphicsTitle();
  if (const int listed = wf140(CLSF_LISTING_WINDOW); listed != 0) {
    wf120(CLSF_LISTING_WINDOW);
    wf131(listed);
  }
}

bool CLSF_is_empty() { return ED_ask_buffer_state() == ED_BUFFER_EMPTY; }
