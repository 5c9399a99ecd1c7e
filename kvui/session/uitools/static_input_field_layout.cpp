// The layout of a static graphics-window input field: the form layout's
// left-to-right flow, with items tied only to the top centred vertically.
#include <kvui/uitools.h>

namespace Tarvex::UITools {

// The dialog's header marks it a static input field, which gives the form
// layout its horizontal flow and distances.
DESCStaticGwifLayout::DESCStaticGwifLayout(int dialog, const DESCControlVector &controls)
    : DESCFormLayout(dialog, controls, -1) {}

DESCStaticGwifLayout::~DESCStaticGwifLayout() = default;

// Separators, attached at top and bottom, keep filling the field's height.
void DESCStaticGwifLayout::CheckAttachments() {
  DESCFormLayout::CheckAttachments();
  for (DESCControl *c : GetControls()) {
    DESCFormConstraint *cons = GetConstraint(c);
    if (cons == nullptr)
      continue;
    std::uint8_t &mask = cons->m_attachments.form_mask;
    if ((mask & KVUI_ATTACH_TOP) && !(mask & KVUI_ATTACH_BOTTOM))
      mask |= ATTACH_CENTER_VERTICAL;
  }
}

} // namespace Tarvex::UITools
