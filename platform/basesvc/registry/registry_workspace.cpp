// Registry workspaces: value sets read from workspace files, one of which
// may back the user's registry as its defaults.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "basesvc/registry/reg_workspace.h"
#include "basesvc_internal.h"
#include "basesvc/files/file_replace.h"
#include "registry_workspace.h"

// The handle callers hold: opaque, and visible, so that the functions taking
// it are exported. The record behind it is made of this library's hidden
// types and stays inside it.
struct REG_workspace_s {};

namespace {

// The record a handle points to; the handle is its empty base, so record() turns one into the
// other by a plain cast. `root` holds the values merged from every loaded file, `size` counts the
// values those loads added, and `targets` holds a separate tree for each target file path, filled
// by the store calls and written by REG_write_workspace.
struct workspace_record : REG_workspace_s {
  std::string name;
  int kind = 0;
  basesvc::reg::Key root;
  int size = 0;
  // Values to be written to workspace files, by file.
  std::map<std::string, basesvc::reg::Key> targets;
};

} // namespace

using namespace basesvc::reg;

namespace {

// Shared by all workspace functions and guarded by the one mutex: `all` owns every record,
// `current` is null or one of them, and `reload_suspended` counts suspend calls not yet resumed.
struct workspaces_s {
  std::mutex lock;
  std::vector<std::unique_ptr<workspace_record>> all;
  workspace_record *current = nullptr;
  int reload_suspended = 0;
};

workspaces_s &workspaces() {
  // Made once and never destroyed, so it stays reachable from code that runs while static objects
  // are being destroyed at exit.
  static auto *all = new workspaces_s;
  return *all;
}

// Only handles this library made reach their record.
workspace_record *record(REG_workspace_s *workspace) { return static_cast<workspace_record *>(workspace); }
const workspace_record *record(const REG_workspace_s *workspace) {
  return static_cast<const workspace_record *>(workspace);
}

// A linear scan of the owned records; callers check a handle with it before record() is used to
// cast it.
bool known(const workspaces_s &w, const REG_workspace_s *workspace) {
  for (const auto &each : w.all)
    if (each.get() == workspace)
      return true;
  return false;
}

// Reads a regular file of at most kMaxFileSize bytes whole; never waits on
// a pipe or a device.
bool read_whole(const char *path, std::string *text, std::string *why) {
  // O_NONBLOCK keeps the open from waiting on a FIFO with no writer; fstat then refuses anything
  // that is not a regular file before any read.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  struct stat facts {};
  bool ok = ::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode);
  if (!ok)
    *why = "not a regular file";
  char buffer[65536];
  while (ok) {
    // Reads 64 KiB at a time; the size test comes before the append, so `text` never grows past
    // kMaxFileSize, even when the last chunk would overflow it.
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // An interrupted read is retried, not counted as a failure.
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      *why = std::strerror(errno);
      ok = false;
    } else if (got == 0) {
      break;
    } else if (text->size() + static_cast<std::size_t>(got) > kMaxFileSize) {
      *why = "the file is too large";
      ok = false;
    } else {
      text->append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return ok;
}

// Adds every value of `from` to `into`; answers how many were new.
int merge(Key &into, Key &from) {
  // Values are matched by folded name: an existing value keeps its first-written name and takes
  // the new data, while a new one is copied in and counted. For example, `into` holding "ratio"
  // and `from` holding "Ratio" and "Width" answers 1.
  int added = 0;
  for (auto &[folded, value] : from.values) {
    auto [place, is_new] = into.values.try_emplace(folded, value);
    if (!is_new)
      place->second.data = value.data;
    added += is_new ? 1 : 0;
  }
  for (auto &[folded, subkey] : from.subkeys) {
    // operator[] makes an empty slot for a subkey not yet in `into`; it is filled with a new key
    // bearing the name as `from` wrote it, and the counts of new values add up through the
    // recursion.
    auto &place = into.subkeys[folded];
    if (!place) {
      place = std::make_unique<Key>();
      place->name = subkey->name;
    }
    added += merge(*place, *subkey);
  }
  return added;
}

// The default output of REG_output_registry: each line goes to the error log with its newline put
// back.
void log_line(const char *line, void *) { ERROR_lprintf("%s\n", line); }

} // namespace

