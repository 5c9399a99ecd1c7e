// Environment variables.
#include <cstdlib>

#include "basesvc/env.h"

const char *ENV_translate_variable(const char *name) {
  return name ? std::getenv(name) : nullptr;
}

bool ENV_is_set(const char *name) { return ENV_translate_variable(name) != nullptr; }

#ifndef BASESVC_VERSION
#define BASESVC_VERSION "0"
#endif
const char *ENV_ask_version(bool long_text) {
  static const char *const short_text = "V" BASESVC_VERSION;
  static const char *const full_text = "V" BASESVC_VERSION " (built with " __VERSION__ ")";
  return long_text ? full_text : short_text;
}
