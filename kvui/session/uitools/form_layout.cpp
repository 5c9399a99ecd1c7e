// The form layout: construction from the dialog's settings, the
// preferred-bounds cache and the size operations.
#include <algorithm>
#include <typeinfo>

#include "basesvc/errors/error.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/uitools/form_chains.h"
#include "kvui/session/uitools/uitools_texts.h"
#include <kvui/uitools.h>

namespace Tarvex::UITools {

using namespace kvui::uitools;

// A width and height of -1 mark the preferred-bounds cache as stale; computed bounds never match,
// since their width and height start at 0.
const Rect DESCFormLayout::INVALID_BOUNDS(0, 0, -1, -1);

// The order of the settings matters: dialog defaults first, then an explicit margin (-1 keeps the
// defaults), then the trace increase, and only then the constraints and attachments. A dialog
// without a header keeps the class defaults.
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
    // Any non-zero header option turns stretching on.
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
  // Qualified, so this class's reading of the attachments is the one used; a derived layout's own
  // reading comes later through UpdatePreferredBoundsCache, which never treats a derived layout as
  // already read.
  DESCFormLayout::CheckAttachments();
  m_attachmentsAsBuilt = true;
  // Recorded so that a later change of the flow forces the attachments to be read again.
  m_flowAsBuilt = m_verticalFlow;
  if (m_stretch)
    RecordStretchability();
}

DESCFormLayout::~DESCFormLayout() { m_constraints.clear(); }

// Each control's place hint detects duplicates without a search. Example: for [A, B, A], place 0
// gives A hint 0, place 1 gives B hint 1, and at place 2 A's hint 0 names an earlier place holding
// A, so the list is marked not unique and A keeps place 0. A hint left by another list fails the
// test and is overwritten; a negative hint becomes huge as size_t and fails too.
void DESCControlPlaces::Build(const DESCControlVector &controls) {
  m_slots.clear();
  m_order = controls;
  m_unique = true;
  m_holes = false;
  m_last = 0;
  for (std::size_t place = 0; place < controls.size(); ++place) {
    DESCControl *control = controls[place];
    if (control == nullptr) {
      m_holes = true;
      continue;
    }
    // A hint naming an earlier place that holds this very control was
    // given a moment ago: the control is listed twice and keeps its first
    // place.
    if (const auto hint = static_cast<std::size_t>(control->m_placeHint);
        hint < place && controls[hint] == control)
      m_unique = false;
    else
      control->m_placeHint = static_cast<std::int32_t>(place);
  }
}

void DESCControlPlaces::Fill() const {
  // The table size is a power of two, at least 16 and at least twice the control count, so at most
  // half the slots are used; for 20 controls it grows 16, 32, 64.
  std::size_t size = 16;
  while (size < m_order.size() * 2)
    size *= 2;
  m_slots.assign(size, slot_s{});
  m_mask = size - 1;
  for (std::size_t place = 0; place < m_order.size(); ++place) {
    const DESCControl *control = m_order[place];
    if (control == nullptr)
      continue;
    std::size_t i = Hash(control) & m_mask;
    // Linear probing; a duplicate control finds its own slot and keeps its first place.
    while (m_slots[i].control != nullptr && m_slots[i].control != control)
      i = (i + 1) & m_mask;
    if (m_slots[i].control == nullptr)
      m_slots[i] = slot_s{control, static_cast<int>(place)};
  }
}

// One constraint per place, a null control getting a 0 by 0 one, so a control's place indexes its
// constraint.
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
namespace {
bool known_direction(int direction) { return direction >= 0 && direction <= 3; }

// An offset of 0 always means the default: the spacing next to a control,
// the margin next to the form.
int side_offset(std::int16_t own, const DESCControl *attached, int spacing, int margin) {
  // Examples: an own offset of 4 gives 4; 0 with an attached control gives the spacing; 0 with no
  // attached control gives the margin.
  return own != 0 ? own : attached != nullptr ? spacing : margin;
}
} // namespace

