// Opening outside files for reading: regular files only, never waiting,
// within a size limit, lines within a line limit.
#include "basesvc/files/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "basesvc/errors/error.h"
#include "basesvc_internal.h"

struct CFI_text_file_s {
  int fd = -1;
  std::string path;
  CFI_text_limits_s limits;
  std::string buffer;      // bytes read and left to hand out, from `start`
  std::size_t start = 0;
  std::size_t total = 0;   // bytes read from the file
  std::size_t expected = 0; // the file's size when it was opened
  bool at_end = false;     // the file has no more bytes
  bool failed = false;     // an error ended the reading
  int line_number = 0;
};

namespace {

constexpr std::size_t READ_CHUNK = 64 * 1024;
constexpr std::size_t SMALL_CHUNK = 4 * 1024;

// How much the next read asks for: what the file held when opened, one
// byte more to see its end (or that it grew), never past the size limit
// plus one. Asking for a whole chunk for a small file costs a large
// buffer cleared on every read.
std::size_t next_read_size(std::size_t expected, std::size_t total, std::size_t max_size) {
  const std::size_t left = expected > total ? expected - total : 0;
  return std::min({READ_CHUNK, max_size + 1 - total, std::max(SMALL_CHUNK, left + 1)});
}

std::size_t size_of(int fd) {
  struct stat facts {};
  return ::fstat(fd, &facts) == 0 && facts.st_size > 0 ? static_cast<std::size_t>(facts.st_size) : 0;
}

void register_texts() {
  ERROR_register_message(CFI_ERR_CANNOT_OPEN, "The file could not be opened");
  ERROR_register_message(CFI_ERR_NOT_REGULAR, "The file is not a regular file");
  ERROR_register_message(CFI_ERR_TOO_LARGE, "The file is too large");
  ERROR_register_message(CFI_ERR_LINE_TOO_LONG, "A line of the file is too long");
  ERROR_register_message(CFI_ERR_CANNOT_READ, "The file could not be read");
}

int refuse_file(const char *path, int code, const std::string &reason, std::string *message) {
  if (message != nullptr)
    *message = basesvc::format("File %s could not be read: %s", basesvc::printable(path).c_str(),
                               reason.c_str());
  return code;
}

int refuse_line(CFI_text_file_s &file, int code, const std::string &reason, std::string *message) {
  file.failed = true;
  if (message != nullptr)
    *message = basesvc::format("File %s, line %d: %s", basesvc::printable(file.path).c_str(),
                               file.line_number, reason.c_str());
  return code;
}

std::string too_large(std::size_t max_size) {
  return basesvc::format("it is larger than %zu bytes", max_size);
}

// Reads the next piece of the file onto the buffer; 0, or an error code.
int fill(CFI_text_file_s &file, std::string *message) {
  if (file.start > 0) {
    file.buffer.erase(0, file.start);
    file.start = 0;
  }
  const std::size_t old_size = file.buffer.size();
  // One byte past the size limit tells a file that grew while it was read.
  const std::size_t wanted = next_read_size(file.expected, file.total, file.limits.max_size);
  file.buffer.resize(old_size + wanted);
  ssize_t got = 0;
  do
    got = ::read(file.fd, file.buffer.data() + old_size, wanted);
  while (got < 0 && errno == EINTR);
  const int error = errno;
  file.buffer.resize(old_size + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
  if (got < 0)
    return refuse_line(file, CFI_ERR_CANNOT_READ, std::strerror(error), message);
  file.total += static_cast<std::size_t>(got);
  if (file.total > file.limits.max_size)
    return refuse_line(file, CFI_ERR_TOO_LARGE, too_large(file.limits.max_size), message);
  file.at_end = got == 0;
  return 0;
}

void hand_out(CFI_text_file_s &file, std::size_t end, std::size_t next, std::string *line) {
  std::string_view text(file.buffer.data() + file.start, end - file.start);
  if (text.ends_with('\r'))
    text.remove_suffix(1);
  if (line != nullptr)
    line->assign(text);
  file.start = next;
}

} // namespace

int CFI_open_regular_file(const char *path, std::size_t max_size, int *fd, std::string *message) {
  register_texts();
  *fd = -1;
  if (path == nullptr || *path == '\0')
    return refuse_file("", CFI_ERR_CANNOT_OPEN, "no file is named", message);
  // Not blocking: opening a pipe or a device could wait for ever.
  const int opened = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (opened < 0)
    return refuse_file(path, CFI_ERR_CANNOT_OPEN, std::strerror(errno), message);
  struct stat facts {};
  int code = 0;
  std::string reason;
  if (::fstat(opened, &facts) != 0) {
    code = CFI_ERR_CANNOT_OPEN;
    reason = std::strerror(errno);
  } else if (!S_ISREG(facts.st_mode)) {
    code = CFI_ERR_NOT_REGULAR;
    reason = S_ISDIR(facts.st_mode) ? "it is a directory" : "it is not a regular file";
  } else if (static_cast<std::size_t>(facts.st_size) > max_size) {
    code = CFI_ERR_TOO_LARGE;
    reason = too_large(max_size);
  }
  if (code != 0) {
    ::close(opened);
    return refuse_file(path, code, reason, message);
  }
  // Reads of a regular file wait as reads should.
  ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
  *fd = opened;
  return 0;
}

int CFI_read_whole_file(const char *path, std::size_t max_size, std::string *data, std::string *message) {
  data->clear();
  int fd = -1;
  if (const int code = CFI_open_regular_file(path, max_size, &fd, message); code != 0)
    return code;
  // One byte past the size limit tells a file that grew after it was opened.
  const std::size_t expected = size_of(fd);
  std::size_t total = 0;
  int code = 0;
  std::string reason;
  for (;;) {
    const std::size_t wanted = next_read_size(expected, total, max_size);
    data->resize(total + wanted);
    ssize_t got = 0;
    do
      got = ::read(fd, data->data() + total, wanted);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
      code = CFI_ERR_CANNOT_READ;
      reason = std::strerror(errno);
      break;
    }
    total += static_cast<std::size_t>(got);
    if (total > max_size) {
      code = CFI_ERR_TOO_LARGE;
      reason = too_large(max_size);
      break;
    }
    if (got == 0)
      break;
  }
  ::close(fd);
  data->resize(code == 0 ? total : 0);
  return code == 0 ? 0 : refuse_file(path, code, reason, message);
}

