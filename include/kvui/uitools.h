// The layout classes: rectangles, the controls that pair an item descriptor
// with a widget, the parents that own controls and a layout, and the form
// layout that places the controls of ordinary dialogs from their
// attachments. The windowing layer derives the concrete controls and
// parents from these classes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/memory/cpp_memory.h"
#include <kvui/desc.h>
#include <kvui/kvui_export.h>

namespace Tarvex::UITools {

class DESCControl;
class DESCControlParent;
class DESCLayout;

using DESCControlVector = std::vector<DESCControl *, Tarvex::Memory::SMAlloc<DESCControl *>>;
// A parent's children, owned.
using DESCControlOwners = std::vector<std::unique_ptr<DESCControl>,
                                      Tarvex::Memory::SMAlloc<std::unique_ptr<DESCControl>>>;

// Flag bits of KVUI_attachments_s beyond the side bits of desc.h.
inline constexpr std::uint8_t ATTACH_CENTER_HORIZONTAL = KVUI_ATTACH_CENTER;
inline constexpr std::uint8_t ATTACH_CENTER_VERTICAL = 0x40;

// =============================================================================
// Rect: stored top, bottom, left, right; built from left, top, right, bottom.
// =============================================================================
class KVUI_EXPORT Rect {
public:
  constexpr Rect() = default;
  constexpr Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
      : m_top(top), m_bottom(bottom), m_left(left), m_right(right) {}
  Rect(const Rect &) = default;
  Rect &operator=(const Rect &) = default;
  bool operator==(const Rect &other) const = default;

  std::int32_t Left() const { return m_left; }
  std::int32_t Right() const { return m_right; }
  std::int32_t Top() const { return m_top; }
  std::int32_t Bottom() const { return m_bottom; }
  std::int32_t Width() const { return m_right - m_left; }
  std::int32_t Height() const { return m_bottom - m_top; }

  void SetRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  void SetRectEmpty() { *this = Rect(); }
  // Inverted rectangles are not empty.
  bool IsRectEmpty() const { return m_right == m_left || m_bottom == m_top; }
  bool IsRectNull() const { return m_top == 0 && m_bottom == 0 && m_left == 0 && m_right == 0; }

  void InflateRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    m_left -= l;
    m_top -= t;
    m_right += r;
    m_bottom += b;
  }
  void InflateRect(std::int32_t dx, std::int32_t dy) { InflateRect(dx, dy, dx, dy); }
  void DeflateRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    InflateRect(-l, -t, -r, -b);
  }
  void DeflateRect(std::int32_t dx, std::int32_t dy) { InflateRect(-dx, -dy, -dx, -dy); }
  void OffsetRect(std::int32_t dx, std::int32_t dy);
  void MoveToXY(std::int32_t x, std::int32_t y) { MoveToX(x), MoveToY(y); }
  void MoveToX(std::int32_t x) { OffsetRect(x - m_left, 0); }
  void MoveToY(std::int32_t y) { OffsetRect(0, y - m_top); }
  void SetWidth(std::int32_t w) { m_right = m_left + w; }
  void SetHeight(std::int32_t h) { m_bottom = m_top + h; }

  // Both answer whether the result is empty.
  bool UnionRect(const Rect &a, const Rect &b) {
    if (a.IsRectEmpty()) {
      *this = b;
    } else if (!b.IsRectEmpty()) {
      *this = Rect(a.m_left < b.m_left ? a.m_left : b.m_left,
                   a.m_top < b.m_top ? a.m_top : b.m_top,
                   a.m_right > b.m_right ? a.m_right : b.m_right,
                   a.m_bottom > b.m_bottom ? a.m_bottom : b.m_bottom);
    } else {
      *this = a;
    }
    return IsRectEmpty();
  }
  bool UnionRect(const Rect &b) { return UnionRect(Rect(*this), b); }
  bool IntersectRect(const Rect &a, const Rect &b);

private:
  std::int32_t m_top = 0;
  std::int32_t m_bottom = 0;
  std::int32_t m_left = 0;
  std::int32_t m_right = 0;
};

