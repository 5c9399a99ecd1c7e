// The system services' listing device: the user interface's procedures.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "basesvc/files/uistubs.h"

namespace {

struct device_s {
  std::mutex lock;
  bool set = false;
  UISTUBS_list_device_procs_s procs{};
};

device_s &device() {
  // Made on first use and never freed, so the device stays usable while other statics are being
  // destroyed.
  static auto *all = new device_s;
  return *all;
}

} // namespace

void UISTUBS_set_list_device_procs(const UISTUBS_list_device_procs_s *procs) {
  device_s &d = device();
  std::lock_guard guard(d.lock);
  d.set = procs != nullptr;
  // A null table clears both the flag and every procedure, so every later call reports no list
  // device.
  d.procs = procs != nullptr ? *procs : UISTUBS_list_device_procs_s{};
}

bool UISTUBS_ask_list_device_procs(UISTUBS_list_device_procs_s *out) {
  device_s &d = device();
  std::lock_guard guard(d.lock);
  if (out != nullptr)
    *out = d.procs;
  return d.set;
}

int listUIprintf(const char *format, ...) {
  UISTUBS_list_device_procs_s procs{};
  if (!UISTUBS_ask_list_device_procs(&procs) || procs.write == nullptr || format == nullptr)
    return UISTUBS_NO_LIST_DEVICE;
  char text[UISTUBS_PRINTF_SIZE];
  va_list args;
  va_start(args, format);
  // Text longer than UISTUBS_PRINTF_SIZE - 1 bytes is cut short by vsnprintf.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::size_t length = std::strlen(text);
  // The text's own final line end does not make one more line.
  if (length > 0 && text[length - 1] == '\n')
    text[--length] = '\0';
  // With "a\n" the procedure gets "a" and length 1; "" gives length 0.
  return procs.write(text, static_cast<int>(length));
}

int listUIclear() {
  UISTUBS_list_device_procs_s procs{};
  if (!UISTUBS_ask_list_device_procs(&procs) || procs.close == nullptr)
    return UISTUBS_NO_LIST_DEVICE;
  procs.close();
  return 0;
}

int listUIsaveListing(const char *file) {
  UISTUBS_list_device_procs_s procs{};
  if (!UISTUBS_ask_list_device_procs(&procs) || procs.save == nullptr)
    return UISTUBS_NO_LIST_DEVICE;
  return procs.save(file);
}