int CFI_open_text_file(const char *path, const CFI_text_limits_s &limits, CFI_text_file_s **file,
                       std::string *message) {
  *file = nullptr;
  int fd = -1;
  if (const int code = CFI_open_regular_file(path, limits.max_size, &fd, message); code != 0)
    return code;
  auto *opened = new CFI_text_file_s;
  opened->fd = fd;
  opened->path = path;
  opened->limits = limits;
  opened->expected = size_of(fd);
  *file = opened;
  return 0;
}

int CFI_read_text_line(CFI_text_file_s *file, std::string *line, std::string *message) {
  if (file == nullptr || file->failed)
    return CFI_END_OF_FILE;
  std::size_t searched = file->start;
  for (;;) {
    const std::size_t end = file->buffer.find('\n', searched);
    const bool complete = end != std::string::npos || file->at_end;
    const std::size_t stop = end != std::string::npos ? end : file->buffer.size();
    std::size_t length = stop - file->start;
    if (complete && length > 0 && file->buffer[stop - 1] == '\r')
      --length;
    // An unfinished line may still end in "\r\n": one character more may wait.
    if (length > file->limits.max_line + (complete ? 0 : 1)) {
      ++file->line_number;
      return refuse_line(*file, CFI_ERR_LINE_TOO_LONG,
                         basesvc::format("the line is longer than %zu characters", file->limits.max_line),
                         message);
    }
    if (complete) {
      if (end == std::string::npos && file->start == file->buffer.size())
        return CFI_END_OF_FILE;
      ++file->line_number;
      hand_out(*file, stop, end != std::string::npos ? end + 1 : stop, line);
      return 0;
    }
    searched = file->buffer.size() - file->start; // where the unsearched bytes lie once compacted
    if (const int code = fill(*file, message); code != 0)
      return code;
  }
}

int CFI_ask_text_line_number(const CFI_text_file_s *file) {
  return file != nullptr ? file->line_number : 0;
}

void CFI_close_text_file(CFI_text_file_s *file) {
  if (file == nullptr)
    return;
  ::close(file->fd);
  delete file;
}
