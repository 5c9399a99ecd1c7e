// Position rules of the form layout: deriving a rule for every side from
// the attachments, sharing extra space out by stretch weight, holding
// stretched controls within their limits and placing the controls.
#include <algorithm>
#include <cstdint>

#include "basesvc/error.h"
#include "kvui/session/uitools/form_chains.h"
#include "kvui/session/uitools/uitools_texts.h"
#include <kvui/uitools.h>

namespace Tarvex::UITools {

using namespace kvui::uitools;

std::int32_t DESCFormPositionRule::Evaluate(std::int32_t lo, std::int32_t hi) const {
  const std::int64_t span = static_cast<std::int64_t>(hi) - lo;
  return static_cast<std::int32_t>(lo + span * m_percent / 100 + m_offset);
}

int DESCFormLayout::RuleHeight(const DESCFormConstraint *c, int *weight) {
  if (c->m_fixedHeight != -1) {
    *weight = 0;
    return c->m_fixedHeight;
  }
  *weight = c->m_verticalWeight;
  return c->m_preferredHeight;
}

int DESCFormLayout::RuleWidth(const DESCFormConstraint *c, int *weight) {
  if (c->m_fixedWidth != -1) {
    *weight = 0;
    return c->m_fixedWidth;
  }
  *weight = c->m_horizontalWeight;
  return c->m_preferredWidth;
}

namespace {
// Extent and stretch weight along part of a column or row.
struct reach_s {
  int extent = 0;
  int weight = 0;
  reach_s &operator+=(const reach_s &other) {
    extent += other.extent;
    weight += other.weight;
    return *this;
  }
};

DESCFormPositionRule shifted(DESCFormPositionRule rule, int share, int offset) {
  rule.m_share += share;
  rule.m_offset += offset;
  return rule;
}
} // namespace

// Each rule stores its provisional value before it follows another rule, so
// a rule reached again while it is being computed answers that value.
DESCFormPositionRule DESCFormLayout::GetTopPositionRule(DESCControl *control) {
  const answers_s *entry = AnswersOf(control);
  DESCFormConstraint *cons = ConstraintOf(control, entry);
  if (cons == nullptr)
    return {};
  if (cons->m_topRule.IsSet())
    return cons->m_topRule;
  int w = 0;
  const int height = RuleHeight(cons, &w);
  const int offset = OffsetOf(control, entry, top);
  const std::uint8_t mask = cons->m_attachments.form_mask;
  cons->m_topRule = {0, 0, offset};
  DESCFormPositionRule rule;
  if (cons->m_attachedTop != nullptr)
    rule = shifted(GetBottomPositionRule(cons->m_attachedTop), 0, offset);
  else if (mask & ATTACH_CENTER_VERTICAL)
    rule = {50, 0, -(height / 2)};
  else if ((mask & KVUI_ATTACH_TOP) ||
           (cons->m_attachedBottom == nullptr && !(mask & KVUI_ATTACH_BOTTOM)))
    rule = {0, 0, offset};
  else
    rule = shifted(GetBottomPositionRule(control), -w, -height);
  cons->m_topRule = rule;
  return rule;
}

DESCFormPositionRule DESCFormLayout::GetBottomPositionRule(DESCControl *control) {
  const answers_s *entry = AnswersOf(control);
  DESCFormConstraint *cons = ConstraintOf(control, entry);
  if (cons == nullptr)
    return {};
  if (cons->m_bottomRule.IsSet())
    return cons->m_bottomRule;
  int w = 0;
  const int height = RuleHeight(cons, &w);
  const std::uint8_t mask = cons->m_attachments.form_mask;
  cons->m_bottomRule = {0, w, height + OffsetOf(control, entry, top)};
  DESCFormPositionRule rule;
  if (cons->m_attachedBottom != nullptr)
    rule = shifted(GetTopPositionRule(cons->m_attachedBottom), 0, -OffsetOf(control, entry, bottom));
  else if (mask & ATTACH_CENTER_VERTICAL)
    rule = {50, 0, height / 2};
  else if (mask & KVUI_ATTACH_BOTTOM)
    rule = {100, 0, -OffsetOf(control, entry, bottom)};
  else
    rule = shifted(GetTopPositionRule(control), w, height);
  cons->m_bottomRule = rule;
  return rule;
}

DESCFormPositionRule DESCFormLayout::GetLeftPositionRule(DESCControl *control) {
  const answers_s *entry = AnswersOf(control);
  DESCFormConstraint *cons = ConstraintOf(control, entry);
  if (cons == nullptr)
    return {};
  if (cons->m_leftRule.IsSet())
    return cons->m_leftRule;
  int w = 0;
  const int width = RuleWidth(cons, &w);
  const int offset = OffsetOf(control, entry, left);
  const std::uint8_t mask = cons->m_attachments.form_mask;
  cons->m_leftRule = {0, 0, offset};
  DESCFormPositionRule rule;
  if (cons->m_attachedLeft != nullptr)
    rule = shifted(GetRightPositionRule(cons->m_attachedLeft), 0, offset);
  else if (mask & ATTACH_CENTER_HORIZONTAL)
    rule = {50, 0, -(cons->m_centredWidth / 2)};
  else if ((mask & KVUI_ATTACH_LEFT) ||
           (cons->m_attachedRight == nullptr && !(mask & KVUI_ATTACH_RIGHT)))
    rule = {0, 0, offset};
  else
    rule = shifted(GetRightPositionRule(control), -w, -width);
  cons->m_leftRule = rule;
  return rule;
}

DESCFormPositionRule DESCFormLayout::GetRightPositionRule(DESCControl *control) {
  const answers_s *entry = AnswersOf(control);
  DESCFormConstraint *cons = ConstraintOf(control, entry);
  if (cons == nullptr)
    return {};
  if (cons->m_rightRule.IsSet())
    return cons->m_rightRule;
  int w = 0;
  const int width = RuleWidth(cons, &w);
  const std::uint8_t mask = cons->m_attachments.form_mask;
  cons->m_rightRule = {0, w, width + OffsetOf(control, entry, left)};
  DESCFormPositionRule rule;
  if (cons->m_attachedRight != nullptr)
    rule = shifted(GetLeftPositionRule(cons->m_attachedRight), 0, -OffsetOf(control, entry, right));
  else if (mask & ATTACH_CENTER_HORIZONTAL)
    rule = shifted(GetLeftPositionRule(control), 0, width);
  else if (mask & KVUI_ATTACH_RIGHT)
    rule = {100, 0, -OffsetOf(control, entry, right)};
  else
    rule = shifted(GetLeftPositionRule(control), w, width);
  cons->m_rightRule = rule;
  return rule;
}

void DESCFormLayout::CalculatePositionRules() {
  const DESCControlVector &controls = GetControls();
  for (std::size_t p = 0; p < controls.size(); ++p) {
    if (DESCFormConstraint *cons = ConstraintAt(p)) {
      cons->m_topRule.Unset();
      cons->m_bottomRule.Unset();
      cons->m_leftRule.Unset();
      cons->m_rightRule.Unset();
    }
  }
  for (DESCControl *c : controls) {
    GetTopPositionRule(c);
    GetBottomPositionRule(c);
    GetLeftPositionRule(c);
    GetRightPositionRule(c);
  }
  // The longest column and row are measured only to scale the shares of
  // extra space: without a control that takes a share they need not be.
  // A chain that leaves the layout is still measured, as its walk reports
  // the stray attachment every time it is measured.
  const auto nothing_to_share = [this] {
    if (!m_answersKept)
      return false;
    for (const answers_s &entry : m_answers) {
      if (entry.cons != nullptr &&
          (entry.cons->m_verticalWeight != 0 || entry.cons->m_horizontalWeight != 0))
        return false;
      for (const std::int32_t next : entry.next)
        if (next < -1)
          return false;
    }
    return true;
  };
  if (nothing_to_share())
    return;
  // The extent and weight of the longest column and row at preferred sizes,
  // each chain summed once.
  const auto step = [this](DESCFormConstraint *k, int offset, Direction d) {
    reach_s r;
    if (k != nullptr)
      r.extent = d == top || d == bottom ? RuleHeight(k, &r.weight) : RuleWidth(k, &r.weight);
    r.extent += offset;
    return r;
  };
  const auto step_at = [this, &step](std::size_t p, Direction d) {
    return step(ConstraintAt(p), OffsetAt(p, d), d);
  };
  const auto along = [this, &step_at, &controls](Direction d) {
    return place_chain_totals<reach_s>(
        controls.size(), [this, d](std::int32_t p) { return NextPlace(p, d); },
        [&step_at, d](std::int32_t p) { return step_at(static_cast<std::size_t>(p), d); });
  };
  auto up = along(top);
  auto down = along(bottom);
  auto leftwards = along(left);
  auto rightwards = along(right);
  // A ring of attachments is walked the bounded way.
  const auto beyond = [&](auto &totals, std::size_t p, Direction d) {
    reach_s r;
    if (!totals.beyond(static_cast<std::int32_t>(p), &r)) {
      r = reach_s{};
      WalkChain(controls[p], d, [&](DESCControl *x) {
        r += step(GetConstraint(x), GetOffset(x, d), d);
      });
    }
    return r;
  };
  // A control's own extent with both its offsets, and its chains both ways.
  const auto widen = [&](reach_s &longest, std::size_t p, auto &nearTotals, Direction nearSide,
                         auto &farTotals, Direction farSide) {
    reach_s r = step_at(p, nearSide);
    r.extent += OffsetAt(p, farSide);
    r += beyond(nearTotals, p, nearSide);
    r += beyond(farTotals, p, farSide);
    longest.extent = std::max(longest.extent, r.extent);
    longest.weight = std::max(longest.weight, r.weight);
  };
  reach_s column, row;
  for (std::size_t p = 0; p < controls.size(); ++p) {
    if (ConstraintAt(p) == nullptr || !controls[p]->IsVisible())
      continue;
    widen(column, p, up, top, down, bottom);
    widen(row, p, leftwards, left, rightwards, right);
  }
  const int extentV = column.extent, weightV = column.weight;
  const int extentH = row.extent, weightH = row.weight;
  if (weightV < 1 && weightH < 1)
    return;
  ScaleRules(extentV, weightV, extentH, weightH);
}

// Turns the shares into percentages of the extra space beyond the preferred
// extent.
void DESCFormLayout::ScaleRules(int extentV, int weightV, int extentH, int weightH) {
  const auto scale = [](DESCFormPositionRule &rule, int extent, int weight) {
    if (!rule.IsSet())
      return;
    if (weight > 0)
      rule.m_share = rule.m_share * 100 / weight;
    rule.m_percent += rule.m_share;
    rule.m_offset += static_cast<std::int32_t>(static_cast<std::int64_t>(extent) * rule.m_share / -100);
    rule.m_share = 0;
  };
  for (std::size_t p = 0; p < GetControls().size(); ++p) {
    DESCFormConstraint *cons = ConstraintAt(p);
    if (cons == nullptr)
      continue;
    scale(cons->m_topRule, extentV, weightV);
    scale(cons->m_bottomRule, extentV, weightV);
    scale(cons->m_leftRule, extentH, weightH);
    scale(cons->m_rightRule, extentH, weightH);
  }
}

bool DESCFormLayout::CalculateControlBounds(DESCControl *control, Rect form, Rect *out) {
  const DESCFormConstraint *cons = ConstraintOf(control, AnswersOf(control));
  if (cons == nullptr || !cons->m_topRule.IsSet() || !cons->m_bottomRule.IsSet() ||
      !cons->m_leftRule.IsSet() || !cons->m_rightRule.IsSet()) {
    out->SetRectEmpty();
    return false;
  }
  *out = Rect(cons->m_leftRule.Evaluate(form.Left(), form.Right()),
              cons->m_topRule.Evaluate(form.Top(), form.Bottom()),
              cons->m_rightRule.Evaluate(form.Left(), form.Right()),
              cons->m_bottomRule.Evaluate(form.Top(), form.Bottom()));
  return true;
}

// Fixes a stretched size that leaves its limits; answers whether it did.
namespace {
bool hold_within(int size, int minimum, int maximum, std::int32_t &fixed, const char *min_line,
                 const char *max_line, DESCControl *control) {
  if (fixed != -1)
    return false;
  const char *line = nullptr;
  if (minimum != -1 && size < minimum) {
    fixed = minimum;
    line = min_line;
  } else if (maximum != -1 && size > maximum) {
    fixed = maximum;
    line = max_line;
  } else {
    return false;
  }
  if (tracing(TOKEN_STRETCHING))
    ERROR_lprintf(line, control->GetName().c_str(), fixed);
  return true;
}
} // namespace

// Every pass that goes on fixes one of at most two sizes per control, so
// the loop ends.
void DESCFormLayout::AdjustForMinMax(Rect form) {
  bool reset = false;
  for (DESCFormConstraint &cons : m_constraints) {
    if (cons.m_fixedWidth != -1 || cons.m_fixedHeight != -1) {
      cons.m_fixedWidth = cons.m_fixedHeight = -1;
      reset = true;
    }
  }
  if (reset)
    CalculatePositionRules();
  for (;;) {
    bool fixed = false;
    const DESCControlVector &controls = GetControls();
    for (std::size_t p = 0; p < controls.size(); ++p) {
      DESCControl *c = controls[p];
      DESCFormConstraint *cons = ConstraintAt(p);
      Rect bounds;
      // Only a control that stretches can leave its limits.
      if (cons == nullptr || (cons->m_horizontalWeight == 0 && cons->m_verticalWeight == 0) ||
          !CalculateControlBounds(c, form, &bounds))
        continue;
      fixed |= hold_within(bounds.Height(), cons->m_minimumHeight, cons->m_maximumHeight,
                           cons->m_fixedHeight, text::LIMIT_MIN_HEIGHT, text::LIMIT_MAX_HEIGHT, c);
      fixed |= hold_within(bounds.Width(), cons->m_minimumWidth, cons->m_maximumWidth,
                           cons->m_fixedWidth, text::LIMIT_MIN_WIDTH, text::LIMIT_MAX_WIDTH, c);
    }
    if (!fixed)
      break;
    CalculatePositionRules();
  }
}

bool DESCFormLayout::PositionControls(Rect *rect) {
  const bool trace = tracing(TOKEN_POSITIONING);
  if (trace)
    ERROR_lprintf(text::POSITION_BOUNDS, rect->Top(), rect->Bottom(), rect->Left(), rect->Right());
  const Rect form = *rect;
  Rect used(form.Left(), form.Top(), form.Left() + 1, form.Top() + 1);
  bool accepted = true;
  for (DESCControl *c : GetControls()) {
    Rect bounds;
    if (!CalculateControlBounds(c, form, &bounds))
      continue;
    if (trace) {
      const DESCFormConstraint *k = GetConstraint(c);
      ERROR_lprintf(text::POSITION_CONTROL, c->GetName().c_str(), k->m_topRule.m_percent,
                    k->m_topRule.m_offset, bounds.Top(), k->m_bottomRule.m_percent,
                    k->m_bottomRule.m_offset, bounds.Bottom(), k->m_leftRule.m_percent,
                    k->m_leftRule.m_offset, bounds.Left(), k->m_rightRule.m_percent,
                    k->m_rightRule.m_offset, bounds.Right());
    }
    if (bounds.Height() <= 0)
      bounds.SetHeight(1);
    if (bounds.Width() <= 0)
      bounds.SetWidth(1);
    Rect asked = bounds;
    c->SetBounds(&asked);
    Rect taken;
    c->GetBounds(&taken);
    if (taken.Width() != bounds.Width() || taken.Height() != bounds.Height()) {
      if (trace) {
        ERROR_lprintf(text::SIZE_REFUSED, c->GetName().c_str());
        if (taken.Width() != bounds.Width())
          ERROR_lprintf(text::REFUSED_WIDTH, bounds.Width(), taken.Width());
        if (taken.Height() != bounds.Height())
          ERROR_lprintf(text::REFUSED_HEIGHT, bounds.Height(), taken.Height());
      }
      bounds = taken;
      accepted = false;
    }
    if (c->IsVisible()) {
      const answers_s *entry = AnswersOf(c);
      bounds.InflateRect(OffsetOf(c, entry, left), OffsetOf(c, entry, top),
                         OffsetOf(c, entry, right), OffsetOf(c, entry, bottom));
      used.UnionRect(bounds);
    }
  }
  *rect = used;
  if (trace)
    ERROR_lprintf(text::POSITION_USED, used.Top(), used.Bottom(), used.Left(), used.Right());
  return accepted;
}

} // namespace Tarvex::UITools
