// A parent of controls: owns its children and the layout that places them,
// which it builds on first need and discards whenever the children change.
#include <algorithm>
#include <utility>

#include "basesvc/errors/error.h"
#include "kvui/base/guards.h"
#include "kvui/session/uitools/uitools_texts.h"
#include <kvui/uitools.h>

namespace Tarvex::UITools {

using namespace kvui::uitools;

DESCControlParent::~DESCControlParent() {
  // The layout goes first, so nothing laid out refers to children being deleted.
  DiscardLayout();
  // The children's destructors call RemoveChildControl; they find an empty
  // list.
  DESCControlOwners children = std::exchange(m_children, DESCControlOwners());
  // Clearing deletes each child through its owning pointer.
  children.clear();
}

void DESCControlParent::DiscardLayout() { m_layout.reset(); }

// The layout is built on first need by the virtual CreateLayout; a null result is reported and
// makes every caller fall back.
bool DESCControlParent::EstablishLayout() {
  if (m_layout == nullptr) {
    m_layout.reset(CreateLayout());
    ERROR_check(m_layout != nullptr, "m_layout");
  }
  return m_layout != nullptr;
}

// Raw pointers in child order; the parent keeps ownership.
DESCControlVector DESCControlParent::GetChildControls() const {
  DESCControlVector controls;
  controls.reserve(m_children.size());
  for (const auto &child : m_children)
    controls.push_back(child.get());
  return controls;
}

void DESCControlParent::DoLayout(Rect *rect) {
  if (!EstablishLayout())
    return;
  // Reset before the pass, so afterwards m_changedDuringLayout tells whether any child reported a
  // change during this very pass; m_inLayout is true only while LayoutControls runs and is
  // restored on exit.
  m_changedDuringLayout = false;
  const kvui::restore_on_exit in_layout(m_inLayout, true);
  m_layout->LayoutControls(rect);
}

// Takes ownership without checking for duplicates; an existing layout is discarded so the next
// need rebuilds it with the new child.
void DESCControlParent::AddChildControl(DESCControl *control) {
  m_children.emplace_back(control);
  if (m_layout == nullptr)
    return;
  DiscardLayout();
  if (tracing(TOKEN_LAYOUT))
    ERROR_lprintf(text::ADD_WITH_LAYOUT, control != nullptr ? control->GetName().c_str() : "");
}

void DESCControlParent::RemoveChildControl(DESCControl *control) {
  // The child goes on without its parent: it is no longer owned here.
  const auto it = std::find_if(m_children.begin(), m_children.end(),
                               [control](const auto &child) { return child.get() == control; });
  if (it != m_children.end()) {
    // Released before the erase so the owning pointer does not delete the child, whose destructor
    // may be what called here.
    static_cast<void>(it->release());
    m_children.erase(it);
  }
  // Discarded even when the control was not found here.
  DiscardLayout();
}

void DESCControlParent::ChildControlChanging(DESCControl *control) {
  if (m_layout != nullptr)
    m_layout->OnControlChanging(control);
}

// Changes during a layout pass are only recorded; the layout itself is told in any case.
void DESCControlParent::ChildControlChanged(DESCControl *control) {
  if (m_inLayout)
    m_changedDuringLayout = true;
  if (m_layout != nullptr)
    m_layout->OnControlChanged(control);
}

void DESCControlParent::ComputePreferredBounds(Rect *rect) {
  if (EstablishLayout())
    m_layout->ComputePreferredBounds(rect);
  else
    rect->SetRectEmpty();
}

void DESCControlParent::ComputeMinimumBounds(Rect *rect) {
  if (EstablishLayout())
    m_layout->ComputeMinimumBounds(rect);
  else
    rect->SetRectEmpty();
}

void DESCControlParent::ComputeMaximumBounds(Rect *rect) {
  if (EstablishLayout())
    m_layout->ComputeMaximumBounds(rect);
  else
    rect->SetRectEmpty();
}

bool DESCControlParent::ContainsStretchableControl() {
  for (const auto &child : m_children) {
    int horizontal = 0;
    int vertical = 0;
    // A child whose GetStretchFactors answers false counts as not stretchable.
    if (child->GetStretchFactors(&horizontal, &vertical) && (horizontal != 0 || vertical != 0))
      return true;
  }
  return false;
}

// Descriptors are walked by pointer from first to last, so they must lie contiguously; only
// controls without a parent are adopted, and controls already parented keep theirs.
void DESCControlParent::AssignControlParent() {
  KVUI_descriptor_s *first = GetFirstDescriptor();
  KVUI_descriptor_s *last = GetLastDescriptor();
  if (first == nullptr || last == nullptr)
    return;
  for (KVUI_descriptor_s *desc = first; desc <= last; ++desc)
    if (desc->control != nullptr && desc->control->GetControlParent() == nullptr)
      desc->control->SetControlParent(this);
}

// Only visible children that can stretch are told; the layout then hears a change for each, so a
// form layout forgets its sizes.
void DESCControlParent::NotifyChildrenOfStretch() {
  for (const auto &child : m_children) {
    if (!child->IsVisible() || !child->CanStretch())
      continue;
    child->OnStretched();
    if (m_layout != nullptr) {
      m_layout->OnControlChanging(child.get());
      m_layout->OnControlChanged(child.get());
    }
  }
}

} // namespace Tarvex::UITools
