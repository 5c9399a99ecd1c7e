// The terse error report. It goes in a directory of its own, made private
// to the user inside the temporary directory, and the file is created
// exclusively: a shared, predictable path could be a link planted by
// someone else.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "basesvc/errors/autolog.h"
#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include <kvui/autolog.h>
#include "kvui/session/reports/reports_internal.h"

namespace {

constexpr const char *PRODUCT_NAME = "Velk";
constexpr const char *PRODUCT_VERSION = "1.0";
constexpr const char *RELEASE_INFO = "kvui 0.1";
constexpr const char *PATCH_TEXT = "";
constexpr const char *REPORT_NAME_FORMAT = "%s_terse_report";
// mkdtemp replaces the six X's with a unique suffix when it makes the directory.
constexpr const char *DIRECTORY_PATTERN = "kvui-report-XXXXXX";

// The user's name as a safe file-name part.
std::string user_name() {
  // For example, "j doe/x" becomes "j_doe_x". An unknown user becomes "user", and a leading '.'
  // becomes '_' so the name is never hidden and never "..".
  const passwd *pw = getpwuid(getuid());
  std::string name = pw != nullptr && pw->pw_name != nullptr ? pw->pw_name : "";
  if (name.empty())
    name = "user";
  for (char &c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
      c = '_';
  if (name[0] == '.')
    name[0] = '_';
  return name;
}

// POSIX mkdtemp creates the directory with mode 0700. On failure an empty string is returned, with
// errno left for the caller's message.
std::string private_directory(const char *temporary) {
  std::string pattern = std::string(temporary) + "/" + DIRECTORY_PATTERN;
  if (mkdtemp(pattern.data()) == nullptr)
    return {};
  return pattern;
}

void write_lines(std::FILE *file, int error_code) {
  // The time field stays empty if localtime_r fails.
  char when[64] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr)
    std::strftime(when, sizeof when, "%a %b %d %H:%M:%S %Y", &local);
  // The uname and sysinfo results are not checked. The zeroed structs make a failed call print
  // empty or zero fields.
  utsname system{};
  uname(&system);
  struct sysinfo memory {};
  sysinfo(&memory);
  // A mem_unit of 0 is taken as 1. For example, totalram of 4,000,000 units of 4096 bytes prints
  // 15625Mb.
  const unsigned long unit = memory.mem_unit != 0 ? memory.mem_unit : 1;
  auto megabytes = [unit](unsigned long count) { return count * unit / 1024 / 1024; };
  const auto id = kvui::reports::control_id();
  const char *message = ERROR_decode(error_code);

  std::fprintf(file, " Date and Time      : %s\n", when);
  std::fprintf(file, " %s Version         : %s\n", PRODUCT_NAME, PRODUCT_VERSION);
  std::fprintf(file, " KV Release Info    : %s\n", RELEASE_INFO);
  if (*PATCH_TEXT != '\0')
    std::fprintf(file, " KV Patch           : %s\n", PATCH_TEXT);
  std::fprintf(file, " Machine            : %s %s\n", system.nodename, system.machine);
  std::fprintf(file, " OS                 : %s %s\n", system.sysname, system.release);
  std::fprintf(file, " Memory             : %luMb\n", megabytes(memory.totalram));
  std::fprintf(file, " Total Swap         : %luMb\n", megabytes(memory.totalswap));
  std::fprintf(file, " Free Swap          : %luMb\n", megabytes(memory.freeswap));
  std::fprintf(file, " Syslog Filename    : %s\n", ERROR_ask_system_log());
  std::fprintf(file, " Control ID         : A%gB%dV%s\n", id.hours, id.metric2,
               kvui::reports::CONTROL_ID_VERSION);
  std::fprintf(file, " Error code         : %d\n", error_code);
  std::fprintf(file, " Error message      : %s\n\n", message != nullptr ? message : "");
}

} // namespace

// Does nothing when there is no temporary directory. Each call makes a fresh private directory, so
// a report never overwrites an earlier one.
void AUTOLOG_write_terse_report(int error_code) {
  const char *temporary = CFI_ask_temporary_directory();
  if (temporary == nullptr)
    return;
  const std::string directory = private_directory(temporary);
  if (directory.empty()) {
    ERROR_lprintf("Error report: no private directory could be made in %s: %s\n", temporary,
                  std::strerror(errno));
    return;
  }
  char name[256];
  // The user part of the file name is cut so the whole name fits in 255 characters.
  std::snprintf(name, sizeof name, REPORT_NAME_FORMAT, user_name().c_str());
  const std::string path = directory + "/" + name;
  // O_EXCL together with O_NOFOLLOW makes the open fail if anything already exists at the path,
  // even a symbolic link, and the file gets mode 0600.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  std::FILE *file = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (file == nullptr) {
    ERROR_lprintf("Error report: %s could not be created: %s\n", path.c_str(), std::strerror(errno));
    // When fdopen fails, the descriptor is still open and has to be closed here.
    if (fd >= 0)
      close(fd);
    return;
  }
  // The report is recorded as current and the error marked before the body is written, so even a
  // partly written file is what the viewer opens and the dialog acts on.
  AUTOLOG_set_current_terse_report(path.c_str());
  AUTOLOG_set_unhandled_error();
  write_lines(file, error_code);
  // fclose is checked because buffered write errors show up only there. The traceback is added
  // afterwards, by path, once the file is closed.
  const bool written = std::fclose(file) == 0;
  if (!written || !AUTOLOG_write_traceback(path.c_str()))
    ERROR_lprintf("Error report: %s could not be written completely\n", path.c_str());
}
