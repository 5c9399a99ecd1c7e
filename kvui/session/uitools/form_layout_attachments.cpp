// The form layout's reading of attachments: resolving attached items,
// default stacking, stretch weights, equal-size groups and centred rows.
#include <algorithm>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/session/uitools/equal_groups.h"
#include "kvui/session/uitools/uitools_texts.h"
#include <kvui/uitools.h>

namespace Tarvex::UITools {

using namespace kvui::uitools;

namespace {
struct snapshot_s {
  DESCControl *top, *bottom, *left, *right;
  std::uint8_t mask;
  bool operator==(const snapshot_s &) const = default;
};

snapshot_s snapshot(const DESCFormConstraint *c) {
  return {c->m_attachedTop, c->m_attachedBottom, c->m_attachedLeft, c->m_attachedRight,
          c->m_attachments.form_mask};
}
} // namespace

// An item that names no control of this layout falls back to the form.
inline void DESCFormLayout::ResolveAttachments(DESCControl *control, DESCFormConstraint *cons) {
  KVUI_attachments_s &a = cons->m_attachments;
  if (a.top_item == KVUI_ATTACH_NONE && a.bottom_item == KVUI_ATTACH_NONE &&
      a.left_item == KVUI_ATTACH_NONE && a.right_item == KVUI_ATTACH_NONE) {
    cons->m_attachedTop = cons->m_attachedBottom = nullptr;
    cons->m_attachedLeft = cons->m_attachedRight = nullptr;
    return;
  }
  const auto resolve = [&](std::int16_t &item, DESCControl *&attached, std::uint8_t form_bit) {
    attached = nullptr;
    if (item == KVUI_ATTACH_NONE)
      return;
    attached = FindAttachedControl(control, item);
    if (attached == nullptr) {
      item = KVUI_ATTACH_NONE;
      a.form_mask |= form_bit;
    }
  };
  resolve(a.top_item, cons->m_attachedTop, KVUI_ATTACH_TOP);
  resolve(a.bottom_item, cons->m_attachedBottom, KVUI_ATTACH_BOTTOM);
  resolve(a.left_item, cons->m_attachedLeft, KVUI_ATTACH_LEFT);
  resolve(a.right_item, cons->m_attachedRight, KVUI_ATTACH_RIGHT);
}

// A control free on both sides of the flow follows the previous one.
inline void DESCFormLayout::ApplyFlow(DESCControl *control, DESCFormConstraint *cons,
                               DESCControl *previous, DESCControl *previousVisible, bool visible) {
  KVUI_attachments_s &a = cons->m_attachments;
  DESCControl *&near = m_verticalFlow ? cons->m_attachedTop : cons->m_attachedLeft;
  DESCControl *far = m_verticalFlow ? cons->m_attachedBottom : cons->m_attachedRight;
  std::int16_t &near_item = m_verticalFlow ? a.top_item : a.left_item;
  const std::uint8_t near_bit = m_verticalFlow ? KVUI_ATTACH_TOP : KVUI_ATTACH_LEFT;
  const std::uint8_t far_bit = m_verticalFlow ? KVUI_ATTACH_BOTTOM : KVUI_ATTACH_RIGHT;
  if (visible && near != nullptr && !near->IsVisible()) {
    near = nullptr;
    near_item = KVUI_ATTACH_NONE;
  }
  if (near != nullptr || (a.form_mask & near_bit) || far != nullptr || (a.form_mask & far_bit))
    return;
  DESCControl *follow = visible ? previousVisible : previous;
  if (follow != nullptr)
    near = follow;
  else
    a.form_mask |= near_bit;
}

void DESCFormLayout::CheckAttachments() {
  m_answersKept = false;
  // The items may have changed since the last pass; indexed again when an
  // attachment names one.
  m_itemsIndexed = false;
  const bool trace = tracing(TOKEN_ATTACHMENTS);
  DESCControl *previous = nullptr;
  DESCControl *previousVisible = nullptr;
  ForEachConstraint([&](DESCControl *c, DESCFormConstraint *cons) {
    // What the trace compares with.
    const snapshot_s before = trace ? snapshot(cons) : snapshot_s{};
    c->GetAttachments(&cons->m_attachments);
    ResolveAttachments(c, cons);
    const bool visible = c->IsVisible();
    ApplyFlow(c, cons, previous, previousVisible, visible);
    if (trace && !(snapshot(cons) == before))
      TraceAttachments(c);
    previous = c;
    if (visible)
      previousVisible = c;
  });
}

void DESCFormLayout::TraceAttachments(DESCControl *control) {
  const DESCFormConstraint *cons = GetConstraint(control);
  struct side_s {
    std::string name;
    const char *mark;
    int offset;
  };
  const auto side = [&](DESCControl *attached, std::uint8_t bit, Direction d) {
    if (attached != nullptr)
      return side_s{attached->GetName(), attached->IsVisible() ? "" : text::HIDDEN_MARK,
                    GetOffset(control, d)};
    return side_s{(cons->m_attachments.form_mask & bit) ? text::FORM : text::NONE, "",
                  GetOffset(control, d)};
  };
  const side_s l = side(cons->m_attachedLeft, KVUI_ATTACH_LEFT, left);
  const side_s r = side(cons->m_attachedRight, KVUI_ATTACH_RIGHT, right);
  const side_s t = side(cons->m_attachedTop, KVUI_ATTACH_TOP, top);
  const side_s b = side(cons->m_attachedBottom, KVUI_ATTACH_BOTTOM, bottom);
  ERROR_lprintf(text::ATTACHMENTS_LINE, control->GetName().c_str(), l.name.c_str(), l.mark,
                l.offset, r.name.c_str(), r.mark, r.offset, t.name.c_str(), t.mark, t.offset,
                b.name.c_str(), b.mark, b.offset);
}

// Every item number a control holds: its own and, for a control spanning a
// range of descriptors, those of the descriptors after it up to the end.
void DESCFormLayout::IndexItems() {
  m_itemControls.clear();
  for (DESCControl *x : GetControls()) {
    const KVUI_descriptor_s *desc = x->GetDescriptor();
    if (desc == nullptr)
      continue;
    const auto hold = [&](int item) {
      std::vector<DESCControl *> &holders = m_itemControls[item];
      if (holders.empty() || holders.back() != x)
        holders.push_back(x);
    };
    hold(desc->mt_index);
    const KVUI_descriptor_s *end = DESC_get_end_descriptor(desc);
    if (end != nullptr && end != desc)
      for (const KVUI_descriptor_s *inner = desc + 1; inner <= end; ++inner)
        hold(inner->mt_index);
  }
  m_itemsIndexed = true;
}

// The first control of the layout other than `control` that holds the item.
DESCControl *DESCFormLayout::FindAttachedControl(DESCControl *control, int item) {
  if (item == KVUI_ATTACH_NONE)
    return nullptr;
  if (!m_itemsIndexed)
    IndexItems();
  const int wanted = DESC_convert_mt_item_index(control->GetDescriptor(), item);
  const auto it = m_itemControls.find(wanted);
  if (it != m_itemControls.end())
    for (DESCControl *x : it->second)
      if (x != control)
        return x;
  if (tracing(TOKEN_ATTACHMENTS))
    ERROR_lprintf(text::NOT_FOUND, item, control->GetName().c_str());
  return nullptr;
}

// ---- Stretch weights ----------------------------------------------------------------
void DESCFormLayout::RecordStretchability() {
  const bool trace = tracing(TOKEN_STRETCHING);
  bool anyVertical = false;
  bool anyHorizontal = false;
  ForEachConstraint([&](DESCControl *c, DESCFormConstraint *cons) {
    int horizontal = 0;
    int vertical = 0;
    if (c->GetStretchFactors(&horizontal, &vertical)) {
      if (vertical == -1)
        vertical = cons->m_preferredHeight;
      if (horizontal == -1)
        horizontal = cons->m_preferredWidth;
    }
    cons->m_verticalWeight = std::max(vertical, 0);
    cons->m_horizontalWeight = std::max(horizontal, 0);
    anyVertical |= cons->m_verticalWeight != 0;
    anyHorizontal |= cons->m_horizontalWeight != 0;
    if (trace && (cons->m_verticalWeight != 0 || cons->m_horizontalWeight != 0))
      ERROR_lprintf(text::STRETCHABILITY, c->GetName().c_str(), cons->m_verticalWeight,
                    cons->m_horizontalWeight);
  });
  // Clearing weights that are all 0 changes nothing and traces nothing
  // when the clearing operations are this class's own (every constraint
  // was visited above).
  const bool plain = Plain();
  if (!plain || anyHorizontal)
    ClearChainStretch(false);
  if (!plain || anyVertical)
    ClearChainStretch(true);
}

// A control held between two sides, one of them another control, cannot
// stretch, and neither can anything along its chains. A chain met again
// was cleared to its end already, so each walk stops there.
void DESCFormLayout::ClearChainStretch(bool vertical) {
  const bool trace = tracing(TOKEN_STRETCHING);
  const Direction nearDirection = vertical ? top : left;
  const Direction farDirection = vertical ? bottom : right;
  // By place in the layout.
  std::vector<char> clearedNear(m_constraints.size());
  std::vector<char> clearedFar(m_constraints.size());
  const auto first_time = [this](std::vector<char> &cleared, DESCControl *x) {
    const int place = m_places.Find(x);
    if (place < 0)
      return true;
    return std::exchange(cleared[static_cast<std::size_t>(place)], 1) == 0;
  };
  const auto clear_along = [&](DESCControl *from, Direction d, std::vector<char> &cleared) {
    DESCControl *x = GetAttachedControl(from, d);
    for (std::size_t steps = 0; x != nullptr && steps < m_constraints.size() && first_time(cleared, x);
         ++steps) {
      if (vertical)
        ClearControlVerticalStretch(this, x);
      else
        ClearControlHorizontalStretch(this, x);
      x = GetAttachedControl(x, d);
    }
    first_time(cleared, from);
  };
  ForEachConstraint([&](DESCControl *c, DESCFormConstraint *cons) {
    const std::uint8_t mask = cons->m_attachments.form_mask;
    DESCControl *nearSide = vertical ? cons->m_attachedTop : cons->m_attachedLeft;
    DESCControl *farSide = vertical ? cons->m_attachedBottom : cons->m_attachedRight;
    const bool nearHeld = nearSide != nullptr || (mask & (vertical ? KVUI_ATTACH_TOP : KVUI_ATTACH_LEFT));
    const bool farHeld = farSide != nullptr || (mask & (vertical ? KVUI_ATTACH_BOTTOM : KVUI_ATTACH_RIGHT));
    if (!nearHeld || !farHeld || (nearSide == nullptr && farSide == nullptr))
      return;
    std::int32_t &weight = vertical ? cons->m_verticalWeight : cons->m_horizontalWeight;
    if (weight != 0 && trace)
      ERROR_lprintf(vertical ? text::TOP_BOTTOM_ATTACHED : text::LEFT_RIGHT_ATTACHED,
                    c->GetName().c_str());
    weight = 0;
    clear_along(c, nearDirection, clearedNear);
    clear_along(c, farDirection, clearedFar);
  });
}

// ---- Equal sizes ----------------------------------------------------------------------
void DESCFormLayout::AdjustForEqualWidth() { AdjustForEqualSize(false); }
void DESCFormLayout::AdjustForEqualHeight() { AdjustForEqualSize(true); }

// The group takes the largest preferred size, with the weight of the
// first control found largest.
void DESCFormLayout::AdjustForEqualSize(bool height) {
  // Every member is asked for its master twice; each group is walked once.
  const equal_masters_scope masters;
  const auto master_of = [&](DESCControl *c) -> DESCControl * {
    DESCControl *m = height ? c->GetEqualHeightMasterControl() : c->GetEqualWidthMasterControl();
    if (m == nullptr || m->GetControlParent() != c->GetControlParent() ||
        m_places.Find(m) < 0)
      return nullptr;
    return m;
  };
  const auto size = [height](DESCFormConstraint *c) -> std::int32_t & {
    return height ? c->m_preferredHeight : c->m_preferredWidth;
  };
  const auto weight = [height](DESCFormConstraint *c) -> std::int32_t & {
    return height ? c->m_verticalWeight : c->m_horizontalWeight;
  };
  const bool trace = tracing(TOKEN_SIZING);
  bool grouped = false;
  for (DESCControl *c : GetControls()) {
    DESCControl *m = master_of(c);
    if (m == nullptr)
      continue;
    grouped = true;
    DESCFormConstraint *cc = GetConstraint(c);
    DESCFormConstraint *mc = GetConstraint(m);
    if (trace)
      ERROR_lprintf(height ? text::EQUAL_HEIGHT : text::EQUAL_WIDTH, c->GetName().c_str(),
                    m->GetName().c_str());
    if (size(mc) < size(cc)) {
      size(mc) = size(cc);
      weight(mc) = weight(cc);
    }
  }
  // Within the scope every control names the master it named above.
  if (!grouped)
    return;
  for (DESCControl *c : GetControls()) {
    DESCControl *m = master_of(c);
    if (m == nullptr)
      continue;
    DESCFormConstraint *cc = GetConstraint(c);
    DESCFormConstraint *mc = GetConstraint(m);
    size(cc) = size(mc);
    weight(cc) = weight(mc);
  }
}

// ---- Centred rows ---------------------------------------------------------------------
void DESCFormLayout::AdjustForCenter() {
  for (DESCFormConstraint &cons : m_constraints)
    cons.m_centredWidth = 0;
  ForEachConstraint([this](DESCControl *c, const DESCFormConstraint *cons) {
    if ((cons->m_attachments.form_mask & ATTACH_CENTER_HORIZONTAL) && c->IsVisible())
      SetCenterWidth(c);
  });
}

// The leftmost control of a centred row carries the width of the row.
void DESCFormLayout::SetCenterWidth(DESCControl *control) {
  int sum = 0;
  DESCControl *leftmost = control;
  DESCFormConstraint *cons = GetConstraint(control);
  if (cons == nullptr)
    return;
  for (std::size_t steps = 0; cons->m_attachedLeft != nullptr && steps < m_constraints.size();
       ++steps) {
    sum += GetLeftOffset(leftmost) + cons->m_preferredWidth;
    leftmost = cons->m_attachedLeft;
    cons = GetConstraint(leftmost);
    cons->m_attachments.form_mask |= ATTACH_CENTER_HORIZONTAL;
  }
  cons->m_attachments.form_mask |= ATTACH_CENTER_HORIZONTAL;
  cons->m_centredWidth = std::max(cons->m_centredWidth, sum + cons->m_preferredWidth);
}

} // namespace Tarvex::UITools
