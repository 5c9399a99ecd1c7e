// The host's drop handlers: part files dropped on the application's window
// or on graphics window 0, and web pages and local-file URLs dropped on the
// application's window. What each drop does is printed on the transcript.
#include <string>

#include "basesvc/files/cfi.h"
#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_ddm.h"
#include "host_commands.h"
#include <kvui/ddm.h>

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

DDM_droptype_t accept_part(int, const char *, void *) { return 1; }
DDM_droptype_t open_part(int, const char *file, void *) {
  say(std::string("open part ") + file);
  return 1;
}

DDM_droptype_t accept_url(const char *, const char *, void *) { return 1; }
DDM_droptype_t open_url(const char *mime, const char *url, void *) {
  if (char *path = DDM__convert_url(url)) {
    say(std::string("open local file ") + path);
    SM_free(path);
  } else {
    say(std::string("open ") + mime + " page " + url);
  }
  return 1;
}

DDM_droptype_t accept_part_in_graphics(int, const char *, SEL_filter_s *filter, void *) {
  SEL_enable_all_std_types(filter);
  return 1;
}
DDM_droptype_t over_object(int, const char *, SEL_selected_object_s *, void *) { return 1; }
DDM_droptype_t add_part_at(int, const char *file, SEL_selected_object_s *object, void *) {
  say(std::string("add component ") + file + " at " + std::to_string(object->point[0]) + ", " +
      std::to_string(object->point[1]) +
      (object->eid != 0 ? " on object " + std::to_string(object->eid) : ""));
  return 1;
}

// A web page for names ending in .htm or .html, a plain file otherwise.
bool guess_mime(const char *url, char **result) {
  const std::string text(url);
  const bool page = text.ends_with(".html") || text.ends_with(".htm");
  *result = SM_string_copy(page ? "text/html" : "application/octet-stream");
  return true;
}

bool no_converter(const char *, char **) { return false; }

} // namespace

void host_start_drops() {
  DDM_CW_init_drag_drop();
  DDM_CW_register_file_drop_handler(CFI_PART_FILE_TYPE, accept_part, accept_part, nullptr,
                                    open_part, nullptr);
  for (const char *pattern : {"text/*", "application/*"})
    DDM_CW_register_url_drop_handler(pattern, accept_url, accept_url, nullptr, open_url, nullptr);
  DDM_register_guess_mime_type(guess_mime);
  // The first converter brings the built-in one of local-file URLs.
  DDM_register_url_file_converter(no_converter);
  DDM_GW_register_graphics_window(HL_ddm_graphics_window(0), 0);
  DDM_GW_register_file_drop_handler(CFI_PART_FILE_TYPE, accept_part_in_graphics, over_object,
                                    nullptr, add_part_at, nullptr);
}
