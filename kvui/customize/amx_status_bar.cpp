// The command model's status bar as the prompt and status lines and the
// progress meter mirror into it. It exists once the customization manager
// has created it; until then every operation does nothing.
#include <optional>
#include <string>

#include <kvui/amx.h>
#include <kvui/desc.h>
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"

namespace {

std::optional<AMX_status_bar_state_s> g_bar;

std::string translated(const char *text, bool translate) {
  if (text == nullptr)
    return {};
  return translate ? DESC_translate_string(text) : text;
}

} // namespace

void AMX_status_bar_set_message(int area, const char *text, bool translate) {
  if (!g_bar || (area != 0 && area != 1))
    return;
  g_bar->lines[area] = translated(text, translate);
}

void AMX_status_bar_show_progress(bool show) {
  if (g_bar)
    g_bar->progress_shown = show;
}

void AMX_status_bar_hide_progress() {
  if (g_bar)
    g_bar->progress_shown = false;
}

const char *AMX_status_bar_set_progress_text(const char *text, bool translate) {
  if (!g_bar)
    return nullptr;
  g_bar->progress_text = translated(text, translate);
  return g_bar->progress_text.c_str();
}

void AMX_status_bar_set_progress_range(int minimum, int maximum) {
  if (!g_bar)
    return;
  g_bar->progress_min = minimum;
  g_bar->progress_max = maximum;
}

void AMX_status_bar_set_progress_pos(int position) {
  if (g_bar)
    g_bar->progress_pos = position;
}

void AMX__show_record_indicator(const char *file) {
  if (g_bar)
    g_bar->record_indicator = file != nullptr ? file : "";
}

void AMX__hide_record_indicator() {
  if (g_bar)
    g_bar->record_indicator.clear();
}

void AMX__create_status_bar() {
  if (!g_bar)
    g_bar.emplace();
}

bool AMX__status_bar_exists() { return g_bar.has_value(); }

AMX_status_bar_state_s AMX__ask_status_bar_state() { return g_bar.value_or(AMX_status_bar_state_s{}); }

void AMX__reset_status_bar_for_tests() { g_bar.reset(); }

namespace {
const kvui::session_registration session_registration{"status bar", AMX__reset_status_bar_for_tests};
} // namespace
