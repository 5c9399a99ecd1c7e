// Position rules of the form layout: deriving a rule for every side from
// the attachments, sharing extra space out by stretch weight, holding
// stretched controls within their limits and placing the controls.
#include <algorithm>
#include <cstdint>

#include "basesvc/errors/error.h"
#include "kvui/session/uitools/form_chains.h"
#include "kvui/session/uitools/uitools_texts.h"
#include <kvui/uitools.h>

namespace Tarvex::UITools {

using namespace kvui::uitools;

// A fixed height (-1 when none) replaces the preferred height and takes no share of extra space,
// so a control whose height has been fixed stops stretching vertically.
int DESCFormLayout::RuleHeight(const DESCFormConstraint *c, int *weight) {
  if (c->m_fixedHeight != -1) {
    *weight = 0;
    return c->m_fixedHeight;
  }
  *weight = c->m_verticalWeight;
  return c->m_preferredHeight;
}

// The same choice across: a fixed width wins with weight 0, otherwise the preferred width with the
// horizontal weight.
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
  // Summed with += along a chain: extent adds sizes and offsets, weight adds the stretch weights
  // met on the way.
  int extent = 0;
  int weight = 0;
  reach_s &operator+=(const reach_s &other) {
    extent += other.extent;
    weight += other.weight;
    return *this;
  }
};
} // namespace

// Each rule stores its provisional value before it follows another rule, so
// a rule reached again while it is being computed answers that value.
template <int side, class Offset, class Follow>
DESCFormLayout::rule_s DESCFormLayout::SideRule(DESCFormConstraint *cons, Offset offset,
                                                Follow follow) {
  // A rule is a percent of the form span, a share of extra space still counted in stretch weights,
  // and an offset; ScaleRules later folds the share into the percent and the offset.
  constexpr bool vertical = side == top || side == bottom;
  constexpr Direction nearSide = vertical ? top : left;
  constexpr Direction farSide = vertical ? bottom : right;
  constexpr std::uint8_t centre = vertical ? ATTACH_CENTER_VERTICAL : ATTACH_CENTER_HORIZONTAL;
  constexpr std::uint8_t nearBit = vertical ? KVUI_ATTACH_TOP : KVUI_ATTACH_LEFT;
  constexpr std::uint8_t farBit = vertical ? KVUI_ATTACH_BOTTOM : KVUI_ATTACH_RIGHT;
  DESCFormPositionRule &slot = side == top      ? cons->m_topRule
                               : side == bottom ? cons->m_bottomRule
                               : side == left   ? cons->m_leftRule
                                                : cons->m_rightRule;
  // Writes the rule into the constraint's slot and passes it on, so every return both caches and
  // answers.
  const auto keep = [&slot](rule_s r) {
    slot.m_percent = r.percent;
    slot.m_share = r.share;
    slot.m_offset = r.offset;
    return r;
  };
  // A set slot is final for this pass; CalculatePositionRules unsets every slot first, so rules
  // from an earlier pass are not reused.
  if (slot.IsSet())
    return {slot.m_percent, slot.m_share, slot.m_offset};
  int w = 0;
  // Size and weight come from RuleHeight or RuleWidth, so a size that has been fixed brings weight
  // 0.
  const int size = vertical ? RuleHeight(cons, &w) : RuleWidth(cons, &w);
  const std::uint8_t mask = cons->m_attachments.form_mask;
  const bool nearAttached = AttachedOf(cons, nearSide) != nullptr;
  const bool farAttached = AttachedOf(cons, farSide) != nullptr;
  const auto shifted = [](rule_s r, int share, int by) {
    return rule_s{r.percent, r.share + share, r.offset + by};
  };
  if constexpr (side == nearSide) {
    const int nearOffset = offset(nearSide);
    // Provisional near edge, answered if a chain of attachments leads back to this rule while it
    // is computed.
    keep({0, 0, nearOffset});
    // Attached near: continue from the far edge of the neighbour, e.g. a neighbour's right rule
    // {0,0,120} with near offset 8 gives {0,0,128}.
    if (nearAttached)
      return keep(shifted(follow(farSide, nearSide), 0, nearOffset));
    // Centred: the 50 percent line less half the height, or for a row less half the width its
    // leftmost control carries (set by SetCenterWidth).
    if (mask & centre)
      return keep({50, 0, -((vertical ? size : cons->m_centredWidth) / 2)});
    // Held by the form at the near side, or not held at the far side at all: sit at the near
    // offset.
    if ((mask & nearBit) || (!farAttached && !(mask & farBit)))
      return keep({0, 0, nearOffset});
    // Held only at the far side: the near edge is the own far edge less the size and the weight,
    // so the control grows from its far edge.
    return keep(shifted(follow(farSide, -1), -w, -size));
  } else {
    // Provisional far edge: near offset plus size, with the weight as share.
    keep({0, w, size + offset(nearSide)});
    // Attached far: the near edge of the far neighbour less the far offset.
    if (farAttached) {
      const int farOffset = offset(farSide);
      return keep(shifted(follow(nearSide, farSide), 0, -farOffset));
    }
    // Vertically centred: 50 percent plus half the height; a centred row instead follows its own
    // near edge by the width.
    if (mask & centre)
      return keep(vertical ? rule_s{50, 0, size / 2} : shifted(follow(nearSide, -1), 0, size));
    // Held by the form at the far side: 100 percent less the far offset.
    if (mask & farBit)
      return keep({100, 0, -offset(farSide)});
    // Free far side: own near edge plus size and weight, e.g. near {0,0,4}, width 80 and weight 2
    // give {0,2,84}.
    return keep(shifted(follow(nearSide, -1), w, size));
  }
}

