// The headless drag-and-drop table: drop targets and the drag the user
// holds over them.
#include <algorithm>
#include <charconv>
#include <sstream>

#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_ddm.h"
#include "headless_internal.h"
#include "winlayer/ddm_tables.h"
#include "winlayer/graphics/uip.h"

namespace {

// Window handles at or above this value stand for graphics devices: HL_ddm_graphics_window adds
// the device number, so device 3 becomes 1003, and window_name takes it off again to print
// "graphics 3".
constexpr std::intptr_t GRAPHICS_WINDOW_BASE = 1000;

// One registered drop target: its window and the four callbacks HL_drop calls. Any callback may be
// null; a null one counts as returning 0.
struct target_s {
  DDM_window_t window;
  DDM_target_cb_t enter, over, leave, drop;
  void *client_data;
};

// All of the table's state. HL_reset_ddm replaces it whole with a fresh value.
struct state_s {
  std::vector<target_s> targets;
  HL_drag_data_t drag;                 // the drag in progress
  // Pointers into the names in s.drag, handed out by get_data_formats; they hold only while s.drag
  // is unchanged, and HL_drop clears s.drag after its callbacks.
  std::vector<const char *> format_names;
  // The result of the latest HL_drop, reset at the start of each drop so that a drop with no
  // target reads as target_found false.
  HL_drop_result_s last;
  // The format names of each start_drag call, in call order, returned by HL_started_drags.
  std::vector<std::vector<std::string>> started;
};
state_s s;

// Registering a window again replaces its callbacks and client data in place, so each window has
// at most one target.
void register_drop_target(DDM_window_t window, DDM_target_cb_t enter, DDM_target_cb_t over,
                          DDM_target_cb_t leave, DDM_target_cb_t drop, void *client_data) {
  auto it = std::find_if(s.targets.begin(), s.targets.end(),
                         [window](const target_s &t) { return t.window == window; });
  const target_s target{window, enter, over, leave, drop, client_data};
  if (it != s.targets.end())
    *it = target;
  else
    s.targets.push_back(target);
}

void unregister_drop_target(DDM_window_t window) {
  std::erase_if(s.targets, [window](const target_s &t) { return t.window == window; });
}

// Exact-name lookup in the current drag. Between drops s.drag is empty, so every format then reads
// as not offered.
const std::string *offered(const char *format) {
  if (format == nullptr)
    return nullptr;
  for (const auto &[name, data] : s.drag)
    if (name == format)
      return &data;
  return nullptr;
}

bool is_data_available(const char *format) { return offered(format) != nullptr; }

// The names array is rebuilt on each call, so a caller's pointer lasts only until the next call or
// the end of the drop.
void get_data_formats(int *count, const char *const **names) {
  s.format_names.clear();
  for (const auto &entry : s.drag)
    s.format_names.push_back(entry.first.c_str());
  if (count != nullptr)
    *count = static_cast<int>(s.format_names.size());
  if (names != nullptr)
    *names = s.format_names.data();
}

// The data pointer points at the drag's own bytes and holds only while the drop's callbacks run.
bool get_data(const char *format, int *size, const void **data) {
  const std::string *bytes = offered(format);
  if (bytes == nullptr)
    return false;
  if (size != nullptr)
    *size = static_cast<int>(bytes->size());
  if (data != nullptr)
    *data = bytes->data();
  return true;
}

// Only the format names are kept; drop type, sizes and data are ignored. A null format list
// records an empty entry and a null name becomes "".
void start_drag(DDM_droptype_t, int count, const char *const *formats, const int *,
                const void *const *) {
  std::vector<std::string> names;
  for (int i = 0; formats != nullptr && i < count; ++i)
    names.emplace_back(formats[i] != nullptr ? formats[i] : "");
  s.started.push_back(std::move(names));
}

int query_pointer() { return 0; }

DDM_table_s g_table{
    .register_drop_target = register_drop_target,
    .unregister_drop_target = unregister_drop_target,
    .is_data_available = is_data_available,
    .get_data_formats = get_data_formats,
    .get_data = get_data,
    .start_drag = start_drag,
    .query_pointer = query_pointer,
};

std::string window_name(std::intptr_t window) {
  if (window == HL_DDM_CLIENT_WINDOW)
    return "client";
  if (window >= GRAPHICS_WINDOW_BASE)
    return "graphics " + std::to_string(window - GRAPHICS_WINDOW_BASE);
  return "window " + std::to_string(window);
}

// Accepts only a word that is wholly an integer within [low, high]: for 0 to 99, "12" passes while
// "12a" and "100" fail.
bool read_int(const std::string &word, int low, int high, int *out) {
  const char *end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, *out);
  return ec == std::errc{} && ptr == end && *out >= low && *out <= high;
}

