// The header block a macro file begins with, as the recorder writes it, for
// tests that play small macro files.
#pragma once
#include <string>

// `version` and `lines` replace the version line and the two parameter lines.
inline std::string macro_header(const std::string &version = "Macro Version 7.50",
                                const std::string &lines = "Selection Parameters 0 0 0.000000 0\n"
                                                           "Display Parameters 1 2 3 4 5 6 7\n") {
  return "KV 1.0\nMacro File: test.macro\n" + version +
         "\nMacro List Language and Codeset: english 0\nCreated by someone on today\n"
         "Part Name Display Style: FILE_NAME\n" +
         lines + "*****************\n";
}
