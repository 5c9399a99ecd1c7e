// The start-up read of the site's registry workspaces: 100 workspace files
// of 200 values each (a site with many applications), loaded into the
// default workspace and dumped to the system log, as every session start
// does. The baseline reads the same files with stdio and splits each value
// line at its "=" into a map ("ratio"). From 1,000 values (5 files) to
// 100,000 (500 files) the cost of a value stays flat ("growth").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg_workspace.h"
#include "bench_pair.h"
#include "kvui/toolkit/window_layout/layui_internal.h"
#include "session_reset.h"

namespace fs = std::filesystem;

namespace {

constexpr int VALUES_PER_FILE = 200;

fs::path make_site(int files) {
  const fs::path site = fs::temp_directory_path() / ("kvui-bench-rws-" + std::to_string(::getpid()) +
                                                     "-" + std::to_string(files));
  fs::remove_all(site);
  fs::create_directories(site);
  for (int f = 0; f < files; ++f) {
    std::ofstream out(site / ("app" + std::to_string(f) + ".rws"));
    out << "KVUI registry 1\n[\"HKEY_CURRENT_USER\\\\Software\\\\Velk\\\\current\\\\App" << f << "\"]\n";
    for (int v = 0; v < VALUES_PER_FILE; ++v)
      out << "\"Value " << v << "\"=string:\"" << f << "," << v << "x600+10+20\"\n";
    out << "KVUI registry end\n";
  }
  return site;
}

void plain_read(const fs::path &site, std::map<std::string, std::string> &values) {
  for (const auto &entry : fs::directory_iterator(site)) {
    std::FILE *in = std::fopen(entry.path().c_str(), "r");
    char line[1024];
    while (in != nullptr && std::fgets(line, sizeof line, in) != nullptr) {
      const std::string text = line;
      const std::size_t equals = text.find('=');
      if (equals != std::string::npos)
        values[text.substr(0, equals)] = text.substr(equals + 1);
    }
    if (in != nullptr)
      std::fclose(in);
  }
}

constexpr int SMALL_VALUES = 1000, LARGE_VALUES = 100000;

void BM_default_workspace(benchmark::State &state) {
  const fs::path small_site = make_site(SMALL_VALUES / VALUES_PER_FILE);
  const fs::path large_site = make_site(LARGE_VALUES / VALUES_PER_FILE);
  const auto site_of = [&](int values) { return values == SMALL_VALUES ? small_site : large_site; };
  kvui_test_reset_session();
  ERROR_capture_log(true);
  std::map<std::string, std::string> values;
  bench::paired_growth(
      state, SMALL_VALUES, LARGE_VALUES,
      [&](int count) {
        setenv(LAYUI_DEFAULT_MENU_DIR_VARIABLE, site_of(count).c_str(), 1);
        REG__reset_workspaces();
        kvui::layui::LAYUI__create_default_workspace();
        benchmark::DoNotOptimize(ERROR_take_captured_log());
      },
      [&](int count) {
        values.clear();
        plain_read(site_of(count), values);
        benchmark::DoNotOptimize(values.size());
      });
  unsetenv(LAYUI_DEFAULT_MENU_DIR_VARIABLE);
  fs::remove_all(small_site);
  fs::remove_all(large_site);
}

} // namespace

BENCHMARK(BM_default_workspace)->Unit(benchmark::kMillisecond);
