// Selection steps and thumbnail lists at scale. Each case runs its work at
// 1,000 and at 100,000 objects in the same iteration, beside the plain way
// of doing the same bookkeeping (vectors and a hash set), and reports the
// cost per object, the ratio to the plain way and the growth from the small
// size to the large (flat is 1):
//   - a rectangle selection of N objects taken into the active step;
//   - preselection of N tags into a step;
//   - a thumbnail list of N items in 50 groups: inserts, then a filter rebuild.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench_pair.h"

#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_dialogs.h"
#include "kvui/session/descriptors/steps/desc_steps_internal.h"
#include "seli/model/sel_internal.h"
#include "session_reset.h"
#include <kvui/dlg_stack.h>
#include <kvui/mt.h>
#include <kvui/mt_steps.h>
#include <kvui/tnl.h>

namespace {

constexpr int SMALL = 1000;
constexpr int LARGE = 100000;
// Room for the largest case's records, so that no case pays the system's
// first touch of fresh pages.
constexpr std::size_t HEAP_HELD = std::size_t{256} << 20;

void hold_heap() {
  static const bool held = (bench::hold_heap(HEAP_HELD), true);
  (void)held;
}

// ---- A steps dialog to work in ----

void draw_nothing(tag_t, bool) {}
void set_active(DLG_cb_data_s *h, int, int step) { MT_steps_set_active_step(h, step); }

// Runs `body` with the handle of a running steps dialog (two steps).
void in_steps_dialog(const std::function<void(DLG_cb_data_s *, KVUI_selection_s *)> &body) {
  kvui_test_reset_session();
  HL_set_quit_ends_session(false);
  DLG_manager_init(10, 20, 400, 600);
  SEL_stack_init_module();
  SEL_init_module();
  MT_steps_register_functions(nullptr, nullptr, draw_nothing, nullptr, nullptr, nullptr, nullptr,
                              nullptr, set_active, nullptr);
  static KVUI_selection_s context;
  context = KVUI_selection_s{};
  SEL_set_defaults(&context, 1u << SELECT_RECT, SEL_OPT_HILITED_OK, nullptr, nullptr, nullptr);
  static UICOM_step_definition_s steps[2] = {};
  static const char *names[] = {"First", "Second"};
  for (int i = 0; i < 2; ++i) {
    steps[i].name = const_cast<char *>(names[i]);
    steps[i].num_filters = 1;
  }
  MT_item_s items[2];
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  items[0].type = MT_EXTENDED_CURSOR;
  items[0].data = &context;
  items[1].type = MT_SELECTION_STEPS;
  items[1].label = "Steps";
  items[1].steps = steps;
  items[1].num_steps = 2;
  HL_queue_call([&body] {
    DLG_cb_data_s *h = DLG_ask_cb_data(HL_dialog_on_top());
    MT_set_active_step(h, 1, 0);
    body(h, &context);
  }, "benchmark");
  HL_queue_press(HL_NAV_OK);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 4711);
  mtDialogExtended("Cue", "Steps", 2, items, &attributes);
  SEL__free_context_lists(&context);
}

void fill(SEL_list_s *list, int n) {
  SEL_initialize_selection_list(list);
  for (int t = 1; t <= n; ++t) {
    SEL_selected_object_s o{};
    SEL_initialize_selected_object(&o, static_cast<tag_t>(t), 3, 0);
    SEL_add_to_list(list, &o);
  }
}

// The plain form of a picked object: its tag and how it was picked.
struct plain_pick_s {
  tag_t tag;
  int type;
  int how;
};

std::vector<plain_pick_s> plain_fill(int n) {
  std::vector<plain_pick_s> picked;
  for (int t = 1; t <= n; ++t)
    picked.push_back({static_cast<tag_t>(t), 3, 0});
  return picked;
}

// The plain step: the objects taken into it in order, each once.
[[gnu::noinline]] void plain_take_into_step(const std::vector<plain_pick_s> &picked) {
  std::unordered_set<tag_t> seen;
  std::vector<plain_pick_s> step;
  for (const plain_pick_s &pick : picked)
    if (seen.insert(pick.tag).second)
      step.push_back(pick);
  benchmark::DoNotOptimize(step.data());
}

