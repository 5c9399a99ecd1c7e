// The per-user registry: typed values under keys, read from the registry file
// at first use and written back after every change.
#include <mutex>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "basesvc/memory/sm.h"
#include "basesvc_internal.h"
#include "registry_file.h"
#include "registry_tree.h"
#include "registry_workspace.h"

using namespace basesvc::reg;

namespace {

// Substituted for every "@@@" in a key name by key_parts, so values kept under "@@@" keys follow
// whatever REG_set_release last set.
constexpr const char *kDefaultRelease = "current";
constexpr std::string_view kReleaseMark = "@@@";

// The single registry state; every field is read or changed only while `lock` is held.
struct Registry {
  std::mutex lock;
  // False until the first call that needs the tree, which then runs load;
  // REG__keep_in_memory_for_tests sets it without reading a file.
  bool loaded = false;
  std::string file;      // empty: no file, values live for the session only
  bool writable = false; // false keeps an unreadable file from being replaced
  bool dirty = false;     // a change that has not reached the file yet
  bool suspended = false; // stores wait for REG_flush
  // The in-memory tree: filled from the file by load, changed by store and the deletes, and
  // written whole by persist.
  Key root;
  std::string release = kDefaultRelease;
};

// Allocated once and never destroyed, so calls made while the program exits still find a live
// object.
Registry &registry() {
  static auto *all = new Registry;
  return *all;
}

// Resets the registry before reading, so a reload drops unsaved changes. A path that resolves to
// nothing leaves writable false; a missing file leaves writable true and the tree empty.
void load(Registry &reg) {
  reg.loaded = true;
  reg.dirty = false;
  reg.suspended = false;
  reg.root = Key{};
  reg.file = resolve_file();
  reg.writable = !reg.file.empty() && read_file(reg.file, reg.root);
}

// The registry, read on first use; the caller holds the lock.
Registry &ready(Registry &reg) {
  if (!reg.loaded)
    load(reg);
  return reg;
}

// The parts of a key as callers write it: "@@@" stands for the release, and
// one trailing separator is allowed.
int key_parts(const Registry &reg, const char *key, std::vector<std::string> *parts,
              std::string *why) {
  if (!key) {
    *why = "no key name";
    return REG_CORRUPT_KEY;
  }
  std::string path;
  std::string_view rest = key;
  // Only the unscanned rest of the caller's key is searched, so the inserted release text is never
  // rescanned for marks.
  for (std::size_t mark; (mark = rest.find(kReleaseMark)) != std::string_view::npos;) {
    path.append(rest.substr(0, mark)).append(reg.release);
    rest.remove_prefix(mark + kReleaseMark.size());
  }
  path.append(rest);
  if (!path.empty() && path.back() == kKeySeparator)
    path.pop_back();
  return split_key(path, parts, why) ? REG_OK : REG_CORRUPT_KEY;
}

// Sets dirty before trying, so a suspended or failed write stays pending. The next store or
// REG_flush then retries it. On failure the change is still kept in the tree.
int persist(Registry &reg) {
  reg.dirty = true;
  if (reg.suspended)
    return REG_OK;
  if (!reg.writable || !replace_file(reg.file, write_text(reg.root)))
    return REG_WRITE_FAILED;
  reg.dirty = false;
  return REG_OK;
}

// The existing key that would hold `value`, after checking both names.
int find_value_key(Registry &reg, const char *key, const char *value, Key **out) {
  std::vector<std::string> parts;
  std::string why;
  if (key_parts(reg, key, &parts, &why) != REG_OK)
    return REG_CORRUPT_KEY;
  if (!value)
    return REG_CORRUPT_VALUE;
  *out = walk(reg.root, parts, false);
  return *out ? REG_OK : REG_KEY_NOT_FOUND;
}

// Looks a value of type T up; a value of another type is a corrupt value.
// Where the user's registry has nothing, the current workspace answers.
thread_local Data g_workspace_answer;

// The key's parts are made once for both places asked.
template <class T> int ask(const char *key, const char *value, const T **out) {
  // Takes no lock itself; ask_number and REG_ask_string hold the registry lock around the call.
  Registry &reg = ready(registry());
  const Data *data = nullptr;
  std::vector<std::string> parts;
  std::string why;
  int status = key_parts(reg, key, &parts, &why);
  if (status == REG_OK && !value)
    status = REG_CORRUPT_VALUE;
  if (status == REG_OK) {
    Key *found = walk(reg.root, parts, false);
    if (found == nullptr)
      status = REG_KEY_NOT_FOUND;
    else if (auto named = found->values.find(fold(value)); named != found->values.end())
      data = &named->second.data;
    else
      status = REG_VALUE_NOT_FOUND;
  }
  // The workspace is asked only when a name is missing. A corrupt key or a null value name keeps
  // its error without a fallback.
  if (status == REG_KEY_NOT_FOUND || status == REG_VALUE_NOT_FOUND) {
    if (current_workspace_value(parts, value, &g_workspace_answer)) {
      data = &g_workspace_answer;
      status = REG_OK;
    }
  }
  *out = data ? std::get_if<T>(data) : nullptr;
  // A value found with another type yields REG_CORRUPT_VALUE and a null *out. For example, asking
  // for an int where a string is stored.
  return status == REG_OK && !*out ? REG_CORRUPT_VALUE : status;
}

// Logs why a store was refused, printing null names as empty text, and passes `status` back so
// callers can return it directly.
int refuse(int status, const char *key, const char *value, const std::string &why) {
  basesvc::log_write(basesvc::format(
      "Registry value \"%s\" of key \"%s\" is not stored: %s\n",
      basesvc::printable(value ? value : "").c_str(), basesvc::printable(key ? key : "").c_str(),
      why.c_str()));
  return status;
}

// Every name and length check runs before walk creates keys, so a refused store leaves the tree
// unchanged.
int store(const char *key, const char *value, Data data) {
  Registry &reg = registry();
  std::lock_guard guard(reg.lock);
  ready(reg);
  std::vector<std::string> parts;
  std::string why;
  if (key_parts(reg, key, &parts, &why) != REG_OK)
    return refuse(REG_CORRUPT_KEY, key, value, why);
  if (!value)
    return refuse(REG_CORRUPT_VALUE, key, value, "no value name");
  if (!check_value_name(value, &why))
    return refuse(REG_CORRUPT_VALUE, key, value, why);
  // A line too long to be read back would make the whole file unreadable.
  if (key_line_length(parts) > kMaxLineLength)
    return refuse(REG_CORRUPT_KEY, key, value, "the key name is too long");
  if (value_line_length(value, data) > kMaxLineLength)
    return refuse(REG_CORRUPT_VALUE, key, value, "the value is too long");
  Key *place = walk(reg.root, parts, true);
  // A new value keeps the caller's spelling of its name. For an existing folded name, only the
  // data is replaced and the first spelling stays.
  auto [named, added] = place->values.try_emplace(fold(value), Value{value, data});
  if (!added) {
    // Storing the same data again writes nothing unless an earlier write is still pending; in that
    // case the call retries it.
    if (named->second.data == data && !reg.dirty)
      return REG_OK;
    named->second.data = std::move(data);
  }
  return persist(reg);
}

// Returns an empty list for a corrupt key without asking the workspace. A key missing from the
// user's registry can still list workspace names.
std::vector<std::string> list(const char *key, bool subkeys) {
  Registry &reg = registry();
  std::lock_guard guard(reg.lock);
  std::vector<std::string> parts;
  std::string why;
  std::vector<std::string> names;
  if (key_parts(ready(reg), key, &parts, &why) != REG_OK)
    return names;
  if (Key *found = walk(reg.root, parts, false)) {
    if (subkeys)
      for (const auto &[folded, subkey] : found->subkeys)
        names.push_back(subkey->name);
    else
      for (const auto &[folded, named] : found->values)
        names.push_back(named.name);
  }
  // Reads see the current workspace where the user's registry has nothing.
  add_current_workspace_names(parts, subkeys, &names);
  return names;
}

// A number of the registry, or `default_value` where it has none.
template <class T> int ask_number(const char *key, const char *value, T default_value, T *out) {
  // `found` stays null on any error, including a type mismatch, so *out gets the default while the
  // error status is still returned.
  std::lock_guard guard(registry().lock);
  const T *found = nullptr;
  int status = ask(key, value, &found);
  if (out)
    *out = found ? *found : default_value;
  return status;
}

} // namespace

