// Typed layer strings and layer-category filter texts in the Detailed
// Filtering dialog, over a part whose layer states and categories the
// input may add to: a string is taken exactly when it names a layer or a
// range within 1 to 256 or a category, and then sets just those layers;
// anything else leaves the layers as they were. No crash, no hang.
#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "modeldoc/model/layers.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_ui.h>

namespace {

constexpr const char *BASE = "part 1 work\nview 1 0 0 1000 800 work\ncategory BOLTS 5-7\n"
                             "object 10 type=3 layer=5 box=1:0,0,10,10\n";
constexpr std::size_t INPUT_LIMIT = 4096;
constexpr std::size_t MAX_MODEL_LINES = 64;
constexpr std::size_t MAX_STRINGS = 16;
constexpr std::size_t MAX_TYPED = 100; // the dialog's field holds more

void require(bool ok) {
  if (!ok)
    std::abort();
}

// Layers by number (1 to 256), a bit each.
using layer_set_t = std::bitset<LAYER_LAST + 1>;

// The selectable layers (state 2 or 3), a bit each.
layer_set_t selectable_layers() {
  int states[LAYER_LAST];
  base_Layer_AskStates(states);
  layer_set_t layers;
  for (int n = LAYER_FIRST; n <= LAYER_LAST; ++n)
    if (states[n - 1] == LAYER_STATE_SELECTABLE || states[n - 1] == LAYER_STATE_WORK)
      layers.set(static_cast<std::size_t>(n));
  return layers;
}

// The selectable layers the current context's filter enables, read from
// the filter's own bits: the check runs twice per typed string, so it asks
// no named rows of the dialog's model.
layer_set_t enabled_layers() {
  const KVUI_selection_s *context = SEL_ask_current_selection_context();
  layer_set_t on;
  if (context == nullptr)
    return on;
  for (int n = LAYER_FIRST; n <= LAYER_LAST; ++n)
    if ((context->full_filter.layers[n / 32] >> (n % 32)) & 1u)
      on.set(static_cast<std::size_t>(n));
  return on & selectable_layers();
}

// The rows the dialog's model lists say the same as the filter's bits:
// every row a selectable layer in 1 to 256, once, enabled as its bit is.
void check_layer_rows() {
  std::vector<SEL_DFIL_layer_item_s> items;
  if (!SEL_DFIL_ask_layer_items(SEL_ask_current_selection_context(), &items))
    return;
  const layer_set_t selectable = selectable_layers();
  const layer_set_t enabled = enabled_layers();
  layer_set_t listed;
  for (const SEL_DFIL_layer_item_s &item : items) {
    require(item.layer >= LAYER_FIRST && item.layer <= LAYER_LAST);
    const auto bit = static_cast<std::size_t>(item.layer);
    require(selectable.test(bit) && !listed.test(bit) && item.enabled == enabled.test(bit));
    listed.set(bit);
  }
  require(listed == selectable);
}

layer_set_t selectable_between(long first, long last) {
  int states[LAYER_LAST];
  base_Layer_AskStates(states);
  layer_set_t layers;
  for (long n = std::min(first, last); n <= std::max(first, last); ++n)
    if (states[n - 1] == LAYER_STATE_SELECTABLE || states[n - 1] == LAYER_STATE_WORK)
      layers.set(static_cast<std::size_t>(n));
  return layers;
}

// What the string must leave enabled, given what was before.
layer_set_t expected(const std::string &typed, const layer_set_t &before) {
  // The text field refuses typed text that holds a control character (a
  // tab moves the focus): the string never reaches the filter.
  if (std::any_of(typed.begin(), typed.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return before;
  long first = 0, last = 0;
  std::string category;
  switch (base_Layer_EvaluateString(typed.c_str(), &first, &last, &category)) {
  case LAYER_STRING_SINGLE:
  case LAYER_STRING_RANGE:
    if (first < LAYER_FIRST || first > LAYER_LAST || last < LAYER_FIRST || last > LAYER_LAST)
      return before;
    return selectable_between(first, last);
  case LAYER_STRING_CATEGORY: {
    std::vector<int> layers;
    base_Layer_AskCategory(category.c_str(), &layers);
    layer_set_t out;
    for (int n : layers)
      if (n >= LAYER_FIRST && n <= LAYER_LAST)
        out |= selectable_between(n, n);
    return out;
  }
  default:
    return before;
  }
}

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return lines;
}

// What an input can change beside every module without a digest (the model,
// the windowing layer and the base services among them, reset after every
// input): the selection module and its preferences, highlighting, list
// copies and mode buttons that its start sets up, the dialog and the layers
// it filters, and the graphics window's cursor, its tips and its reports
// that the dialog's loop consults, and the selection toolbar's layer box
// that follows the layers. Every other module with a digest must
// stay as a fresh session has it.
std::vector<std::string> touched() {
  return {"selection module",
          "selection preferences",
          "selection highlighting",
          "selection list copies",
          "selection toolbar modes",
          "selection ui",
          "detailed filtering dialog",
          "detailed filter layers",
          "toolbar combo boxes",
          "graphics cursor choice",
          "cursor tips",
          "graphics list reports"};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  kvui::kept_session &session = fuzz::kept_session(touched());
  fuzz::quiet_session();
  const fuzz::put_back_at_end put_back{session};
  const std::string text(reinterpret_cast<const char *>(data), std::min<std::size_t>(size, INPUT_LIMIT));
  std::string model = BASE;
  std::vector<std::string> strings;
  for (const std::string &line : lines_of(text)) {
    if (line.find('\0') != std::string::npos)
      continue;
    if ((line.rfind("layer ", 0) == 0 || line.rfind("category ", 0) == 0)) {
      if (model.size() < INPUT_LIMIT && std::count(model.begin(), model.end(), '\n') < static_cast<long>(MAX_MODEL_LINES))
        model += line + "\n";
    } else if (strings.size() < MAX_STRINGS) {
      strings.push_back(line.substr(0, MAX_TYPED));
    }
  }
  std::string error;
  if (MODEL_load_text(model.c_str(), &error) != 0 && MODEL_load_text(BASE, &error) != 0)
    return 0;
  SEL_stack_init_module();
  SEL_init_module();
  GIT_init_module();

  HL_queue_call([] { SEL_open_detailed_filtering_dialog(); }, "the dialog");
  if (!strings.empty())
    HL_queue_set_item("Filter", strings.front());
  // What the layers were before each string: asked of the dialog before
  // the first; for each later one it is what the check after the string
  // before it found, as nothing runs between the two.
  struct before_s {
    layer_set_t layers;
    bool known = false;
  };
  auto before = std::make_shared<before_s>();
  for (std::size_t i = 1; i < strings.size(); ++i) {
    const std::string typed = strings[i];
    HL_queue_call(
        [before] {
          if (!before->known)
            before->layers = enabled_layers();
          before->known = true;
        },
        "before");
    HL_queue_set_item("Range or Category", typed);
    HL_queue_call(
        [before, typed] {
          const layer_set_t now = enabled_layers();
          require(now == expected(typed, before->layers));
          before->layers = now;
        },
        "after");
  }
  HL_queue_call(
      [] {
        check_layer_rows();
        SEL_close_detailed_filtering_dialog();
        EVT_loop_set_return_value(1);
      },
      "close the dialog");
  fuzz::run_session([] {
    int response = 0;
    EVT_loop_attributes_s attributes;
    EVT_loop_init_attributes(&attributes);
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, &attributes);
  });
  return 0;
}
