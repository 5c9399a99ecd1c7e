// A site's user-function library as user exits load it: the entry of the
// retrieve exit answers a response and a status taken from the file
// specification's length, so a test sees both came through.
#include <cstring>

extern "C" __attribute__((visibility("default"))) int qjget(const char *file_spec, int *response) {
  *response = 7;
  return file_spec != nullptr ? static_cast<int>(std::strlen(file_spec)) : -1;
}

// The start-up entry an application's library runs when it is loaded.
extern "C" __attribute__((visibility("default"))) int qjsta(const char *, int *response) {
  *response = 0;
  return 0;
}