namespace basesvc::reg {

// Lets other registry code split a key exactly as the REG_ calls do, with "@@@" replaced by the
// current release.
bool full_key_parts(const char *key, std::vector<std::string> *parts, std::string *why) {
  Registry &reg = registry();
  std::lock_guard guard(reg.lock);
  return key_parts(reg, key, parts, why) == REG_OK;
}

} // namespace basesvc::reg

// Refuses an empty release, one too long for a key part, or one holding the separator or "@@@".
// Substituted, such a release would split into other parts or leave a mark behind. Values already
// stored keep their keys.
void REG_set_release(const char *release) {
  std::string_view text = release ? release : "";
  if (text.empty() || text.size() > kMaxKeyPartLength ||
      text.find(kKeySeparator) != std::string_view::npos ||
      text.find(kReleaseMark) != std::string_view::npos) {
    ERROR_internal(basesvc::format("registry release \"%s\" is not a key name; the release stays",
                                   basesvc::printable(text).c_str())
                       .c_str());
    return;
  }
  Registry &reg = registry();
  std::lock_guard guard(reg.lock);
  reg.release = text;
}

const char *REG_ask_release() {
  Registry &reg = registry();
  std::lock_guard guard(reg.lock);
  return reg.release.c_str();
}

int REG_ask_int(const char *key, const char *value, int default_value, int *out) {
  return ask_number(key, value, default_value, out);
}