// Only an object of exactly this class, with every control at a unique place and one constraint
// per control, may have its answers read straight from the constraints, because a derived layout
// may answer offsets and attachments its own way.
bool DESCFormLayout::Plain() const {
  return typeid(*this) == typeid(DESCFormLayout) && m_places.Complete() &&
         m_constraints.size() == GetControls().size();
}

// Each place keeps its constraint, its offset on each side and the place of the control attached
// there, so chain sums need no lookups. In the plain case null places also get entries; otherwise
// they stay default.
void DESCFormLayout::KeepAnswers() {
  m_answersKept = false;
  const DESCControlVector &controls = GetControls();
  m_answers.assign(controls.size(), answers_s{});
  if (Plain()) {
    // The offsets and attached controls as GetOffset and
    // GetAttachedControl of this very class answer them.
    for (std::size_t place = 0; place < controls.size(); ++place) {
      answers_s &entry = m_answers[place];
      DESCFormConstraint *cons = &m_constraints[place];
      entry.cons = cons;
      const KVUI_attachments_s &a = cons->m_attachments;
      const auto side = [&](Direction d, std::int16_t own, DESCControl *attached, int spacing,
                            int margin) {
        entry.offset[d] = side_offset(own, attached, spacing, margin);
        entry.next[d] = PlaceOf(attached);
      };
      side(top, a.top_offset, cons->m_attachedTop, m_verticalSpacing, m_topMargin);
      side(bottom, a.bottom_offset, cons->m_attachedBottom, m_verticalSpacing, m_bottomMargin);
      side(left, a.left_offset, cons->m_attachedLeft, m_horizontalSpacing, m_leftMargin);
      side(right, a.right_offset, cons->m_attachedRight, m_horizontalSpacing, m_rightMargin);
    }
    m_answersKept = true;
    return;
  }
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
  // The cache is brought up to date before the answers, since UpdatePreferredBoundsCache clears
  // m_answersKept and keeps them anew.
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
  // Minimum and maximum bounds are not cached: each call sums the chains again with the minimum or
  // maximum sizes.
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
// -1 makes CheckControlSizes ask the control again.
void forget_sizes(DESCFormConstraint *cons) {
  cons->m_preferredWidth = cons->m_preferredHeight = -1;
  cons->m_minimumWidth = cons->m_minimumHeight = -1;
  cons->m_maximumWidth = cons->m_maximumHeight = -1;
}
} // namespace

// Any change drops the kept answers, the as-built attachments and the preferred bounds, so the
// next size request rebuilds everything; OnControlChanged does the same.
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
  // Inflating adds each margin on its own side; deflating takes it away.
  if (inflate)
    rect->InflateRect(m_leftMargin, m_topMargin, m_rightMargin, m_bottomMargin);
  else
    rect->DeflateRect(m_leftMargin, m_topMargin, m_rightMargin, m_bottomMargin);
}

// ---- Constraints, attachments and offsets -------------------------------------------
DESCFormConstraint *DESCFormLayout::GetConstraint(DESCControl *control) {
  // A one-entry cache of the last lookup, since size operations ask for the same control several
  // times in a row.
  if (control != nullptr && control == m_lastControl)
    return m_lastConstraint;
  if (control == nullptr) {
    ERROR_check(false, "control != NULL");
    return nullptr;
  }
  // An unknown control is reported and answers null, which every caller turns into 0 or nothing.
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
  if (known_direction(direction))
    return AttachedOf(cons, direction);
  ERROR_check(false, "false");
  return nullptr;
}

int DESCFormLayout::GetOffset(DESCControl *control, Direction direction) {
  const DESCFormConstraint *cons = GetConstraint(control);
  if (cons == nullptr)
    return 0;
  if (known_direction(direction))
    return OffsetFrom(cons, direction);
  ERROR_check(false, "false");
  return 0;
}