// =============================================================================
// DESCControl: the layout side of one item.
// =============================================================================
class KVUI_EXPORT DESCControl : public Tarvex::Memory::CppObject {
public:
  DESCControl(const DESCControl &) = default;
  DESCControl &operator=(const DESCControl &) = default;
  virtual ~DESCControl();

  // "#<item> (<name> - <type name>)" and its shorter forms.
  virtual std::string GetName() const;
  virtual void SetControlParent(DESCControlParent *parent);
  virtual DESCControlParent *GetControlParent() const { return m_parent; }
  virtual KVUI_descriptor_s *GetDescriptor() const { return m_descriptor; }
  virtual void GetBounds(Rect *rect) = 0;
  virtual void SetBounds(Rect *rect) = 0;
  virtual int GetPreferredWidth() = 0;
  virtual int GetPreferredHeight() = 0;
  virtual bool IsVisible() = 0;
  virtual DESCControl *GetEqualWidthMasterControl();
  virtual DESCControl *GetEqualHeightMasterControl();
  virtual int GetWidth();
  virtual int GetHeight();
  virtual bool CanStretch() { return false; }
  virtual bool GetStretchFactors(int * /*horizontal*/, int * /*vertical*/) { return false; }
  virtual bool GetMinRect(Rect *rect);
  virtual bool GetMaxRect(Rect *rect);
  virtual void OnStretched() {}
  virtual void OnSizeChanging();
  virtual void OnSizeChanged();
  virtual void OnAttachmentsChanging();
  virtual void OnAttachmentsChanged();
  virtual void OnVisibilityChanging();
  virtual void OnVisibilityChanged();

  void GetAttachments(KVUI_attachments_s *attachments);

protected:
  explicit DESCControl(KVUI_descriptor_s *descriptor) : m_descriptor(descriptor) {}
  virtual void GetDefaultAttachments(KVUI_attachments_s *attachments);
  virtual void GetSpecifiedAttachments(KVUI_attachments_s *attachments);

private:
  friend class DESCControlPlaces;
  DESCControl *MasterControl(bool height);

  DESCControlParent *m_parent = nullptr;
  KVUI_descriptor_s *m_descriptor = nullptr;
  // The control's place in the layout that indexed it last: a hint that
  // layout checks before it trusts it.
  mutable std::int32_t m_placeHint = -1;
};

// =============================================================================
// DESCControlParent: owns its children and its layout.
// =============================================================================
class KVUI_EXPORT DESCControlParent {
public:
  DESCControlParent() = default;
  DESCControlParent(const DESCControlParent &) = delete;
  DESCControlParent &operator=(const DESCControlParent &) = delete;
  virtual ~DESCControlParent();

  virtual void DoLayout(Rect *rect);
  virtual void AddChildControl(DESCControl *control);
  virtual void RemoveChildControl(DESCControl *control);
  virtual void ChildControlChanging(DESCControl *control);
  virtual void ChildControlChanged(DESCControl *control);
  virtual void AdjustRect(bool /*inflate*/, Rect * /*rect*/) {}
  virtual void ComputePreferredBounds(Rect *rect);
  virtual void ComputeMinimumBounds(Rect *rect);
  virtual void ComputeMaximumBounds(Rect *rect);
  virtual bool ContainsStretchableControl();
  virtual void SetChildSensitivity(DESCControl * /*control*/, bool /*sensitive*/) {}
  virtual bool IsChildSensitive(DESCControl * /*control*/) { return true; }
  virtual DESCLayout *CreateLayout() = 0;

protected:
  virtual void AssignControlParent();

public:
  virtual KVUI_descriptor_s *GetFirstDescriptor() = 0;
  // Inclusive.
  virtual KVUI_descriptor_s *GetLastDescriptor() = 0;

protected:
  virtual void NotifyChildrenOfStretch();
  bool EstablishLayout();
  // The children in the order they were added, for a layout to place.
  DESCControlVector GetChildControls() const;

