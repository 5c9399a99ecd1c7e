// Macros at the sizes of long sessions. Playback of a 100,000-line macro
// costs per line what a 1,000-line one does, with the playback's line
// memory flat; a 1,000,000-line system log with 1% macro lines costs per
// line what a 10,000-line one does; and recording a line stays near a
// plain loop that formats the same text with snprintf, writes it with a
// buffered fprintf and hands it to the system log's writer, as much in a
// run of 100,000 lines as in one of 1,000.
//
// Item values: a 400-item dialog recorded and played with its BEG_ and END_
// blocks costs per item what a 40-item one does; a 10,000-row list of
// dynamic layout playing 1,000 recorded entries costs per entry what a
// 100-row list with 10 does (entries are found by their text through an
// index). 400 items is the most an application's dialog holds. Beside each,
// the plain form: the block's lines written, read back and compared, and
// the list's rows indexed by their text in a hash map.
//
// Translation: a 100,000-line macro file of version 1.1 is translated
// before it plays at a cost per line within twice that of a 1,000-line one.
//
// Each file-driven case runs beside a plain getline loop over the same file
// doing the like work ("ratio"): keeping each line, picking the macro lines
// out of the log, or writing each line out again with its keyword moved.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "headless/headless.h"
#include "headless/headless_dialogs.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "macro_header.h"
#include "rendersvc/vll.h"
#include "session_reset.h"
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/git_vocabulary.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_support.h>
#include "basesvc/files/fm.h"

namespace fs = std::filesystem;

