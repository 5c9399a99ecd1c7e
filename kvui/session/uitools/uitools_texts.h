// Debug tokens and trace lines of the layout classes.
#pragma once

namespace kvui::uitools {

// Debug tokens; each switches its trace lines on in checking runs.
inline constexpr const char *TOKEN_LAYOUT = "MT_LAYOUT";
// Gates the trace lines about attachments.
inline constexpr const char *TOKEN_ATTACHMENTS = "MT_LAYOUT_ATTACHMENTS";
// Gates the sizing traces, such as the row-column cell sizes and control-change notices.
inline constexpr const char *TOKEN_SIZING = "MT_LAYOUT_SIZING";
// Gates the traces of where LayoutControls places each control.
inline constexpr const char *TOKEN_POSITIONING = "MT_LAYOUT_POSITIONING";
// Gates the traces about stretching.
inline constexpr const char *TOKEN_STRETCHING = "MT_LAYOUT_STRETCHING";

// Whether the trace lines of `token` are written.
bool tracing(const char *token);

// Numbers the layout classes rely on.
inline constexpr int DEBUG_DISTANCE_INCREASE = 4; // added to margins and spacings by MT_LAYOUT
// These numbers are shared by the layout classes, so changing one affects every layout that reads
// it.
inline constexpr int DEFAULT_DISTANCE = 2;
inline constexpr int DBAR_SIDE_MARGIN = 5;
inline constexpr int DBAR_HORIZONTAL_SPACING = 5;
// The tab layout uses this as the maximum extent of a stretching page whose GetMaxRect returns
// false.
inline constexpr int UNLIMITED_SIZE = 10000; // maximum size of a control that gives none
inline constexpr int TOOL_PALETTE_OFFSET = 3;
// This matches the precision written literally as %.50s in NAME_FULL, so the two have to change
// together.
inline constexpr int NAME_LENGTH = 50;

namespace text {
// Control names.
inline constexpr const char *NAME_FULL = "#%d (%.50s - %s)";
// Takes an int for %d and a string for %s.
inline constexpr const char *NAME_TYPE = "#%d (%s)";
// Takes two ints, the control's number and its type value.
inline constexpr const char *NAME_NUMBER = "#%d (type = %d)";

// Control notifications.
inline constexpr const char *SIZE_CHANGING = "DESCControl::OnSizeChanging - %s\n";
// Each notification line here takes a single string, the control's name.
inline constexpr const char *SIZE_CHANGED = "DESCControl::OnSizeChanged - %s\n";
inline constexpr const char *ATTACHMENTS_CHANGING = "DESCControl::OnAttachmentsChanging - %s\n";
inline constexpr const char *ATTACHMENTS_CHANGED = "DESCControl::OnAttachmentsChanged - %s\n";
inline constexpr const char *VISIBILITY_CHANGING = "DESCControl::OnVisibilityChanging - %s\n";
inline constexpr const char *VISIBILITY_CHANGED = "DESCControl::OnVisibilityChanged - %s\n";
inline constexpr const char *DEFAULT_ATTACHMENTS =
    "UITools::DESCControl::GetDefaultAttachments: %s\n";
inline constexpr const char *SPECIFIED_ATTACHMENTS =
    "UITools::DESCControl::GetSpecifiedAttachments: %s\n";

// Parents.
inline constexpr const char *ADD_WITH_LAYOUT = "Tarvex::UITools::DESCControlParent::AddChildControl: "
                                               "already have a layout defined when adding %s\n";

// Form layout.
inline constexpr const char *FORM_CREATED =
    "Tarvex::UITools::DESCFormLayout(&%p)::DESCFormLayout - dialog = %d\n";
// Takes the control name, the preferred width and height, then one more string; VISIBLE and HIDDEN
// below are words of that kind.
inline constexpr const char *FORM_CONTROL = "  %s - preferred size = { %d x %d } - %s\n";
inline constexpr const char *VISIBLE = "VISIBLE";
inline constexpr const char *HIDDEN = "HIDDEN";
inline constexpr const char *PREFERRED_COMPUTED =
    "DESCFormLayout::ComputePreferredBounds: computed bounds of %dx%d\n";
inline constexpr const char *PREFERRED_CACHED =
    "DESCFormLayout::ComputePreferredBounds: using cached bounds of %dx%d\n";
inline constexpr const char *CONTROL_CHANGING =
    "DESCFormLayout::OnControlChanging: control %s is changing\n";
inline constexpr const char *CONTROL_CHANGED =
    "DESCFormLayout::OnControlChanged: control %s has changed\n";
// The size-check lines take the control name followed by two ints, either width and height or the
// preferred and limiting value.
inline constexpr const char *MIN_SIZE =
    "DESCFormLayout::CheckControlSizes: control %s has min width/height of %d/%d\n";
inline constexpr const char *MAX_SIZE =
    "DESCFormLayout::CheckControlSizes: control %s has max width/height of %d/%d\n";
inline constexpr const char *PREFERRED_BELOW_MIN_WIDTH =
    "DESCFormLayout::CheckControlSizes: control %s has a preferred width (%d) smaller than "
    "minimum width (%d)\n";
inline constexpr const char *PREFERRED_BELOW_MIN_HEIGHT =
    "DESCFormLayout::CheckControlSizes: control %s has a preferred height (%d) smaller than "
    "minimum height (%d)\n";
inline constexpr const char *PREFERRED_ABOVE_MAX_HEIGHT =
    "DESCFormLayout::CheckControlSizes: control %s has a preferred height (%d) larger than "
    "maximum height (%d)\n";
inline constexpr const char *ATTACHMENTS_LINE =
    "Attachments: %s -> { L:%s%s + %d, R:%s%s + %d, T:%s%s + %d, B:%s%s + %d }\n";
inline constexpr const char *HIDDEN_MARK = " [HIDDEN]";
inline constexpr const char *FORM = "Form";
inline constexpr const char *NONE = "None";
inline constexpr const char *NOT_FOUND = "Tarvex::UITools::DESCFormLayout::FindAttachedControl: "
                                         "failed to find attached descriptor #%d for %s\n";
// The values are printed vertical first, then horizontal.
inline constexpr const char *STRETCHABILITY = "RecordStretchability: %s has stretchability {V:%d, H:%d}\n";
inline constexpr const char *LEFT_RIGHT_ATTACHED =
    "DESCFormLayout::RecordStretchability: %s is left-right attached\n";
inline constexpr const char *TOP_BOTTOM_ATTACHED =
    "DESCFormLayout::RecordStretchability: %s is top-bottom attached\n";
inline constexpr const char *HORIZONTAL_CHAIN =
    "ClearControlHorizontalStretch: %s is part of left-to-right attachment chain\n";
// Names a control left unstretched because it is part of an attachment chain.
inline constexpr const char *VERTICAL_CHAIN =
    "ClearControlVerticalStretch: %s is part of top-to-bottom attachment chain\n";
inline constexpr const char *BOUNDS_CONTROL =
    "DESCFormLayout::CalculateLayoutBounds: control %s has width/height of %d/%d\n";
// The bounds lines mirror the row-column sizing traces: per-control sizes, hidden controls
// skipped, then the overall width and height.
inline constexpr const char *BOUNDS_HIDDEN =
    "DESCFormLayout::CalculateLayoutBounds: ignoring hidden control %s\n";
inline constexpr const char *BOUNDS_OVERALL =
    "DESCFormLayout::CalculateLayoutBounds: overall bounds are %dx%d\n";
// Takes two control names, the adjusted one first.
inline constexpr const char *EQUAL_WIDTH = "DESCFormLayout::AdjustForEqualWidth: %s is equal width with %s\n";
inline constexpr const char *EQUAL_HEIGHT =
    "DESCFormLayout::AdjustForEqualHeight: %s is equal height with %s\n";
inline constexpr const char *LIMIT_MIN_HEIGHT = "Limiting %s to mimimum height of %d\n";
// The limit lines take the control name and the limiting value in pixels.
inline constexpr const char *LIMIT_MAX_HEIGHT = "Limiting %s to maximum height of %d\n";
inline constexpr const char *LIMIT_MIN_WIDTH = "Limiting %s to mimimum width of %d\n";
inline constexpr const char *LIMIT_MAX_WIDTH = "Limiting %s to maximum width of %d\n";
inline constexpr const char *POSITION_BOUNDS =
    "Tarvex::UITools::DESCFormLayout::PositionControls: bounds are {T:%d, B:%d, L:%d, R:%d}\n";
inline constexpr const char *POSITION_CONTROL =
    "Tarvex::UITools::DESCFormLayout::PositionControls: %s: T: {%d%% + %d} -> %d, B: {%d%% + "
    "%d} -> %d, L: {%d%% + %d} -> %d, R: {%d%% + %d} -> %d\n";
inline constexpr const char *SIZE_REFUSED = "### Control %s changed size when it was positioned ###\n";
// Follows SIZE_REFUSED and gives the requested and new width.
inline constexpr const char *REFUSED_WIDTH = "    [Requested width = %d, new width = %d]\n";
// The same pair for height.
inline constexpr const char *REFUSED_HEIGHT = "    [Requested height = %d, new height = %d]\n";
inline constexpr const char *POSITION_USED = "Tarvex::UITools::DESCFormLayout::PositionControls: used "
                                             "bounds are {T:%d, B:%d, L:%d, R:%d}\n";
} // namespace text

} // namespace kvui::uitools