namespace basesvc::reg {

// Answers false when no workspace is current, the value name is null, or the key or value is
// missing. The name is folded before the lookup, so "Ratio" finds "ratio", and the data is copied
// out while the lock is held.
bool current_workspace_value(const std::vector<std::string> &parts, const char *value, Data *out) {
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  if (w.current == nullptr || value == nullptr)
    return false;
  Key *key = walk(w.current->root, parts, false);
  if (key == nullptr)
    return false;
  auto found = key->values.find(fold(value));
  if (found == key->values.end())
    return false;
  *out = found->second.data;
  return true;
}

void add_current_workspace_names(const std::vector<std::string> &parts, bool subkeys,
                                 std::vector<std::string> *names) {
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  if (w.current == nullptr)
    return;
  const Key *key = walk(w.current->root, parts, false);
  if (key == nullptr)
    return;
  // Skips a name already in `names` in any case, including names the caller put there before this
  // call, so the list keeps the first spelling seen; each check scans the whole list.
  auto add = [names](const std::string &name) {
    const std::string folded = fold(name);
    for (const std::string &have : *names)
      if (fold(have) == folded)
        return;
    names->push_back(name);
  };
  if (subkeys)
    for (const auto &[folded, subkey] : key->subkeys)
      add(subkey->name);
  else
    for (const auto &[folded, value] : key->values)
      add(value.name);
}

bool current_workspace_has_key(const std::vector<std::string> &parts) {
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  return w.current != nullptr && walk(w.current->root, parts, false) != nullptr;
}

} // namespace basesvc::reg

namespace {

// The target file's key of the workspace, made when `create`; the status
// when the workspace or the key is not one.
int target_key(REG_workspace_s *workspace, const char *target_file, const char *key, bool create,
               Key **out) {
  // The key text is checked before the lock is taken; a null target file counts as a bad key.
  std::vector<std::string> parts;
  std::string why;
  if (target_file == nullptr || !full_key_parts(key, &parts, &why))
    return REG_CORRUPT_KEY;
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  if (!known(w, workspace))
    return REG_WORKSPACE_NONE;
  // A key whose line would be too long to read back from the file is refused here, before any tree
  // changes.
  if (key_line_length(parts) > kMaxLineLength)
    return REG_CORRUPT_KEY;
  // The target file's tree is made on first use, even when `create` is false.
  Key &root = record(workspace)->targets[target_file];
  *out = walk(root, parts, create);
  return *out != nullptr ? REG_OK : REG_KEY_NOT_FOUND;
}

int store_in(REG_workspace_s *workspace, const char *target_file, const char *key, const char *value,
             Data data) {
  // The value name and the length of the line it would make are checked before the workspace is
  // touched, so a refused value leaves nothing behind.
  std::string why;
  if (value == nullptr || !check_value_name(value, &why) ||
      value_line_length(value, data) > kMaxLineLength)
    return REG_CORRUPT_VALUE;
  Key *place = nullptr;
  if (int status = target_key(workspace, target_file, key, true, &place); status != REG_OK)
    return status;
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  // For a value already there, try_emplace keeps its first-written name and only its data is
  // replaced.
  auto [named, added] = place->values.try_emplace(fold(value), Value{value, data});
  if (!added)
    named->second.data = std::move(data);
  return REG_OK;
}

} // namespace

int REG_workspace_store_int(REG_workspace_s *workspace, const char *target_file, const char *key,
                            const char *value, int number) {
  return store_in(workspace, target_file, key, value, number);
}

int REG_workspace_store_string(REG_workspace_s *workspace, const char *target_file, const char *key,
                               const char *value, const char *text) {
  // A null text is refused rather than stored as an empty string.
  if (text == nullptr)
    return REG_CORRUPT_VALUE;
  return store_in(workspace, target_file, key, value, std::string(text));
}

int REG_workspace_delete_values(REG_workspace_s *workspace, const char *target_file, const char *key) {
  Key *place = nullptr;
  const int status = target_key(workspace, target_file, key, false, &place);
  // A key that does not exist has no values, so that counts as done; otherwise only the key's
  // values go and its subkeys stay.
  if (status == REG_KEY_NOT_FOUND)
    return REG_OK;
  if (status != REG_OK)
    return status;
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  place->values.clear();
  return REG_OK;
}

int REG_write_workspace(REG_workspace_s *workspace, const char *target_file) {
  std::string text;
  {
    workspaces_s &w = workspaces();
    std::lock_guard guard(w.lock);
    if (!known(w, workspace))
      return REG_WORKSPACE_NONE;
    if (target_file == nullptr)
      return REG_WRITE_FAILED;
    // The text is made while the lock is held, and the file is written after the lock is released,
    // so other workspace calls are not held up while it is written.
    text = write_text(record(workspace)->targets[target_file]);
  }
  std::string why;
  // On failure the reason from CFI_replace_file goes to the error log and REG_WRITE_FAILED is
  // answered.
  if (CFI_replace_file(target_file, text, &why) != 0) {
    ERROR_lprintf("Registry workspace file \"%s\" cannot be written (%s); the file is left as it was\n",
                  basesvc::printable(target_file).c_str(), why.c_str());
    return REG_WRITE_FAILED;
  }
  return REG_OK;
}

