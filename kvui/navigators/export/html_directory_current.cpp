// The private directory of the exported pages and the table of the GIF
// files written into it.
#include <kvui/kvtl_export.h>

#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/files/cfi.h"
#include "basesvc/files/listing.h"
#include "basesvc/files/private_dir.h"
#include "basesvc/memory/rt_hash.h"
#include "basesvc/memory/sm.h"
#include "basesvc/session/callback.h"
#include "kvui/base/session_state.h"
#include "kvui/navigators/export/export_internal.h"

namespace kvui::tree_export {
namespace {

constexpr int GIF_TABLE_SIZE = 100;
constexpr int NAME_SIZE = 64;
constexpr int PATH_SIZE = 4096;
constexpr const char *TERMINATE_REASON = "KVII: terminate";
constexpr const char *GIF_SUFFIX = ".gif";

namespace text {
constexpr const char *NO_NAME = "Failed to create temporary filename.";
constexpr const char *NO_MERGE = "Failed to merge temporary filespec.";
constexpr const char *NO_EXPAND = "Failed to expand file spec.";
constexpr const char *NO_DIRECTORY = "Failed to create temporary directory.";
constexpr const char *NOT_DELETED = "Unable to delete directory ";
} // namespace text

// The one module state, which `state()` hands out to the export's other files.
state_s s;

// Deletes the GIF table before the reset drops the pointer. Every field then returns to its
// default: directory empty, browser null, removal unregistered and greying unread. The directory
// on disk is not removed here.
void forget_state() {
  RT_HASH_delete_table(s.gifs);
  s = state_s{};
}

const kvui::session_registration reg{"tree export", forget_state};

// Frees the table's values, which are `SM_sprintf` strings.
void free_gif_name(void *name) { SM_free(name); }

// Created on first use with string keys.
RT_HASH_table_s *gif_table() {
  if (s.gifs == nullptr)
    s.gifs = RT_HASH_create_table(GIF_TABLE_SIZE, RT_HASH_STRING_KEYS, free_gif_name);
  return s.gifs;
}

// For each table entry: the value is the GIF file name and `data` is the directory string. The
// entry counts as present when the file's type can be read and it is not a directory.
bool file_present(const void *, void *gif_name, void *data) {
  std::string path = *static_cast<const std::string *>(data) + "/" + static_cast<const char *>(gif_name);
  int type = 0;
  return CFI_ask_file_type(path.c_str(), &type) == 0 && type != CFI_DIRECTORY_TYPE;
}

void removal_cb(int, void *, void *) { EASYTL_NAV__remove_html_directory(); }

} // namespace

state_s &state() { return s; }

void delete_gif_table() {
  RT_HASH_delete_table(s.gifs);
  s.gifs = nullptr;
}

bool gif_files_present() { return RT_HASH_iterate(s.gifs, file_present, &s.directory); }

// Returns true only when a new directory was made, and false when the current one is reused.
// Failures throw `file_failure`. Code 0 marks an internal failure that was already logged here. A
// nonzero code carries the file system's code and reason.
bool EASYTL_NAV__ensure_html_directory() {
  // Only a directory that is still ours and private is used again: a name
  // that now stands for something else is left alone.
  if (!s.directory.empty() && CFI_is_private_directory(s.directory.c_str()))
    return false;
  // Cleared first, so a failure below leaves no stale directory name behind.
  s.directory.clear();
  char name[NAME_SIZE];
  if (CFI_create_unique_filename(name, sizeof name) != 0) {
    ERROR_internal(text::NO_NAME);
    throw file_failure{0, text::NO_NAME};
  }
  const char *temporary = CFI_ask_temporary_directory();
  char merged[PATH_SIZE];
  if (temporary == nullptr || CFI_merge_filespec(temporary, name, CFI_DIRECTORY_TYPE, merged, sizeof merged) != 0) {
    ERROR_internal(text::NO_MERGE);
    throw file_failure{0, text::NO_MERGE};
  }
  char expanded[PATH_SIZE];
  if (CFI_expand_filename(merged, expanded, sizeof expanded) != 0) {
    ERROR_internal(text::NO_EXPAND);
    throw file_failure{0, text::NO_EXPAND};
  }
  std::string why;
  if (const int code = CFI_create_private_directory(expanded, &why); code != 0)
    throw file_failure{code, std::string(text::NO_DIRECTORY) + "\n" + why};
  s.directory = expanded;
  return true;
}

// Registers the terminate callback once per state. Forgetting the state allows it again.
void EASYTL_NAV__register_removal() {
  if (s.terminate_registered)
    return;
  CALLBACK_register(CALLBACK_add_reason(TERMINATE_REASON), removal_cb, nullptr);
  s.terminate_registered = true;
}

void EASYTL_NAV__remove_html_directory() {
  if (s.directory.empty() || !CFI_is_private_directory(s.directory.c_str()))
    return;
  std::string why;
  // On failure the message is logged and the code raised, and the directory name and GIF table are
  // kept. On success both are cleared, so the next export makes a new directory and writes its
  // images again.
  const std::string directory = s.directory;
  if (const int code = CFI_remove_private_directory(directory.c_str(), &why); code != 0) {
    ERROR_lprintf("%s%s\n%s\n", text::NOT_DELETED, directory.c_str(), why.c_str());
    ERROR_raise(code);
  }
  s.directory.clear();
  delete_gif_table();
}

} // namespace kvui::tree_export

using namespace kvui::tree_export;

// Returns null on failure. A nonzero code is logged and raised first, and an internal failure only
// yields null. The pointer is into the state's string and is valid until the directory changes.
const char *EASYTL_NAV_ask_html_directory() {
  try {
    EASYTL_NAV__ensure_html_directory();
  } catch (const file_failure &failure) {
    if (failure.code != 0) {
      ERROR_lprintf("%s\n", failure.text.c_str());
      ERROR_raise(failure.code);
    }
    return nullptr;
  }
  return state().directory.c_str();
}

// Forgets only the name. The directory stays on disk, and the next ensure makes a new one whose
// images are written afresh.
void EASYTL_NAV_reset_html_directory() { state().directory.clear(); }

// A null name is looked up as "". An unknown name gets its file name inserted, for example
// "tree_gif_space" becomes "tree_gif_space.gif", and the call returns false. A later call returns
// true with the same stored pointer. That pointer stays valid until the table is deleted.
bool EASYTL_NAV_find_gif(const char *name, const char **gif_name) {
  const char *key = name != nullptr ? name : "";
  RT_HASH_table_s *table = gif_table();
  void *found = nullptr;
  const bool known = RT_HASH_lookup(table, key, &found);
  if (!known) {
    found = SM_sprintf("%s%s", key, GIF_SUFFIX);
    RT_HASH_insert(table, key, found);
  }
  if (gif_name != nullptr)
    *gif_name = static_cast<const char *>(found);
  return known;
}
