// The control of one item: its name in trace lines, its membership in a
// parent, the notifications it passes on and the master of its equal-size
// group.
#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/session/uitools/equal_groups.h"
#include "kvui/session/uitools/uitools_texts.h"
#include <kvui/uitools.h>

namespace kvui::uitools {
// Both conditions are checked on every call, so a trace can be turned on or off while the session
// runs; every trace line in these files goes through this test.
bool tracing(const char *token) { return ERROR_ask_checking_level() > 0 && RDEBUG_ask_flag(token, RDEBUG_FLAG_ON); }
} // namespace kvui::uitools

namespace Tarvex::UITools {

using namespace kvui::uitools;

// Leaving the parent first matters: RemoveChildControl releases the parent's owning pointer
// without deleting, so a child deleted while it still has a parent is not deleted a second time by
// the parent, and the parent's layout is discarded.
DESCControl::~DESCControl() {
  if (m_parent != nullptr)
    m_parent->RemoveChildControl(this);
  m_parent = nullptr;
  m_descriptor = nullptr;
}

// The name is built from what the descriptor offers: no descriptor gives index -1 with
// KVUI_NULL_DESCRIPTOR, a missing or empty type name gives the index and numeric type, a missing
// name gives index and type name, and otherwise index, name and type name.
std::string DESCControl::GetName() const {
  const KVUI_descriptor_s *desc = m_descriptor;
  if (desc == nullptr)
    return kvui::format(text::NAME_NUMBER, -1, static_cast<int>(KVUI_NULL_DESCRIPTOR));
  const char *type_name = DESC_ask_mt_type_name(desc);
  if (type_name == nullptr || *type_name == '\0')
    return kvui::format(text::NAME_NUMBER, desc->mt_index, static_cast<int>(desc->type));
  const char *name = DESC_ask_name(desc);
  if (name == nullptr)
    return kvui::format(text::NAME_TYPE, desc->mt_index, type_name);
  return kvui::format(text::NAME_FULL, desc->mt_index, name, type_name);
}

// The old parent is left first, which discards its layout; the new parent then takes ownership in
// AddChildControl. Setting the same parent again moves the control to the end of its child list,
// and a null parent leaves the control owned by nobody.
void DESCControl::SetControlParent(DESCControlParent *parent) {
  if (m_parent != nullptr)
    m_parent->RemoveChildControl(this);
  m_parent = parent;
  if (parent != nullptr)
    parent->AddChildControl(this);
}

// Width and height come from the current bounds reported by GetBounds, not from the preferred
// size.
int DESCControl::GetWidth() {
  Rect bounds;
  GetBounds(&bounds);
  return bounds.Width();
}

int DESCControl::GetHeight() {
  Rect bounds;
  GetBounds(&bounds);
  return bounds.Height();
}

// The base control can neither shrink nor grow: its minimum is its preferred size, it always
// answers true and sets only width and height, and GetMaxRect gives the same.
bool DESCControl::GetMinRect(Rect *rect) {
  rect->SetWidth(GetPreferredWidth());
  rect->SetHeight(GetPreferredHeight());
  return true;
}

bool DESCControl::GetMaxRect(Rect *rect) { return GetMinRect(rect); }

// ---- Notifications ------------------------------------------------------------
// A control that has no parent yet has nobody to tell.
namespace {
// Notices are traced with the control's name before they are passed on.
void trace_notice(const char *line, const DESCControl *control) {
  if (tracing(TOKEN_SIZING))
    ERROR_lprintf(line, control->GetName().c_str());
}
} // namespace

// Every Changing notice reaches the parent's ChildControlChanging and every Changed notice its
// ChildControlChanged; the form layout drops its cached sizes and answers on both.
void DESCControl::OnSizeChanging() {
  trace_notice(text::SIZE_CHANGING, this);
  if (m_parent != nullptr)
    m_parent->ChildControlChanging(this);
}

void DESCControl::OnSizeChanged() {
  trace_notice(text::SIZE_CHANGED, this);
  if (m_parent != nullptr)
    m_parent->ChildControlChanged(this);
}

// Default attachments are recomputed into the descriptor before the parent hears of the change, so
// a layout reading the descriptor afterwards sees the fresh ones.
void DESCControl::OnAttachmentsChanging() {
  if (m_descriptor != nullptr && m_descriptor->use_default_attachments)
    GetDefaultAttachments(&m_descriptor->attachments);
  trace_notice(text::ATTACHMENTS_CHANGING, this);
  if (m_parent != nullptr)
    m_parent->ChildControlChanging(this);
}

void DESCControl::OnAttachmentsChanged() {
  trace_notice(text::ATTACHMENTS_CHANGED, this);
  if (m_parent != nullptr)
    m_parent->ChildControlChanged(this);
}

void DESCControl::OnVisibilityChanging() {
  trace_notice(text::VISIBILITY_CHANGING, this);
  if (m_parent != nullptr)
    m_parent->ChildControlChanging(this);
}

void DESCControl::OnVisibilityChanged() {
  trace_notice(text::VISIBILITY_CHANGED, this);
  if (m_parent != nullptr)
    m_parent->ChildControlChanged(this);
}

// ---- Equal-size groups ----------------------------------------------------------
DESCControl *DESCControl::GetEqualWidthMasterControl() { return MasterControl(false); }
DESCControl *DESCControl::GetEqualHeightMasterControl() { return MasterControl(true); }

// Returns the control of the group's master, or null when the item links to no other member or the
// master has no control.
DESCControl *DESCControl::MasterControl(bool height) {
  // Most items belong to no group: nothing to walk.
  if (m_descriptor == nullptr || equal_link(m_descriptor, height) == -1)
    return nullptr;
  const KVUI_descriptor_s *master = equal_group_master(m_descriptor, height);
  return master != nullptr ? master->control : nullptr;
}

// ---- Attachments ------------------------------------------------------------------
namespace {
// Value-initialising zeroes masks and offsets; the four item fields then take KVUI_ATTACH_NONE.
void clear_attachments(KVUI_attachments_s *a) {
  *a = KVUI_attachments_s{};
  a->top_item = a->left_item = a->right_item = a->bottom_item = KVUI_ATTACH_NONE;
}

bool has_label(const KVUI_descriptor_s *desc) {
  const char *name = DESC_ask_name(desc);
  return name != nullptr && *name != '\0';
}

// A horizontal separator spans the width of its form.
bool spans(const KVUI_descriptor_s *desc) { return desc->orientation == UICOM_horizontal; }
void clear_span(KVUI_descriptor_s *desc) { desc->orientation = UICOM_vertical; }

// A side is free only when it is attached neither to the form nor to an item.
bool side_free(std::uint8_t mask, std::uint8_t bit, std::int16_t item) {
  return (mask & bit) == 0 && item == KVUI_ATTACH_NONE;
}
} // namespace

void DESCControl::GetAttachments(KVUI_attachments_s *attachments) {
  if (m_descriptor != nullptr && m_descriptor->use_default_attachments)
    GetDefaultAttachments(attachments);
  else
    GetSpecifiedAttachments(attachments);
}

// The attachments are cleared first, so a missing descriptor leaves no side attached. Note that a
// separator in a static gwif has its descriptor changed to vertical here.
void DESCControl::GetDefaultAttachments(KVUI_attachments_s *a) {
  if (tracing(TOKEN_ATTACHMENTS))
    ERROR_lprintf(text::DEFAULT_ATTACHMENTS, GetName().c_str());
  clear_attachments(a);
  KVUI_descriptor_s *desc = m_descriptor;
  if (desc == nullptr)
    return;
  if (DESC_is_in_static_gwif(desc)) {
    if (desc->type == KVUI_SEPARATOR) {
      a->form_mask = KVUI_ATTACH_TOP | KVUI_ATTACH_BOTTOM;
      clear_span(desc);
    } else {
      a->form_mask = KVUI_ATTACH_TOP;
    }
    return;
  }
  switch (desc->type) {
  // These types keep the cleared attachments: no side is attached to the form.
  case KVUI_TOGGLE:
  case KVUI_LABEL:
  case KVUI_RADIO:
  case KVUI_PIXMAP:
  case KVUI_COLOR_TOOL:
    break;
  case KVUI_OPTION_MENU:
    // An option menu with a non-empty label spans left to right; one without is centred.
    a->form_mask = has_label(desc) ? (KVUI_ATTACH_LEFT | KVUI_ATTACH_RIGHT) : KVUI_ATTACH_CENTER;
    break;
  case KVUI_TOOL_PALETTE:
    a->form_mask = KVUI_ATTACH_CENTER;
    a->top_offset = a->bottom_offset = TOOL_PALETTE_OFFSET;
    break;
  case KVUI_BUTTON_LAYOUT:
    // A button layout of one button is centred; any other count spans left to right.
    a->form_mask = desc->options.button_layout.num_options == 1
                       ? KVUI_ATTACH_CENTER
                       : (KVUI_ATTACH_LEFT | KVUI_ATTACH_RIGHT);
    break;
  case KVUI_BEGIN_TAB:
    // A tab page is laid out by its tab control, never as a form item.
    ERROR_check(false, "FALSE");
    // After the report the tab page still gets all four sides attached to the form.
    a->form_mask |= KVUI_ATTACH_TOP | KVUI_ATTACH_LEFT | KVUI_ATTACH_RIGHT | KVUI_ATTACH_BOTTOM;
    break;
  default:
    a->form_mask = KVUI_ATTACH_LEFT | KVUI_ATTACH_RIGHT;
    break;
  }
}

// The descriptor's own attachments are copied, then a few types are corrected; a missing
// descriptor gives cleared attachments.
void DESCControl::GetSpecifiedAttachments(KVUI_attachments_s *a) {
  if (tracing(TOKEN_ATTACHMENTS))
    ERROR_lprintf(text::SPECIFIED_ATTACHMENTS, GetName().c_str());
  KVUI_descriptor_s *desc = m_descriptor;
  if (desc == nullptr) {
    clear_attachments(a);
    return;
  }
  *a = desc->attachments;
  if (DESC_is_in_static_gwif(desc)) {
    // A separator in a static gwif gets top and bottom only when neither side was specified, and
    // is then made vertical.
    if (desc->type == KVUI_SEPARATOR && side_free(a->form_mask, KVUI_ATTACH_TOP, a->top_item) &&
        side_free(a->form_mask, KVUI_ATTACH_BOTTOM, a->bottom_item)) {
      a->form_mask |= KVUI_ATTACH_TOP | KVUI_ATTACH_BOTTOM;
      clear_span(desc);
    }
    return;
  }
  // A horizontal separator is attached to the form on each side left free, so it spans the form.
  if (desc->type == KVUI_SEPARATOR && spans(desc)) {
    if (side_free(a->form_mask, KVUI_ATTACH_LEFT, a->left_item))
      a->form_mask |= KVUI_ATTACH_LEFT;
    if (side_free(a->form_mask, KVUI_ATTACH_RIGHT, a->right_item))
      a->form_mask |= KVUI_ATTACH_RIGHT;
  } else if (desc->type == KVUI_BUTTON_LAYOUT) {
    if (desc->options.button_layout.num_options == 1) {
      // A single button is attached on the left only; a specified right attachment to the form is
      // dropped.
      a->form_mask |= KVUI_ATTACH_LEFT;
      a->form_mask &= static_cast<std::uint8_t>(~KVUI_ATTACH_RIGHT);
    } else if ((a->form_mask & KVUI_ATTACH_RIGHT) == 0) {
      a->form_mask |= KVUI_ATTACH_LEFT | KVUI_ATTACH_RIGHT;
    }
  }
}

} // namespace Tarvex::UITools

// The descriptor's link is cleared before the delete, so no path through the descriptor reaches
// the control while it is destroyed; a null descriptor or control does nothing.
void DESC_delete_control(KVUI_descriptor_s *desc) {
  if (desc == nullptr || desc->control == nullptr)
    return;
  Tarvex::UITools::DESCControl *control = desc->control;
  desc->control = nullptr;
  delete control;
}
