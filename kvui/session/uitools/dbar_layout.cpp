// The dialog-bar layout: the bar's items in one row, left to right, each
// filling the bar's height.
#include "basesvc/errors/error.h"
#include "kvui/session/uitools/uitools_texts.h"
#include <kvui/uitools.h>

namespace Tarvex::UITools {

using namespace kvui::uitools;

namespace {
// The bar's own distances; the form layout's dialog-bar settings are only
// a starting point.
constexpr int DBAR_LAYOUT_SIDE_MARGIN = 10;
constexpr int DBAR_LAYOUT_EDGE_MARGIN = 5; // top and bottom
constexpr int DBAR_LAYOUT_SPACING = 2;
} // namespace

DESCDialogBarLayout::DESCDialogBarLayout(const DESCControlVector &controls)
    : DESCFormLayout(DLG_DIALOG_BAR, controls, -1) {
  m_verticalFlow = false;
  m_leftMargin = m_rightMargin = DBAR_LAYOUT_SIDE_MARGIN;
  m_topMargin = m_bottomMargin = DBAR_LAYOUT_EDGE_MARGIN;
  m_horizontalSpacing = m_verticalSpacing = DBAR_LAYOUT_SPACING;
  if (tracing(TOKEN_LAYOUT)) {
    for (std::int32_t *distance : {&m_leftMargin, &m_rightMargin, &m_topMargin, &m_bottomMargin,
                                   &m_verticalSpacing, &m_horizontalSpacing})
      *distance += DEBUG_DISTANCE_INCREASE;
  }
}

DESCDialogBarLayout::~DESCDialogBarLayout() = default;

// The items' own attachments are not read: every item fills the bar's
// height and follows the previous visible item; a hidden item sits where
// the row has reached.
void DESCDialogBarLayout::CheckAttachments() {
  ForgetAnswers();
  DESCControl *previousVisible = nullptr;
  for (DESCControl *c : GetControls()) {
    DESCFormConstraint *cons = GetConstraint(c);
    if (cons == nullptr)
      continue;
    KVUI_attachments_s &a = cons->m_attachments;
    a.form_mask |= KVUI_ATTACH_TOP | KVUI_ATTACH_BOTTOM;
    a.top_item = a.bottom_item = KVUI_ATTACH_NONE;
    cons->m_attachedTop = cons->m_attachedBottom = nullptr;
    if (previousVisible != nullptr) {
      const KVUI_descriptor_s *desc = previousVisible->GetDescriptor();
      a.left_item = static_cast<std::int16_t>(desc != nullptr ? desc->mt_index : KVUI_ATTACH_NONE);
      a.form_mask &= static_cast<std::uint8_t>(~KVUI_ATTACH_LEFT);
      cons->m_attachedLeft = previousVisible;
    } else {
      a.left_item = KVUI_ATTACH_NONE;
      a.form_mask |= KVUI_ATTACH_LEFT;
      cons->m_attachedLeft = nullptr;
    }
    a.form_mask &= static_cast<std::uint8_t>(~KVUI_ATTACH_RIGHT);
    a.right_item = KVUI_ATTACH_NONE;
    cons->m_attachedRight = nullptr;
    if (c->IsVisible())
      previousVisible = c;
  }
}

} // namespace Tarvex::UITools