int REG_delete_workspace(REG_workspace_s *workspace) {
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  for (auto it = w.all.begin(); it != w.all.end(); ++it)
    if (it->get() == workspace) {
      // `current` is cleared before the erase destroys the record, so it never points at a
      // destroyed record.
      if (w.current == record(workspace))
        w.current = nullptr;
      w.all.erase(it);
      return REG_OK;
    }
  return REG_WORKSPACE_NONE;
}

REG_workspace_s *REG_create_workspace(const char *name, int kind) {
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  auto workspace = std::make_unique<workspace_record>();
  // A null name is kept as an empty string. The handle is the new record's address and stays known
  // until REG_delete_workspace or REG__reset_workspaces.
  workspace->name = name != nullptr ? name : "";
  workspace->kind = kind;
  w.all.push_back(std::move(workspace));
  return w.all.back().get();
}

int REG_load_workspace(REG_workspace_s *workspace, const char *file) {
  // The printable form of the file name is made once, for the error messages below.
  const std::string shown = basesvc::printable(file != nullptr ? file : "");
  {
    workspaces_s &w = workspaces();
    std::lock_guard guard(w.lock);
    if (!known(w, workspace))
      return REG_WORKSPACE_NONE;
  }
  std::string text;
  std::string why;
  if (file == nullptr || !read_whole(file, &text, &why)) {
    ERROR_lprintf("Registry workspace file \"%s\" cannot be read: %s\n", shown.c_str(),
                  file == nullptr ? "no file name" : why.c_str());
    return REG_WORKSPACE_UNREADABLE;
  }
  // The file is parsed into a scratch tree, so a corrupt file leaves the workspace's values as
  // they were; only a good parse is merged.
  Key scratch;
  if (!parse(text, scratch, &why)) {
    ERROR_lprintf("Registry workspace file \"%s\", %s; the file is not loaded\n", shown.c_str(),
                  why.c_str());
    return REG_WORKSPACE_CORRUPT;
  }
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  // `size` grows only by the values that were new, so loading the same file a second time adds 0.
  record(workspace)->size += merge(record(workspace)->root, scratch);
  return REG_OK;
}

REG_workspace_s *REG_set_current_workspace(REG_workspace_s *workspace) {
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  REG_workspace_s *before = w.current;
  // A null handle clears the current workspace; an unknown one leaves it unchanged. Either way the
  // workspace that was current before is answered.
  if (workspace == nullptr || known(w, workspace))
    w.current = record(workspace);
  return before;
}

REG_workspace_s *REG_ask_current_workspace() {
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  return w.current;
}

const char *REG_ask_workspace_name(const REG_workspace_s *workspace) {
  // A null handle answers null here, and 0 from the kind and size calls below.
  return workspace != nullptr ? record(workspace)->name.c_str() : nullptr;
}

int REG_ask_workspace_kind(const REG_workspace_s *workspace) {
  return workspace != nullptr ? record(workspace)->kind : 0;
}

int REG_ask_workspace_size(const REG_workspace_s *workspace) {
  return workspace != nullptr ? record(workspace)->size : 0;
}

// The first argument is not used. The current workspace's text is sent when there is one, and
// otherwise the text REG__ask_text answers; with no output function the lines go to the error log.
int REG_output_registry(bool, REG_output_fn_t output, void *data) {
  std::string text;
  {
    workspaces_s &w = workspaces();
    std::lock_guard guard(w.lock);
    if (w.current != nullptr)
      text = write_text(w.current->root);
  }
  if (text.empty())
    text = REG__ask_text();
  if (output == nullptr)
    output = log_line;
  std::size_t start = 0;
  // Each line is passed without its newline; empty lines inside the text come through as "", and a
  // final newline makes no extra empty line. For "a\n\nb\n" the calls get "a", "" and "b".
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    output(text.substr(start, end - start).c_str(), data);
    start = end + 1;
  }
  return REG_OK;
}

// Suspends nest: two suspends need two resumes before REG_is_reload_on_ask_suspended answers
// false.
void REG_suspend_reload_on_ask() {
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  ++w.reload_suspended;
}

void REG_resume_reload_on_ask() {
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  // A resume without a matching suspend does nothing, so the count never goes below zero.
  if (w.reload_suspended > 0)
    --w.reload_suspended;
}

bool REG_is_reload_on_ask_suspended() {
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  return w.reload_suspended > 0;
}

void REG__reset_workspaces() {
  workspaces_s &w = workspaces();
  std::lock_guard guard(w.lock);
  // Destroys every record, so every handle made before this call is unknown afterwards.
  w.all.clear();
  w.current = nullptr;
  w.reload_suspended = 0;
}

bool REG__parse_workspace_text(const std::string &text, std::string *error) {
  // Parses into a throwaway tree: only whether the text is valid, and the error message, come out.
  Key scratch;
  return parse(text, scratch, error);
}
