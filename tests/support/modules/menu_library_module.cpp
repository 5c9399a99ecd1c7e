// A user-function library as menu buttons load it: each entry notes the
// file specification it was given (the button's name) in the environment,
// where the test reads it back.
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int qjusr(const char *file_spec, int *response) {
  *response = 0;
  ::setenv("KVUI_TEST_QJUSR", file_spec != nullptr ? file_spec : "(null)", 1);
  return 0;
}

extern "C" __attribute__((visibility("default"))) int qjsta(const char *file_spec, int *response) {
  *response = 0;
  ::setenv("KVUI_TEST_QJSTA", file_spec != nullptr ? file_spec : "(null)", 1);
  return 0;
}
