// The module loader: companion libraries by absolute path from the
// configured directory.
#include "basesvc/session/ldr.h"

#include <cctype>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"

namespace {

// A companion library larger than this is not one.
constexpr std::size_t MAX_LIBRARY_SIZE = std::size_t{1} << 30;

// Loads count only libraries actually opened, while unloads count every call with a non-null
// handle, even when dlclose fails.
struct state_s {
  int loads = 0;
  int unloads = 0;
};
state_s s;

// A module is matched by the pair of module and entry name, so one module can provide several
// entries.
struct provided_s {
  std::string module;
  std::string entry;
  LDR_module_entry_t fn;
};
// Kept across resets: the windowing layer provides its modules once.
std::vector<provided_s> g_provided;

// A plain name has 1 to 128 letters, digits, '_', '-' or '.', and does not start with '.'. With no
// '/' allowed, the path stays inside the companion directory: "../x" and "a/b" are refused.
bool plain_name(const std::string &name) {
  if (name.empty() || name.size() > 128 || name[0] == '.')
    return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
      return false;
  return true;
}

} // namespace

void *LDR_load_image(const char *name) {
  // A null name becomes empty, which plain_name refuses, so it is logged like any bad name.
  const std::string wanted = name != nullptr ? name : "";
  if (!plain_name(wanted)) {
    ERROR_lprintf("Companion library \"%.128s\" not loaded: not a plain library name\n",
                  wanted.c_str());
    return nullptr;
  }
  const char *dir = ENV_translate_variable(LDR_COMPANION_DIR_VARIABLE);
  if (dir == nullptr || dir[0] != '/') {
    ERROR_lprintf("Companion library %s not loaded: %s is not set to an absolute directory\n",
                  wanted.c_str(), LDR_COMPANION_DIR_VARIABLE);
    return nullptr;
  }
  // For example, directory "/opt/kv" and name "gfx" give "/opt/kv/gfx.so".
  const std::string path = std::string(dir) + "/" + wanted + ".so";
  ERROR_lprintf("Loading companion library %s\n", path.c_str());
  // Only a regular file: loading a pipe or a device would wait for ever.
  int fd = -1;
  std::string why;
  if (CFI_open_regular_file(path.c_str(), MAX_LIBRARY_SIZE, &fd, &why) != 0) {
    ERROR_lprintf("Companion library %s not loaded: %s\n", path.c_str(), why.c_str());
    return nullptr;
  }
  // RTLD_NOW resolves every symbol here, so a missing one fails the load rather than a later call.
  // RTLD_LOCAL keeps the library's symbols from serving later loads.
  void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ::close(fd);
  if (handle == nullptr) {
    const char *why = dlerror();
    ERROR_lprintf("Companion library %s not loaded: %s\n", path.c_str(), why ? why : "unknown");
    return nullptr;
  }
  ++s.loads;
  return handle;
}

// The mode, search list, flags and options are ignored; only the name decides.
void *LDR_load_imageEx(const char *name, int, const char *, int, int, int *status) {
  void *handle = LDR_load_image(name);
  if (status != nullptr)
    *status = handle != nullptr ? 0 : LDR_ERR_NOT_LOADED;
  return handle;
}

void *LDR_find_symbol_tol(void *handle, const char *symbol) { return LDR_find_entry(handle, symbol); }

void *LDR_find_entry(void *handle, const char *entry) {
  if (handle == nullptr || entry == nullptr)
    return nullptr;
  return dlsym(handle, entry);
}

// Providing the same module and entry again replaces the function where it stands. A null argument
// is ignored without a log.
void LDR_provide_module(const char *module, const char *entry, LDR_module_entry_t fn) {
  if (module == nullptr || entry == nullptr || fn == nullptr)
    return;
  for (provided_s &p : g_provided)
    if (p.module == module && p.entry == entry) {
      p.fn = fn;
      return;
    }
  g_provided.push_back({module, entry, fn});
}

// Provided modules are searched first, so a companion library of the same name is never opened for
// that pair. The entry is called anew on every load.
void *LDR_load_module(const char *module, const char *entry, int code) {
  if (module == nullptr || entry == nullptr)
    return nullptr;
  for (const provided_s &p : g_provided)
    if (p.module == module && p.entry == entry)
      return p.fn(code);
  void *handle = LDR_load_image(module);
  auto fn = reinterpret_cast<LDR_module_entry_t>(LDR_find_entry(handle, entry));
  // With a null handle the load has already logged why, so only a library lacking the entry is
  // logged here.
  if (fn == nullptr) {
    if (handle != nullptr)
      ERROR_lprintf("Module %s has no entry %s\n", module, entry);
    return nullptr;
  }
  return fn(code);
}

int ldr_unload_module(void *handle) {
  if (handle == nullptr)
    return -1;
  ++s.unloads;
  return dlclose(handle) == 0 ? 0 : -1;
}

int LDR__loads_for_tests() { return s.loads; }
int LDR__unloads_for_tests() { return s.unloads; }
// Only the counters are cleared; the provided modules stay.
void LDR__reset_for_tests() { s = state_s{}; }