int REG_ask_double(const char *key, const char *value, double default_value, double *out) {
  return ask_number(key, value, default_value, out);
}

int REG_ask_string(const char *key, const char *value, const char *default_value, char **out) {
  std::lock_guard guard(registry().lock);
  const std::string *found = nullptr;
  int status = ask(key, value, &found);
  // The default is copied the same way as a found string, so the caller gets one kind of copy in
  // both cases.
  if (out)
    *out = SM_string_copy(found ? found->c_str() : default_value);
  return status;
}

int REG_store_int(const char *key, const char *value, int number) {
  return store(key, value, number);
}

int REG_store_double(const char *key, const char *value, double number) {
  return store(key, value, number);
}

int REG_store_string(const char *key, const char *value, const char *text) {
  // Refused here because std::string cannot be built from a null pointer.
  if (!text)
    return refuse(REG_CORRUPT_VALUE, key, value, "no text");
  return store(key, value, std::string(text));
}

int REG_delete_value(const char *key, const char *value) {
  Registry &reg = registry();
  std::lock_guard guard(reg.lock);
  Key *found = nullptr;
  if (value == nullptr) { // every value of the key
    std::vector<std::string> parts;
    std::string why;
    if (key_parts(ready(reg), key, &parts, &why) != REG_OK)
      return REG_CORRUPT_KEY;
    found = walk(reg.root, parts, false);
    if (found == nullptr)
      return REG_KEY_NOT_FOUND;
    // An already empty key needs no write.
    if (found->values.empty() && found->subkeys.empty())
      return REG_OK;
    // Subkeys go too, so only the key itself is left.
    found->values.clear();
    found->subkeys.clear();
    return persist(reg);
  }
  if (int status = find_value_key(ready(reg), key, value, &found); status != REG_OK)
    return status;
  if (found->values.erase(fold(value)) == 0)
    return REG_VALUE_NOT_FOUND;
  return persist(reg);
}

int REG_delete_key(const char *key) {
  Registry &reg = registry();
  std::lock_guard guard(reg.lock);
  std::vector<std::string> parts;
  std::string why;
  if (key_parts(ready(reg), key, &parts, &why) != REG_OK)
    return REG_CORRUPT_KEY;
  // key_parts succeeded, so parts holds at least one element. The last one names the key inside
  // its parent, and erasing it drops the whole subtree.
  std::string last = fold(parts.back());
  parts.pop_back();
  Key *parent = walk(reg.root, parts, false);
  if (!parent || parent->subkeys.erase(last) == 0)
    return REG_KEY_NOT_FOUND;
  return persist(reg);
}

