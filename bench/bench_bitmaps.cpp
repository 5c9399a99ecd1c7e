// High-quality bitmaps at a site's scale: the index over 1,000 and 10,000
// bitmap files and 20 archives, built once, against a plain walk of the
// same directories into a hash set; and a toolbar's burst of 1,000 icon
// loads from sites of 1,000 and 10,000 files against reading the same
// number of files directly. The counters show the cost per file or load,
// its ratio to the baseline, its growth with the site and how often the
// index was built for a site (once: a repeated load must not walk the
// directories again). 10,000 files is the largest site: more bitmaps than
// an installation carries, and each is a file the bench writes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <unordered_set>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "bench_pair.h"
#include "bitmap_archive_writer.h"
#include "session_reset.h"
#include <kvui/kvui_bitmap.h>

namespace fs = std::filesystem;

namespace {

constexpr int ARCHIVES = 20;
constexpr int SMALL_SITE = 1000, LARGE_SITE = 10000;
constexpr int BITMAPS_PER_ARCHIVE = 50;

// A bitmap search place filled once per size.
struct site_s {
  fs::path root;
  std::vector<std::string> icons; // names a toolbar loads
};

std::vector<unsigned char> icon_bytes(int i) {
  std::vector<unsigned char> bytes(1024);
  for (std::size_t b = 0; b < bytes.size(); ++b)
    bytes[b] = static_cast<unsigned char>((b * 7 + static_cast<std::size_t>(i)) & 0xFF);
  return bytes;
}

site_s make_site(int files) {
  site_s site;
  site.root = fs::temp_directory_path() / ("kvui-bench-bitmaps-" + std::to_string(files));
  fs::remove_all(site.root);
  fs::create_directories(site.root);
  for (int i = 0; i < files; ++i) {
    const std::vector<unsigned char> bytes = icon_bytes(i);
    std::ofstream(site.root / ("icon" + std::to_string(i) + ".bmp"), std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  for (int a = 0; a < ARCHIVES; ++a) {
    std::vector<bitmap_archive_entry_s> entries;
    for (int i = 0; i < BITMAPS_PER_ARCHIVE; ++i)
      entries.push_back({"packed" + std::to_string(a) + "_" + std::to_string(i), icon_bytes(i)});
    write_bitmap_archive((site.root / ("set" + std::to_string(a) + ".bma")).string(), entries);
  }
  for (int i = 0; i < 1000; ++i)
    site.icons.push_back(i % 2 == 0 ? "icon" + std::to_string((i * 37) % files)
                                    : "packed" + std::to_string(i % ARCHIVES) + "_" + std::to_string(i % BITMAPS_PER_ARCHIVE));
  return site;
}

void use_site(const site_s &site) {
  setenv(KVUI_BITMAP_PATH_VARIABLE, site.root.c_str(), 1);
  unsetenv(KVUI_APPLICATION_DIR_VARIABLE);
  unsetenv(KVUI_ROOT_DIR_VARIABLE);
}

bool load(const std::string &name) {
  int length = 0;
  unsigned char *bytes = nullptr;
  const bool found = KVUI_load_high_quality_bitmap(name.c_str(), &length, &bytes);
  SM_free(bytes);
  return found;
}

int index_builds(const std::string &log) {
  int n = 0;
  for (std::size_t at = log.find("Found "); at != std::string::npos; at = log.find("Found ", at + 1))
    ++n;
  return n;
}

void BM_IndexBuild(benchmark::State &state) {
  const site_s small = make_site(SMALL_SITE), large = make_site(LARGE_SITE);
  const auto site = [&](int files) -> const site_s & { return files == SMALL_SITE ? small : large; };
  ERROR_capture_log(true);
  bench::paired_growth_of(
      state, SMALL_SITE, LARGE_SITE, [](int files) { return files + ARCHIVES * BITMAPS_PER_ARCHIVE; },
      [&](int files) {
        use_site(site(files));
        kvui_test_reset_session();
        benchmark::DoNotOptimize(load("icon0"));
        KVUI_lock_bitmap_archives(false);
      },
      [&](int files) {
        std::unordered_set<std::string> names;
        names.reserve(512);
        for (const auto &entry : fs::directory_iterator(site(files).root))
          if (entry.path().extension() == ".bmp")
            names.insert(entry.path().stem().string());
        benchmark::DoNotOptimize(names.size());
      });
  ERROR_capture_log(false);
  fs::remove_all(small.root);
  fs::remove_all(large.root);
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);

void BM_ToolbarIconLoads(benchmark::State &state) {
  const site_s small = make_site(SMALL_SITE), large = make_site(LARGE_SITE);
  ERROR_capture_log(true);
  // What an earlier case left in the captured log is not this one's.
  ERROR_take_captured_log();
  int sites = 0, builds = 0;
  std::vector<char> buffer(1024);
  bench::sized_pair(
      state, SMALL_SITE, LARGE_SITE, [](int) { return 1000; },
      [&](int files) {
        const site_s &site = files == SMALL_SITE ? small : large;
        use_site(site);
        builds += index_builds(ERROR_take_captured_log());
        kvui_test_reset_session();
        ERROR_capture_log(true);
        ++sites;
        auto library = [&site] {
          for (const std::string &icon : site.icons)
            benchmark::DoNotOptimize(load(icon));
          KVUI_lock_bitmap_archives(false); // the idle moment after the burst
        };
        auto baseline = [&site, &buffer, files] {
          // The same number of plain file reads.
          for (std::size_t i = 0; i < site.icons.size(); ++i) {
            const std::string icon = "icon" + std::to_string(i * 37 % static_cast<std::size_t>(files));
            std::FILE *file = std::fopen((site.root / (icon + ".bmp")).c_str(), "rb");
            if (file != nullptr) {
              benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
              std::fclose(file);
            }
          }
        };
        return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
      });
  builds += index_builds(ERROR_take_captured_log());
  state.counters["index_builds_per_site"] = sites > 0 ? static_cast<double>(builds) / sites : 0;
  ERROR_capture_log(false);
  fs::remove_all(small.root);
  fs::remove_all(large.root);
}
BENCHMARK(BM_ToolbarIconLoads)->Unit(benchmark::kMillisecond);

} // namespace
