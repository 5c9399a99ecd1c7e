// Environment variables.
#include <cstdlib>

#include "basesvc/env.h"

const char *ENV_translate_variable(const char *name) {
  return name ? std::getenv(name) : nullptr;
}

bool ENV_is_set(const char *name) { return ENV_translate_variable(name) != nullptr; }