template <int side> DESCFormPositionRule DESCFormLayout::RuleOf(DESCControl *control) {
  // The kept answers, when there are any, supply the constraint and offsets; a control without a
  // constraint gets a default rule.
  const answers_s *entry = AnswersOf(control);
  DESCFormConstraint *cons = ConstraintOf(control, entry);
  if (cons == nullptr)
    return {};
  const rule_s r = SideRule<side>(
      cons, [&](Direction d) { return OffsetOf(control, entry, d); },
      [&](Direction rule, int via) {
        // A via below 0 asks for another rule of this control; otherwise a rule of the control
        // attached on side via, through the public getters, which recurse back into RuleOf.
        DESCControl *x = via < 0 ? control : AttachedOf(cons, static_cast<Direction>(via));
        const DESCFormPositionRule got = rule == top      ? GetTopPositionRule(x)
                                         : rule == bottom ? GetBottomPositionRule(x)
                                         : rule == left   ? GetLeftPositionRule(x)
                                                          : GetRightPositionRule(x);
        return rule_s{got.m_percent, got.m_share, got.m_offset};
      });
  return {r.percent, r.share, r.offset};
}

// The offsets and the rules of other sides SideRule reads, for the control
// at `place`, from the kept answers.
auto DESCFormLayout::KeptOffsets(std::int32_t place) const {
  // Captures the address of the entry, so m_answers must not be resized while the closure is in
  // use.
  return [entry = &m_answers[static_cast<std::size_t>(place)]](Direction d) {
    return entry->offset[d];
  };
}

