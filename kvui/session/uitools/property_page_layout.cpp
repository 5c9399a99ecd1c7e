// The property-page layout: one form layout per page over the controls of
// the page's items, all pages sharing the dialog's rectangle.
#include "basesvc/errors/error.h"
#include <kvui/dlg.h>
#include <kvui/uitools.h>

namespace Tarvex::UITools {

// Builds one form layout per property page from the controls whose descriptors fall inside that
// page's item range. It then records which page layout holds each control. GetPageControls reads
// the base class's controls, so the DESCLayout base must already hold them, which the initializer
// list ensures.
DESCPropertyPageLayout::DESCPropertyPageLayout(int dialog, const DESCControlVector &controls)
    : DESCLayout(controls) {
  const int numPropertyPages = DLG_ask_property_page_number(dialog);
  // With zero or a negative page count the loop below builds no page layouts, so every later
  // GetLayoutForControl lookup fails its check.
  ERROR_check(numPropertyPages > 0, "numPropertyPages > 0");
  for (int page = 0; page < numPropertyPages; ++page) {
    auto layout = std::make_unique<DESCFormLayout>(dialog, GetPageControls(dialog, page), -1);
    // If one control falls into the ranges of two pages, the map keeps the later page's layout and
    // notifications go only there.
    for (DESCControl *c : layout->GetControls())
      m_pageOfControl[c] = layout.get();
    m_pageLayouts.push_back(std::move(layout));
  }
}

DESCPropertyPageLayout::~DESCPropertyPageLayout() {
  // The map holds raw pointers into m_pageLayouts, so it is emptied before the layouts it points
  // at are destroyed.
  m_pageOfControl.clear();
  m_pageLayouts.clear();
}

// The page's range counts positions in the dialog's descriptor array, end
// exclusive.
DESCControlVector DESCPropertyPageLayout::GetPageControls(int dialog, int page) {
  DESCControlVector selected;
  const KVUI_dialog_header_s *header = DLG_ask_header(dialog);
  if (header == nullptr || header->descriptors == nullptr)
    return selected;
  int start = 0;
  int end = 0;
  // Both bounds start at zero, so a range the call leaves unset selects nothing.
  DLG_ask_property_page_item_range(dialog, page, &start, &end);
  const KVUI_descriptor_s *first = header->descriptors;
  const KVUI_descriptor_s *last = first + header->nextAvailable;
  for (DESCControl *c : GetControls()) {
    const KVUI_descriptor_s *desc = c->GetDescriptor();
    // The pointer comparison drops descriptors that lie outside this dialog's array before a
    // position is taken from them.
    if (desc == nullptr || desc < first || desc >= last)
      continue;
    const auto position = desc - first;
    // Example: with the range start 3 and end 6, only controls whose descriptors are at positions
    // 3, 4 and 5 are picked.
    if (position >= start && position < end)
      selected.push_back(c);
  }
  return selected;
}

DESCLayout *DESCPropertyPageLayout::GetLayoutForControl(DESCControl *control) {
  const auto it = m_pageOfControl.find(control);
  DESCLayout *layout = it != m_pageOfControl.end() ? it->second : nullptr;
  ERROR_check(layout != nullptr, "layout != NULL");
  return layout;
}

void DESCPropertyPageLayout::LayoutControls(Rect *rect) {
  Rect used;
  // Every page is laid out from the same incoming rectangle. The caller gets back the union of
  // what the pages used; for example, pages using 100x50 and 80x120 yield 100x120.
  for (const auto &page : m_pageLayouts) {
    Rect pageRect = *rect;
    page->LayoutControls(&pageRect);
    used.UnionRect(pageRect);
  }
  *rect = used;
}

void DESCPropertyPageLayout::UnionOfPages(void (DESCLayout::*bounds)(Rect *), Rect *rect) {
  rect->SetRectEmpty();
  for (const auto &page : m_pageLayouts) {
    Rect pageBounds;
    ((*page).*bounds)(&pageBounds);
    rect->UnionRect(pageBounds);
  }
}

void DESCPropertyPageLayout::ComputePreferredBounds(Rect *rect) {
  UnionOfPages(&DESCLayout::ComputePreferredBounds, rect);
}

void DESCPropertyPageLayout::ComputeMinimumBounds(Rect *rect) {
  UnionOfPages(&DESCLayout::ComputeMinimumBounds, rect);
}

void DESCPropertyPageLayout::ComputeMaximumBounds(Rect *rect) {
  UnionOfPages(&DESCLayout::ComputeMaximumBounds, rect);
}

void DESCPropertyPageLayout::OnControlChanging(DESCControl *control) {
  // Only the page that owns the control is told of the change, so the other pages keep their
  // computed sizes.
  if (DESCLayout *layout = GetLayoutForControl(control))
    layout->OnControlChanging(control);
}

void DESCPropertyPageLayout::OnControlChanged(DESCControl *control) {
  if (DESCLayout *layout = GetLayoutForControl(control))
    layout->OnControlChanged(control);
}

} // namespace Tarvex::UITools