// "drop <file or URL> on client" | "... on graphics <device> [at <x> <y>]"
bool drop_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  // The last " on " splits the arguments, so a file name holding " on " stays whole: "a on b on
  // client" gives the file "a on b". Position 0 means no file part at all.
  const auto on = arguments.rfind(" on ");
  if (on == std::string::npos || on == 0) {
    *error = "drop needs a file or URL, \"on\" and a window";
    return false;
  }
  const std::string what = arguments.substr(0, on);
  // on + 4 skips the four characters of " on ".
  std::istringstream in(arguments.substr(on + 4));
  std::string word;
  std::intptr_t window = HL_DDM_CLIENT_WINDOW;
  int x = 0, y = 0;
  in >> word;
  if (word == "graphics") {
    int device = 0;
    if (!(in >> word) || !read_int(word, 0, 99, &device)) {
      *error = "drop on graphics needs a device number from 0 to 99";
      return false;
    }
    window = HL_ddm_graphics_window(device);
    // After the device, only "at <x> <y>" may follow; without it the drop lands at 0, 0.
    if (in >> word) {
      std::string xs, ys;
      if (word != "at" || !(in >> xs >> ys) || !read_int(xs, -1000000, 1000000, &x) ||
          !read_int(ys, -1000000, 1000000, &y)) {
        *error = "drop on graphics takes \"at <x> <y>\" with whole numbers";
        return false;
      }
    }
  } else if (word != "client") {
    *error = "drop goes on \"client\" or on \"graphics <device>\"";
    return false;
  }
  // Any word left over, after "client" or after a full graphics clause, rejects the command.
  if (in >> word) {
    *error = "unexpected \"" + word + "\"";
    return false;
  }
  // The drag data is made once while parsing; the action captures window, data, x and y by value
  // and runs later.
  const HL_drag_data_t data = HL_drag_data_of(what);
  *action = HL_action_s{"drop " + arguments, [=] {
                          const HL_drop_result_s r = HL_drop(window, data, x, y);
                          // Nothing is printed when no target was found, since HL_drop has already
                          // reported that through nothing_to_act_on.
                          if (r.target_found)
                            HL_print("drop " + what + " on " + window_name(window) + ": " +
                                     (r.left ? "refused" : "dropped (" + std::to_string(r.drop) + ")"));
                        }};
  return true;
}

} // namespace

void HL_install_ddm() {
  UIP_register_interface(DDM_TABLE, &g_table);
  HL_register_script_command("drop", drop_command);
}

void HL_reset_ddm() {
  // After the state is cleared, the table and the "drop" command are registered again.
  s = state_s{};
  HL_install_ddm();
}

std::intptr_t HL_ddm_graphics_window(int device) { return GRAPHICS_WINDOW_BASE + device; }

HL_drag_data_t HL_drag_data_of(const std::string &file_or_url) {
  // Any text holding "://" is offered as a URL; everything else, even an empty text, as a file.
  if (file_or_url.find("://") != std::string::npos)
    return {{DDM_URL_FORMAT, file_or_url}};
  return {{DDM_FILE_FORMAT, file_or_url}};
}

HL_drop_result_s HL_drop(std::intptr_t window, const HL_drag_data_t &data, int x, int y) {
  s.last = HL_drop_result_s{};
  auto it = std::find_if(s.targets.begin(), s.targets.end(),
                         [window](const target_s &t) { return t.window == window; });
  if (it == s.targets.end()) {
    hl::nothing_to_act_on("drop on " + window_name(window), "it is no drop target");
    return s.last;
  }
  // The target is copied so that a callback that registers or unregisters targets cannot
  // invalidate it.
  const target_s target = *it; // a callback may change the list
  // The drag is set before the callbacks, so that they can ask formats and data through the table.
  s.drag = data;
  DDM_drag_info_s info{x, y};
  HL_drop_result_s r;
  r.target_found = true;
  // A nonzero enter accepts the drag: over and then drop are called with the same info. A zero
  // enter, or a null enter, calls leave instead and marks the drop refused, leaving drop at 0.
  r.enter = target.enter != nullptr ? target.enter(window, &info, target.client_data) : 0;
  if (r.enter != 0) {
    r.over = target.over != nullptr ? target.over(window, &info, target.client_data) : 0;
    r.drop = target.drop != nullptr ? target.drop(window, &info, target.client_data) : 0;
  } else {
    if (target.leave != nullptr)
      target.leave(window, &info, target.client_data);
    r.left = true;
  }
  s.drag.clear();
  s.last = r;
  return r;
}

void HL_queue_drop(std::intptr_t window, const HL_drag_data_t &data, int x, int y) {
  // The drop is queued to run at the loop; the lambda keeps its own copy of the drag data.
  HL_queue_call([=] { HL_drop(window, data, x, y); }, "drop on " + window_name(window));
}

HL_drop_result_s HL_last_drop() { return s.last; }

std::vector<std::intptr_t> HL_drop_targets() {
  std::vector<std::intptr_t> out;
  for (const target_s &t : s.targets)
    out.push_back(t.window);
  return out;
}

std::vector<std::vector<std::string>> HL_started_drags() { return s.started; }