  // Built by CreateLayout on first need, discarded when the children change.
  std::unique_ptr<DESCLayout> m_layout;
  bool m_inLayout = false;
  // Set when a child finishes a change while a layout runs; for derived
  // classes to read.
  bool m_changedDuringLayout = false;

private:
  void DiscardLayout();

  // A child leaves the list when it is deleted (its destructor calls
  // RemoveChildControl) or removed; the parent deletes those left at its end.
  DESCControlOwners m_children;
};

// =============================================================================
// DESCLayout: computes the rectangles of a parent's children.
// =============================================================================
class KVUI_EXPORT DESCLayout : public Tarvex::Memory::CppObject {
public:
  virtual ~DESCLayout() = default;
  // A layout may write back the rectangle it used.
  virtual void LayoutControls(Rect *rect) = 0;
  virtual const DESCControlVector &GetControls() const { return m_controls; }
  virtual void ComputePreferredBounds(Rect *rect) = 0;
  virtual void ComputeMinimumBounds(Rect *rect) { ComputePreferredBounds(rect); }
  virtual void ComputeMaximumBounds(Rect *rect) { ComputePreferredBounds(rect); }
  virtual void OnControlChanging(DESCControl *control) = 0;
  virtual void OnControlChanged(DESCControl *control) = 0;

protected:
  // The layout does not own the controls.
  explicit DESCLayout(const DESCControlVector &controls) : m_controls(controls) {}
  DESCLayout(const DESCLayout &) = default;
  DESCLayout &operator=(const DESCLayout &) = default;

private:
  DESCControlVector m_controls;
};

// =============================================================================
// The form layout
// =============================================================================
// {percent, share, offset}: lo + (hi - lo) * percent / 100 + offset.
class KVUI_EXPORT DESCFormPositionRule {
public:
  DESCFormPositionRule() = default;
  DESCFormPositionRule(std::int32_t percent, std::int32_t share, std::int32_t offset)
      : m_percent(percent), m_share(share), m_offset(offset) {}
  virtual ~DESCFormPositionRule() = default;
  DESCFormPositionRule(const DESCFormPositionRule &) = default;
  DESCFormPositionRule &operator=(const DESCFormPositionRule &) = default;

  bool IsSet() const { return !(m_percent == -1 && m_share == -1 && m_offset == -1); }
  void Unset() { m_percent = m_share = m_offset = -1; }
  std::int32_t Evaluate(std::int32_t lo, std::int32_t hi) const {
    if (m_percent == 0)
      return static_cast<std::int32_t>(static_cast<std::int64_t>(lo) + m_offset);
    const std::int64_t span = static_cast<std::int64_t>(hi) - lo;
    return static_cast<std::int32_t>(lo + span * m_percent / 100 + m_offset);
  }

  std::int32_t m_percent = -1;
  std::int32_t m_share = -1; // an intermediate of the rule calculation only
  std::int32_t m_offset = -1;
};

class KVUI_EXPORT DESCFormConstraint {
public:
  DESCFormConstraint(std::int32_t preferredWidth, std::int32_t preferredHeight)
      : m_preferredWidth(preferredWidth), m_preferredHeight(preferredHeight) {}
  virtual ~DESCFormConstraint() = default;

  std::int32_t m_preferredWidth;
  std::int32_t m_preferredHeight;
  std::int32_t m_minimumWidth = -1;
  std::int32_t m_minimumHeight = -1;
  std::int32_t m_maximumWidth = -1;
  std::int32_t m_maximumHeight = -1;
  std::int32_t m_horizontalWeight = 0;
  std::int32_t m_verticalWeight = 0;
  std::int32_t m_fixedWidth = -1;
  std::int32_t m_fixedHeight = -1;
  std::int32_t m_centredWidth = -1;
  KVUI_attachments_s m_attachments{};
  DESCControl *m_attachedTop = nullptr;
  DESCControl *m_attachedBottom = nullptr;
  DESCControl *m_attachedLeft = nullptr;
  DESCControl *m_attachedRight = nullptr;
  DESCFormPositionRule m_topRule;
  DESCFormPositionRule m_bottomRule;
  DESCFormPositionRule m_leftRule;
  DESCFormPositionRule m_rightRule;
};