auto DESCFormLayout::KeptRules(std::int32_t place) {
  return [this, place](Direction rule, int via) {
    // x is the place whose rule is wanted: this place, or the kept neighbour on side via, negative
    // when there is none.
    const std::int32_t x = via < 0 ? place : m_answers[static_cast<std::size_t>(place)].next[via];
    // A rule computed already is answered without a call.
    if (x >= 0) {
      const DESCFormConstraint *k = m_answers[static_cast<std::size_t>(x)].cons;
      const DESCFormPositionRule &known = rule == top      ? k->m_topRule
                                          : rule == bottom ? k->m_bottomRule
                                          : rule == left   ? k->m_leftRule
                                                           : k->m_rightRule;
      if (known.IsSet())
        return rule_s{known.m_percent, known.m_share, known.m_offset};
    }
    // Each case returns; right leaves the switch so the function ends in a return for any value.
    switch (rule) {
    case top:
      return RuleAt<top>(x);
    case bottom:
      return RuleAt<bottom>(x);
    case left:
      return RuleAt<left>(x);
    case right:
      break;
    }
    return RuleAt<right>(x);
  };
}

template <int side> DESCFormLayout::rule_s DESCFormLayout::RuleAt(std::int32_t place) {
  // No control at this place: an all -1 rule, which SideRule shifts like any other.
  if (place < 0)
    return {-1, -1, -1};
  return SideRule<side>(m_answers[static_cast<std::size_t>(place)].cons,
                        KeptOffsets(place), KeptRules(place));
}

// These getters are the entry points used by other code and by the follow closure of RuleOf; each
// computes and caches one side.
DESCFormPositionRule DESCFormLayout::GetTopPositionRule(DESCControl *control) {
  return RuleOf<top>(control);
}
DESCFormPositionRule DESCFormLayout::GetBottomPositionRule(DESCControl *control) {
  return RuleOf<bottom>(control);
}
DESCFormPositionRule DESCFormLayout::GetLeftPositionRule(DESCControl *control) {
  return RuleOf<left>(control);
}
DESCFormPositionRule DESCFormLayout::GetRightPositionRule(DESCControl *control) {
  return RuleOf<right>(control);
}

