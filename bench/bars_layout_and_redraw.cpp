// Costs that grow with the size of what the user sees, each per control or
// field at two sizes ("growth") beside a plain form of the same work
// ("ratio"): laying out a form of N stacked controls (with stretch, limits
// and equal-width groups of 20) at N = 40 and 400 (the most a form holds)
// beside a plain stacking of N rectangles; the same forms as one
// equal-width group beside a plain stacking that gives every rectangle the
// group's widest width; and one redraw of the display with 10 and 100
// graphics-window input fields (more than a command shows) beside a plain
// walk over as many records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "bench_pair.h"
#include "headless/headless.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "rendersvc/dss.h"
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/evt.h>
#include <kvui/mt.h>
#include <kvui/mt_gwif.h>
#include <kvui/uitools.h>

namespace {

using namespace Tarvex::UITools;

void start_session() {
  static bool started = false;
  if (started)
    return;
  started = true;
  HL_install();
  MT_init_module();
  DLG_manager_init(0, 0, 1280, 1024);
  DLG_set_current_to_top();
}

class BenchControl : public DESCControl {
public:
  BenchControl(KVUI_descriptor_s *desc, int index) : DESCControl(desc), index_(index) {
    desc->control = this;
  }
  void GetBounds(Rect *rect) override { *rect = bounds_; }
  void SetBounds(Rect *rect) override { bounds_ = *rect; }
  int GetPreferredWidth() override { return 60 + index_ % 7 * 5; }
  int GetPreferredHeight() override { return 21; }
  bool IsVisible() override { return true; }
  bool CanStretch() override { return index_ % 5 == 0; }
  bool GetStretchFactors(int *horizontal, int *vertical) override {
    if (index_ % 5 != 0)
      return false;
    *horizontal = 1;
    *vertical = index_ % 10 == 0 ? 1 : 0;
    return true;
  }
  bool GetMinRect(Rect *rect) override {
    rect->SetRect(0, 0, 40, 18);
    return true;
  }
  bool GetMaxRect(Rect *rect) override {
    rect->SetRect(0, 0, 400, 60);
    return true;
  }

private:
  int index_;
  Rect bounds_;
};

class BenchParent : public DESCControlParent {
public:
  BenchParent(int dialog, KVUI_descriptor_s *first, KVUI_descriptor_s *last)
      : dialog_(dialog), first_(first), last_(last) {}
  DESCLayout *CreateLayout() override { return new DESCFormLayout(dialog_, GetChildControls(), -1); }
  KVUI_descriptor_s *GetFirstDescriptor() override { return first_; }
  KVUI_descriptor_s *GetLastDescriptor() override { return last_; }
  void adopt() { AssignControlParent(); }

private:
  int dialog_;
  KVUI_descriptor_s *first_;
  KVUI_descriptor_s *last_;
};

// A dialog of N integer items whose widths are equal in groups of `group`.
int make_form(int n, int group = 20) {
  const int dialog = DLG__take_header_for_id(DLG_NULL_DIALOG_ID, false, n, 0);
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  DESC_alloc_descriptors(h, n);
  DLG__init_header_for_reuse(h);
  h->constructing = 1;
  for (int i = 0; i < n; ++i)
    DESC_build_simple_descriptor(KVUI_INTEGER, nullptr, "item", nullptr, dialog, i);
  for (int i = 0; i < n; ++i)
    h->descriptors[i].equal_width_index = (i % group == group - 1 || i + 1 == n) ? -1 : i + 1;
  return dialog;
}

// Lays out the form of `n` controls once with fresh controls.
Rect lay_out_form(int dialog, int n) {
  KVUI_descriptor_s *descs = DLG__ask_header(dialog)->descriptors;
  for (int i = 0; i < n; ++i)
    new BenchControl(&descs[i], i);
  BenchParent parent(dialog, &descs[0], &descs[n - 1]);
  parent.adopt();
  Rect form;
  parent.ComputePreferredBounds(&form);
  form.SetWidth(form.Width() + 100);
  form.SetHeight(form.Height() + 200);
  parent.DoLayout(&form);
  for (int i = 0; i < n; ++i)
    descs[i].control = nullptr;
  return form;
}

constexpr int SMALL_FORM = 40, LARGE_FORM = 400;

// The plain stacking of `n` rectangles of the controls' preferred sizes;
// with `equal` every one takes the widest width.
void plain_stack(std::vector<Rect> *plain, int n, bool equal) {
  int widest = 0;
  if (equal)
    for (int i = 0; i < n; ++i)
      widest = std::max(widest, 60 + i % 7 * 5);
  int y = 2;
  for (int i = 0; i < n; ++i) {
    (*plain)[static_cast<std::size_t>(i)] = Rect(2, y, 2 + (equal ? widest : 60 + i % 7 * 5), y + 21);
    y += 23;
  }
  benchmark::DoNotOptimize(plain->data());
}

void BM_FormLayoutPerControl(benchmark::State &state) {
  start_session();
  const int small_form = make_form(SMALL_FORM), large_form = make_form(LARGE_FORM);
  Rect laid_out;
  std::vector<Rect> plain(LARGE_FORM);
  bench::paired_growth(
      state, SMALL_FORM, LARGE_FORM,
      [&](int n) { laid_out = lay_out_form(n == SMALL_FORM ? small_form : large_form, n); },
      [&](int n) { plain_stack(&plain, n, false); });
  benchmark::DoNotOptimize(laid_out);
}
BENCHMARK(BM_FormLayoutPerControl);

// One equal-width group as long as the form: 400 controls against 40.
void BM_OneEqualWidthGroupPerControl(benchmark::State &state) {
  start_session();
  const int small_form = make_form(SMALL_FORM, SMALL_FORM), large_form = make_form(LARGE_FORM, LARGE_FORM);
  Rect laid_out;
  std::vector<Rect> plain(LARGE_FORM);
  bench::paired_growth(
      state, SMALL_FORM, LARGE_FORM,
      [&](int n) { laid_out = lay_out_form(n == SMALL_FORM ? small_form : large_form, n); },
      [&](int n) { plain_stack(&plain, n, true); });
  benchmark::DoNotOptimize(laid_out);
}
BENCHMARK(BM_OneEqualWidthGroupPerControl);

// N integer input fields at model points, shown; their identifiers are
// distinct for every N so that two sets may be made one after the other.
std::vector<void *> make_fields(int n) {
  static int values[1024];
  std::vector<void *> fields;
  for (int i = 0; i < n; ++i) {
    MT_item_s item;
    MT_initialize_item(&item);
    item.type = MT_INTEGER;
    item.label = "Value";
    item.data = &values[i];
    GWIF_attributes_s attributes;
    MT_gwif_init_attributes(&attributes, 9000u + static_cast<unsigned>(i) + 100u * static_cast<unsigned>(n));
    MT_gwif_position_s position;
    const double point[3] = {1.0 * i, 2.0 * i, 0.0};
    const int offset[2] = {0, 0};
    MT_gwif_init_pos_for_absolute(&position, point, 0, offset);
    fields.push_back(MT_gwif_create(1, &item, &attributes, &position, true, nullptr));
  }
  return fields;
}

// Deleted fields' dialogs go at the next pass of the event loop: one pass
// is run so that they do not pile up between runs.
void delete_fields(const std::vector<void *> &fields) {
  for (void *field : fields)
    MT_gwif_delete(field);
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "return");
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
}

void BM_RedrawPerInputField(benchmark::State &state) {
  constexpr int FEW_FIELDS = 10, MANY_FIELDS = 100;
  start_session();
  std::vector<void *> fields;
  struct plain_s {
    int bits = 31;
    int x = 0;
    bool shown = true;
  };
  std::vector<plain_s> plain;
  bench::sized_pair(state, FEW_FIELDS, MANY_FIELDS, [](int n) { return n; }, [&](int n) {
    delete_fields(fields);
    fields = make_fields(n);
    plain.assign(static_cast<std::size_t>(n), plain_s{});
    auto library = [] { DSS_REFRSH_refresh_display(); };
    auto baseline = [&] {
      for (plain_s &p : plain)
        p.bits &= ~2;
      for (plain_s &p : plain) {
        p.x += 1;
        p.bits |= 2;
        p.shown = p.bits == 31;
      }
      benchmark::DoNotOptimize(plain.data());
    };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  delete_fields(fields);
}
BENCHMARK(BM_RedrawPerInputField);

} // namespace
