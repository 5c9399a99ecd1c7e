// The headless file and directory boxes. A box lists the entries of a real
// directory (sub-directories, then the files its current filter passes)
// and waits in a nested loop until the user accepts or dismisses it.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fnmatch.h>
#include <memory>
#include <system_error>

#include "basesvc/files/cfi.h"
#include "files/headless_files_internal.h"
#include "headless_internal.h"
#include "winlayer/dialogs/mt_file_tables.h"
#include "winlayer/graphics/uip.h"
#include <kvui/desc.h>
#include <kvui/mt.h>

namespace fs = std::filesystem;

namespace hl::files {
namespace {

// An extra item of a file box as the box shows it.
struct extra_item_s {
  // The MT item type; write_value and write_back_choices choose the field to use by it.
  int type = 0;
  std::string label;
  std::vector<std::string> options; // the choices of a radio box or option menu
  bool sensitive = true;
  // For a radio box or option menu, the index of the chosen option in options.
  int integer = 0;
  double real = 0.0;
  std::string text;
  bool ticked = false; // a toggle the user set in the box
};

// One box on screen. state is what users see, history is its slot in g_store.shown, and only one
// of record and directory_record is set, by the kind of box.
struct box_s {
  HL_file_box_state_s state;
  std::vector<extra_item_s> extras;
  std::size_t history = 0;
  // Set by end_box to -2 on accept or -3 on dismiss; run_loop returns it once the loop ends.
  int loop_response = 0;
  MT_file_dialog_s *record = nullptr;
  MT_directory_dialog_s *directory_record = nullptr;
};

struct store_s {
  // Boxes on screen, newest last; the user works the newest.
  std::vector<std::unique_ptr<box_s>> open;
  // Every box ever opened, in opening order, kept after it closes; sync copies a box's state into
  // its slot.
  std::vector<HL_file_box_state_s> shown;
  std::int16_t x = 200;
  std::int16_t y = 150;
  // Counted up and down by begin_sub_dialog and end_sub_dialog and read nowhere in this file.
  int sub_dialogs = 0;
};
store_s g_store;

// Only its address matters: it is the loop's tile widget and the handle returned while a box is
// open.
char g_handle_mark;

// The keys a box passes on to the library for its extra items.
constexpr int RETURN_KEY = 13;
// Sent with item 0 by choose_filter; RETURN_KEY goes with the pressed item's index in
// press_extra_item.
constexpr int FILTER_KEY = 47;

// Needed after each change to a box's state, or HL_ask_shown_file_boxes reports the old state.
void sync(const box_s &box) { g_store.shown[box.history] = box.state; }

std::string text_of(const char *text) { return text != nullptr ? text : ""; }

// Falls back to the current directory when the given one is null, empty or not a directory; error
// codes keep filesystem failures from throwing, and a failing current_path gives an empty text.
std::string start_directory(const char *directory) {
  std::error_code error;
  if (directory != nullptr && *directory != '\0' && fs::is_directory(directory, error))
    return fs::path(directory).lexically_normal().string();
  return fs::current_path(error).string();
}

// The name pattern of filter `index` of the record.
std::string pattern_of(const MT_file_dialog_s &record, int index) {
  // An index out of range gives "*", which fnmatch lets every name pass.
  if (index < 0 || index >= record.num_types || index >= MT_MAX_FILE_TYPES)
    return "*";
  const int type = record.types[index];
  if (type == MT_FILE_TYPE_PATTERN)
    return record.patterns[index][0] != '\0' ? std::string(record.patterns[index]) : "*";
  // Other types use the library's extension for them: an extension "txt" gives "*.txt".
  const char *extension = FTR_ask_type_extension(type);
  return extension != nullptr && *extension != '\0' ? std::string("*.") + extension : "*";
}

// Directory boxes (no record) list only sub-directories; file boxes add the files the current
// pattern passes. Entries come as sorted directories, each ending in "/", then sorted files. A
// read error ends the listing with what was read so far.
void list_entries(box_s &box) {
  std::vector<std::string> directories;
  std::vector<std::string> names;
  const std::string pattern =
      box.record != nullptr ? pattern_of(*box.record, box.state.current_filter) : "";
  std::error_code error;
  for (fs::directory_iterator it(box.state.directory, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    // An entry whose kind cannot be read counts as a file and is then matched against the pattern.
    std::error_code kind;
    if (it->is_directory(kind))
      directories.push_back(name + "/");
    else if (box.record != nullptr && fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
      names.push_back(name);
  }
  std::sort(directories.begin(), directories.end());
  std::sort(names.begin(), names.end());
  box.state.entries = std::move(directories);
  box.state.entries.insert(box.state.entries.end(), names.begin(), names.end());
}

void print_box(const box_s &box) {
  std::string line = (box.state.directory_box ? "directory box \"" : "file box \"") +
                     box.state.title + "\" in " + box.state.directory + ":";
  for (const std::string &entry : box.state.entries)
    line += " " + entry;
  // The filter label is printed only for a box with filters, so directory boxes never index
  // filters.
  if (!box.state.filters.empty())
    line += " [filter: " + box.state.filters[static_cast<std::size_t>(box.state.current_filter)] + "]";
  HL_print(line);
}

// The labels the library gives the record's filters.
std::vector<std::string> filter_labels(MT_file_dialog_s *record) {
  std::vector<std::string> labels;
  using build_fn = char **(*)(const MT_file_dialog_s *);
  using free_fn = void (*)(char **, int);
  auto build = hl::entry<build_fn>("MT__build_filter_array");
  auto release = hl::entry<free_fn>("MT__free_filter_array");
  // The library's array, when its entries exist, is copied and handed back to its own release
  // function with the same count.
  char **built = build != nullptr ? build(record) : nullptr;
  for (int i = 0; built != nullptr && i < record->num_types; ++i)
    labels.emplace_back(built[i] != nullptr ? built[i] : "");
  if (built != nullptr && release != nullptr)
    release(built, record->num_types);
  // Pads with patterns so that there is one label per filter even when the library gives none.
  while (static_cast<int>(labels.size()) < record->num_types)
    labels.push_back(pattern_of(*record, static_cast<int>(labels.size())));
  return labels;
}

// A value given the way item values are given: a pointer to the variable's
// kind of value (int, double or characters), by the item's type.
void write_value(extra_item_s &extra, const void *value) {
  // A null value leaves the item as it is.
  if (value == nullptr)
    return;
  switch (extra.type) {
  case MT_REAL: extra.real = *static_cast<const double *>(value); break;
  case MT_STRING: extra.text = static_cast<const char *>(value); break;
  case MT_INTEGER:
  case MT_TOGGLE_BUTTON:
  case MT_OPTION_MENU:
  case MT_RADIO_BOX: extra.integer = *static_cast<const int *>(value); break;
  default: break;
  }
}

// Bounded copy into a text of `size` characters; false when it does not fit.
bool copy_text(char *to, std::size_t size, const std::string &text) {
  // The text needs one more character for its terminator: "abc" fits in 4 but not in 3, and then
  // nothing is copied.
  if (text.size() >= size)
    return false;
  std::memcpy(to, text.c_str(), text.size() + 1);
  return true;
}

// The extra items take their first values from the application's
// variables, as a toolkit shows them.
std::vector<extra_item_s> extras_of(const MT_file_dialog_s &record) {
  std::vector<extra_item_s> extras;
  for (int i = 0; record.items != nullptr && i < record.num_items; ++i) {
    const MT_item_s &item = record.items[i];
    extra_item_s extra;
    extra.type = item.type;
    extra.label = text_of(item.label);
    // Only radio boxes and option menus with an options list get choices.
    if ((item.type == MT_RADIO_BOX || item.type == MT_OPTION_MENU) && item.options != nullptr) {
      const auto *options = static_cast<const MT_options_s *>(item.options);
      for (int o = 0; options->labels != nullptr && o < options->num_options; ++o)
        extra.options.push_back(text_of(options->labels[o]));
    }
    write_value(extra, item.data);
    extras.push_back(extra);
  }
  return extras;
}

// On OK a toolkit leaves the choices of radio boxes and option menus in
// the application's variables behind them.
void write_back_choices(const box_s &box, MT_file_dialog_s *record) {
  // Stops at the shorter of extras and items. Radio boxes and option menus are written back
  // whenever their variable exists, toggles only once the user set them, other types never.
  for (std::size_t i = 0; i < box.extras.size() && static_cast<int>(i) < record->num_items; ++i) {
    const extra_item_s &extra = box.extras[i];
    void *data = record->items[i].data;
    if (data != nullptr && (extra.type == MT_RADIO_BOX || extra.type == MT_OPTION_MENU || extra.ticked))
      *static_cast<int *>(data) = extra.integer;
  }
}

// The box lives until its guard closes it, after its loop.
int run_loop(box_s &box) {
  EVT_loop_attributes_s attributes{};
  attributes.tile_widget = &g_handle_mark;
  attributes.dialog = -1;
  const EVT_event_context_t context =
      box.directory_record != nullptr ? EVT_EVENT_DIRECTORY_BOX : EVT_EVENT_FILE_BOX;
  // Blocks in a nested loop until end_box sets loop_response and ends the loop through
  // set_return_value.
  loop_table()->enter(context, nullptr, nullptr, &box.loop_response, &attributes);
  return box.loop_response;
}

// Compares pointers only, so it is usable after reset_file_boxes has destroyed the box during its
// loop.
box_s *find_open(const box_s *box) {
  for (auto &each : g_store.open)
    if (each.get() == box)
      return each.get();
  return nullptr;
}

// Closes its box on every way out of the box's loop, errors included.
struct box_guard_s {
  const box_s *box = nullptr;
  // The closed state is synced into the history before erase, since erasing destroys the box.
  ~box_guard_s() {
    auto found = std::find_if(g_store.open.begin(), g_store.open.end(),
                              [this](const auto &each) { return each.get() == box; });
    if (found != g_store.open.end()) {
      (*found)->state.open = false;
      sync(**found);
      g_store.open.erase(found);
    }
  }
};

// history is taken before the push, so it names the new slot: with two boxes shown, the new one
// gets slot 2. The returned reference lasts while the box stays in open.
box_s &open_box(HL_file_box_state_s state) {
  auto box = std::make_unique<box_s>();
  box->state = std::move(state);
  box->history = g_store.shown.size();
  g_store.shown.push_back(box->state);
  g_store.open.push_back(std::move(box));
  return *g_store.open.back();
}

// The chosen file: the typed name, in the shown directory unless it has one.
std::string chosen_file(const box_s &box) {
  // "a.txt" shown in "/tmp" gives "/tmp/a.txt"; an absolute name is kept as typed.
  const fs::path name(box.state.name);
  return name.is_absolute() ? name.string() : (fs::path(box.state.directory) / name).string();
}

int run_file_box(MT_file_dialog_s *record, MT_fsb_tools_registration_data_s *) {
  // A null record returns the dismissal value, -3.
  if (record == nullptr)
    return -3;
  HL_file_box_state_s state;
  state.title = text_of(record->title);
  state.cue = text_of(record->cue);
  state.directory = start_directory(record->directory);
  state.filters = filter_labels(record);
  // current_type 5 with 3 filters becomes 2; with no filters it becomes 0.
  state.current_filter = std::clamp(record->current_type, 0, std::max(record->num_types - 1, 0));
  // A default name that names a directory leaves the name field empty.
  std::error_code error;
  state.default_name = text_of(record->default_name);
  // Only the last part of the default goes in the name field: "/tmp/out.dat" gives "out.dat". A
  // failing is_directory counts as no directory.
  if (!state.default_name.empty() && !fs::is_directory(state.default_name, error))
    state.name = fs::path(state.default_name).filename().string();
  box_s &box = open_box(std::move(state));
  // Declared right after opening, so the box closes however this function is left.
  box_guard_s guard{&box};
  box.record = record;
  box.extras = extras_of(*record);
  list_entries(box);
  sync(box);
  print_box(box);
  const int response = run_loop(box);
  // A box gone after the loop was destroyed by a reset; neither it nor the record is touched then.
  if (find_open(&box) == nullptr)
    return response;
  box_s &done = box;
  done.state.response = response;
  sync(done);
  // Only on accept (-2) are the record's choices, file name, type and filter written.
  if (response == -2) {
    write_back_choices(done, record);
    // A chosen path too long for the field empties the file name instead of cutting it.
    if (record->file_name != nullptr && !copy_text(record->file_name, MT_FILE_NAME_SIZE, chosen_file(done)))
      record->file_name[0] = '\0';
    record->current_type = done.state.current_filter;
    const std::string filter =
        (fs::path(done.state.directory) / pattern_of(*record, done.state.current_filter)).string();
    copy_text(record->filter, sizeof record->filter, filter);
  }
  return response;
}

int run_directory_box(MT_directory_dialog_s *record) {
  if (record == nullptr)
    return -3;
  HL_file_box_state_s state;
  state.directory_box = true;
  state.title = text_of(record->title);
  state.cue = text_of(record->cue);
  state.directory = start_directory(record->directory);
  box_s &box = open_box(std::move(state));
  box_guard_s guard{&box};
  box.directory_record = record;
  list_entries(box);
  sync(box);
  print_box(box);
  const int response = run_loop(box);
  if (find_open(&box) == nullptr)
    return response;
  box.state.response = response;
  sync(box);
  // The accepted result is the directory shown, emptied when too long for the field.
  if (response == -2 && !copy_text(record->result, sizeof record->result, box.state.directory))
    record->result[0] = '\0';
  return response;
}

void ask_geometry(std::int16_t *x, std::int16_t *y) {
  if (x != nullptr)
    *x = g_store.x;
  if (y != nullptr)
    *y = g_store.y;
}

void set_geometry(std::int16_t x, std::int16_t y) {
  g_store.x = x;
  g_store.y = y;
}

void begin_sub_dialog() { ++g_store.sub_dialogs; }
void end_sub_dialog() { --g_store.sub_dialogs; }
void *handle() { return g_store.open.empty() ? nullptr : &g_handle_mark; }
// The extra item `index` of the newest file box, null when there is none.
extra_item_s *extra_of(int index) {
  if (g_store.open.empty())
    return nullptr;
  // Only the newest box's extras are reachable.
  std::vector<extra_item_s> &extras = g_store.open.back()->extras;
  return index >= 0 && index < static_cast<int>(extras.size()) ? &extras[static_cast<std::size_t>(index)]
                                                               : nullptr;
}

void set_item_sensitivity(int index, bool sensitive) {
  if (extra_item_s *extra = extra_of(index))
    extra->sensitive = sensitive;
}

void set_item_value(int index, const void *value) {
  if (extra_item_s *extra = extra_of(index))
    write_value(*extra, value);
}

void ask_item_value(int index, KVUI_value_cb_s *value) {
  const extra_item_s *extra = extra_of(index);
  if (extra == nullptr || value == nullptr)
    return;
  value->mt_type = extra->type;
  value->item_index = index;
  value->integer_value = extra->integer;
  value->real_value = extra->real;
  // A text too long for string_value leaves it unchanged.
  copy_text(value->string_value, sizeof value->string_value, extra->text);
}

MT_file_box_table_s g_file_table{
    .run = run_file_box,
    .ask_geometry = ask_geometry,
    .set_geometry = set_geometry,
    .begin_sub_dialog = begin_sub_dialog,
    .end_sub_dialog = end_sub_dialog,
    .handle = handle,
    .set_item_sensitivity = set_item_sensitivity,
    .set_item_value = set_item_value,
    .ask_item_value = ask_item_value,
};

MT_directory_box_table_s g_directory_table{.run = run_directory_box};

box_s *box_on_screen(const std::string &action) {
  if (g_store.open.empty()) {
    hl::nothing_to_act_on(action, "no file box on screen");
    return nullptr;
  }
  return g_store.open.back().get();
}

} // namespace

void pick(const std::string &entry) {
  box_s *box = box_on_screen("pick " + entry);
  if (box == nullptr)
    return;
  // The entry must match as shown, including the trailing "/" of a directory.
  if (std::find(box->state.entries.begin(), box->state.entries.end(), entry) == box->state.entries.end()) {
    hl::nothing_to_act_on("pick " + entry, "the box does not show that entry");
    return;
  }
  // Picking a directory enters it and lists it again; the name field keeps its text.
  if (entry.ends_with('/')) {
    box->state.directory =
        (fs::path(box->state.directory) / entry.substr(0, entry.size() - 1)).lexically_normal().string();
    list_entries(*box);
    print_box(*box);
  } else {
    box->state.name = entry;
  }
  sync(*box);
}

void type_name(const std::string &name) {
  if (box_s *box = box_on_screen("type " + name)) {
    box->state.name = name;
    sync(*box);
  }
}

void choose_filter(int index) {
  box_s *box = box_on_screen("filter " + std::to_string(index));
  if (box == nullptr)
    return;
  if (index < 0 || index >= static_cast<int>(box->state.filters.size())) {
    hl::nothing_to_act_on("filter " + std::to_string(index), "the box has no such filter");
    return;
  }
  // The box is listed again before, for a file box, the library hears of the new filter: the
  // record update first, then item 0 with FILTER_KEY.
  box->state.current_filter = index;
  list_entries(*box);
  print_box(*box);
  sync(*box);
  // A toolkit reports the new filter to the box's tools.
  if (box->record != nullptr) {
    if (auto update = hl::entry<void (*)(int)>("MT_file_dialog_record_update"))
      update(index);
    if (auto dispatch = hl::entry<void (*)(int, int)>("MT_fsb_dispatch_mt_item_callback"))
      dispatch(0, FILTER_KEY);
  }
}

void press_extra_item(int index) {
  const std::string action = "item-enter " + std::to_string(index);
  box_s *box = box_on_screen(action);
  if (box == nullptr)
    return;
  const extra_item_s *extra = extra_of(index);
  // Directory boxes have no record and no extras, so pressing an item on one is always reported as
  // having nothing to act on.
  if (box->record == nullptr || extra == nullptr || !extra->sensitive) {
    hl::nothing_to_act_on(action, "the box has no such sensitive extra item");
    return;
  }
  if (auto dispatch = hl::entry<void (*)(int, int)>("MT_fsb_dispatch_mt_item_callback"))
    dispatch(index, RETURN_KEY);
}

// False only when no box is open or no item carries the label; a refused choice is reported here
// and still gives true.
bool choose_extra_option(const std::string &label, const std::string &option) {
  if (g_store.open.empty())
    return false;
  box_s &box = *g_store.open.back();
  const std::string action = "choose " + label + " = " + option;
  for (extra_item_s &extra : box.extras) {
    // A toggle's choices are "on" and "off".
    if (extra.label == label && extra.type == MT_TOGGLE_BUTTON && (option == "on" || option == "off")) {
      if (extra.sensitive) {
        extra.integer = option == "on" ? 1 : 0;
        extra.ticked = true;
      } else
        hl::nothing_to_act_on(action, "the item has no such sensitive choice");
      return true;
    }
    // A toggle asked for anything but "on" or "off" has no options, so the search goes on to later
    // items with the same label.
    if (extra.label != label || extra.options.empty())
      continue;
    const auto found = std::find(extra.options.begin(), extra.options.end(), option);
    if (found == extra.options.end() || !extra.sensitive) {
      hl::nothing_to_act_on(action, "the item has no such sensitive choice");
      return true;
    }
    // The option's index is stored: "B" among "A", "B", "C" gives 1.
    extra.integer = static_cast<int>(found - extra.options.begin());
    return true;
  }
  return false;
}

void end_box(bool accept) {
  box_s *box = box_on_screen(accept ? "accept" : "dismiss");
  if (box == nullptr)
    return;
  // A file box needs a name to accept; a directory box accepts the directory it shows.
  if (accept && !box->state.directory_box && box->state.name.empty()) {
    hl::nothing_to_act_on("accept", "the box has no file name yet");
    return;
  }
  // The run function reads the response after set_return_value(1) ends the box's loop.
  box->loop_response = accept ? -2 : -3;
  loop_table()->set_return_value(1);
}

void install_file_boxes() {
  UIP_register_interface(MT_FILE_BOX_TABLE, &g_file_table);
  UIP_register_interface(MT_DIRECTORY_BOX_TABLE, &g_directory_table);
}

// Open boxes are destroyed too; their run functions then find them gone and return without
// touching them.
void reset_file_boxes() { g_store = store_s{}; }

std::vector<HL_file_box_state_s> shown_boxes() { return g_store.shown; }

} // namespace hl::files

void HL_install_files() {
  hl::files::install_listing();
  hl::files::install_file_boxes();
  hl::files::register_script_commands();
}

void HL_reset_files() {
  hl::files::reset_listing();
  hl::files::reset_file_boxes();
}

std::vector<HL_file_box_state_s> HL_ask_shown_file_boxes() { return hl::files::shown_boxes(); }

// Each queued action copies its arguments and acts on the newest box when the loop runs it.
void HL_queue_pick(const std::string &entry) {
  HL_queue_call([entry] { hl::files::pick(entry); }, "pick " + entry);
}
void HL_queue_type_name(const std::string &name) {
  HL_queue_call([name] { hl::files::type_name(name); }, "type " + name);
}
void HL_queue_filter(int index) {
  HL_queue_call([index] { hl::files::choose_filter(index); }, "filter " + std::to_string(index));
}
void HL_queue_file_box_item_enter(int index) {
  HL_queue_call([index] { hl::files::press_extra_item(index); },
                "item-enter " + std::to_string(index));
}
void HL_queue_file_box_choose(const std::string &label, const std::string &option) {
  HL_queue_call(
      [label, option] {
        // False means no extra item had the label, which is reported here.
        if (!hl::files::choose_extra_option(label, option))
          hl::nothing_to_act_on("choose " + label + " = " + option, "the box has no such extra item");
      },
      "choose " + label + " = " + option);
}
void HL_queue_accept() {
  HL_queue_call([] { hl::files::end_box(true); }, "accept");
}
void HL_queue_dismiss() {
  HL_queue_call([] { hl::files::end_box(false); }, "dismiss");
}
