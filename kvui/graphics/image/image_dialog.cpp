// The image export dialog: the file name (typed or chosen in a file box),
// the white-background choice remembered per format, OK and Apply for the
// whole graphics window, and a rectangle dragged in the window exported at
// once.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <source_location>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/image/image_internal.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/part_display.h"
#include "rendersvc/dss_windows.h"
#include <kvui/git_vocabulary.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/mt_runtime.h>
#include <kvui/sel.h>
#include <kvui/ui_states.h>
#include "kvui/toolkit/item_arrays/mt_item_build.h"

namespace kvui::image {
namespace {

// The dialog's cue: the rectangle drag exports at once, while OK and Apply export the whole
// window.
constexpr const char *CUE = "Drag a rectangle to define exported area or choose OK or Apply for the full screen";
constexpr const char *BROWSE = "Browse...";
constexpr const char *WHITE_BACKGROUND = "Use White Background";
constexpr const char *FILE_BOX_CUE = "Enter name for image file";
// The most characters the name field accepts.
constexpr int NAME_FIELD_SIZE = 256;
// The order must match the push order in run_dialog: the callbacks ask for values by these
// indices, and ITEM_COUNT is the item count handed to mtDialogExtended.
enum item_t { NAME_ITEM, BROWSE_ITEM, SEPARATOR_ITEM, WHITE_ITEM, PICK_ITEM, APPLY_ITEM, ITEM_COUNT };

// Kept across runs: last_file_name supplies the default's directory and the file box's filter, and
// white_background holds the choice for each format code.
struct state_s {
  char last_file_name[IMAGE_FILE_NAME_SIZE] = {};
  bool white_background[IMAGE_FORMAT_COUNT] = {};
  bool extra_special = false;
};
state_s s;
// Both fields return to their initial values when the session state is reset.
const session_registration reg{"image export dialog", [] { s = state_s{}; }};

// The copy is cut to size - 1 characters and always terminated, and null copies as "". size must
// be at least 1.
void copy_name(char *to, std::size_t size, const char *from) {
  const char *text = from != nullptr ? from : "";
  const std::size_t length = strnlen(text, size - 1);
  std::memcpy(to, text, length);
  to[length] = '\0';
}

// The root part's leaf name without directory or extension.
std::string root_leaf() {
  MODEL_tag_t root = PART_ask_display_root_part();
  if (root == 0)
    root = PART_ask_root_part();
  std::string name = PART_ask_file_name(root);
  if (const std::size_t slash = name.find_last_of('/'); slash != std::string::npos)
    name.erase(0, slash + 1);
  // Only a dot after the first character counts, so ".hidden" stays whole; "/a/b/part.prt" gives
  // "part".
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
    name.erase(dot);
  return name.substr(0, IMAGE_FILE_NAME_MAX);
}

// The root leaf gets the directory of the last name used and the pattern without its "*". With a
// last name of "/tmp/x.png", a leaf of "part" and "*.png" this gives "/tmp/part.png"; the pattern
// "*" adds nothing.
std::string IMAGE__default_file_name(int format) {
  std::string name = root_leaf();
  const std::string last = s.last_file_name;
  if (const std::size_t slash = last.find_last_of('/'); slash != std::string::npos)
    name = last.substr(0, slash + 1) + name;
  if (const format_s *f = format_of(format); f != nullptr && f->pattern[0] == '*')
    name += f->pattern + 1;
  return name.substr(0, IMAGE_FILE_NAME_SIZE - 1);
}

// One run of the dialog: the request, the context taking the rectangle
// and what the items point to.
struct run_s {
  // The items point into this record (name, white, context, name_attributes), so it must outlive
  // the dialog; IMAGE_export_operation allocates it on the heap for the whole run.
  IMAGE_data_s request{};
  KVUI_selection_s context{};
  char name[IMAGE_FILE_NAME_SIZE] = {};
  int white = 0;
  MT_element_attributes_s name_attributes{};
};

int IMAGE__name_changed_cb(DLG_cb_data_s *dialog, void *data, void *) {
  auto *run = static_cast<run_s *>(data);
  KVUI_value_cb_s value{};
  mtAskItemValue(dialog, NAME_ITEM, &value);
  // Keeps the request's name in step with the field, which Apply then uses without copying.
  copy_name(run->request.file_name, sizeof run->request.file_name, run->name);
  return 0;
}

int IMAGE__browse_cb(DLG_cb_data_s *dialog, void *data, void *) {
  auto *run = static_cast<run_s *>(data);
  const format_s *f = format_of(run->request.format);
  KVUI_value_cb_s value{};
  mtAskItemValue(dialog, NAME_ITEM, &value);
  copy_name(run->request.file_name, sizeof run->request.file_name, run->name);
  char filter[MT_FILTER_SIZE];
  // With an empty name the filter is the format's pattern. Otherwise it is made from the name,
  // falling back to the pattern when mtFileMakeFilter fails, and is remembered as the last name.
  if (run->request.file_name[0] == '\0') {
    copy_name(s.last_file_name, sizeof s.last_file_name, f->pattern);
    copy_name(filter, sizeof filter, f->pattern);
  } else {
    copy_name(filter, sizeof filter, run->request.file_name);
    if (!mtFileMakeFilter(filter, f->pattern))
      copy_name(filter, sizeof filter, f->pattern);
    copy_name(s.last_file_name, sizeof s.last_file_name, filter);
  }
  char chosen[MT_FILE_NAME_SIZE] = {};
  const int response = MT_create_filebox(FILE_BOX_CUE, f->title, filter, "", chosen, 0, nullptr);
  if (response == MT_RESPONSE_OK)
    copy_name(run->request.file_name, sizeof run->request.file_name, chosen);
  // On cancel the request keeps the typed name, the field is left alone, and that name becomes the
  // last one.
  copy_name(s.last_file_name, sizeof s.last_file_name, run->request.file_name);
  if (response == MT_RESPONSE_OK) {
    copy_name(run->name, sizeof run->name, chosen);
    MT_set_item_value(dialog, NAME_ITEM, run->name, false);
  }
  return 0;
}

int IMAGE__white_background_cb(DLG_cb_data_s *dialog, void *data, void *) {
  auto *run = static_cast<run_s *>(data);
  KVUI_value_cb_s value{};
  mtAskItemValue(dialog, WHITE_ITEM, &value);
  run->request.white_background = run->white != 0 ? 1 : 0;
  // The choice is remembered under this format, so the next export of the same format starts with
  // it.
  s.white_background[run->request.format] = run->white != 0;
  return 0;
}

void whole_window(IMAGE_data_s *request) {
  request->whole_window = 1;
  // Whole-window exports zero the area, so an earlier rectangle does not carry over.
  request->area_x = request->area_y = request->area_width = request->area_height = 0;
}

int IMAGE__apply_cb(DLG_cb_data_s *, void *data, void *) {
  auto *run = static_cast<run_s *>(data);
  whole_window(&run->request);
  IMAGE_create_image(&run->request);
  return 0;
}

void IMAGE__export_area(run_s *run) {
  const int window = DSS_DVC_ask_current_window();
  double a[3], b[3];
  // Both corners are mapped from VDC to device coordinates; if either mapping fails, nothing is
  // exported.
  if (!DSS_DVC_map_device_point(window, DSS_DVC_VDC_TO_DEVICE, run->context.point, a) ||
      !DSS_DVC_map_device_point(window, DSS_DVC_VDC_TO_DEVICE, run->context.point2, b))
    return;
  IMAGE_data_s &r = run->request;
  // Non-finite values become 0 and the rest are clamped to ±1e9, so the cast to int32 stays in
  // range.
  const auto pixel = [](double v) {
    return static_cast<std::int32_t>(std::clamp(std::isfinite(v) ? v : 0.0, -1e9, 1e9));
  };
  r.area_x = pixel(std::min(a[0], b[0]));
  r.area_y = pixel(std::min(a[1], b[1]));
  // Sizes are inclusive: corners at x 10 and 14 give area_x 10 and width 5.
  r.area_width = pixel(std::fabs(a[0] - b[0]) + 1);
  r.area_height = pixel(std::fabs(a[1] - b[1]) + 1);
  r.whole_window = 0;
  IMAGE_create_image(&r);
}

int IMAGE__area_pick_cb(DLG_cb_data_s *, void *data, KVUI_DIALOG_PICK_CB_s *) {
  auto *run = static_cast<run_s *>(data);
  // The status line is cleared before the export tells its progress; the dialog stays open for
  // more picks.
  KVUI_set_message(UI_STATUS_AREA, "", false, false);
  IMAGE__export_area(run);
  return 0;
}

using kvui::mt::build::item;
using kvui::mt::build::on;

void run_dialog(run_s *run, const format_s &f) {
  std::vector<MT_item_s> items;
  items.push_back(item(MT_STRING, f.label, run->name));
  items.back().is_hot = 1;
  MT_init_element_attributes(&run->name_attributes, &items.back());
  run->name_attributes.max_string_length = NAME_FIELD_SIZE;
  items.back().attribs = &run->name_attributes;
  on(&items.back(), KVUI_VALUE_CHANGED_REASON, IMAGE__name_changed_cb, run);
  items.push_back(item(MT_ACTION_BUTTON, BROWSE));
  on(&items.back(), KVUI_ACTIVATE_REASON, IMAGE__browse_cb, run);
  items.push_back(item(MT_SEPARATOR));
  items.push_back(item(MT_TOGGLE_BUTTON, WHITE_BACKGROUND, &run->white));
  items.back().is_hot = 1;
  on(&items.back(), KVUI_VALUE_CHANGED_REASON, IMAGE__white_background_cb, run);
  items.push_back(item(MT_EXTENDED_CURSOR, nullptr, &run->context));
  items.push_back(item(MT_APPLY));
  items.back().proc1 = IMAGE__apply_cb;
  items.back().data1 = run;
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  const int response = mtDialogExtended(CUE, f.title, ITEM_COUNT, items.data(), &attributes);
  // OK copies the field into the request before exporting the whole window; any other response
  // exports nothing.
  if (response == MT_RESPONSE_OK) {
    copy_name(run->request.file_name, sizeof run->request.file_name, run->name);
    whole_window(&run->request);
    IMAGE_create_image(&run->request);
  }
}

// extra_special is true only while KVUI_begin_extra_special runs and is reset if anything throws.
// The error is logged with the caller's location and then rethrown.
template <typename Fn> void in_extra_special(Fn run, std::source_location where = std::source_location::current()) {
  try {
    s.extra_special = true;
    KVUI_begin_extra_special();
    s.extra_special = false;
    run();
    KVUI_end_extra_special();
  } catch (...) {
    s.extra_special = false;
    ERROR_lprintf("Image export ended by an error at %s:%u\n", where.file_name(), static_cast<unsigned>(where.line()));
    throw;
  }
}

} // namespace
} // namespace kvui::image