void DESCFormLayout::CalculatePositionRules() {
  const DESCControlVector &controls = GetControls();
  // The fast path reads kept answers by place and holds only while they are kept and Plain()
  // answers true; otherwise each control is looked up.
  const bool plain = m_answersKept && Plain();
  for (std::size_t p = 0; p < controls.size(); ++p) {
    // Every slot is unset first, since SideRule returns a set slot unchanged and the rules of
    // different controls depend on one another.
    if (DESCFormConstraint *cons = plain ? &m_constraints[p] : ConstraintAt(p)) {
      cons->m_topRule.Unset();
      cons->m_bottomRule.Unset();
      cons->m_leftRule.Unset();
      cons->m_rightRule.Unset();
    }
  }
  if (plain) {
    for (std::size_t p = 0; p < controls.size(); ++p) {
      const auto place = static_cast<std::int32_t>(p);
      DESCFormConstraint *k = m_answers[p].cons;
      // Each side pulls in the neighbour rules it needs, so after this loop every reachable slot
      // is set.
      SideRule<top>(k, KeptOffsets(place), KeptRules(place));
      SideRule<bottom>(k, KeptOffsets(place), KeptRules(place));
      SideRule<left>(k, KeptOffsets(place), KeptRules(place));
      SideRule<right>(k, KeptOffsets(place), KeptRules(place));
    }
  } else {
    for (DESCControl *c : controls) {
      GetTopPositionRule(c);
      GetBottomPositionRule(c);
      GetLeftPositionRule(c);
      GetRightPositionRule(c);
    }
  }
  // The longest column and row are measured only to scale the shares of
  // extra space: without a control that takes a share they need not be.
  // A chain that leaves the layout is still measured, as its walk reports
  // the stray attachment every time it is measured.
  const auto nothing_to_share = [this] {
    // Without kept answers the weights and chains are not listed here, so the measuring goes
    // ahead.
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
  const auto step = [](DESCFormConstraint *k, int offset, Direction d) {
    // One control's extent along d: its rule size plus its offset on that side; a missing
    // constraint adds only the offset.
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
    // Chain totals from every place in direction d, following NextPlace and summing step at each
    // place.
    return place_chain_totals<reach_s>(
        controls.size(), [this, d](std::int32_t p) { return NextPlace(p, d); },
        [&step_at, d](std::int32_t p) { return step_at(static_cast<std::size_t>(p), d); });
  };
  // Built once for all four directions before any control is measured.
  auto up = along(top);
  auto down = along(bottom);
  auto leftwards = along(left);
  auto rightwards = along(right);
  // A ring of attachments is walked the bounded way.
  const auto beyond = [&](auto &totals, std::size_t p, Direction d) {
    reach_s r;
    // When the totals cannot answer for p, the chain is summed by walking it with WalkChain
    // instead.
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
    // E.g. height 30 with offsets 5 and 5, 40 above and 20 below give 100; the largest extent and
    // the largest weight are kept separately and may come from different controls.
    reach_s r = step_at(p, nearSide);
    r.extent += OffsetAt(p, farSide);
    r += beyond(nearTotals, p, nearSide);
    r += beyond(farTotals, p, farSide);
    longest.extent = std::max(longest.extent, r.extent);
    longest.weight = std::max(longest.weight, r.weight);
  };
  reach_s column, row;
  for (std::size_t p = 0; p < controls.size(); ++p) {
    // Hidden and unconstrained controls start no measurement.
    if (ConstraintAt(p) == nullptr || !controls[p]->IsVisible())
      continue;
    widen(column, p, up, top, down, bottom);
    widen(row, p, leftwards, left, rightwards, right);
  }
  const int extentV = column.extent, weightV = column.weight;
  const int extentH = row.extent, weightH = row.weight;
  // With no weight in either direction there is nothing to share out and the rules stay as they
  // are.
  if (weightV < 1 && weightH < 1)
    return;
  ScaleRules(extentV, weightV, extentH, weightH);
}

// Turns the shares into percentages of the extra space beyond the preferred
// extent.
void DESCFormLayout::ScaleRules(int extentV, int weightV, int extentH, int weightH) {
  const auto scale = [](DESCFormPositionRule &rule, int extent, int weight) {
    // Unset rules (controls skipped in BoundsFrom) are left untouched.
    if (!rule.IsSet())
      return;
    // E.g. share 2 of weight 4 over extent 300: share becomes 50, the percent grows by 50 and the
    // offset falls by 150.
    if (weight > 0)
      rule.m_share = rule.m_share * 100 / weight;
    rule.m_percent += rule.m_share;
    // The product is formed in 64 bits so that a large extent times share cannot overflow int.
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

inline bool DESCFormLayout::BoundsFrom(const DESCFormConstraint *cons, const Rect &form, Rect *out) {
  // All four rules must be set; otherwise the result is empty and false, and callers skip the
  // control.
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

bool DESCFormLayout::CalculateControlBounds(DESCControl *control, Rect form, Rect *out) {
  return BoundsFrom(ConstraintOf(control, AnswersOf(control)), form, out);
}

// Fixes a stretched size that leaves its limits; answers whether it did.
namespace {
bool hold_within(int size, int minimum, int maximum, std::int32_t &fixed, const char *min_line,
                 const char *max_line, DESCControl *control) {
  // A size fixed already is left alone, which bounds the passes of AdjustForMinMax.
  if (fixed != -1)
    return false;
  const char *line = nullptr;
  // The minimum is tested before the maximum; -1 means no limit.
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
  // Fixed sizes left by an earlier call are dropped, and the rules rebuilt from preferred sizes,
  // before the limits are tested again.
  for (DESCFormConstraint &cons : m_constraints) {
    if (cons.m_fixedWidth != -1 || cons.m_fixedHeight != -1) {
      cons.m_fixedWidth = cons.m_fixedHeight = -1;
      reset = true;
    }
  }
  if (reset)
    CalculatePositionRules();
  // Decided once: the passes below change sizes and rules, not the kept answers.
  const bool plain = m_answersKept && Plain();
  for (;;) {
    bool fixed = false;
    const DESCControlVector &controls = GetControls();
    for (std::size_t p = 0; p < controls.size(); ++p) {
      DESCControl *c = controls[p];
      DESCFormConstraint *cons = ConstraintAt(p);
      Rect bounds;
      // Only a control that stretches can leave its limits.
      if (cons == nullptr || (cons->m_horizontalWeight == 0 && cons->m_verticalWeight == 0) ||
          !(plain ? BoundsFrom(cons, form, &bounds) : CalculateControlBounds(c, form, &bounds)))
        continue;
      // Height and width are both tested in each pass; either one being fixed asks for another
      // pass.
      fixed |= hold_within(bounds.Height(), cons->m_minimumHeight, cons->m_maximumHeight,
                           cons->m_fixedHeight, text::LIMIT_MIN_HEIGHT, text::LIMIT_MAX_HEIGHT, c);
      fixed |= hold_within(bounds.Width(), cons->m_minimumWidth, cons->m_maximumWidth,
                           cons->m_fixedWidth, text::LIMIT_MIN_WIDTH, text::LIMIT_MAX_WIDTH, c);
    }
    if (!fixed)
      break;
    // A fixed size drops that control's weight to 0, so the shares of the others change and every
    // rule is rebuilt before testing again.
    CalculatePositionRules();
  }
}

bool DESCFormLayout::PositionControls(Rect *rect) {
  const bool trace = tracing(TOKEN_POSITIONING);
  if (trace)
    ERROR_lprintf(text::POSITION_BOUNDS, rect->Top(), rect->Bottom(), rect->Left(), rect->Right());
  const Rect form = *rect;
  // The used area starts as one unit at the form's top-left corner, so it is never empty and
  // always holds that corner.
  Rect used(form.Left(), form.Top(), form.Left() + 1, form.Top() + 1);
  bool accepted = true;
  const bool plain = m_answersKept && Plain();
  const DESCControlVector &controls = GetControls();
  for (std::size_t p = 0; p < controls.size(); ++p) {
    DESCControl *c = controls[p];
    Rect bounds;
    if (!(plain ? BoundsFrom(m_answers[p].cons, form, &bounds)
                : CalculateControlBounds(c, form, &bounds)))
      continue;
    if (trace) {
      const DESCFormConstraint *k = GetConstraint(c);
      ERROR_lprintf(text::POSITION_CONTROL, c->GetName().c_str(), k->m_topRule.m_percent,
                    k->m_topRule.m_offset, bounds.Top(), k->m_bottomRule.m_percent,
                    k->m_bottomRule.m_offset, bounds.Bottom(), k->m_leftRule.m_percent,
                    k->m_leftRule.m_offset, bounds.Left(), k->m_rightRule.m_percent,
                    k->m_rightRule.m_offset, bounds.Right());
    }
    // Empty or inverted bounds are raised to a size of 1 before being offered to the control.
    if (bounds.Height() <= 0)
      bounds.SetHeight(1);
    if (bounds.Width() <= 0)
      bounds.SetWidth(1);
    // SetBounds gets a copy; GetBounds then reports what the control kept, and a different size is
    // traced, taken as the bounds and makes the result false.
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
    // Only visible controls count toward the used area, each widened by its offsets so its margins
    // are included.
    if (c->IsVisible()) {
      const answers_s *entry = plain ? &m_answers[p] : AnswersOf(c);
      bounds.InflateRect(OffsetOf(c, entry, left), OffsetOf(c, entry, top),
                         OffsetOf(c, entry, right), OffsetOf(c, entry, bottom));
      used.UnionRect(bounds);
    }
  }
  *rect = used;
  if (trace)
    ERROR_lprintf(text::POSITION_USED, used.Top(), used.Bottom(), used.Left(), used.Right());
  // True only when every placed control took the size it was offered; *rect now holds the area
  // used.
  return accepted;
}

} // namespace Tarvex::UITools
