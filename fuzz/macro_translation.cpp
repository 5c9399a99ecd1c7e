// Macro files of versions 1.0 and 1.1 opened for playback, which has them
// translated to the newer line syntax first. The files are outside input
// (old, hand-edited, cut short), so the translation either yields lines
// whose header the reader takes, or fails as a whole: never a crash, an
// overrun, a scratch buffer or a saved copy left behind, or a file record
// kept on the stack.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "basesvc/errors/error.h"
#include "basesvc/files/fm.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/macro_files.h>
#include <kvui/macro_settings.h>
#include <kvui/mt_boxes.h>

namespace {

// The first byte of an input: which header the rest follows, and whether
// the translation is kept.
constexpr std::uint8_t VERSION_1_0_BIT = 1;
constexpr std::uint8_t RAW_BIT = 2; // the input is the whole file, header and all
constexpr std::uint8_t KEEP_BIT = 4;

std::string old_header(bool first_version) {
  return std::string("KV 1.1\nMacro File: input.macro\n") + (first_version ? "Macro Version 1.00\n" : "Macro Version 1.10\n") +
         "Created by someone on Mon Jan  5 09:00:00 1998\nPart Name Display Style: FILE_NAME\n" +
         (first_version ? "Selection Parameters 1 0 5.000000\n" : "Selection Parameters 1 0 5.000000 1\n") +
         "Display Parameters 1 10 8 0 0 640 512\n*****************\n";
}

const std::filesystem::path &kept_dir() {
  static const std::filesystem::path made = [] {
    const std::filesystem::path dir = fuzz::scratch_dir() / "kept";
    std::filesystem::create_directories(dir);
    setenv("KVII_TMP_DIR", dir.c_str(), 1);
    return dir;
  }();
  return made;
}

[[noreturn]] void finding(const char *what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  kvui::kept_session &session = fuzz::kept_session({"file boxes"});
  fuzz::quiet_session();
  const fuzz::put_back_at_end put_back{session};
  HL_set_output([](const std::string &) {});
  MT__set_ui_up(true);
  const std::uint8_t choice = data[0];
  const bool raw = (choice & RAW_BIT) != 0;
  const std::string body(reinterpret_cast<const char *>(data + 1), size - 1);
  const std::string text = raw ? body : old_header((choice & VERSION_1_0_BIT) != 0) + body;
  const std::string path = (fuzz::scratch_dir() / "input.macro").string();
  std::FILE *out = std::fopen(path.c_str(), "wb");
  if (out == nullptr)
    return 0;
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  const std::filesystem::path &kept = kept_dir();
  MACRO_set_save_translated_file((choice & KEEP_BIT) != 0);
  const int units = FM_ask_unit_count();
  char name[FM_MAX_SPEC + 1] = {};
  std::snprintf(name, sizeof name, "%s", path.c_str());
  HL_queue_answer("OK");
  const bool opened = MACRO__open_file(name, MACRO_KIND_MACRO, true);
  const std::string log = ERROR_take_captured_log();
  if (opened) {
    const MACRO_file_s *file = MACRO__ask_top_file();
    if (file == nullptr)
      finding("an opened file has no record");
    if (file->translated && FM_ask_unit_count() != units + 1)
      finding("a translation is held in other than one scratch buffer");
    if (!raw && !file->translated)
      finding("an older file played untranslated");
  } else if (!raw && log.find("Macro translation failed in ") == std::string::npos) {
    // The header before the input is sound: only the translation may fail.
    finding("the header reader refused a translation");
  }
  MACRO__reset_file_stack();
  if (FM_ask_unit_count() != units)
    finding("a scratch buffer was left open");
  if (MACRO__ask_file_count() != 0)
    finding("a file record was left on the stack");
  std::error_code ignored;
  for (const auto &entry : std::filesystem::directory_iterator(kept, ignored))
    std::filesystem::remove(entry.path(), ignored);
  MACRO_set_save_translated_file(false);
  HL_run_pending();
  fuzz::end_input();
  return 0;
}
