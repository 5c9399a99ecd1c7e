/*
 * Keeps named files of 64-bit records in memory, opened through integer handles. Mode 1 creates or
 * empties a file for writing, and mode 0 opens an existing one for reading from its first record.
 * Handles count up from 1, so 0 always means failure, and each handle either writes or reads.
 */
#include "basesvc/files/recfile.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MAX_NAME = 32;

struct open_s {
  std::string name;
  bool writing = false;
  std::size_t next = 0;
};

struct state_s {
  std::map<std::string, std::vector<std::int64_t>> files;
  std::map<int, open_s> open;
  int last_handle = 0;
};
state_s s;

open_s *opened(int handle) {
  auto it = s.open.find(handle);
  return it == s.open.end() ? nullptr : &it->second;
}

} // namespace

int RECF_open(const char *name, int mode) {
  if (name == nullptr || *name == '\0' || std::strlen(name) > MAX_NAME || (mode != 0 && mode != 1))
    return 0;
  if (mode == 0 && s.files.count(name) == 0)
    return 0;
  if (mode == 1)
    s.files[name].clear();
  // Handles share each file's records by name: two writers interleave their appends, and a reader
  // also sees records written after it opened.
  s.open[++s.last_handle] = open_s{name, mode == 1, 0};
  return s.last_handle;
}

bool RECF_write(int handle, std::int64_t value) {
  open_s *o = opened(handle);
  if (o == nullptr || !o->writing)
    return false;
  s.files[o->name].push_back(value);
  return true;
}

bool RECF_read(int handle, std::int64_t *value) {
  open_s *o = opened(handle);
  if (o == nullptr || o->writing || value == nullptr)
    return false;
  const std::vector<std::int64_t> &records = s.files[o->name];
  // Reading past the last record returns false and leaves the position where it is.
  if (o->next >= records.size())
    return false;
  *value = records[o->next++];
  return true;
}

void RECF_close(int handle) { s.open.erase(handle); }

void RECF__reset_for_tests() { s = state_s{}; }
