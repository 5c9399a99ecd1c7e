// The form layout: construction from the dialog's settings, the
// preferred-bounds cache and the size operations.
#include <algorithm>
#include <typeinfo>

#include "basesvc/error.h"
#include "kvui/session/uitools/form_chains.h"
#include "kvui/session/uitools/uitools_texts.h"
#include <kvui/uitools.h>

namespace Tarvex::UITools {

using namespace kvui::uitools;

const Rect DESCFormLayout::INVALID_BOUNDS(0, 0, -1, -1);

DESCFormLayout::DESCFormLayout(int dialog, const DESCControlVector &controls, int margin)
    : DESCLayout(controls) {
  if (tracing(TOKEN_ATTACHMENTS)) {
    ERROR_lprintf(text::FORM_CREATED, static_cast<void *>(this), dialog);
    for (DESCControl *c : GetControls())
      ERROR_lprintf(text::FORM_CONTROL, c->GetName().c_str(), c->GetPreferredWidth(),
                    c->GetPreferredHeight(), c->IsVisible() ? text::VISIBLE : text::HIDDEN);
  }
  if (dialog == DLG_DIALOG_BAR) {
    m_verticalFlow = false;
    m_stretch = false;
    m_leftMargin = m_rightMargin = DBAR_SIDE_MARGIN;
    m_topMargin = m_bottomMargin = 0;
    m_verticalSpacing = 0;
    m_horizontalSpacing = DBAR_HORIZONTAL_SPACING;
  } else if (const KVUI_dialog_header_s *header = DLG__ask_header(dialog)) {
    m_stretch = header->header_option != 0;
    if (header->static_gwif) {
      m_verticalFlow = false;
    } else if (header->input_field) {
      m_verticalSpacing = 0;
    }
  }
  if (margin != -1)
    m_leftMargin = m_rightMargin = m_topMargin = m_bottomMargin = margin;
  if (tracing(TOKEN_LAYOUT)) {
    for (std::int32_t *distance : {&m_leftMargin, &m_rightMargin, &m_topMargin, &m_bottomMargin,
                                   &m_verticalSpacing, &m_horizontalSpacing})
      *distance += DEBUG_DISTANCE_INCREASE;
  }
  AllocateConstraints();
  DESCFormLayout::CheckAttachments();
  m_attachmentsAsBuilt = true;
  m_flowAsBuilt = m_verticalFlow;
  if (m_stretch)
    RecordStretchability();
}

DESCFormLayout::~DESCFormLayout() { m_constraints.clear(); }

void DESCControlPlaces::Build(const DESCControlVector &controls) {
  std::size_t size = 16;
  while (size < controls.size() * 2)
    size *= 2;
  m_slots.assign(size, slot_s{});
  m_mask = size - 1;
  m_order = controls;
  m_unique = true;
  m_last = 0;
  for (std::size_t place = 0; place < controls.size(); ++place) {
    const DESCControl *control = controls[place];
    if (control == nullptr)
      continue;
    std::size_t i = Hash(control) & m_mask;
    while (m_slots[i].control != nullptr && m_slots[i].control != control)
      i = (i + 1) & m_mask;
    if (m_slots[i].control == nullptr) {
      m_slots[i] = slot_s{control, static_cast<int>(place)};
      control->m_placeHint = static_cast<std::int32_t>(place);
    } else
      m_unique = false; // a control listed twice keeps its first place
  }
}

void DESCFormLayout::AllocateConstraints() {
  const DESCControlVector &controls = GetControls();
  m_places.Build(controls);
  m_constraints.clear();
  m_constraints.reserve(controls.size());
  for (DESCControl *c : controls)
    m_constraints.emplace_back(c != nullptr ? c->GetPreferredWidth() : 0,
                               c != nullptr ? c->GetPreferredHeight() : 0);
}

// ---- The answers kept from one rebuild to the next ----------------------------
void DESCFormLayout::KeepAnswers() {
  m_answersKept = false;
  const DESCControlVector &controls = GetControls();
  m_answers.assign(controls.size(), answers_s{});
  for (std::size_t place = 0; place < controls.size(); ++place) {
    DESCControl *c = controls[place];
    if (c == nullptr)
      continue;
    answers_s &entry = m_answers[place];
    entry.cons = PlacedConstraint(place, c);
    for (const Direction d : {top, bottom, left, right}) {
      entry.offset[d] = GetOffset(c, d);
      entry.next[d] = PlaceOf(GetAttachedControl(c, d));
    }
  }
  m_answersKept = true;
}

// ---- The interface of every layout ----------------------------------------------
void DESCFormLayout::LayoutControls(Rect *rect) {
  if (m_preferredBounds == INVALID_BOUNDS)
    UpdatePreferredBoundsCache();
  if (!m_answersKept)
    KeepAnswers();
  AdjustForMinMax(*rect);
  PositionControls(rect);
}

void DESCFormLayout::ComputePreferredBounds(Rect *rect) {
  const bool stale = m_preferredBounds == INVALID_BOUNDS;
  if (stale)
    UpdatePreferredBoundsCache();
  *rect = m_preferredBounds;
  if (tracing(TOKEN_SIZING))
    ERROR_lprintf(stale ? text::PREFERRED_COMPUTED : text::PREFERRED_CACHED, rect->Width(),
                  rect->Height());
}

void DESCFormLayout::ComputeMinimumBounds(Rect *rect) {
  if (m_preferredBounds == INVALID_BOUNDS)
    UpdatePreferredBoundsCache();
  CalculateLayoutBounds(&DESCFormLayout::GetControlMinimumWidth,
                        &DESCFormLayout::GetControlMinimumHeight, rect);
}

void DESCFormLayout::ComputeMaximumBounds(Rect *rect) {
  if (m_preferredBounds == INVALID_BOUNDS)
    UpdatePreferredBoundsCache();
  CalculateLayoutBounds(&DESCFormLayout::GetControlMaximumWidth,
                        &DESCFormLayout::GetControlMaximumHeight, rect);
}

namespace {
void forget_sizes(DESCFormConstraint *cons) {
  cons->m_preferredWidth = cons->m_preferredHeight = -1;
  cons->m_minimumWidth = cons->m_minimumHeight = -1;
  cons->m_maximumWidth = cons->m_maximumHeight = -1;
}
} // namespace

void DESCFormLayout::OnControlChanging(DESCControl *control) {
  m_answersKept = false;
  m_attachmentsAsBuilt = false;
  if (tracing(TOKEN_SIZING))
    ERROR_lprintf(text::CONTROL_CHANGING, control->GetName().c_str());
  if (DESCFormConstraint *cons = GetConstraint(control))
    forget_sizes(cons);
  m_preferredBounds = INVALID_BOUNDS;
}

void DESCFormLayout::OnControlChanged(DESCControl *control) {
  m_answersKept = false;
  m_attachmentsAsBuilt = false;
  if (tracing(TOKEN_SIZING))
    ERROR_lprintf(text::CONTROL_CHANGED, control->GetName().c_str());
  if (DESCFormConstraint *cons = GetConstraint(control))
    forget_sizes(cons);
  m_preferredBounds = INVALID_BOUNDS;
}

void DESCFormLayout::AdjustRect(bool inflate, Rect *rect) {
  if (inflate)
    rect->InflateRect(m_leftMargin, m_topMargin, m_rightMargin, m_bottomMargin);
  else
    rect->DeflateRect(m_leftMargin, m_topMargin, m_rightMargin, m_bottomMargin);
}

// ---- Constraints, attachments and offsets -------------------------------------------
DESCFormConstraint *DESCFormLayout::GetConstraint(DESCControl *control) {
  if (control != nullptr && control == m_lastControl)
    return m_lastConstraint;
  if (control == nullptr) {
    ERROR_check(false, "control != NULL");
    return nullptr;
  }
  const int place = m_places.Find(control);
  if (place < 0) {
    ERROR_check(false, "it != m_constraints.end()");
    return nullptr;
  }
  DESCFormConstraint *cons = &m_constraints[static_cast<std::size_t>(place)];
  m_lastControl = control;
  m_lastConstraint = cons;
  return cons;
}

DESCControl *DESCFormLayout::GetAttachedControl(DESCControl *control, Direction direction) {
  const DESCFormConstraint *cons = GetConstraint(control);
  if (cons == nullptr)
    return nullptr;
  switch (direction) {
  case top:
    return cons->m_attachedTop;
  case bottom:
    return cons->m_attachedBottom;
  case left:
    return cons->m_attachedLeft;
  case right:
    return cons->m_attachedRight;
  }
  ERROR_check(false, "false");
  return nullptr;
}

// An offset of 0 always means the default: the spacing next to a control,
// the margin next to the form.
int DESCFormLayout::GetOffset(DESCControl *control, Direction direction) {
  const DESCFormConstraint *cons = GetConstraint(control);
  if (cons == nullptr)
    return 0;
  const KVUI_attachments_s &a = cons->m_attachments;
  switch (direction) {
  case top:
    return a.top_offset != 0 ? a.top_offset
           : cons->m_attachedTop != nullptr ? m_verticalSpacing
                                             : m_topMargin;
  case bottom:
    return a.bottom_offset != 0 ? a.bottom_offset
           : cons->m_attachedBottom != nullptr ? m_verticalSpacing
                                                : m_bottomMargin;
  case left:
    return a.left_offset != 0 ? a.left_offset
           : cons->m_attachedLeft != nullptr ? m_horizontalSpacing
                                              : m_leftMargin;
  case right:
    return a.right_offset != 0 ? a.right_offset
           : cons->m_attachedRight != nullptr ? m_horizontalSpacing
                                               : m_rightMargin;
  }
  ERROR_check(false, "false");
  return 0;
}

// ---- Sizes ----------------------------------------------------------------------------
namespace {
bool left_right_attached(const DESCFormConstraint *c) {
  return (c->m_attachedLeft != nullptr || (c->m_attachments.form_mask & KVUI_ATTACH_LEFT)) &&
         (c->m_attachedRight != nullptr || (c->m_attachments.form_mask & KVUI_ATTACH_RIGHT));
}
bool top_bottom_attached(const DESCFormConstraint *c) {
  return (c->m_attachedTop != nullptr || (c->m_attachments.form_mask & KVUI_ATTACH_TOP)) &&
         (c->m_attachedBottom != nullptr || (c->m_attachments.form_mask & KVUI_ATTACH_BOTTOM));
}
} // namespace

int DESCFormLayout::GetControlPreferredWidth(DESCControl *control) {
  const DESCFormConstraint *cons = GetConstraint(control);
  return cons != nullptr ? cons->m_preferredWidth : 0;
}

int DESCFormLayout::GetControlPreferredHeight(DESCControl *control) {
  const DESCFormConstraint *cons = GetConstraint(control);
  return cons != nullptr ? cons->m_preferredHeight : 0;
}

int DESCFormLayout::GetControlMinimumWidth(DESCControl *control) {
  const DESCFormConstraint *cons = GetConstraint(control);
  if (cons == nullptr || left_right_attached(cons))
    return 0;
  if (m_stretch && cons->m_horizontalWeight != 0)
    return cons->m_minimumWidth == -1 ? 0 : cons->m_minimumWidth;
  return cons->m_preferredWidth;
}

int DESCFormLayout::GetControlMinimumHeight(DESCControl *control) {
  const DESCFormConstraint *cons = GetConstraint(control);
  if (cons == nullptr || top_bottom_attached(cons))
    return 0;
  if (m_stretch && cons->m_verticalWeight != 0)
    return cons->m_minimumHeight == -1 ? 0 : cons->m_minimumHeight;
  return cons->m_preferredHeight;
}

int DESCFormLayout::GetControlMaximumWidth(DESCControl *control) {
  const DESCFormConstraint *cons = GetConstraint(control);
  if (cons == nullptr)
    return 0;
  if (m_stretch && cons->m_horizontalWeight != 0)
    return cons->m_maximumWidth == -1 ? UNLIMITED_SIZE : cons->m_maximumWidth;
  return cons->m_preferredWidth;
}

int DESCFormLayout::GetControlMaximumHeight(DESCControl *control) {
  const DESCFormConstraint *cons = GetConstraint(control);
  if (cons == nullptr)
    return 0;
  if (m_stretch && cons->m_verticalWeight != 0)
    return cons->m_maximumHeight == -1 ? UNLIMITED_SIZE : cons->m_maximumHeight;
  return cons->m_preferredHeight;
}

int DESCFormLayout::ClearControlVerticalStretch(DESCControl *control) {
  DESCFormConstraint *cons = GetConstraint(control);
  if (cons == nullptr)
    return 0;
  if (cons->m_verticalWeight != 0 && tracing(TOKEN_STRETCHING))
    ERROR_lprintf(text::VERTICAL_CHAIN, control->GetName().c_str());
  cons->m_verticalWeight = 0;
  return 0;
}

int DESCFormLayout::ClearControlHorizontalStretch(DESCControl *control) {
  DESCFormConstraint *cons = GetConstraint(control);
  if (cons == nullptr)
    return 0;
  if (cons->m_horizontalWeight != 0 && tracing(TOKEN_STRETCHING))
    ERROR_lprintf(text::HORIZONTAL_CHAIN, control->GetName().c_str());
  cons->m_horizontalWeight = 0;
  return 0;
}

int DESCFormLayout::GetControlPreferredWidth(DESCFormLayout *layout, DESCControl *control) {
  return layout->GetControlPreferredWidth(control);
}
int DESCFormLayout::GetControlPreferredHeight(DESCFormLayout *layout, DESCControl *control) {
  return layout->GetControlPreferredHeight(control);
}
int DESCFormLayout::GetControlMinimumWidth(DESCFormLayout *layout, DESCControl *control) {
  return layout->GetControlMinimumWidth(control);
}
int DESCFormLayout::GetControlMinimumHeight(DESCFormLayout *layout, DESCControl *control) {
  return layout->GetControlMinimumHeight(control);
}
int DESCFormLayout::GetControlMaximumWidth(DESCFormLayout *layout, DESCControl *control) {
  return layout->GetControlMaximumWidth(control);
}
int DESCFormLayout::GetControlMaximumHeight(DESCFormLayout *layout, DESCControl *control) {
  return layout->GetControlMaximumHeight(control);
}
int DESCFormLayout::ClearControlVerticalStretch(DESCFormLayout *layout, DESCControl *control) {
  return layout->ClearControlVerticalStretch(control);
}
int DESCFormLayout::ClearControlHorizontalStretch(DESCFormLayout *layout, DESCControl *control) {
  return layout->ClearControlHorizontalStretch(control);
}

// ---- The cache ---------------------------------------------------------------------------
void DESCFormLayout::UpdatePreferredBoundsCache() {
  m_answersKept = false;
  CheckControlSizes();
  // Items report every change of their attachments and visibility: when
  // none has reported one since the constructor read the attachments, a
  // plain form layout has them already. Layouts derived from it read their
  // own way, and a trace of the reading reads again.
  const bool asBuilt = m_attachmentsAsBuilt && m_flowAsBuilt == m_verticalFlow &&
                       typeid(*this) == typeid(DESCFormLayout) && !tracing(TOKEN_ATTACHMENTS);
  m_attachmentsAsBuilt = false;
  if (!asBuilt)
    CheckAttachments();
  AdjustForEqualWidth();
  AdjustForEqualHeight();
  AdjustForCenter();
  KeepAnswers();
  CalculateLayoutBounds(&DESCFormLayout::GetControlPreferredWidth,
                        &DESCFormLayout::GetControlPreferredHeight, &m_preferredBounds);
  CalculatePositionRules();
}

void DESCFormLayout::CheckControlSizes() {
  const bool trace = tracing(TOKEN_STRETCHING);
  const DESCControlVector &controls = GetControls();
  for (std::size_t place = 0; place < controls.size(); ++place) {
    DESCControl *c = controls[place];
    DESCFormConstraint *cons = PlacedConstraint(place, c);
    if (cons == nullptr)
      continue;
    if (cons->m_preferredWidth == -1)
      cons->m_preferredWidth = c->GetPreferredWidth();
    if (cons->m_preferredHeight == -1)
      cons->m_preferredHeight = c->GetPreferredHeight();
    Rect limit;
    if ((cons->m_minimumWidth == -1 || cons->m_minimumHeight == -1) && c->GetMinRect(&limit)) {
      cons->m_minimumWidth = limit.Width();
      cons->m_minimumHeight = limit.Height();
      if (trace) {
        const std::string name = c->GetName();
        ERROR_lprintf(text::MIN_SIZE, name.c_str(), cons->m_minimumWidth, cons->m_minimumHeight);
        if (cons->m_preferredWidth < cons->m_minimumWidth)
          ERROR_lprintf(text::PREFERRED_BELOW_MIN_WIDTH, name.c_str(), cons->m_preferredWidth,
                        cons->m_minimumWidth);
        if (cons->m_preferredHeight < cons->m_minimumHeight)
          ERROR_lprintf(text::PREFERRED_BELOW_MIN_HEIGHT, name.c_str(), cons->m_preferredHeight,
                        cons->m_minimumHeight);
      }
      cons->m_minimumWidth = std::min(cons->m_minimumWidth, cons->m_preferredWidth);
      cons->m_minimumHeight = std::min(cons->m_minimumHeight, cons->m_preferredHeight);
    }
    limit = Rect();
    if ((cons->m_maximumWidth == -1 || cons->m_maximumHeight == -1) && c->GetMaxRect(&limit)) {
      cons->m_maximumWidth = limit.Width();
      cons->m_maximumHeight = limit.Height();
      if (trace) {
        const std::string name = c->GetName();
        ERROR_lprintf(text::MAX_SIZE, name.c_str(), cons->m_maximumWidth, cons->m_maximumHeight);
        if (cons->m_preferredHeight > cons->m_maximumHeight)
          ERROR_lprintf(text::PREFERRED_ABOVE_MAX_HEIGHT, name.c_str(), cons->m_preferredHeight,
                        cons->m_maximumHeight);
      }
      cons->m_maximumWidth = std::max(cons->m_maximumWidth, cons->m_preferredWidth);
      cons->m_maximumHeight = std::max(cons->m_maximumHeight, cons->m_preferredHeight);
    }
  }
}

int DESCFormLayout::SumAttachmentChainSize(DESCControl *control, Direction direction,
                                           SizeFunction size) {
  int total = GetOffset(control, direction);
  WalkChain(control, direction,
            [&](DESCControl *x) { total += GetOffset(x, direction) + size(this, x); });
  return total;
}

void DESCFormLayout::CalculateLayoutBounds(SizeFunction width, SizeFunction height, Rect *rect) {
  const bool trace = tracing(TOKEN_SIZING);
  // SumAttachmentChainSize for every control and side, each chain summed
  // once; a ring of attachments is summed the bounded way.
  const DESCControlVector &controls = GetControls();
  const auto sums = [&](Direction d, SizeFunction size) {
    return place_chain_totals<int>(
        controls.size(), [this, d](std::int32_t p) { return NextPlace(p, d); },
        [&, d, size](std::int32_t p) {
          return OffsetAt(p, d) + size(this, controls[static_cast<std::size_t>(p)]);
        });
  };
  auto toRight = sums(right, width);
  auto toLeft = sums(left, width);
  auto toBottom = sums(bottom, height);
  auto toTop = sums(top, height);
  const auto sum = [&](auto &totals, std::size_t p, Direction d, SizeFunction size) {
    int beyond = 0;
    return totals.beyond(static_cast<std::int32_t>(p), &beyond)
               ? OffsetAt(p, d) + beyond
               : SumAttachmentChainSize(controls[p], d, size);
  };
  int widest = 0;
  int tallest = 0;
  for (std::size_t p = 0; p < controls.size(); ++p) {
    DESCControl *c = controls[p];
    if (!c->IsVisible()) {
      if (trace)
        ERROR_lprintf(text::BOUNDS_HIDDEN, c->GetName().c_str());
      continue;
    }
    const int w = sum(toRight, p, right, width) + sum(toLeft, p, left, width) + width(this, c);
    const int h = sum(toBottom, p, bottom, height) + sum(toTop, p, top, height) + height(this, c);
    if (trace)
      ERROR_lprintf(text::BOUNDS_CONTROL, c->GetName().c_str(), w, h);
    widest = std::max(widest, w);
    tallest = std::max(tallest, h);
  }
  *rect = Rect(0, 0, widest, tallest);
  if (trace)
    ERROR_lprintf(text::BOUNDS_OVERALL, widest, tallest);
}

} // namespace Tarvex::UITools