// Where each control of a layout sits in its GetControls(): an open table
// of pointers sized once, so a look-up is a hash and a probe or two,
// without an allocation per control.
class KVUI_EXPORT DESCControlPlaces {
public:
  void Build(const DESCControlVector &controls);
  // -1 for a control that is not one of them. The place the control was
  // given when the layout indexed it is tried first; the passes go along
  // the controls and along attachment chains, so the neighbours of the
  // place found last are tried next, and the table last.
  int Find(const DESCControl *control) const {
    if (control == nullptr || m_order.empty())
      return -1;
    if (m_unique) {
      // Another layout may have indexed the control since; then its hint
      // names another place.
      if (const auto hint = static_cast<std::size_t>(control->m_placeHint);
          hint < m_order.size() && m_order[hint] == control)
        return static_cast<int>(m_last = hint);
      const std::size_t after = m_last + 1;
      if (after < m_order.size() && m_order[after] == control)
        return static_cast<int>(m_last = after);
      if (m_last > 0 && m_order[m_last - 1] == control)
        return static_cast<int>(--m_last);
    }
    const int place = Lookup(control);
    if (place >= 0)
      m_last = static_cast<std::size_t>(place);
    return place;
  }

  // Whether Find(control) answers `place`, asked by a pass that walks the
  // controls in order and knows each one's place already.
  bool Holds(std::size_t place, const DESCControl *control) const {
    return m_unique && control != nullptr && place < m_order.size() && m_order[place] == control;
  }
  // Every control listed once and none of them null: each place then has
  // its control and each control its place.
  bool Complete() const { return m_unique && !m_holes; }

private:
  int Lookup(const DESCControl *control) const {
    if (m_slots.empty())
      Fill();
    for (std::size_t i = Hash(control) & m_mask;; i = (i + 1) & m_mask) {
      const slot_s &slot = m_slots[i];
      if (slot.control == control)
        return slot.place;
      if (slot.control == nullptr)
        return -1;
    }
  }
  struct slot_s {
    const DESCControl *control = nullptr;
    int place = -1;
  };
  static std::size_t Hash(const DESCControl *control) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(control) >> 4) *
                                    0x9E3779B97F4A7C15ull >> 20);
  }
  // The table is filled at the first look-up the place hints do not answer.
  void Fill() const;
  mutable std::vector<slot_s, Tarvex::Memory::SMAlloc<slot_s>> m_slots;
  mutable std::size_t m_mask = 0;
  DESCControlVector m_order;
  bool m_unique = true; // no control listed twice
  bool m_holes = false;  // a null among the controls
  mutable std::size_t m_last = 0;
};

class KVUI_EXPORT DESCFormLayout : public DESCLayout {
public:
  enum Direction { top = 0, bottom = 1, left = 2, right = 3 };

  // `margin` -1 keeps the dialog's own margins.
  DESCFormLayout(int dialog, const DESCControlVector &controls, int margin);
  // Copies would share, and each delete, the same constraints.
  DESCFormLayout(const DESCFormLayout &) = delete;
  DESCFormLayout &operator=(const DESCFormLayout &) = delete;
  ~DESCFormLayout() override;

  void LayoutControls(Rect *rect) override;
  void ComputePreferredBounds(Rect *rect) override;
  void ComputeMinimumBounds(Rect *rect) override;
  void ComputeMaximumBounds(Rect *rect) override;
  void OnControlChanging(DESCControl *control) override;
  void OnControlChanged(DESCControl *control) override;

protected:
  using SizeFunction = int (*)(DESCFormLayout *layout, DESCControl *control);