std::vector<std::string> REG_list_subkeys(const char *key) { return list(key, true); }

std::vector<std::string> REG_list_values(const char *key) { return list(key, false); }

void REG_init_info(REG_key_info_s *info) {
  if (info != nullptr)
    *info = REG_key_info_s{};
}

namespace {

// Null for no names; otherwise an SM_alloc array of SM copies, sized exactly to the list.
char **copy_names(const std::vector<std::string> &names) {
  if (names.empty())
    return nullptr;
  auto **copies = static_cast<char **>(SM_alloc(names.size() * sizeof(char *)));
  for (std::size_t i = 0; i < names.size(); ++i)
    copies[i] = SM_string_copy(names[i].c_str());
  return copies;
}

// `count` must match the array built by copy_names; freeing an empty list frees only the null
// pointer.
void free_names(char **names, int count) {
  for (int i = 0; i < count; ++i)
    SM_free(names[i]);
  SM_free(names);
}

// Whether the key exists in the user's registry or the current workspace.
int key_status(const char *key) {
  Registry &reg = registry();
  std::lock_guard guard(reg.lock);
  std::vector<std::string> parts;
  std::string why;
  if (key_parts(ready(reg), key, &parts, &why) != REG_OK)
    return REG_CORRUPT_KEY;
  if (walk(reg.root, parts, false) != nullptr || current_workspace_has_key(parts))
    return REG_OK;
  return REG_KEY_NOT_FOUND;
}

} // namespace

int REG_query_immediate_key_info(const char *key, REG_key_info_s *info) {
  if (info == nullptr)
    return REG_CORRUPT_VALUE;
  // The old contents are freed first, so `info` must come from REG_init_info or an earlier query.
  // On an error it is left empty.
  REG_free_info(info);
  const int status = key_status(key);
  if (status != REG_OK)
    return status;
  const std::vector<std::string> subkeys = list(key, true);
  const std::vector<std::string> values = list(key, false);
  info->subkeys = copy_names(subkeys);
  info->subkey_count = static_cast<int>(subkeys.size());
  info->values = copy_names(values);
  info->value_count = static_cast<int>(values.size());
  return REG_OK;
}

void REG_free_info(REG_key_info_s *info) {
  if (info == nullptr)
    return;
  free_names(info->subkeys, info->subkey_count);
  free_names(info->values, info->value_count);
  *info = REG_key_info_s{};
}

// Until REG_flush, persist only marks changes as pending and reports REG_OK.
int REG_suspend() {
  Registry &reg = registry();
  std::lock_guard guard(reg.lock);
  reg.suspended = true;
  return REG_OK;
}

int REG_flush() {
  Registry &reg = registry();
  std::lock_guard guard(reg.lock);
  reg.suspended = false;
  // Writes only when a change is pending; an unloaded registry has nothing to write.
  return reg.loaded && reg.dirty ? persist(reg) : REG_OK;
}

const char *REG_ask_file() {
  Registry &reg = registry();
  std::lock_guard guard(reg.lock);
  ready(reg);
  // Null when the registry has no file and keeps values for the session only.
  return reg.file.empty() ? nullptr : reg.file.c_str();
}

void REG__reload_for_tests() {
  Registry &reg = registry();
  std::lock_guard guard(reg.lock);
  // Drops the tree, including unsaved changes, and reads the file again.
  load(reg);
}

void REG__keep_in_memory_for_tests() {
  Registry &reg = registry();
  std::lock_guard guard(reg.lock);
  reg.loaded = true;
  reg.dirty = false;
  reg.root = Key{};
  reg.file.clear();
  // With writable false, later stores keep their values in the tree but persist reports
  // REG_WRITE_FAILED.
  reg.writable = false;
}

// Parses into a scratch tree, so the live registry is never touched.
bool REG__parse_text(const std::string &text, std::string *error) {
  Key scratch;
  std::string fault;
  bool ok = parse(text, scratch, &fault);
  if (!ok && error)
    *error = fault;
  return ok;
}

std::string REG__ask_text() {
  Registry &reg = registry();
  std::lock_guard guard(reg.lock);
  // The text persist would write now, with the registry loaded first if needed.
  return write_text(ready(reg).root);
}
