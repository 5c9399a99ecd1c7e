// The row-column layout: a grid of cells filled in item order, each line
// as thick as its thickest control and each position along the lines as
// wide as its widest.
#include <algorithm>

#include "basesvc/errors/error.h"
#include "kvui/session/uitools/uitools_texts.h"
#include <kvui/uitools.h>

namespace Tarvex::UITools {

using namespace kvui::uitools;

namespace {
namespace rowcol_text {
constexpr const char *CONTROL_CHANGING = "DESCRowColLayout::OnControlChanging: control = %s\n";
constexpr const char *CONTROL_CHANGED = "DESCRowColLayout::OnControlChanged: control = %s\n";
constexpr const char *CELL_CONTROL =
    "DESCRowColLayout::ComputeCellSizesAndPositions: control %s has width/height of %d/%d\n";
constexpr const char *CELL_HIDDEN =
    "DESCRowColLayout::ComputeCellSizesAndPositions: ignoring hidden control %s\n";
constexpr const char *PREFERRED = "DESCRowColLayout::ComputePreferredBounds: overall bounds are %dx%d\n";
constexpr const char *LAYOUT_BOUNDS =
    "Tarvex::UITools::DESCRowColLayout::LayoutControls: bounds are {T:%d, B:%d, L:%d, R:%d}\n";
constexpr const char *LAYOUT_CONTROL = "Tarvex::UITools::DESCRowColLayout::LayoutControls: %s: "
                                       "[%d,%d] -> {T:%d, B:%d, L:%d, R:%d}\n";
} // namespace rowcol_text

// These values are compared with the descriptor's text_alignment; LayoutControls resets any other
// value to ALIGN_LEFT.
enum alignment_t : std::int32_t { ALIGN_LEFT = 0, ALIGN_CENTRE = 1, ALIGN_RIGHT = 2 };

// Walks the grid in item order: along a line, then on to the next line.
struct cell_walk_s {
  // Cells per line; it must be nonzero, or position never wraps back to zero. With count 3 the
  // walk visits (0,0), (0,1), (0,2), (1,0).
  std::uint32_t count;
  std::uint32_t line = 0;
  std::uint32_t position = 0;
  void next() {
    if (++position == count) {
      position = 0;
      ++line;
    }
  }
};
} // namespace

DESCRowColLayout::DESCRowColLayout(const DESCControlVector &controls, unsigned count, bool across,
                                   bool centre, int cellMargin)
    : DESCLayout(controls), m_cellMargin(cellMargin), m_across(across), m_centre(centre),
      m_count(count == 0 ? 1 : count) {
  const auto n = static_cast<std::uint32_t>(GetControls().size());
  // The line count rounds up: 7 controls with 3 per line give 2 + 1 = 3 lines, and the last line
  // is partly filled.
  m_lines = n / m_count + (n % m_count != 0 ? 1 : 0);
  // Constraints are made once, for the controls present now; a control added later has no
  // constraint, and GetConstraint reports it.
  InitializeConstraints();
}

DESCRowColLayout::DESCRowColLayout(const DESCRowColLayout &other)
    : DESCLayout(other), m_cellMargin(other.m_cellMargin), m_across(other.m_across),
      m_centre(other.m_centre), m_count(other.m_count), m_lines(other.m_lines),
      m_cellsStale(other.m_cellsStale), m_positionsAlong(other.m_positionsAlong),
      m_linePositions(other.m_linePositions) {
  // Each copy owns its own constraint objects, so changing one layout's constraints does not
  // affect the other.
  for (const auto &[control, cons] : other.m_constraints)
    m_constraints[control] = std::make_unique<DESCRowColConstraint>(*cons);
}

DESCRowColLayout &DESCRowColLayout::operator=(const DESCRowColLayout &other) {
  if (this == &other)
    return *this;
  // The whole copy is built before any member of this object changes, and its containers are then
  // moved in.
  DESCRowColLayout copy(other);
  DESCLayout::operator=(other);
  m_cellMargin = copy.m_cellMargin;
  m_across = copy.m_across;
  m_centre = copy.m_centre;
  m_count = copy.m_count;
  m_lines = copy.m_lines;
  m_cellsStale = copy.m_cellsStale;
  m_positionsAlong = std::move(copy.m_positionsAlong);
  m_linePositions = std::move(copy.m_linePositions);
  m_constraints = std::move(copy.m_constraints);
  return *this;
}

DESCRowColLayout::~DESCRowColLayout() { m_constraints.clear(); }

// Entry fields fill their cell's width; labels and buttons keep their text
// alignment.
void DESCRowColLayout::InitializeConstraints() {
  for (DESCControl *c : GetControls()) {
    auto cons = std::make_unique<DESCRowColConstraint>();
    // A control without a descriptor keeps the default constraint.
    if (const KVUI_descriptor_s *desc = c->GetDescriptor()) {
      switch (desc->type) {
      case KVUI_REAL:
      case KVUI_INTEGER:
      case KVUI_STRING:
      case KVUI_OPTION_MENU:
      case KVUI_COMBO_BOX:
      case KVUI_BEGIN_COMPONENT:
        cons->m_fillWidth = true;
        break;
      case KVUI_LABEL:
        cons->m_alignment = desc->text_alignment;
        break;
      case KVUI_ACTION_BUTTON:
        cons->m_alignment = desc->text_alignment;
        // An action button stretches to its cell only when it has neither a fixed width nor
        // pixmaps.
        cons->m_fillWidth = desc->width == 0 && desc->options.other.pixmaps == nullptr;
        break;
      case KVUI_WIDE_TEXT:
        cons->m_fillWidth = desc->width == 0;
        break;
      default:
        break;
      }
    }
    m_constraints[c] = std::move(cons);
  }
}

DESCRowColConstraint *DESCRowColLayout::GetConstraint(DESCControl *control) {
  // Returns null for a null control or one missing from the map. LayoutControls then places that
  // control at its preferred size without fill or alignment.
  if (!ERROR_check(control != nullptr, "control != NULL"))
    return nullptr;
  const auto it = m_constraints.find(control);
  if (!ERROR_check(it != m_constraints.end(), "it != m_constraints.end()"))
    return nullptr;
  DESCRowColConstraint *cons = it->second.get();
  ERROR_check(cons != nullptr, "cons != NULL");
  return cons;
}

void DESCRowColLayout::OnControlChanging(DESCControl *control) {
  if (tracing(TOKEN_SIZING))
    ERROR_lprintf(rowcol_text::CONTROL_CHANGING, control->GetName().c_str());
  // Sizes are not recomputed here; the next GetCellBounds call rebuilds them because of this flag.
  m_cellsStale = true;
}

void DESCRowColLayout::OnControlChanged(DESCControl *control) {
  if (tracing(TOKEN_SIZING))
    ERROR_lprintf(rowcol_text::CONTROL_CHANGED, control->GetName().c_str());
  m_cellsStale = true;
}

// A hidden control keeps its cell but does not widen it.
void DESCRowColLayout::ComputeCellSizesAndPositions() {
  m_cellsStale = false;
  m_positionsAlong.clear();
  m_linePositions.clear();
  std::vector<int> alongSizes(m_count, 0);
  std::vector<int> lineSizes(m_lines, 0);
  const bool trace = tracing(TOKEN_SIZING);
  cell_walk_s cell{m_count};
  for (DESCControl *c : GetControls()) {
    if (c->IsVisible()) {
      int width = c->GetPreferredWidth();
      int height = c->GetPreferredHeight();
      if (trace)
        ERROR_lprintf(rowcol_text::CELL_CONTROL, c->GetName().c_str(), width, height);
      // When not across, lines run as columns, so the two extents are swapped and width always
      // means the extent along a line.
      if (!m_across)
        std::swap(width, height);
      int &along = alongSizes[cell.position];
      int &line = lineSizes[cell.line];
      // The margin is counted on both sides: a preferred width of 40 with margin 3 needs 46.
      along = std::max(along, width + 2 * m_cellMargin);
      line = std::max(line, height + 2 * m_cellMargin);
    } else if (trace) {
      ERROR_lprintf(rowcol_text::CELL_HIDDEN, c->GetName().c_str());
    }
    cell.next();
  }
  // Turns sizes into edge positions with one more entry than there are sizes. For example, {46,
  // 30} becomes {0, 46, 76}, and cell i spans positions[i] to positions[i+1].
  const auto running_sums = [](const std::vector<int> &sizes, auto &positions) {
    int sum = 0;
    positions.push_back(sum);
    for (int size : sizes)
      positions.push_back(sum += size);
  };
  running_sums(alongSizes, m_positionsAlong);
  running_sums(lineSizes, m_linePositions);
}

void DESCRowColLayout::GetCellBounds(unsigned line, unsigned position, Rect *out) {
  if (m_cellsStale)
    ComputeCellSizesAndPositions();
  // A cell outside the grid yields an empty rectangle rather than reading past the position
  // vectors.
  if (position >= m_count || line >= m_lines) {
    out->SetRectEmpty();
    return;
  }
  const int a = m_positionsAlong[position];
  const int a2 = m_positionsAlong[position + 1];
  const int b = m_linePositions[line];
  const int b2 = m_linePositions[line + 1];
  // Across, positions along a line run left to right and lines stack downward; otherwise the axes
  // are transposed.
  if (m_across)
    out->SetRect(a, b, a2, b2);
  else
    out->SetRect(b, a, b2, a2);
}

void DESCRowColLayout::ComputePreferredBounds(Rect *rect) {
  if (GetControls().empty()) {
    rect->SetRectEmpty();
  } else {
    Rect first;
    Rect last;
    GetCellBounds(0, 0, &first);
    // The grid spans from the first cell's top-left corner to the last cell's bottom-right corner.
    // This works even when the last line is partly filled, because all positions and lines have
    // sizes.
    GetCellBounds(m_lines - 1, m_count - 1, &last);
    rect->SetRect(first.Left(), first.Top(), last.Right(), last.Bottom());
  }
  if (tracing(TOKEN_SIZING))
    ERROR_lprintf(rowcol_text::PREFERRED, rect->Width(), rect->Height());
}

void DESCRowColLayout::LayoutControls(Rect *rect) {
  const bool trace = tracing(TOKEN_POSITIONING);
  if (trace)
    ERROR_lprintf(rowcol_text::LAYOUT_BOUNDS, rect->Top(), rect->Bottom(), rect->Left(), rect->Right());
  cell_walk_s walk{m_count};
  for (DESCControl *c : GetControls()) {
    Rect cell;
    GetCellBounds(walk.line, walk.position, &cell);
    // Removes the margin that ComputeCellSizesAndPositions added around each control.
    cell.DeflateRect(m_cellMargin, m_cellMargin);
    // Cell coordinates are relative to the grid origin and are shifted here onto the given
    // rectangle.
    cell.OffsetRect(rect->Left(), rect->Top());
    Rect bounds(0, 0, c->GetPreferredWidth(), c->GetPreferredHeight());
    if (m_centre) {
      // Centre mode ignores the constraints and centres the preferred size in both directions.
      bounds.MoveToXY(cell.Left() + (cell.Width() - bounds.Width()) / 2,
                      cell.Top() + (cell.Height() - bounds.Height()) / 2);
    } else if (DESCRowColConstraint *cons = GetConstraint(c)) {
      // Hidden controls are not stretched, matching the sizing pass, which gave them no width.
      if (c->IsVisible()) {
        if (cons->m_fillWidth)
          bounds.SetWidth(cell.Width());
        if (cons->m_fillHeight)
          bounds.SetHeight(cell.Height());
      }
      int left = cell.Left();
      switch (cons->m_alignment) {
      case ALIGN_LEFT:
        break;
      case ALIGN_CENTRE:
        // Example: a 40-wide cell holding a 30-wide control moves left by (40 - 30) / 2 = 5.
        left += (cell.Width() - bounds.Width()) / 2;
        break;
      case ALIGN_RIGHT:
        left = cell.Right() - bounds.Width();
        break;
      default:
        ERROR_check(false, "false");
        cons->m_alignment = ALIGN_LEFT;
        break;
      }
      // Vertically the control always starts at the cell's top; only m_fillHeight makes it span
      // the cell.
      bounds.MoveToXY(left, cell.Top());
    }
    if (trace)
      ERROR_lprintf(rowcol_text::LAYOUT_CONTROL, c->GetName().c_str(), static_cast<int>(walk.line),
                    static_cast<int>(walk.position), bounds.Top(), bounds.Bottom(), bounds.Left(),
                    bounds.Right());
    c->SetBounds(&bounds);
    // The walk advances for hidden controls too, so each control keeps its own cell.
    walk.next();
  }
}

} // namespace Tarvex::UITools