// Returns 1 whether or not an image was written, and also for an unknown format.
int IMAGE_export_operation(int format) {
  using namespace kvui::image;
  const format_s *f = format_of(format);
  if (f == nullptr)
    return 1;
  auto run = std::make_unique<run_s>();
  run->request.format = format;
  // The toggle and the request both start from the choice remembered for this format.
  run->request.white_background = s.white_background[format] ? 1 : 0;
  run->white = run->request.white_background;
  copy_name(run->request.file_name, sizeof run->request.file_name, IMAGE__default_file_name(format).c_str());
  copy_name(run->name, sizeof run->name, run->request.file_name);
  // A dragged rectangle calls IMAGE__area_pick_cb with this run. Its selected list is freed once
  // the dialog ends.
  SEL_set_defaults(&run->context, GIT_GCB_RECTANGLE_POSITION, 0, nullptr, IMAGE__area_pick_cb, run.get());
  run_dialog(run.get(), *f);
  SEL_free_list(&run->context.selected_list, true);
  return 1;
}

void IMAGE_export_png() { kvui::image::in_extra_special([] { IMAGE_export_operation(IMAGE_FORMAT_PNG); }); }
void IMAGE_export_jpeg() { kvui::image::in_extra_special([] { IMAGE_export_operation(IMAGE_FORMAT_JPEG); }); }
void IMAGE_export_tiff() {
  kvui::image::in_extra_special([] { IMAGE_export_operation(IMAGE_FORMAT_COMPRESSED_TIFF); });
}
void IMAGE_export_gif() { kvui::image::in_extra_special([] { IMAGE_export_operation(IMAGE_FORMAT_GIF); }); }
void IMAGE_export_bmp() { kvui::image::in_extra_special([] { IMAGE_export_operation(IMAGE_FORMAT_BMP); }); }

bool IMAGE_ask_extra_special() { return kvui::image::s.extra_special; }