// The trailing 0 is reached only for a direction outside the four cases.
int DESCFormLayout::OffsetFrom(const DESCFormConstraint *cons, Direction direction) const {
  const KVUI_attachments_s &a = cons->m_attachments;
  switch (direction) {
  case top:
    return side_offset(a.top_offset, cons->m_attachedTop, m_verticalSpacing, m_topMargin);
  case bottom:
    return side_offset(a.bottom_offset, cons->m_attachedBottom, m_verticalSpacing, m_bottomMargin);
  case left:
    return side_offset(a.left_offset, cons->m_attachedLeft, m_horizontalSpacing, m_leftMargin);
  case right:
    return side_offset(a.right_offset, cons->m_attachedRight, m_horizontalSpacing, m_rightMargin);
  }
  return 0;
}

// ---- Sizes ----------------------------------------------------------------------------
namespace {
// A control attached on both sides, to the form or to another control, takes its width from the
// attachments, so its minimum is 0.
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

// Example: with stretching on and a non-zero horizontal weight, an unknown minimum of -1 gives 0;
// a control that does not stretch keeps its preferred width as minimum.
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

// A stretchable control with an unknown maximum of -1 may grow to UNLIMITED_SIZE; any other gives
// its preferred width.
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

// The weight is cleared and 0 returned, so used where a size function is taken it adds nothing to
// a chain total.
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

// These forwarders have the shape of a size function, taking the layout and the control, and call
// the member of the same name.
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
  // The order matters: sizes first, then attachments, the equal-size and centring adjustments, the
  // answers kept from them, and only then the bounds and position rules that read those answers.
  CheckControlSizes();
  // Items report every change of their attachments and visibility: when
  // none has reported one since the constructor read the attachments, a
  // plain form layout has them already. Layouts derived from it read their
  // own way, and a trace of the reading reads again.
  const bool asBuilt = m_attachmentsAsBuilt && m_flowAsBuilt == m_verticalFlow &&
                       typeid(*this) == typeid(DESCFormLayout) && !tracing(TOKEN_ATTACHMENTS);
  // The as-built reading serves one rebuild only; any later rebuild reads the attachments again.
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
  // Only sizes marked -1 are asked of the control again.
  ForEachConstraint([trace](DESCControl *c, DESCFormConstraint *cons) {
    if (cons->m_preferredWidth == -1)
      cons->m_preferredWidth = c->GetPreferredWidth();
    if (cons->m_preferredHeight == -1)
      cons->m_preferredHeight = c->GetPreferredHeight();
    Rect limit;
    // Both minimum dimensions are replaced when either is unknown, then clamped to the preferred
    // size. Example: a preferred width of 80 with a minimum rect 100 wide keeps a minimum of 80.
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
    // Reset so the maximum query starts from an empty rect rather than the minimum just read.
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
      // The maximum is raised to at least the preferred size, so minimum, preferred and maximum
      // always stand in that order.
      cons->m_maximumWidth = std::max(cons->m_maximumWidth, cons->m_preferredWidth);
      cons->m_maximumHeight = std::max(cons->m_maximumHeight, cons->m_preferredHeight);
    }
  });
}

// The control's own offset plus, for each control WalkChain visits, that control's offset in the
// same direction and its size.
int DESCFormLayout::SumAttachmentChainSize(DESCControl *control, Direction direction,
                                           SizeFunction size) {
  int total = GetOffset(control, direction);
  WalkChain(control, direction,
            [&](DESCControl *x) { total += GetOffset(x, direction) + size(this, x); });
  return total;
}

