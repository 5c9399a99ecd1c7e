// Small macro files for tests of the components that record and play: a
// recording into a scratch folder, read back as the user finds it, and
// small files played through the library's own start and stop.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include "kvui/macro/control/macro_control_internal.h"
#include "macro_header.h"
#include "temp_dir.h"
#include <kvui/macro.h>
#include <kvui/macro_control.h>

class macro_files {
public:
  macro_files() = default;
  macro_files(const macro_files &) = delete;
  macro_files &operator=(const macro_files &) = delete;
  ~macro_files() {
    if (MACRO_isRecord())
      MACRO_abort_record();
    MACRO_abort_playback();
  }

  // Starts recording into a new file of the folder, the dialogs not reset.
  bool record() {
    path_ = (dir_.path() / ("recorded-" + std::to_string(++count_) + ".macro")).string();
    return MACRO__start_record(path_.c_str(), false);
  }

  // Stops the recording and answers the instruction lines written after the
  // header block, each ended by a line feed.
  std::string stop() {
    MACRO_abort_record();
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line) && line != HEADER_END) {
    }
    std::ostringstream lines;
    while (std::getline(in, line))
      lines << line << '\n';
    return lines.str();
  }

  // The lines recorded so far; recording goes on into a new file.
  std::string take() {
    std::string lines = stop();
    record();
    return lines;
  }

  // Plays `lines` after the header of `version`; false when the file could
  // not be started.
  bool play(const std::string &lines, const std::string &version = "Macro Version 7.50") {
    const auto file = dir_.write("played-" + std::to_string(++count_) + ".macro",
                                 macro_header(version) + lines);
    return MACRO__start_playback(file.string().c_str());
  }

  const temp_dir &dir() const { return dir_; }

private:
  static constexpr const char *HEADER_END = "*****************";
  temp_dir dir_;
  std::string path_;
  int count_ = 0;
};