namespace {

constexpr int SMALL_MACRO = 1000;
constexpr int LARGE_MACRO = 100000;
constexpr int SMALL_LOG = 10000;
constexpr int LARGE_LOG = 1000000;
constexpr int MACRO_LINE_EVERY = 100; // 1% of a log's lines are macro lines
constexpr int SMALL_RECORDING = 1000, RECORDED_LINES = 100000;

std::string temp_file(const std::string &name) {
  return (fs::temp_directory_path() / ("kvui-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}

std::string write_macro(int lines) {
  const std::string file = temp_file(std::to_string(lines) + ".macro");
  std::ofstream out(file);
  out << macro_header();
  for (int i = 0; i < lines; ++i)
    out << "EVENT VALUE_CHANGED -2 0, " << (i % 7) << ", 0, 0, 0! Toggle\n";
  return file;
}

std::string write_log(int lines) {
  const std::string file = temp_file(std::to_string(lines) + ".syslog");
  std::ofstream out(file);
  std::string header = macro_header();
  for (std::size_t from = 0, end; (end = header.find('\n', from)) != std::string::npos; from = end + 1)
    out << "&MACRO " << header.substr(from, end - from) << '\n';
  for (int i = 0; i < lines; ++i) {
    if (i % MACRO_LINE_EVERY == 0)
      out << "12:00:00 session &MACRO MENU, 0, HOST_TOOLS_SHELL ! HOST_MAIN Say Hello\n";
    else
      out << "12:00:00 session a line of the system log that is no macro line number " << i << '\n';
  }
  return file;
}

void start_session() {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  HL_set_output([](const std::string &) {});
}

// Plays the file as the event loop feeds it: each line peeked, then read.
// Answers the lines played; the playback's line memory at its largest.
int play(const std::string &file, std::size_t *area) {
  if (!MACRO__start_playback(file.c_str()))
    return -1;
  int played = 0;
  std::string line;
  while (MACRO__peek_line(&line, nullptr) != 0 && MACRO__read_line(&line)) {
    ++played;
    if (area != nullptr && MACRO__ask_playback_area() > *area)
      *area = MACRO__ask_playback_area();
  }
  ERROR_take_captured_log();
  return played;
}

// The plain floor of reading a file line by line: each line read and kept
// when `keep` takes it (the line memory of the playback is one line).
// Answers the lines kept.
template <typename Keep> int plain_lines(const std::string &file, Keep keep) {
  std::ifstream in(file);
  std::string line, kept;
  int count = 0;
  while (std::getline(in, line))
    if (keep(line)) {
      kept = line;
      ++count;
    }
  benchmark::DoNotOptimize(kept);
  return count;
}

// A macro line is neither a comment nor a header line.
bool plain_macro_line(const std::string &line) {
  return !line.empty() && line[0] != '!' && line.compare(0, 5, "Macro") != 0 && line.compare(0, 7, "Version") != 0;
}

void BM_macro_playback_growth(benchmark::State &state) {
  const std::string small = write_macro(SMALL_MACRO);
  const std::string large = write_macro(LARGE_MACRO);
  start_session();
  std::size_t small_area = 0, large_area = 0;
  bench::paired_growth(
      state, SMALL_MACRO, LARGE_MACRO,
      [&](int lines) {
        const bool is_small = lines == SMALL_MACRO;
        if (play(is_small ? small : large, is_small ? &small_area : &large_area) != lines)
          state.SkipWithError("the macro was not played whole");
      },
      [&](int lines) {
        benchmark::DoNotOptimize(plain_lines(lines == SMALL_MACRO ? small : large, plain_macro_line));
      });
  state.counters["area_small_bytes"] = static_cast<double>(small_area);
  state.counters["area_large_bytes"] = static_cast<double>(large_area);
  fs::remove(small);
  fs::remove(large);
}

void BM_syslog_playback_growth(benchmark::State &state) {
  const std::string small = write_log(SMALL_LOG);
  const std::string large = write_log(LARGE_LOG);
  start_session();
  bench::paired_growth(
      state, SMALL_LOG, LARGE_LOG,
      [&](int lines) {
        if (play(lines == SMALL_LOG ? small : large, nullptr) != lines / MACRO_LINE_EVERY)
          state.SkipWithError("the log's macro lines were not played whole");
      },
      [&](int lines) {
        const int kept = plain_lines(lines == SMALL_LOG ? small : large, [](const std::string &line) {
          return line.find("&MACRO ") != std::string::npos;
        });
        benchmark::DoNotOptimize(kept);
      });
  fs::remove(small);
  fs::remove(large);
}

// What the recorders write, line by line, for the plain loop to format the
// same text: a toggle's EVENT, a MENU choice, a CURSOR_EVENT in view 0 and a
// real item's ASK_ITEM, each indented once as a line inside a dialog is.
constexpr const char *EVENT_FORMAT = " EVENT %s %d %d, %d, %d, %x, %x! %s";
constexpr const char *MENU_FORMAT = " MENU, %d, %s %s ! %s %s";
constexpr const char *CURSOR_FORMAT = " CURSOR_EVENT %d %d,%d,%d ! %s";
constexpr const char *ASK_ITEM_FORMAT = " %s%s %2d (%d %s %d) = %s  ! %s";
constexpr const char *MENUBAR = "KV_GATEWAY_MAIN_MENUBAR";
constexpr const char *BUTTON = "HOST_TOOLS_SHELL";
constexpr int LINE_KINDS = 4;
constexpr int CURSOR_ACTIONS = 8;
constexpr int CURSOR_GESTURE = 1;

struct recorded_items_s {
  int dialog = -1;
  unsigned dialog_id = 0;
  KVUI_descriptor_s *toggle = nullptr;
  KVUI_descriptor_s *length = nullptr;
  // The cursor lines' view list index and descriptions, looked up once.
  int cursor_view = -1;
  std::string cursor_text[CURSOR_ACTIONS];
};

void look_up_cursor_texts(recorded_items_s *items) {
  items->cursor_view = VLL_ask_vli(0);
  int device = 0;
  VLL_ask_vsn_and_device_index(items->cursor_view, nullptr, &device);
  for (int action = 0; action < CURSOR_ACTIONS; ++action) {
    const char *text = GIT_ask_event_str(device, action, 0, CURSOR_GESTURE);
    items->cursor_text[action] = text != nullptr ? text : "";
  }
}

// One line of each kind in turn, through the recorders.
void record_through_recorders(const recorded_items_s &items, int i) {
  switch (i % LINE_KINDS) {
  case 0: {
    KVUI_value_cb_s value{};
    value.reason = KVUI_VALUE_CHANGED_REASON;
    value.integer_value = i % 2;
    MACRO_record_item_event(items.dialog, items.toggle, &value);
    break;
  }
  case 1: MACRO_record_menu_event(MENUBAR, BUTTON, "Say Hello", 0); break;
  case 2: MACRO_record_cursor_event(0, i % CURSOR_ACTIONS, 0, CURSOR_GESTURE); break;
  default: {
    KVUI_value_cb_s value{};
    value.real_value = 30.5;
    MACRO_record_ask_value_real(items.dialog, &value, items.length);
    break;
  }
  }
}

// The same text formatted by hand.
void format_plain(const recorded_items_s &items, int i, char *buffer, std::size_t size) {
  const int id = static_cast<int>(items.dialog_id);
  switch (i % LINE_KINDS) {
  case 0: std::snprintf(buffer, size, EVENT_FORMAT, "VALUE_CHANGED", 0, id, 0, -1, 0, 0, "Toggle"); break;
  case 1: std::snprintf(buffer, size, MENU_FORMAT, 0, BUTTON, MENUBAR, BUTTON, "Say Hello"); break;
  case 2:
    std::snprintf(buffer, size, CURSOR_FORMAT, items.cursor_view, i % CURSOR_ACTIONS, 0, CURSOR_GESTURE,
                  items.cursor_text[i % CURSOR_ACTIONS].c_str());
    break;
  default: std::snprintf(buffer, size, ASK_ITEM_FORMAT, "ASK_", "ITEM", 1, 1, "REAL", id, "30.5", "Length"); break;
  }
}

std::uintmax_t size_of(const std::string &file) {
  std::error_code ignored;
  const std::uintmax_t size = fs::file_size(file, ignored);
  return ignored ? 0 : size;
}

// Recording runs inside a dialog that the application shows while the
// macro is recorded, as the recorders of item events and values need one;
// the plain loop writes the same lines to a buffered file and hands them to
// the system log's writer. Both files stay open through the run.
void BM_record_against_plain_writes(benchmark::State &state) {
  start_session();
  MT__set_ui_up(true);
  DLG_manager_init(10, 20, 400, 600);
  const std::string recorded = temp_file("recorded.macro");
  const std::string plain = temp_file("plain.macro");
  MACRO_set_file_overwrite(true);
  std::FILE *out = std::fopen(plain.c_str(), "w");
  if (out == nullptr || !MACRO__start_record(recorded.c_str(), false)) {
    state.SkipWithError("the files could not be opened");
    if (out != nullptr)
      std::fclose(out);
    return;
  }
  int toggle = 0;
  double length = 1.0;
  MT_item_s items[2];
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  items[0].type = MT_TOGGLE_BUTTON;
  items[0].label = "Toggle";
  items[0].data = &toggle;
  items[1].type = MT_REAL;
  items[1].label = "Length";
  items[1].data = &length;
  char buffer[512];
  HL_queue_call(
      [&] {
        DLG_cb_data_s *handle = DLG_ask_cb_data(HL_dialog_on_top());
        recorded_items_s live;
        live.dialog = handle->index;
        live.dialog_id = DLG_ask_dialog_id(handle->index);
        live.toggle = DESC_ask_dialog_descriptor(handle, 0);
        live.length = DESC_ask_dialog_descriptor(handle, 1);
        look_up_cursor_texts(&live);
        bench::paired_growth(
            state, SMALL_RECORDING, RECORDED_LINES,
            [&](int lines) {
              for (int i = 0; i < lines; ++i)
                record_through_recorders(live, i);
              ERROR_take_captured_log();
            },
            [&](int lines) {
              for (int i = 0; i < lines; ++i) {
                format_plain(live, i, buffer, sizeof buffer);
                std::fprintf(out, "%s\n", buffer);
                ERROR_lprintf("%s %s\n", "&MACRO", buffer);
              }
              ERROR_take_captured_log();
            });
      },
      "record");
  HL_queue_press(HL_NAV_CANCEL);
  mtDialog("Recorded", "Recorded", 2, items);
  MACRO_abort_record();
  std::fclose(out);
  // The two files hold the same lines but for the recorder's header and
  // dialog lines.
  const std::uintmax_t plain_bytes = size_of(plain);
  state.counters["bytes_ratio"] =
      plain_bytes > 0 ? static_cast<double>(size_of(recorded)) / static_cast<double>(plain_bytes) : 0;
  fs::remove(recorded);
  fs::remove(plain);
}

// ---- Item blocks and list values ----

constexpr int SMALL_DIALOG = 40;
constexpr int LARGE_DIALOG = 400;
constexpr int SMALL_ENTRIES = 10;
constexpr int LARGE_ENTRIES = 1000;
constexpr int ROWS_PER_ENTRY = 10;

std::vector<MT_item_s> integer_items(std::vector<int> &values) {
  std::vector<MT_item_s> items(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    MT_initialize_item(&items[i]);
    items[i].type = MT_INTEGER;
    items[i].label = "Value";
    items[i].data = &values[i];
  }
  return items;
}

// Records a dialog of `count` items (its begin and end blocks), then plays
// the recording: each block read, compared, applied and verified.
bool record_and_play_dialog(int count, const std::string &file) {
  std::vector<int> values(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    values[static_cast<std::size_t>(i)] = i;
  std::vector<MT_item_s> items = integer_items(values);
  if (!MACRO__start_record(file.c_str(), false))
    return false;
  HL_queue_press(HL_NAV_OK);
  mtDialog("Blocks", "Blocks", count, items.data());
  MACRO_abort_record();
  for (int &value : values)
    value = -1;
  if (!MACRO__start_playback(file.c_str()))
    return false;
  HL_queue_press(HL_NAV_OK);
  mtDialog("Blocks", "Blocks", count, items.data());
  const bool played = MACRO__ask_end_reason() != MACRO_END_SYNC_ERROR && values.back() == count - 1;
  MACRO_abort_playback();
  ERROR_take_captured_log();
  return played;
}

void BM_item_block_growth(benchmark::State &state) {
  start_session();
  DLG_manager_init(10, 20, 400, 600);
  MACRO_set_file_overwrite(true);
  const std::string file = temp_file("blocks.macro");
  const std::string plain = temp_file("blocks-plain.macro");
  bench::paired_growth(
      state, SMALL_DIALOG, LARGE_DIALOG,
      [&](int items) {
        if (!record_and_play_dialog(items, file))
          state.SkipWithError("the dialog's blocks were not played");
      },
      [&](int items) {
        // Each item's value written as a line of its block, then read back,
        // parsed and compared.
        {
          std::ofstream out(plain);
          out << "BEG_ITEMS\n";
          for (int i = 0; i < items; ++i)
            out << "ITEM " << i << " (1) = " << i << "  ! Value\n";
          out << "END_ITEMS\n";
        }
        std::ifstream in(plain);
        std::string line;
        int matched = 0;
        while (std::getline(in, line)) {
          const std::size_t equals = line.find(" = ");
          if (line.compare(0, 5, "ITEM ") != 0 || equals == std::string::npos)
            continue;
          matched += std::stoi(line.substr(5)) == std::stoi(line.substr(equals + 3)) ? 1 : 0;
        }
        if (matched != items)
          state.SkipWithError("the plain block lost items");
      });
  fs::remove(file);
  fs::remove(plain);
}

std::string row_text(int row) { return "Row " + std::to_string(row); }

// A recorded selection of `entries` rows from the end of a list of
// ROWS_PER_ENTRY rows per entry.
std::string write_list_macro(int entries) {
  const std::string file = temp_file("list-" + std::to_string(entries) + ".macro");
  std::ofstream out(file);
  out << macro_header();
  out << "ASK_ITEM  0 (1 MULT 0) = " << entries << "  ! \n";
  const int rows = entries * ROWS_PER_ENTRY;
  for (int i = 0; i < entries; ++i) {
    const int row = rows - 1 - i * ROWS_PER_ENTRY;
    out << "     POSITION = " << row << " \"" << row_text(row) << "\" ! Index/contents of selected item\n";
  }
  return file;
}

// Plays the recorded entries into a dynamic list of the size they were
// recorded in.
bool play_list(int entries, const std::string &file) {
  const int rows = entries * ROWS_PER_ENTRY;
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row)
    texts.push_back(row_text(row));
  std::vector<char *> labels;
  for (std::string &text : texts)
    labels.push_back(text.data());
  int chosen = 0;
  MT_item_s item;
  MT_initialize_item(&item);
  item.type = MT_LIST_MULTIPLE_SELECT;
  item.data = &chosen;
  int selected = -1;
  HL_queue_call(
      [&] {
        DLG_cb_data_s *handle = DLG_ask_cb_data(HL_dialog_on_top());
        DESC_set_dynamic_layout(handle->index, 0, true);
        mtInsertListItems(handle, 0, 0, labels.data(), rows, false);
        if (!MACRO__start_playback(file.c_str()))
          return;
        KVUI_value_cb_s value{};
        value.reason = KVUI_ACTIVATE_REASON;
        mtAskItemValue(handle, 0, &value);
        char **all = nullptr;
        char **picked = nullptr;
        int *positions = nullptr;
        int count = 0;
        mtQueryList(handle, 0, &all, &count, &picked, &positions, &selected);
        mtFreeListQuery(handle, 0, all, count, picked, positions, selected);
        MACRO_abort_playback();
      },
      "play the list");
  HL_queue_press(HL_NAV_CANCEL);
  mtDialog("List", "List", 1, &item);
  ERROR_take_captured_log();
  return selected == entries;
}

void BM_list_entries_growth(benchmark::State &state) {
  start_session();
  DLG_manager_init(10, 20, 400, 600);
  const std::string small = write_list_macro(SMALL_ENTRIES);
  const std::string large = write_list_macro(LARGE_ENTRIES);
  std::vector<std::string> labels;
  for (int row = 0; row < LARGE_ENTRIES * ROWS_PER_ENTRY; ++row)
    labels.push_back("Row " + std::to_string(row));
  bench::paired_growth(
      state, SMALL_ENTRIES, LARGE_ENTRIES,
      [&](int entries) {
        if (!play_list(entries, entries == SMALL_ENTRIES ? small : large))
          state.SkipWithError("the recorded entries were not selected");
      },
      [&](int entries) {
        // The list's rows indexed by their text, each recorded entry (the
        // last rows) found through the index and selected.
        const int rows = entries * ROWS_PER_ENTRY;
        std::unordered_map<std::string_view, int> by_text;
        for (int row = 0; row < rows; ++row)
          by_text.emplace(labels[static_cast<std::size_t>(row)], row);
        std::vector<char> selected(static_cast<std::size_t>(rows), 0);
        int count = 0;
        for (int e = 0; e < entries; ++e) {
          const auto found = by_text.find(labels[static_cast<std::size_t>(rows - 1 - e)]);
          if (found != by_text.end()) {
            selected[static_cast<std::size_t>(found->second)] = 1;
            ++count;
          }
        }
        if (count != entries)
          state.SkipWithError("the plain list missed entries");
      });
  fs::remove(small);
  fs::remove(large);
}

// ---- Translation of older files ----

constexpr int SMALL_OLD_FILE = 1000;
constexpr int LARGE_OLD_FILE = 100000;

// One old dialog of each kind the translation rewrites, 20 lines.
constexpr const char *OLD_LINES[] = {
    "DIALOG BEGIN ! Blend",
    "    SET_VALUE  5.000000  ! Radius",
    "    EVENT 3, -2, 0, 0 ! Radius",
    "    APPLY -2 ! Apply",
    "    ITEM 0 (1) = 5.000000  ! Radius",
    "    END -2 ! OK",
    "    ITEM 0 (1) = 5.000000  ! Radius",
    "DIALOG -2, 0 ! Information",
    "FILE_BOX -2 ! Open Part",
    "SET_VALUE  \"model.prt\"",
    "FILE_NAME model.prt",
    "DIALOG BEGIN ! Select by Type",
    "EVENT 3, -6, 0, 1 ! Types",
    "END -2 ! OK",
    "ITEM 0 (1) = 1  ! Body",
    "ITEM 1 (2) = 1  ! Datum Plane",
    "MENU, 0, HOST_TOOLS_SHELL ! HOST_MAIN Say Hello",
    "DIALOG BEGIN ! Filter Methods",
    "END 2 ! Curves",
    "MENU, 0, HOST_TOOLS_SHELL ! HOST_MAIN Say Hello",
};

std::string write_old_macro(int lines) {
  const std::string file = temp_file("old-" + std::to_string(lines) + ".macro");
  std::ofstream out(file);
  out << macro_header("Macro Version 1.10");
  constexpr int per_block = static_cast<int>(sizeof OLD_LINES / sizeof OLD_LINES[0]);
  for (int i = 0; i < lines; ++i)
    out << OLD_LINES[i % per_block] << '\n';
  return file;
}

// Opens the file for playback, which translates it; closes it again.
bool translate_old(const std::string &file) {
  char name[FM_MAX_SPEC + 1] = {};
  std::snprintf(name, sizeof name, "%s", file.c_str());
  const bool opened = MACRO__open_file(name, MACRO_KIND_MACRO, true);
  const bool translated = opened && MACRO__ask_top_file()->translated == 1;
  MACRO__reset_file_stack();
  ERROR_take_captured_log();
  return translated;
}

void BM_translation_growth(benchmark::State &state) {
  const std::string small = write_old_macro(SMALL_OLD_FILE);
  const std::string large = write_old_macro(LARGE_OLD_FILE);
  start_session();
  const std::string plain_out = temp_file("old-plain.macro");
  bench::paired_growth(
      state, SMALL_OLD_FILE, LARGE_OLD_FILE,
      [&](int lines) {
        if (!translate_old(lines == SMALL_OLD_FILE ? small : large))
          state.SkipWithError("the older file was not translated");
      },
      [&](int lines) {
        // Each line written out again, its first word moved to its end.
        std::ifstream in(lines == SMALL_OLD_FILE ? small : large);
        std::ofstream out(plain_out);
        std::string line;
        while (std::getline(in, line)) {
          const std::size_t space = line.find(' ');
          if (space == std::string::npos)
            out << line << '\n';
          else
            out << line.substr(space + 1) << ' ' << line.substr(0, space) << '\n';
        }
      });
  fs::remove(plain_out);
  fs::remove(small);
  fs::remove(large);
}

} // namespace

BENCHMARK(BM_item_block_growth)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_list_entries_growth)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_macro_playback_growth)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_syslog_playback_growth)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_record_against_plain_writes)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_translation_growth)->Unit(benchmark::kMillisecond)->Iterations(2);