// Each visible control's extent is its left and right chain totals plus its own width, and
// likewise top, bottom and height; the bounds are the largest extents. Hidden controls add no
// extent of their own but may still stand in other controls' chains.
void DESCFormLayout::CalculateLayoutBounds(SizeFunction width, SizeFunction height, Rect *rect) {
  const bool trace = tracing(TOKEN_SIZING);
  const DESCControlVector &controls = GetControls();
  const std::size_t count = controls.size();
  // The preferred sizes of a plain layout are read from the constraints as
  // its size operations would answer them.
  const bool plain = m_answersKept && Plain();
  const SizeFunction preferredWidth = &DESCFormLayout::GetControlPreferredWidth;
  const SizeFunction preferredHeight = &DESCFormLayout::GetControlPreferredHeight;
  // Only the preferred size functions are read straight from the kept constraints; any other size
  // goes through its function.
  const auto size_at = [&](SizeFunction size, std::size_t p) {
    if (plain && size == preferredWidth)
      return static_cast<int>(m_answers[p].cons->m_preferredWidth);
    if (plain && size == preferredHeight)
      return static_cast<int>(m_answers[p].cons->m_preferredHeight);
    return size(this, controls[p]);
  };
  // Every visible control's extent with its chains both ways, given its
  // SumAttachmentChainSize in each direction.
  const auto measure = [&](auto chain) {
    int widest = 0;
    int tallest = 0;
    for (std::size_t p = 0; p < count; ++p) {
      DESCControl *c = controls[p];
      if (!c->IsVisible()) {
        if (trace)
          ERROR_lprintf(text::BOUNDS_HIDDEN, c->GetName().c_str());
        continue;
      }
      // Example: a left chain of 15, a width of 50 and a right chain of 10 give an extent of 75.
      const int w = chain(p, right, width) + chain(p, left, width) + size_at(width, p);
      const int h = chain(p, bottom, height) + chain(p, top, height) + size_at(height, p);
      if (trace)
        ERROR_lprintf(text::BOUNDS_CONTROL, c->GetName().c_str(), w, h);
      widest = std::max(widest, w);
      tallest = std::max(tallest, h);
    }
    *rect = Rect(0, 0, widest, tallest);
    if (trace)
      ERROR_lprintf(text::BOUNDS_OVERALL, widest, tallest);
  };
  const auto step_at = [&](std::size_t p, Direction d, SizeFunction size) {
    return OffsetAt(p, d) + size_at(size, p);
  };
  // The one-pass path serves only preferred sizes of a plain layout. Once a direction fails, the
  // short-circuit skips the rest and the general path below runs instead.
  if (plain && width == preferredWidth && height == preferredHeight) {
    // Nothing is asked through a virtual operation: each direction's totals
    // in one pass when every chain runs to earlier controls.
    std::vector<int> beyond(4 * count);
    bool earlier = true;
    for (const Direction d : {top, bottom, left, right}) {
      const bool vertical = d == top || d == bottom;
      earlier = earlier && earlier_chain_totals(
                               count, [this, d](std::size_t p) { return m_answers[p].next[d]; },
                               [this, d, vertical](std::size_t p) {
                                 const answers_s &e = m_answers[p];
                                 return e.offset[d] + (vertical ? e.cons->m_preferredHeight
                                                                : e.cons->m_preferredWidth);
                               },
                               beyond.data() + d * count);
    }
    if (earlier) {
      measure([&](std::size_t p, Direction d, SizeFunction) {
        // A control's offset plus the total beyond it equals its SumAttachmentChainSize.
        return m_answers[p].offset[d] + beyond[d * count + p];
      });
      return;
    }
  }
  // SumAttachmentChainSize for every control and side, each chain summed
  // once; a ring of attachments is summed the bounded way.
  const auto sums = [&](Direction d, SizeFunction size) {
    return place_chain_totals<int>(
        count, [this, d](std::int32_t p) { return NextPlace(p, d); },
        [&, d, size](std::int32_t p) { return step_at(static_cast<std::size_t>(p), d, size); });
  };
  // totals[d] picks the matching table only while top, bottom, left and right are numbered 0 to 3
  // in that order.
  decltype(sums(top, height)) totals[] = {sums(top, height), sums(bottom, height),
                                          sums(left, width), sums(right, width)};
  measure([&](std::size_t p, Direction d, SizeFunction size) {
    int beyond = 0;
    // A false answer means a ring or a control outside the layout; that chain is then summed the
    // bounded way.
    return totals[d].beyond(static_cast<std::int32_t>(p), &beyond)
               ? OffsetAt(p, d) + beyond
               : SumAttachmentChainSize(controls[p], d, size);
  });
}

} // namespace Tarvex::UITools