  virtual int SumAttachmentChainSize(DESCControl *control, Direction direction,
                                     SizeFunction size);
  virtual void CalculateLayoutBounds(SizeFunction width, SizeFunction height, Rect *rect);
  virtual int GetOffset(DESCControl *control, Direction direction);
  virtual DESCControl *GetAttachedControl(DESCControl *control, Direction direction);
  virtual void UpdatePreferredBoundsCache();
  virtual void AdjustRect(bool inflate, Rect *rect);
  virtual void CheckControlSizes();
  virtual void CheckAttachments();
  virtual DESCControl *FindAttachedControl(DESCControl *control, int item);
  virtual void CalculatePositionRules();
  virtual bool PositionControls(Rect *rect);
  virtual bool CalculateControlBounds(DESCControl *control, Rect form, Rect *out);
  virtual void AdjustForEqualWidth();
  virtual void AdjustForEqualHeight();
  virtual void AdjustForCenter();
  virtual void SetCenterWidth(DESCControl *control);
  virtual void AdjustForMinMax(Rect form);
  virtual DESCFormPositionRule GetTopPositionRule(DESCControl *control);
  virtual DESCFormPositionRule GetBottomPositionRule(DESCControl *control);
  virtual DESCFormPositionRule GetLeftPositionRule(DESCControl *control);
  virtual DESCFormPositionRule GetRightPositionRule(DESCControl *control);
  virtual DESCFormConstraint *GetConstraint(DESCControl *control);
  virtual int GetControlPreferredWidth(DESCControl *control);
  virtual int GetControlPreferredHeight(DESCControl *control);
  virtual int GetControlMinimumWidth(DESCControl *control);
  virtual int GetControlMinimumHeight(DESCControl *control);
  virtual int GetControlMaximumWidth(DESCControl *control);
  virtual int GetControlMaximumHeight(DESCControl *control);
  virtual int ClearControlVerticalStretch(DESCControl *control);
  virtual int ClearControlHorizontalStretch(DESCControl *control);

  // The size functions handed to SumAttachmentChainSize and
  // CalculateLayoutBounds.
  static int GetControlPreferredWidth(DESCFormLayout *layout, DESCControl *control);
  static int GetControlPreferredHeight(DESCFormLayout *layout, DESCControl *control);
  static int GetControlMinimumWidth(DESCFormLayout *layout, DESCControl *control);
  static int GetControlMinimumHeight(DESCFormLayout *layout, DESCControl *control);
  static int GetControlMaximumWidth(DESCFormLayout *layout, DESCControl *control);
  static int GetControlMaximumHeight(DESCFormLayout *layout, DESCControl *control);
  static int ClearControlVerticalStretch(DESCFormLayout *layout, DESCControl *control);
  static int ClearControlHorizontalStretch(DESCFormLayout *layout, DESCControl *control);

  int GetTopOffset(DESCControl *control) { return GetOffset(control, top); }
  int GetBottomOffset(DESCControl *control) { return GetOffset(control, bottom); }
  int GetLeftOffset(DESCControl *control) { return GetOffset(control, left); }
  int GetRightOffset(DESCControl *control) { return GetOffset(control, right); }
  void AllocateConstraints();
  void RecordStretchability();

  static const Rect INVALID_BOUNDS;

