// Folded menus through the host: the record of commands chosen in menus
// outlives the session, so a second session shows the used entry unfolded.
#include <gtest/gtest.h>

#include "host_runs.h"
#include "temp_dir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Every run gets record_dir through KVII_VELK_MRU_DIR. Both sessions of the test therefore share
// one record of menu choices, the velk_mru.txt read below.
std::string run_folding(const std::filesystem::path &record_dir) {
  return run_host(example("folding.kvs"), "KVII_VELK_MRU_DIR=" + record_dir.string()).output;
}

// The File menu as the first "showmenu" printed it.
std::string first_file_menu(const std::string &output) {
  // The slice runs from the File header up to the Help header. If either header is missing, it is
  // an empty string, so the comparison fails and prints the whole output.
  const std::size_t start = output.find("host:   &File\n");
  const std::size_t end = output.find("host:   &Help", start);
  return start == std::string::npos || end == std::string::npos ? "" : output.substr(start, end - start);
}

} // namespace

// In the first session Export sits behind "... more". Choosing it from the menu records
// FOLD_FILE_EXPORT, while Save, reached by Ctrl+S, leaves no entry. The second session reads that
// record and shows Export.
TEST(HostFolding, AnEntryUsedInOneSessionIsUnfoldedInTheNext) {
  const temp_dir scratch;
  const std::filesystem::path &dir = scratch.path();

  const std::string first = run_folding(dir);
  EXPECT_EQ(first_file_menu(first), "host:   &File\n"
                                    "host:     &New    Ctrl+N\n"
                                    "host:     &Save    Ctrl+S\n"
                                    "host:     ... more\n")
      << first;
  EXPECT_NE(first.find("host: the part is saved"), std::string::npos) << "Ctrl+S runs Save\n" << first;
  EXPECT_NE(first.find("host: the part is exported"), std::string::npos) << first;

  std::ifstream record(dir / "velk_mru.txt");
  std::stringstream text;
  text << record.rdbuf();
  EXPECT_NE(text.str().find("FOLD_FILE_EXPORT"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("FOLD_FILE_SAVE"), std::string::npos)
      << "a key press is not a choice made in a menu\n" << text.str();

  // This run reads the velk_mru.txt the first run wrote in the same folder, so Export now stands
  // between Save and "... more".
  const std::string second = run_folding(dir);
  EXPECT_EQ(first_file_menu(second), "host:   &File\n"
                                     "host:     &New    Ctrl+N\n"
                                     "host:     &Save    Ctrl+S\n"
                                     "host:     &Export...\n"
                                     "host:     ... more\n")
      << second;
}
