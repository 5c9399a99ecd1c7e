// The legacy manufacturing list menu: the manufacturing library lists the
// part's entries of a kind into a work file, and the numbered menu shows
// them a page at a time, or a message says why there are none.
#include <cstdint>
#include <string>
#include <vector>

#include "basesvc/files/wf.h"
#include "basesvc/text/nat.h"
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/legacy/gt_common.h"
#include "kvui/graphics/legacy/gt_menu.h"
#include "modeldoc/model/manufacturing.h"
#include <kvui/gt.h>
#include <kvui/uierror.h>

namespace {

using namespace kvui::gt;

constexpr const char *WORK_FILE_NAME = "MDFIL   ";
constexpr int WORK_FILE_KIND = 18;
constexpr int WORK_FILE_OPTION = 0;
constexpr int STATUS_NO_LIST = 1;
constexpr int STATUS_ALL_REFERENCED = 3;
constexpr int STATUS_NO_TOOL_PATHS = 4;
constexpr int LIST_LIBRARY_ENTRIES = 64;
constexpr int POST_SETS = 3; // the second kind of a list of post sets
// The numbered menu's answer for the line to the next page, and its status
// when an entry was chosen.
constexpr int ANSWER_NEXT_PAGE = 18;
constexpr int MENU_CHOSEN = 3;
constexpr const char *PREVIOUS_PAGE = "Previous Page";
constexpr const char *NEXT_PAGE = "Next Page";

// What the page menu shows besides the page: the caller's cue. Set for the
// length of one um081a call (an inner call puts the outer one's back).
struct menu_state_s {
  const C_MSG_PTR *cue = nullptr;
};
menu_state_s s;
const kvui::session_registration reg{"legacy manufacturing list menu", [] { s = menu_state_s{}; }};

// Why a list of post sets has no entry, by the kind of post set.
const char *no_post_sets(int third_kind) {
  switch (third_kind) {
  case 1:
  case 4:
    return "No Startup Post Sets Exist*For This Operation Type";
  case 2:
  case 5:
    return "No End of Path Post Sets Exist*For This Operation Type";
  case 3:
  case 6:
    return "No in-PATH Post Sets Exist*For This Operation Type";
  default:
    return nullptr;
  }
}

// The message for a status of the manufacturing library, null when there is
// none for these kinds.
const char *failure_message(int status, int list_kind, int second_kind, int third_kind) {
  switch (status) {
  case MFG_STATUS_NONE_IN_PART:
    return list_kind == LIST_LIBRARY_ENTRIES ? "No Library Entries in Part" : "No Names in Part";
  case MFG_STATUS_NONE_OF_TYPE:
    if (list_kind == MFG_LIST_OPERATIONS)
      return "No Operations Exist*For This Operation Type";
    if (list_kind == MFG_LIST_SETS)
      return second_kind == POST_SETS ? no_post_sets(third_kind) : "No Parameter Sets Exist*For This Operation Type";
    if (list_kind == MFG_LIST_TOOLS)
      return "No Tools Exist For This Tool Type";
    return nullptr;
  case STATUS_ALL_REFERENCED:
    return "All Parameter Sets Are*Referenced by Operations";
  case STATUS_NO_TOOL_PATHS:
    return "No Operations Exist with*Corresponding Tool Paths";
  default:
    return nullptr;
  }
}

// The work file's entries, read one by one for the menu.
struct work_file_reader_s {
  int handle = 0;
  std::string text;
};

bool next_entry(void *list, int *value, const char **text) {
  auto *reader = static_cast<work_file_reader_s *>(list);
  if (!wf214(reader->handle, value, &reader->text))
    return false;
  *text = reader->text.c_str();
  return true;
}

// A button shows an entry without the blanks that pad it.
std::string unpadded(const char *line) {
  std::string text = line != nullptr ? line : "";
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// One page through the legacy menu: a line back to the previous page first
// on later pages, a line to the next page last when more follow.
int show_page(const char *const *lines, int count, bool more_pages, bool earlier_pages) {
  std::string text;
  int shown = 0;
  const auto add = [&text, &shown](const std::string &line) {
    text += (shown++ > 0 ? "*" : "") + line;
  };
  if (earlier_pages)
    add(nat110(PREVIOUS_PAGE));
  for (int i = 0; i < count; ++i)
    add(unpadded(lines[i]));
  if (more_pages)
    add(nat110(NEXT_PAGE));
  const C_MSG_PTR menu{static_cast<std::int32_t>(text.size()), text.c_str()};
  int flags = 0;
  menu_request_s request;
  request.cue = s.cue;
  request.menu = &menu;
  request.flags = &flags;
  const int answer = menu_response(request);
  // The answer of a line is 5 plus its place; the next page has its own.
  if (more_pages && answer == GT_RESPONSE_CHANGED + shown - 1)
    return ANSWER_NEXT_PAGE;
  return answer;
}

int value_of(const int *p) { return p != nullptr ? *p : 0; }

} // namespace

void um081a(const C_MSG_PTR *cue, const C_MSG_PTR *, int *list_kind, int *second_kind, int *third_kind,
            int *work_file, int *value, int *status) {
  const kvui::restore_on_exit<const C_MSG_PTR *> cue_for_pages(s.cue, cue);
  const int handle = wf101(WORK_FILE_NAME, WORK_FILE_KIND, WORK_FILE_OPTION);
  const kvui::on_exit close([handle] { wf131(handle); });
  if (work_file != nullptr)
    *work_file = handle;
  const int kind = value_of(list_kind), second = value_of(second_kind), third = value_of(third_kind);
  const int listed = um081b(handle, kind, second, third);
  if (listed != MFG_STATUS_LISTED) {
    if (status != nullptr)
      *status = STATUS_NO_LIST;
    if (const char *why = failure_message(listed, kind, second, third); why != nullptr) {
      const C_MSG_PTR message{static_cast<std::int32_t>(std::char_traits<char>::length(why)), why};
      gt112(&message);
    }
    return;
  }
  work_file_reader_s reader{handle, {}};
  int chosen = 0;
  char text[UM081A_ENTRY_LENGTH + 1] = {};
  const int answer = UM081A_build_menu(next_entry, &reader, show_page, &chosen, text);
  if (status != nullptr)
    *status = answer;
  if (value != nullptr && answer == MENU_CHOSEN)
    *value = chosen;
}