  bool m_verticalFlow = true;
  bool m_stretch = true;
  std::int32_t m_leftMargin = 2;
  std::int32_t m_rightMargin = 2;
  std::int32_t m_topMargin = 2;
  std::int32_t m_bottomMargin = 2;
  std::int32_t m_verticalSpacing = 2;
  std::int32_t m_horizontalSpacing = 2;
  Rect m_preferredBounds = INVALID_BOUNDS;
  // One per control, in the order of GetControls(), made once per layout;
  // looked up for every control many times per pass through `m_places`.
  std::vector<DESCFormConstraint, Tarvex::Memory::SMAlloc<DESCFormConstraint>> m_constraints;
  DESCControlPlaces m_places;

private:
  // What the layout asks of each control, kept by place: its constraint,
  // its four offsets and the places its four sides are attached to (-1
  // none, -2 a control outside the layout). The answers follow from the
  // attachments read at a rebuild and hold, like the rules, until the next
  // one: each is asked once per rebuild, after the attachments were read,
  // and forgotten when a control reports a change or the attachments are
  // read again. Without them every step asks afresh.
  struct answers_s {
    DESCFormConstraint *cons = nullptr;
    std::int32_t offset[4] = {};
    std::int32_t next[4] = {-1, -1, -1, -1};
  };
  std::vector<answers_s, Tarvex::Memory::SMAlloc<answers_s>> m_answers;
  bool m_answersKept = false;
  // The attachments read by the constructor, as long as no control has
  // reported a change since and no rebuild has altered them.
  bool m_attachmentsAsBuilt = false;
  bool m_flowAsBuilt = true;
  void KeepAnswers();

protected:
  // For a layout that reads or changes attachments in its own way.
  void ForgetAnswers() { m_answersKept = false; }

private:
  // The kept answers of a control, null when none are kept or for a control
  // that is not one of the layout's.
  const answers_s *AnswersOf(DESCControl *control) const {
    if (!m_answersKept)
      return nullptr;
    const int place = m_places.Find(control);
    return place < 0 ? nullptr : &m_answers[static_cast<std::size_t>(place)];
  }
  DESCFormConstraint *ConstraintOf(DESCControl *control, const answers_s *entry) {
    return entry != nullptr ? entry->cons : GetConstraint(control);
  }
  int OffsetOf(DESCControl *control, const answers_s *entry, Direction direction) {
    return entry != nullptr ? entry->offset[direction] : GetOffset(control, direction);
  }
  // GetConstraint(control) for the control at `place` in GetControls().
  DESCFormConstraint *PlacedConstraint(std::size_t place, DESCControl *control) {
    return m_places.Holds(place, control) && place < m_constraints.size() ? &m_constraints[place]
                                                                           : GetConstraint(control);
  }
  // Calls visit(control, constraint) for each control of GetControls() in
  // order that has a constraint.
  template <class Visit> void ForEachConstraint(Visit visit) {
    const DESCControlVector &controls = GetControls();
    for (std::size_t place = 0; place < controls.size(); ++place)
      if (DESCFormConstraint *cons = PlacedConstraint(place, controls[place]))
        visit(controls[place], cons);
  }
  // The same by place in GetControls().
  DESCFormConstraint *ConstraintAt(std::size_t place) {
    return m_answersKept ? m_answers[place].cons : PlacedConstraint(place, GetControls()[place]);
  }
  int OffsetAt(std::size_t place, Direction direction) {
    return m_answersKept ? m_answers[place].offset[direction]
                         : GetOffset(GetControls()[place], direction);
  }
  std::int32_t NextPlace(std::size_t place, Direction direction) {
    return m_answersKept ? m_answers[place].next[direction]
                         : PlaceOf(GetAttachedControl(GetControls()[place], direction));
  }
  // -1 for none, -2 for a control outside the layout.
  std::int32_t PlaceOf(DESCControl *attached) const {
    if (attached == nullptr)
      return -1;
    const int place = m_places.Find(attached);
    return place < 0 ? -2 : place;
  }

  // Whether every virtual operation the passes call is the form layout's
  // own (the object is a DESCFormLayout itself, or is still being built as
  // one) and every control has its place: the passes then take the kept
  // answers by place instead of asking through those operations.
  bool Plain() const;
  static DESCControl *AttachedOf(const DESCFormConstraint *cons, Direction direction) {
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
    return nullptr;
  }
  int OffsetFrom(const DESCFormConstraint *cons, Direction direction) const;
  // One side's rule from the attachments; `offset(d)` answers an offset of
  // the control, `follow(rule, via)` the rule `rule` of the control
  // attached at side `via`, or of the control itself for via -1.
  // A rule's three numbers without the object around them.
  struct rule_s {
    std::int32_t percent, share, offset;
  };
  template <int side, class Offset, class Follow>
  static rule_s SideRule(DESCFormConstraint *cons, Offset offset, Follow follow);
  // The same through the virtual operations, and by place from the kept
  // answers.
  template <int side> DESCFormPositionRule RuleOf(DESCControl *control);
  template <int side> rule_s RuleAt(std::int32_t place);
  auto KeptOffsets(std::int32_t place) const;
  auto KeptRules(std::int32_t place);
  static bool BoundsFrom(const DESCFormConstraint *cons, const Rect &form, Rect *out);

