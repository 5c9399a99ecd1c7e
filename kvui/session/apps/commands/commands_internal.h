// What the command wrappers and the error display share.
#pragma once
#include <string>

#include "basesvc/errors/error.h"

namespace kvui::app {

// The last failure of a command run through the wrappers.
struct failure_s {
  int code = 0;
  std::string file;
  int line = 0;
  std::string text;
};
void record_failure(const ERROR_exception_s &error);
const failure_s &last_failure();
// Forgets the kept failure (a new command starts).
void forget_failure();

// The catalogue's text of a code, or "Unknown Error (<code>)" with a log
// line when it has none.
std::string decoded_or_unknown(int code);

} // namespace kvui::app
