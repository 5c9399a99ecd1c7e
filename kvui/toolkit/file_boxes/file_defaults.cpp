// The file-dialog defaults: the session's memory of directories, file
// names and filters per file kind, and the file box run for a kind.
#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include <kvui/bui.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/toolkit/file_boxes/file_boxes_internal.h"
#include "kvui/toolkit/file_boxes/file_defaults_internal.h"
#include "sitedefaults/cd.h"

namespace fs = std::filesystem;

namespace {

using kvui::file_defaults::ROWS;
using kvui::file_defaults::PUBLIC_DIRECTORIES;

// One row of defaults per file kind: the directory slot and filter slot it reads, the last chosen
// name, and its file types with optional patterns, where current_filter indexes both types and
// patterns.
struct entry_s {
  std::int16_t default_dir_kind = 0;
  std::int16_t dir_index = 0;
  // Negative means the row has no filter slot of its own, and its filter directory is its
  // directory path.
  std::int16_t filter_index = -1;
  bool full_path = false;
  std::uint8_t dialog_flag = 0;
  char file_name[DFR_FILE_NAME_SIZE] = "";
  std::int16_t num_filters = 1;
  std::int16_t current_filter = 0;
  std::int32_t types[MT_MAX_FILE_TYPES] = {};
  char patterns[MT_MAX_FILE_TYPES][DFR_PATH_SIZE] = {};
};

// The whole defaults store; paths and filter_paths are reached through the rows' dir_index and
// filter_index.
struct table_s {
  entry_s entries[DFR_MAX_TABLE_SIZE];
  char paths[DFR_MAX_PATH_TABLE_SIZE][DFR_PATH_SIZE] = {};
  char filter_paths[DFR_MAX_FILTER_TABLE_SIZE][DFR_PATH_SIZE] = {};
  bool verified = false;
  BUI_close_windows_fn_t close_windows = nullptr;
  // Backs the text BUI_get_filter_name returns, so that text stays valid only until the next call.
  std::string filter_name;
  std::bitset<DFR_MAX_TABLE_SIZE> touched; // rows handed out since the session started
};

// Brings one row back to how a session starts, with the path slots it
// names (rows never change which slots they name).
void restore_row(table_s &table, int i) {
  const auto &row = ROWS[static_cast<std::size_t>(i)];
  entry_s &e = table.entries[i];
  e.default_dir_kind = row.default_dir_kind;
  e.dir_index = row.dir_index;
  e.filter_index = row.filter_index;
  e.full_path = row.full_path != 0;
  e.dialog_flag = row.dialog_flag;
  e.file_name[0] = '\0';
  e.num_filters = row.num_types;
  e.current_filter = 0;
  std::fill(std::begin(e.types), std::end(e.types), 0);
  // Only the first num_types types come from the row; the rest stay zero from the fill above.
  std::copy(row.types.begin(), row.types.begin() + row.num_types, e.types);
  for (char *pattern : e.patterns)
    pattern[0] = '\0';
  // The slots start empty, so the first read fetches the site default again.
  table.paths[e.dir_index][0] = '\0';
  if (e.filter_index >= 0)
    table.filter_paths[e.filter_index][0] = '\0';
}

// Brings the table back to how a session starts. The table is large (a
// megabyte of text slots): it is made once, and each session start puts
// back only the rows the session reached (every change goes through a
// row), rather than allocating and zeroing it anew.
void restore(table_s &table) {
  // Rows entry() has not handed out since the last restore are unchanged and are skipped.
  for (int i = 0; i < DFR_MAX_TABLE_SIZE; ++i)
    if (table.touched[static_cast<std::size_t>(i)])
      restore_row(table, i);
  table.touched.reset();
  table.verified = false;
  table.close_windows = nullptr;
  table.filter_name.clear();
}

std::unique_ptr<table_s> made_table() {
  auto table = std::make_unique<table_s>();
  // Marking every row first makes this one restore fill the whole new table from ROWS.
  table->touched.set();
  restore(*table);
  return table;
}

// Built once for the process; each session start only restores it through the registration below.
const std::unique_ptr<table_s> g_table = made_table();
const kvui::session_registration reg{"file-dialog defaults", [] { restore(*g_table); }};

// Kinds whose box takes the attributes' flag as its second flag, and kinds
// whose chosen name gets the current filter's extension.
constexpr int SECOND_FLAG_KINDS[] = {12, 13, 85, 86, 87, 113};
constexpr int EXTENSION_KINDS[] = {11, 88, 93, 94, 97, 114};

bool listed(const int *begin, const int *end, int kind) { return std::find(begin, end, kind) != end; }

// Every index is checked in every run; only the report waits for checking.
entry_s *entry(int index, const char *expression = "index >= 0 && index < DFR_MAX_TABLE_SIZE") {
  const bool inside = index >= 0 && index < DFR_MAX_TABLE_SIZE;
  ERROR_check(inside, expression);
  if (!inside)
    return nullptr;
  // Reads mark the row too, since a read can fill an empty path slot from the site default.
  g_table->touched.set(static_cast<std::size_t>(index));
  return &g_table->entries[index];
}

void put(char *out, const std::string &text) {
  if (out == nullptr)
    return;
  // Text that does not fit DFR_PATH_SIZE gives an empty result rather than a cut path.
  if (!kvui::file_boxes::copy_text(out, DFR_PATH_SIZE, text))
    out[0] = '\0';
}

// A path is in expanded form when the file library would leave it as it is.
bool expanded(const char *path) {
  // Example: "$HOME/data" and "~/data" are not expanded; "/home/data" is.
  return path != nullptr && std::strchr(path, '$') == nullptr && path[0] != '~';
}

void store_path(char *slot, const char *path) {
  // A null, overlong or unexpanded path leaves the slot's old text in place.
  if (path != nullptr && std::strlen(path) <= static_cast<std::size_t>(CFI_MAX_PATH_NAME_LEN) && expanded(path))
    std::strcpy(slot, path);
}

std::string lower(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Checks once after each restore, and only when error checking is on.
void verify_public_directories() {
  if (g_table->verified || ERROR_ask_checking_level() <= 0)
    return;
  g_table->verified = true;
  // Public directory number i must reach a row whose dir_index is i, so public numbers and path
  // slots agree.
  for (int i = 0; i < DFR_MAX_PUBLIC_DIR; ++i)
    ERROR_check(i == g_table->entries[PUBLIC_DIRECTORIES[static_cast<std::size_t>(i)]].dir_index,
                "i == dfrTable[BUI__dir_to_dfr[i]].dirIndex");
}

std::string split_directory(const std::string &spec, std::string *name, int *status) {
  std::string directory;
  char dir[DFR_PATH_SIZE] = "";
  char rest[DFR_PATH_SIZE] = "";
  // On failure status is nonzero and both parts come back empty.
  bui_Util_DFRSplit(spec.c_str(), dir, rest, status);
  directory = dir;
  *name = rest;
  return directory;
}

// Example: "/data//" becomes "/data"; a lone "/" is kept as the root.
std::string trimmed(std::string directory) {
  while (directory.size() > 1 && directory.back() == '/')
    directory.pop_back();
  return directory;
}

} // namespace

void bui_Util_GetDFRPath(int index, char *path) {
  entry_s *e = entry(index);
  if (e == nullptr) {
    put(path, "");
    return;
  }
  char *slot = g_table->paths[e->dir_index];
  // An empty slot is filled on first read from the site's default directory for the row's kind; a
  // nonzero site answer leaves it empty.
  if (slot[0] == '\0') {
    char from_site[DFR_PATH_SIZE] = "";
    if (CD_ask_default_dir(e->default_dir_kind, from_site) == 0)
      store_path(slot, from_site);
  }
  put(path, slot);
}

void bui_Util_SetDFRPath(int index, const char *path) {
  if (entry_s *e = entry(index))
    store_path(g_table->paths[e->dir_index], path);
}

void bui_Util_GetDFRFilterPath(int index, char *path) {
  entry_s *e = entry(index);
  // Rows without a filter slot report their directory path as their filter path.
  if (e != nullptr && e->filter_index < 0) {
    bui_Util_GetDFRPath(index, path);
    return;
  }
  // An out-of-range index yields an empty path.
  put(path, e != nullptr ? g_table->filter_paths[e->filter_index] : "");
}

void bui_Util_SetDFRFilterPath(int index, const char *path) {
  if (entry_s *e = entry(index); e != nullptr && e->filter_index >= 0)
    store_path(g_table->filter_paths[e->filter_index], path);
}

void bui_Util_GetDFRFileName(int index, char *name) {
  entry_s *e = entry(index);
  put(name, e != nullptr ? e->file_name : "");
}

// A name too long for the row's buffer is dropped and the old name kept.
void bui_Util_SetDFRFileName(int index, const char *name) {
  entry_s *e = entry(index);
  if (e != nullptr && name != nullptr)
    kvui::file_boxes::copy_text(e->file_name, sizeof e->file_name, name);
}

// Example: directory "/data" and name "run.txt" give "/data/run.txt"; an empty part leaves just
// the other.
void bui_Util_GetDFRFullPath(int index, char *path) {
  char directory[DFR_PATH_SIZE] = "";
  char name[DFR_FILE_NAME_SIZE] = "";
  bui_Util_GetDFRPath(index, directory);
  bui_Util_GetDFRFileName(index, name);
  bui_Util_MakeFilter(directory, name, path);
}

void bui_Util_SetDFRFullPath(int index, const char *path) {
  if (entry(index) == nullptr || path == nullptr)
    return;
  int status = 0;
  std::string name;
  const std::string directory = split_directory(path, &name, &status);
  // If the directory part does not exist nothing is stored; a bare name keeps the row's directory
  // and replaces only the name.
  if (status != 0)
    return;
  if (!directory.empty())
    bui_Util_SetDFRPath(index, trimmed(directory).c_str());
  bui_Util_SetDFRFileName(index, name.c_str());
}

void bui_Util_GetDFRFilter(int index, char *filter) {
  char directory[DFR_PATH_SIZE] = "";
  bui_Util_GetDFRFilterPath(index, directory);
  bui_Util_MakeFilter(directory, BUI_get_filter_name(index), filter);
}

void bui_Util_SetDFRFilter(int index, const char *filter) {
  if (entry(index) == nullptr || filter == nullptr)
    return;
  int status = 0;
  std::string pattern;
  const std::string directory = split_directory(filter, &pattern, &status);
  if (status != 0)
    return;
  bui_Util_SetDFRFilterPath(index, trimmed(directory).c_str());
  // An empty pattern keeps the current filter; otherwise the pattern's type is found or added and
  // made current.
  if (!pattern.empty())
    BUI_set_filter_by_name(index, pattern.c_str(), true);
}

int BUI_get_filter_type(int index) {
  const entry_s *e = entry(index);
  return e != nullptr ? e->types[e->current_filter] : 0;
}

// Example: a type whose extension is "TXT" gives "*.txt"; a type without one gives "*", noted in
// checking runs unless it is the all-files type.
const char *BUI_get_filter_name(int index) {
  const int type = BUI_get_filter_type(index);
  const char *extension = FTR_ask_type_extension(type);
  if (extension == nullptr || *extension == '\0') {
    if (type != MT_FILE_TYPE_ALL && ERROR_ask_checking_level() > 0)
      ERROR_note("BUI_get_filter_name: file type %d has no extension", type);
    g_table->filter_name = "*";
  } else {
    g_table->filter_name = "*." + lower(extension);
  }
  return g_table->filter_name.c_str();
}

bool BUI_set_filter_by_name(int index, const char *name, bool make_current) {
  entry_s *e = entry(index);
  if (e == nullptr || name == nullptr)
    return false;
  const std::string text = name;
  int type = 0;
  bool recognised = false;
  const std::size_t later = text.find_last_of('.');
  // Without a dot only "*" is recognised, as the all-files type; any other such text gets type 0.
  if (later == std::string::npos) {
    recognised = text == "*";
    type = recognised ? MT_FILE_TYPE_ALL : 0;
  } else {
    // A double extension is tried before the last one.
    const std::size_t earlier = later > 0 ? text.find_last_of('.', later - 1) : std::string::npos;
    // Example: "*.tar.gz" first asks for "tar.gz" and falls back to "gz" when that gives no type.
    if (earlier != std::string::npos)
      type = FTR_ask_type_of_extension(text.substr(earlier + 1).c_str());
    if (type == 0)
      type = FTR_ask_type_of_extension(text.substr(later + 1).c_str());
    // Type 0 still counts as recognised when the text after the last dot is "*", as in "*.*".
    recognised = type != 0 || text.substr(later + 1) == "*";
  }
  if (!recognised && ERROR_ask_checking_level() > 0)
    ERROR_lprintf("Failed to set filter from '%s'\n", name);
  int filter = -1;
  // A type already listed reuses the first slot holding it rather than taking another.
  for (int i = 0; i < e->num_filters && filter < 0; ++i)
    if (e->types[i] == type)
      filter = i;
  // A new type goes after the last; when all MT_MAX_FILE_TYPES slots are in use the last slot is
  // overwritten.
  if (filter < 0) {
    if (e->num_filters < MT_MAX_FILE_TYPES) {
      filter = e->num_filters++;
    } else {
      ERROR_internal("MAX_FILTERS needs increasing");
      filter = MT_MAX_FILE_TYPES - 1;
    }
    e->types[filter] = type;
  }
  // Example: "*.txt" is plain and keeps no pattern, the type alone standing for it; "run_*.txt" is
  // kept as the slot's pattern when it fits CFI_MAX_FILE_NAME_LEN.
  const bool plain = text.size() < 3 || text.rfind("*.", 0) == 0;
  e->patterns[filter][0] = '\0';
  if (!plain && text.size() <= static_cast<std::size_t>(CFI_MAX_FILE_NAME_LEN))
    std::strcpy(e->patterns[filter], text.c_str());
  if (make_current)
    e->current_filter = static_cast<std::int16_t>(filter);
  return recognised;
}

// Examples with /data existing: "/data" gives "/data/" and ""; "/data/run.txt" gives "/data/" and
// "run.txt"; "run.txt" gives "" and "run.txt"; "/none/run.txt" gives two empty parts and status
// -1.
void bui_Util_DFRSplit(const char *spec, char *directory, char *name, int *status) {
  put(directory, "");
  put(name, "");
  int result = -1;
  const std::string text = spec != nullptr ? spec : "";
  if (kvui::file_boxes::is_directory(text.c_str())) {
    put(directory, trimmed(text) + "/");
    result = 0;
  } else {
    const std::string dir = kvui::file_boxes::directory_part(text);
    const std::string rest = kvui::file_boxes::name_part(text);
    if (dir.empty() || kvui::file_boxes::is_directory(dir.c_str())) {
      put(directory, dir.empty() ? "" : trimmed(dir) + "/");
      put(name, rest);
      result = 0;
    }
  }
  if (status != nullptr)
    *status = result;
}

void bui_Util_MakeFilter(const char *directory, const char *name, char *out) {
  const std::string dir = directory != nullptr ? directory : "";
  const std::string file = name != nullptr ? name : "";
  if (dir.empty())
    put(out, file);
  else if (file.empty())
    put(out, dir);
  else
    put(out, trimmed(dir) + (dir == "/" ? "" : "/") + file);
}

// Maps public directory number n to its row; an n out of range returns false and leaves *index
// alone.
bool BUI_ask_dfr_from_public_dir(int n, int *index) {
  if (n < 0 || n >= DFR_MAX_PUBLIC_DIR)
    return false;
  if (index != nullptr)
    *index = PUBLIC_DIRECTORIES[static_cast<std::size_t>(n)];
  return true;
}

void BUI_init_file_dialog_attributes(BUI_file_dialog_attr_s *attr) {
  if (attr != nullptr)
    *attr = BUI_file_dialog_attr_s{};
}

namespace {

// What the box starts from: the filter, the starting directory and the
// buffer's starting name.
void starting_point(int index, char *buffer, std::string *filter, std::string *directory) {
  char text[DFR_PATH_SIZE] = "";
  // Used when the buffer is empty or unusable: it also fills the buffer with the row's directory,
  // or its full path for full_path rows.
  const auto from_entry = [&] {
    bui_Util_GetDFRFilter(index, text);
    *filter = text;
    bui_Util_GetDFRPath(index, text);
    *directory = text;
    if (g_table->entries[index].full_path)
      bui_Util_GetDFRFullPath(index, text);
    kvui::file_boxes::copy_text(buffer, MT_FILE_NAME_SIZE, text);
  };
  if (buffer[0] == '\0') {
    from_entry();
    return;
  }
  // A buffer naming a directory starts the box there with the row's current filter.
  if (kvui::file_boxes::is_directory(buffer)) {
    *directory = buffer;
    bui_Util_MakeFilter(buffer, BUI_get_filter_name(index), text);
    *filter = text;
    return;
  }
  int status = 0;
  std::string name;
  // Otherwise the buffer's own directory makes the filter and the directory stays empty, so the
  // box gets no starting directory; a bare name gives a filter of the pattern alone.
  const std::string split = split_directory(buffer, &name, &status);
  if (status != 0) {
    from_entry();
    return;
  }
  bui_Util_MakeFilter(split.c_str(), BUI_get_filter_name(index), text);
  *filter = text;
}

// Runs only after an OK answer: the filter the user left becomes current, and the chosen file's
// directory becomes both the row's directory and its filter path.
void learn_choice(int index, const MT_file_dialog_s &dialog, char *chosen) {
  int status = 0;
  std::string pattern;
  split_directory(dialog.filter, &pattern, &status);
  if (status == 0 && !pattern.empty())
    BUI_set_filter_by_name(index, pattern.c_str(), true);
  std::string name;
  const std::string directory = split_directory(chosen, &name, &status);
  if (status == 0) {
    if (!directory.empty()) {
      bui_Util_SetDFRPath(index, trimmed(directory).c_str());
      bui_Util_SetDFRFilterPath(index, trimmed(directory).c_str());
    }
    bui_Util_SetDFRFileName(index, name.c_str());
  }
  // For the kinds listed, the chosen name goes to mtFileAppendLabel with the current type's
  // extension.
  if (listed(std::begin(EXTENSION_KINDS), std::end(EXTENSION_KINDS), index)) {
    const char *extension = FTR_ask_type_extension(BUI_get_filter_type(index));
    if (extension != nullptr && *extension != '\0')
      mtFileAppendLabel(chosen, extension);
  }
}

} // namespace

int BUI_create_file_dialog(BUI_file_dialog_attr_s *attr) { return BUI_create_file_dialog(attr, nullptr); }

int BUI_create_file_dialog(BUI_file_dialog_attr_s *attr, MT_fsb_tools_registration_data_s *registration) {
  // entry() checks the index and marks the row; the direct table reads below rely on that check.
  if (attr == nullptr || attr->file_name == nullptr ||
      entry(attr->index, "file_attr->index >= 0 && file_attr->index < DFR_MAX_TABLE_SIZE") == nullptr)
    return MT_RESPONSE_CANCEL;
  verify_public_directories();
  const entry_s &e = g_table->entries[attr->index];
  std::string filter;
  std::string directory;
  starting_point(attr->index, attr->file_name, &filter, &directory);

  MT_file_dialog_s dialog;
  MT_init_file_data(&dialog);
  dialog.cue = attr->cue;
  dialog.title = attr->title;
  dialog.directory = directory.empty() ? nullptr : directory.c_str();
  dialog.file_name = attr->file_name;
  dialog.num_items = attr->num_items;
  dialog.items = attr->items;
  dialog.num_types = e.num_filters;
  dialog.current_type = e.current_filter;
  // All types are copied, but patterns only up to num_filters, the slots the box reads.
  std::copy(std::begin(e.types), std::end(e.types), dialog.types);
  for (int i = 0; i < e.num_filters; ++i)
    kvui::file_boxes::copy_text(dialog.patterns[i], MT_FILE_PATTERN_SIZE, e.patterns[i]);
  kvui::file_boxes::copy_text(dialog.filter, sizeof dialog.filter, filter);
  dialog.flag1 = e.dialog_flag;
  // flag2 is the caller's flag only for the kinds in SECOND_FLAG_KINDS, zero otherwise.
  dialog.flag2 = listed(std::begin(SECOND_FLAG_KINDS), std::end(SECOND_FLAG_KINDS), attr->index) ? attr->flag : 0;

  // The default name (the entry's full path or directory, or what the
  // caller gave) is read by the box while it fills the same buffer.
  const std::string default_name = attr->file_name;
  dialog.default_name = default_name.empty() ? nullptr : default_name.c_str();
  const int response = MT_create_file_dialog(&dialog, registration);
  // A box that does not answer OK leaves the stored defaults as they were.
  if (response != MT_RESPONSE_OK)
    return response;
  learn_choice(attr->index, dialog, attr->file_name);
  return response;
}

int BUI_create_filebox(int index, const char *cue, const char *title, char *file_name, int count,
                       MT_item_s *items) {
  // Unset attributes, flag included, are zero from value-initialisation.
  BUI_file_dialog_attr_s attr{};
  attr.index = index;
  attr.cue = cue;
  attr.title = title;
  attr.file_name = file_name;
  attr.num_items = count;
  attr.items = items;
  return BUI_create_file_dialog(&attr);
}

bool BUI_register_close_windows_fn(BUI_close_windows_fn_t fn) {
  // The first registration holds until a session restore clears it; later ones are refused and
  // change nothing.
  if (g_table->close_windows != nullptr) {
    ERROR_note("Attempt to re-register BUI_close_new_windows_fn");
    return false;
  }
  g_table->close_windows = fn;
  return true;
}

// Does nothing until a function is registered.
void BUI_temp_close_new_windows() {
  if (g_table->close_windows != nullptr)
    g_table->close_windows();
}