  // The last look-up: the rules ask about one control several times in a row.
  DESCControl *m_lastControl = nullptr;
  DESCFormConstraint *m_lastConstraint = nullptr;
  // Height or width with its weight, as the rules count them.
  static int RuleHeight(const DESCFormConstraint *c, int *weight);
  static int RuleWidth(const DESCFormConstraint *c, int *weight);
  void TraceAttachments(DESCControl *control);
  void ResolveAttachments(DESCControl *control, DESCFormConstraint *cons);
  void ApplyFlow(DESCControl *control, DESCFormConstraint *cons, DESCControl *previous,
                 DESCControl *previousVisible, bool visible);
  void AdjustForEqualSize(bool height);
  void ClearChainStretch(bool vertical);
  void ScaleRules(int extentV, int weightV, int extentH, int weightH);
  void IndexItems();

  // The controls holding each item number, in order, so an attachment is
  // found without a search of the layout; rebuilt by CheckAttachments.
  std::unordered_map<int, std::vector<DESCControl *>> m_itemControls;
  bool m_itemsIndexed = false;

protected:
  // Visits the controls along the chain from `control` in `direction`. A
  // chain is never longer than the layout, whatever the attachments say.
  template <class Visit> void WalkChain(DESCControl *control, Direction direction, Visit visit) {
    DESCControl *x = GetAttachedControl(control, direction);
    for (std::size_t steps = 0; x != nullptr && steps < m_constraints.size(); ++steps) {
      visit(x);
      x = GetAttachedControl(x, direction);
    }
  }
};

} // namespace Tarvex::UITools

// Deletes the item's control through its virtual destructor and forgets it.
KVUI_EXPORT void DESC_delete_control(KVUI_descriptor_s *desc);

// =============================================================================
// Layouts beside the form layout: dialog bars, static input fields,
// property pages, row-and-column groups and tab pages.
// =============================================================================
namespace Tarvex::UITools {

// One row, left to right, every item filling the bar's height.
class KVUI_EXPORT DESCDialogBarLayout : public DESCFormLayout {
public:
  explicit DESCDialogBarLayout(const DESCControlVector &controls);
  // Copies would share the constraints, as with the form layout.
  DESCDialogBarLayout(const DESCDialogBarLayout &) = delete;
  DESCDialogBarLayout &operator=(const DESCDialogBarLayout &) = delete;
  ~DESCDialogBarLayout() override;

protected:
  void CheckAttachments() override;
};

// Items flow left to right; those tied only to the top are centred
// vertically.
class KVUI_EXPORT DESCStaticGwifLayout : public DESCFormLayout {
public:
  DESCStaticGwifLayout(int dialog, const DESCControlVector &controls);
  DESCStaticGwifLayout(const DESCStaticGwifLayout &) = delete;
  DESCStaticGwifLayout &operator=(const DESCStaticGwifLayout &) = delete;
  ~DESCStaticGwifLayout() override;

protected:
  void CheckAttachments() override;
};

// One form layout per property page, all sharing the dialog's rectangle.
class KVUI_EXPORT DESCPropertyPageLayout : public DESCLayout {
public:
  DESCPropertyPageLayout(int dialog, const DESCControlVector &controls);
  // The page layouts are owned.
  DESCPropertyPageLayout(const DESCPropertyPageLayout &) = delete;
  DESCPropertyPageLayout &operator=(const DESCPropertyPageLayout &) = delete;
  ~DESCPropertyPageLayout() override;