void BM_RectangleSelectIntoStep(benchmark::State &state) {
  hold_heap();
  in_steps_dialog([&](DLG_cb_data_s *h, KVUI_selection_s *context) {
    bench::paired_growth(
        state, SMALL, LARGE,
        [&](int n) {
          // What a rectangle over n objects leaves in the dialog's selected list.
          SEL_list_s picked;
          fill(&picked, n);
          SEL_copy_selection_list(&picked, &context->selected_list);
          context->g = SELECT_RECT;
          KVUI_DIALOG_PICK_CB_s pick{KVUI_PICK_REASON_GESTURE, context};
          MT__steps_selected_CB(nullptr, h, &pick);
          DESC_clean_selection_steps_options(h->index);
          SEL__free_list_items(&context->selected_list);
          SEL__free_list_items(&picked);
        },
        [](int n) {
          const std::vector<plain_pick_s> picked = plain_fill(n);
          const std::vector<plain_pick_s> selected = picked;
          plain_take_into_step(selected);
        });
  });
}
BENCHMARK(BM_RectangleSelectIntoStep)->Unit(benchmark::kMillisecond);

void BM_PreselectTags(benchmark::State &state) {
  hold_heap();
  in_steps_dialog([&](DLG_cb_data_s *h, KVUI_selection_s *) {
    bench::paired_growth(
        state, SMALL, LARGE,
        [&](int n) {
          SEL_list_s tags;
          fill(&tags, n);
          MT_steps_set_step_data(h, 1, &tags);
          DESC_clean_selection_steps_options(h->index);
          SEL__free_list_items(&tags);
        },
        [](int n) { plain_take_into_step(plain_fill(n)); });
  });
}
BENCHMARK(BM_PreselectTags)->Unit(benchmark::kMillisecond);

// ---- Thumbnail lists ----

constexpr int GROUPS = 50;

bool keep_even(UICOM_thumbnail_filter_action_t action, TNL_thumbnail_list_s *,
               UICOM_thumbnail_group_s ***groups, int *count, void **, UICOM_thumbnail_item_s *item,
               int *group_index) {
  if (action == UICOM_THUMBNAIL_FILTER_GROUPS) {
    auto **array = static_cast<UICOM_thumbnail_group_s **>(SM_alloc(sizeof(void *)));
    array[0] = MT_allocate_group("Even");
    *groups = array;
    *count = 1;
    return true;
  }
  *group_index = 0;
  return item->title[std::char_traits<char>::length(item->title) - 1] % 2 == 0;
}

// The plain thumbnail list: groups of items, each item its own title and
// image name; the filter makes one group of the items it keeps.
struct plain_item_s {
  std::string title;
  std::string image;
};
using plain_groups_t = std::vector<std::vector<plain_item_s>>;

[[gnu::noinline]] void plain_insert_and_filter(int n) {
  plain_groups_t groups(GROUPS);
  plain_item_s item{"item 0", "thumbnail"};
  for (int i = 0; i < n; ++i) {
    item.title[5] = static_cast<char>('0' + i % 10);
    groups[static_cast<std::size_t>(i % GROUPS)].push_back(item);
  }
  plain_groups_t even(1);
  for (const auto &group : groups)
    for (const plain_item_s &kept : group)
      if (kept.title.back() % 2 == 0)
        even[0].push_back(kept);
  benchmark::DoNotOptimize(even.data());
}

void BM_ThumbnailInsertAndFilter(benchmark::State &state) {
  hold_heap();
  kvui_test_reset_session();
  UICOM_thumbnail_list_attributes_t attr;
  MT_init_thumbnail_list_attributes(&attr, "BENCH", "Bench");
  UICOM_thumbnail_item_s *item = MT_allocate_item("item 0", "thumbnail");
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int n) {
        TNL_thumbnail_list_s *list = TNL_init_thumbnail_list(&attr);
        for (int g = 0; g < GROUPS; ++g) {
          UICOM_thumbnail_group_s *group = MT_allocate_group("group");
          TNL_insert_group(list, group, -1);
          MT_free_group(group);
        }
        for (int i = 0; i < n; ++i) {
          item->title[5] = static_cast<char>('0' + i % 10);
          TNL_insert_item(list, item, i % GROUPS, -1);
        }
        TNL_free_data_set(TNL_create_filtered_data_set(list, list->data_set, keep_even));
        TNL_delete_thumbnail_list(list);
      },
      plain_insert_and_filter);
  MT_free_item(item);
  SM_free(attr.id);
  SM_free(attr.title);
}
BENCHMARK(BM_ThumbnailInsertAndFilter)->Unit(benchmark::kMillisecond);

} // namespace
