// Profile and role files are outside input: the user's own, the site's,
// and roles handed from user to user. The first byte chooses how the rest
// is read: as a profile file, as a role file, or for a role's properties.
// A file that was read is written, read again into a fresh session and
// written again: the two writes must be the same bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <kvui/amx_roles.h>

#include "fuzz/session_runs.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "session_reset.h"
#include "kvui/customize/roles/amx_roles_internal.h"

namespace {

// In memory where the machine offers it: every write is synced.
std::string place(const char *what) {
  std::error_code error;
  const std::string folder = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
  return folder + "/kvui-fuzz-profile-" + std::to_string(::getpid()) + "-" + what + ".mtx";
}

// The run's files go when it ends.
struct files_s {
  ~files_s() {
    for (const char *what : {"input", "first", "second"})
      std::remove(place(what).c_str());
  }
} const files_at_exit;

void write_bytes(const std::string &path, const std::uint8_t *data, std::size_t size) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
}

std::string read_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads `input` one way and writes it to `output`; false when it was not
// read.
bool read_and_write(int how, const std::string &input, const std::string &output) {
  // Only the profiles and the repository hold what a read gave.
  kvui::amx::free_profiles();
  kvui::amx::free_repository();
  if (how == 0) {
    if (!AMX__read_profile_xml(nullptr, input.c_str(), AMX_ORIGIN_CUSTOM))
      return false;
    return AMX__write_profile_xml(nullptr, output.c_str());
  }
  AMX__role_s *role = AMX__read_role_xml(input.c_str());
  if (role == nullptr)
    return false;
  const bool written = AMX__write_role_xml(role, output.c_str());
  AMX__free_role(role);
  return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const bool started = (kvui_test_reset_session(), true);
  (void)started;
  fuzz::quiet_session();
  if (size == 0)
    return 0;
  static const std::string input = place("input"), first = place("first"), second = place("second");
  write_bytes(input, data + 1, size - 1);
  const int how = data[0] % 3;
  if (how == 2) {
    char *name = nullptr, *title = nullptr, *bitmap = nullptr, *category = nullptr, *description = nullptr;
    bool translate = false;
    AMX_ask_workspace_properties(input.c_str(), &name, &title, &bitmap, &category, &description, &translate);
    for (char *text : {name, title, bitmap, category, description})
      std::free(text);
    return 0;
  }
  if (!read_and_write(how, input, first))
    return 0;
  if (!read_and_write(how, first, second) || read_bytes(first) != read_bytes(second))
    std::abort(); // a file the system wrote must read back to itself
  ERROR_take_captured_log();
  return 0;
}