  void LayoutControls(Rect *rect) override;
  void ComputePreferredBounds(Rect *rect) override;
  void ComputeMinimumBounds(Rect *rect) override;
  void ComputeMaximumBounds(Rect *rect) override;
  void OnControlChanging(DESCControl *control) override;
  void OnControlChanged(DESCControl *control) override;

protected:
  // The controls whose items lie in the page's item range, in order.
  DESCControlVector GetPageControls(int dialog, int page);
  DESCLayout *GetLayoutForControl(DESCControl *control);

  std::vector<std::unique_ptr<DESCLayout>, Tarvex::Memory::SMAlloc<std::unique_ptr<DESCLayout>>>
      m_pageLayouts;
  std::map<DESCControl *, DESCLayout *, std::less<DESCControl *>,
           Tarvex::Memory::SMAlloc<std::pair<DESCControl *const, DESCLayout *>>>
      m_pageOfControl;

private:
  void UnionOfPages(void (DESCLayout::*bounds)(Rect *), Rect *rect);
};

// How a control sits in its row-column cell. Alignment 0 left, 1 centre,
// 2 right.
class KVUI_EXPORT DESCRowColConstraint {
public:
  virtual ~DESCRowColConstraint() = default;

  std::int32_t m_alignment = 0;
  bool m_fillWidth = false;
  bool m_fillHeight = false;
};

// A grid of cells filled in item order.
class KVUI_EXPORT DESCRowColLayout : public DESCLayout {
public:
  // With `across` consecutive controls fill a row and `count` is the number
  // of columns; otherwise they fill a column and `count` is the number of
  // rows. A count of 0 is taken as 1.
  DESCRowColLayout(const DESCControlVector &controls, unsigned count, bool across, bool centre,
                   int cellMargin);
  // Copies get constraints of their own.
  DESCRowColLayout(const DESCRowColLayout &other);
  DESCRowColLayout &operator=(const DESCRowColLayout &other);
  ~DESCRowColLayout() override;

  void LayoutControls(Rect *rect) override;
  void ComputePreferredBounds(Rect *rect) override;
  void OnControlChanging(DESCControl *control) override;
  void OnControlChanged(DESCControl *control) override;

protected:
  virtual void ComputeCellSizesAndPositions();
  virtual void GetCellBounds(unsigned line, unsigned position, Rect *out);
  virtual DESCRowColConstraint *GetConstraint(DESCControl *control);
  void InitializeConstraints();

  std::int32_t m_cellMargin = 0;
  bool m_across = true;
  bool m_centre = false;
  std::uint32_t m_count = 1;
  std::uint32_t m_lines = 0;
  bool m_cellsStale = true;
  std::vector<int, Tarvex::Memory::SMAlloc<int>> m_positionsAlong;
  std::vector<int, Tarvex::Memory::SMAlloc<int>> m_linePositions;
  std::map<DESCControl *, std::unique_ptr<DESCRowColConstraint>, std::less<DESCControl *>,
           Tarvex::Memory::SMAlloc<
               std::pair<DESCControl *const, std::unique_ptr<DESCRowColConstraint>>>>
      m_constraints;
};

// The pages of a tab control: every page gets the whole rectangle.
class KVUI_EXPORT DESCTabLayout : public DESCLayout {
public:
  explicit DESCTabLayout(const DESCControlVector &controls) : DESCLayout(controls) {}
  DESCTabLayout(const DESCTabLayout &) = default;
  DESCTabLayout &operator=(const DESCTabLayout &) = default;
  ~DESCTabLayout() override = default;

  void LayoutControls(Rect *rect) override;
  void ComputePreferredBounds(Rect *rect) override;
  void ComputeMinimumBounds(Rect *rect) override;
  void ComputeMaximumBounds(Rect *rect) override;
  void OnControlChanging(DESCControl * /*control*/) override {}
  void OnControlChanged(DESCControl * /*control*/) override {}

private:
  // The largest size over the controls; a stretchable control asks `limit`
  // for its size in the stretching directions, `refused` when it gives none.
  void LargestSize(bool (DESCControl::*limit)(Rect *), int refused, Rect *rect);
};

} // namespace Tarvex::UITools
