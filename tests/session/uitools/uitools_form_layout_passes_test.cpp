// The form layout asks each control its constraint, offsets and attached
// controls once per rebuild and keeps the answers; a windowing layer that
// runs the steps one by one gets every answer asked afresh. Both must place
// every control of any form alike, also after a control reports a change.
#include <random>
#include <string>
#include <vector>

#include "uitools_support.h"

using namespace uitools_test;

namespace {

// The steps of the form layout in their order, each run on its own.
class StepwiseLayout : public DESCFormLayout {
public:
  using DESCFormLayout::DESCFormLayout;
  void LayoutControls(Rect *rect) override {
    if (m_preferredBounds == INVALID_BOUNDS)
      UpdatePreferredBoundsCache();
    AdjustForMinMax(*rect);
    PositionControls(rect);
  }

protected:
  void UpdatePreferredBoundsCache() override {
    CheckControlSizes();
    CheckAttachments();
    AdjustForEqualWidth();
    AdjustForEqualHeight();
    AdjustForCenter();
    CalculateLayoutBounds(&DESCFormLayout::GetControlPreferredWidth,
                          &DESCFormLayout::GetControlPreferredHeight, &m_preferredBounds);
    CalculatePositionRules();
  }
};

// What a host sees of one layout: its bounds, and every control's
// rectangle and the used bounds at several form sizes.
std::vector<Rect> seen(DESCLayout &layout, const std::vector<FakeControl *> &controls) {
  std::vector<Rect> out(3);
  layout.ComputePreferredBounds(&out[0]);
  layout.ComputeMinimumBounds(&out[1]);
  layout.ComputeMaximumBounds(&out[2]);
  const Rect preferred = out[0];
  for (const Rect &form : {preferred, Rect(0, 0, preferred.Width() + 150, preferred.Height() + 90),
                           Rect(5, 7, 5 + preferred.Width() / 2, 7 + preferred.Height() / 2)}) {
    Rect used = form;
    layout.LayoutControls(&used);
    out.push_back(used);
    for (const FakeControl *c : controls)
      out.push_back(c->bounds);
  }
  return out;
}

} // namespace

using UitoolsFormLayoutPasses = DescTest;

// Random forms: attachments to earlier and later items (rings among them),
// to unknown items and to the form, centred rows and columns, equal-size
// groups, offsets, hidden controls, stretch weights, limits and controls
// that refuse their size. Some forms are laid out with every layout trace
// on, and both layouts must write the same lines.
TEST_F(UitoolsFormLayoutPasses, RandomFormsComeOutAsStepByStep) {
  std::mt19937 random(20261213);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int form = 0; form < 150; ++form) {
    SCOPED_TRACE(form);
    const int count = pick(1, 24);
    const int dialog = open(count);
    for (int n = 0; n < count; ++n)
      build(dialog, pick(0, 1) ? KVUI_LABEL : KVUI_INTEGER, "item");
    std::vector<FakeControl *> controls;
    for (int n = 0; n < count; ++n) {
      auto *c = new FakeControl(item(dialog, n), pick(1, 90), pick(1, 40));
      c->visible = pick(0, 5) != 0;
      if (pick(0, 3) == 0) {
        c->stretch_h = pick(-1, 2);
        c->stretch_v = pick(-1, 2);
        c->min_height = pick(-1, 30);
        c->max_height = pick(-1, 200);
      }
      if (pick(0, 15) == 0)
        c->forced_width = pick(1, 50);
      controls.push_back(c);
      KVUI_descriptor_s *d = item(dialog, n);
      if (pick(0, 2) == 0)
        continue; // default attachments
      d->use_default_attachments = 0;
      KVUI_attachments_s &a = d->attachments;
      a = KVUI_attachments_s{};
      a.form_mask = static_cast<std::uint8_t>(
          random() & (KVUI_ATTACH_TOP | KVUI_ATTACH_LEFT | KVUI_ATTACH_RIGHT | KVUI_ATTACH_BOTTOM |
                      (pick(0, 4) == 0 ? 0x01 : 0) | (pick(0, 9) == 0 ? 0x40 : 0)));
      const auto side = [&]() -> std::int16_t {
        const int r = pick(0, 5);
        if (r == 0 && n > 0)
          return static_cast<std::int16_t>(pick(0, n - 1));
        if (r == 2 && form % 4 == 1 && n + 1 < count)
          return static_cast<std::int16_t>(pick(n + 1, count - 1));
        return static_cast<std::int16_t>(r == 1 ? 900 : -1);
      };
      a.top_item = side();
      a.bottom_item = side();
      a.left_item = side();
      a.right_item = side();
      for (std::int16_t *offset : {&a.top_offset, &a.bottom_offset, &a.left_offset, &a.right_offset})
        *offset = static_cast<std::int16_t>(pick(0, 2) == 0 ? pick(-3, 12) : 0);
    }
    // Equal-size groups: chains, rings and members naming themselves.
    for (int n = 0; n < count; ++n) {
      if (pick(0, 4) == 0)
        DESC_set_equal_width_index(item(dialog, n), item(dialog, pick(0, count - 1))->mt_index);
      if (pick(0, 5) == 0)
        DESC_set_equal_height_index(item(dialog, n), item(dialog, pick(0, count - 1))->mt_index);
    }
    FakeParent parent(dialog, item(dialog, 0), item(dialog, count - 1));
    parent.assign();
    const DESCControlVector children = parent.children();
    DESCFormLayout whole(dialog, children, -1);
    StepwiseLayout stepwise(dialog, children, -1);
    // The last control moves to the form's top, grows and shows; it says so.
    const auto change = [&] {
      KVUI_descriptor_s *last = item(dialog, count - 1);
      last->use_default_attachments = 0;
      last->attachments = KVUI_attachments_s{};
      last->attachments.form_mask = KVUI_ATTACH_TOP;
      last->attachments.top_offset = 9;
      last->attachments.bottom_item = last->attachments.left_item =
          last->attachments.right_item = last->attachments.top_item = -1;
      controls[count - 1]->set_height(33);
      controls[count - 1]->visible = true;
      whole.OnControlChanged(controls[count - 1]);
      stepwise.OnControlChanged(controls[count - 1]);
    };
    const bool traced = form % 5 == 4;
    const auto set_tracing = [](bool on) {
      ERROR_set_checking_level(on ? 1 : 0);
      for (const char *token : {"MT_LAYOUT", "MT_LAYOUT_ATTACHMENTS", "MT_LAYOUT_SIZING",
                                "MT_LAYOUT_POSITIONING", "MT_LAYOUT_STRETCHING"})
        DEBUG_set_enabled(token, on);
    };
    const auto compare = [&] {
      const std::size_t start = log().size();
      const std::vector<Rect> byWhole = seen(whole, controls);
      const std::size_t middle = log().size();
      EXPECT_EQ(byWhole, seen(stepwise, controls));
      const std::string lines = log();
      EXPECT_EQ(lines.substr(start, middle - start), lines.substr(middle));
      if (traced) {
        EXPECT_NE(middle, start);
      }
    };
    set_tracing(traced);
    // Before the first layout for some forms, after it for the others.
    if (form % 3 == 0)
      change();
    compare();
    change();
    compare();
    set_tracing(false);
  }
}
