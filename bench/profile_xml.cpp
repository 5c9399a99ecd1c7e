// Profile files at the scale of a long-used installation: a user.mtx of 20
// profiles whose bars hold 100 changed items each, in thread CPU time:
//   - reading it into the profiles beside libxml2 parsing the same file
//     into a document alone (the reader adds its walks and records), per
//     item at 100,000 items beside per item at 10,000, so that the searches
//     below each element stay linear ("growth");
//   - reading it and writing it back beside libxml2 parsing and saving the
//     document of the same file, at both sizes.
// 10,000 items is the smallest file: every profile holds whole bars of 100
// items, five of them in each of the 20 profiles.
// Files live in memory where the machine offers it, so that the disk does
// not weigh on either side. Each side pays for merging the blocks it freed
// itself (see settle_heap), never for the other side's.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <kvui/amx_profiles.h>
#include <kvui/amx_roles.h>

#include "bench_pair.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "session_reset.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/roles/amx_roles_internal.h"

namespace {

constexpr int PROFILES = 20;
constexpr int ITEMS_PER_BAR = 100;
constexpr int SMALL_ITEMS = 10'000;
constexpr int LARGE_ITEMS = 100'000;
// A request the allocator serves from its large bins: above the sizes it
// keeps per thread, below the size it maps on its own.
constexpr std::size_t SETTLE_REQUEST = 4096;

std::string folder() {
  std::error_code error;
  return std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
}

// The allocator puts off merging the small blocks a free leaves (a freed
// document is hundreds of thousands of them) until a later request for a
// large block, so that whoever asks next pays for them. Ending each side
// with such a request makes it pay for its own frees and hands the other
// side a settled heap.
void settle_heap() {
  void *large = std::malloc(SETTLE_REQUEST);
  benchmark::DoNotOptimize(large);
  std::free(large);
}

void forget_profiles() {
  kvui::amx::free_profiles();
  kvui::amx::free_repository();
}

// Profiles of `items` changed items in all, as a session would have them.
void make_profiles(int items) {
  forget_profiles();
  const int bars = items / (PROFILES * ITEMS_PER_BAR);
  for (int p = 0; p < PROFILES; ++p) {
    AMX__profile_s *profile = AMX__ask_profile(("KV_APP_" + std::to_string(p)).c_str());
    profile->custom_content = AMX__new_content(AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false);
    profile->custom_layout = AMX__new_layout();
    for (int b = 0; b < bars; ++b) {
      const std::string bar_name = "BAR_" + std::to_string(b);
      AMX__bar_content_s *bar = AMX__new_bar_content(profile->custom_content, bar_name.c_str(), AMX_LIST_TOOLBAR);
      AMX__new_bar_layout(profile->custom_layout, bar_name.c_str(), AMX_LIST_TOOLBAR);
      for (int i = 0; i < ITEMS_PER_BAR; ++i) {
        AMX__item_info_s *item = AMX__new_item_info(bar, ("ACTION_" + std::to_string(i)).c_str(), AMX_ACTION_BUTTON);
        item->index = i;
        item->visible = i % 2 == 0;
        item->title = "Title " + std::to_string(i);
        item->marks = AMX_ITEM_CHANGED_INDEX | AMX_ITEM_CHANGED_VISIBILITY | AMX_ITEM_CHANGED_TITLE;
      }
    }
  }
}

// The file of `items` items, written once per process.
const std::string &file_of(int items) {
  static std::string files[2];
  std::string &file = files[items == LARGE_ITEMS ? 1 : 0];
  if (file.empty()) {
    kvui_test_reset_session();
    make_profiles(items);
    file = folder() + "/kvui-bench-user-" + std::to_string(items) + ".mtx";
    AMX__write_profile_xml(nullptr, file.c_str());
    forget_profiles();
  }
  return file;
}

void read_profiles(const std::string &file) {
  forget_profiles();
  AMX__read_profile_xml(nullptr, file.c_str(), AMX_ORIGIN_CUSTOM);
  settle_heap();
}

void parse_alone(const std::string &file) {
  xmlDocPtr document = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
  benchmark::DoNotOptimize(document);
  xmlFreeDoc(document);
  settle_heap();
}

void BM_read_user_file(benchmark::State &state) {
  const std::string &small = file_of(SMALL_ITEMS);
  const std::string &large = file_of(LARGE_ITEMS);
  const auto file = [&](int items) { return items == SMALL_ITEMS ? small : large; };
  bench::paired_growth(
      state, SMALL_ITEMS, LARGE_ITEMS, [&](int items) { read_profiles(file(items)); },
      [&](int items) { parse_alone(file(items)); });
  forget_profiles();
}

void BM_write_user_file(benchmark::State &state) {
  const std::string &small = file_of(SMALL_ITEMS);
  const std::string &large = file_of(LARGE_ITEMS);
  const auto file = [&](int items) { return items == SMALL_ITEMS ? small : large; };
  const std::string mine = folder() + "/kvui-bench-written.mtx";
  const std::string theirs = folder() + "/kvui-bench-saved.xml";
  bench::paired_growth(
      state, SMALL_ITEMS, LARGE_ITEMS,
      [&](int items) {
        read_profiles(file(items));
        AMX__write_profile_xml(nullptr, mine.c_str());
        settle_heap();
      },
      [&](int items) {
        xmlDocPtr document = xmlReadFile(file(items).c_str(), nullptr, XML_PARSE_NONET);
        xmlSaveFile(theirs.c_str(), document);
        xmlFreeDoc(document);
        settle_heap();
      });
  forget_profiles();
  std::filesystem::remove(mine);
  std::filesystem::remove(theirs);
}

BENCHMARK(BM_read_user_file)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_write_user_file)->Unit(benchmark::kMillisecond);

} // namespace
