// The 2-D overlay: each context records the polylines and filled polygons
// drawn between start and stop, and the last finished pair becomes the
// widget's picture.
#include "winlayer/graphics/aw2d.h"

#include "basesvc/errors/error.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>
#include <unordered_map>

// One drawing context of a widget: placement and pen state, the picture being built between start
// and stop (pending), and the last finished one (shown).
struct AW2D__context_s {
  void *widget = nullptr;
  AW2D_context_attributes_s attributes;
  // True from AW2D_start to AW2D_stop; most drawing calls refuse to work outside it.
  bool drawing = false;
  AW2D_rgb_t colour{1, 1, 1};
  AW2D_line_type_t line_type = AW2D_LINE_SOLID;
  AW2D_picture_s pending;
  AW2D_picture_s shown;
  // True between AW2D_begin_line and AW2D_end_line, or until stop or open ends the line; positions
  // are accepted only then.
  bool in_line = false;
  int line_width = 0;
  // The placement in force and the last position of the line being drawn
  // (drawing coordinates, before clipping).
  double origin[3] = {0, 0, 0};
  double scale = 1;
  double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  bool has_last = false;
  double last[3] = {0, 0, 0};
  bool piece_open = false; // the newest polyline takes the next clipped point
};

namespace {

// Contexts are owned by contexts; the other maps hold raw pointers or per-widget tallies that
// outlive a deleted context.
struct state_s {
  std::unordered_map<AW2D__context_s *, std::unique_ptr<AW2D__context_s>> contexts;
  // Only the most recently created context of a widget; an older one stays alive in contexts but
  // is not found through the widget.
  std::unordered_map<void *, AW2D__context_s *> newest_by_widget;
  std::unordered_map<void *, int> pictures_by_widget; // finished start..stop pairs
  std::unordered_map<void *, std::deque<AW2D_picture_s>> recent_by_widget;
  AW2D_pb_hides_dialogs_fn_t pb_hides_dialogs = nullptr;
  // The contexts between start and stop, each listed once; AW2D_ask_drawing_context answers with
  // the newest.
  std::vector<AW2D__context_s *> started; // newest last
};
state_s s;

// Rejects pointers this module did not create or has already deleted, so public calls never touch
// freed contexts.
AW2D__context_s *known(AW2D__context_s *context) {
  return context != nullptr && s.contexts.count(context) != 0 ? context : nullptr;
}

void forget_started(AW2D__context_s *context) {
  std::erase(s.started, context);
}

bool valid_line_type(int type) { return type >= 0 && type < AW2D_LINE_TYPE_COUNT; }

// The attributes the mask names replace the context's.
void apply_attributes(AW2D__context_s &c) {
  const AW2D_context_attributes_s &a = c.attributes;
  if ((a.mask & AW2D_ATTR_ORIGIN) != 0)
    std::copy(a.origin, a.origin + 3, c.origin);
  // A zero or non-finite scale is ignored, which keeps the division in AW2D_get_pos_from_dc
  // defined.
  if ((a.mask & AW2D_ATTR_SCALE) != 0 && std::isfinite(a.scale) && a.scale != 0)
    c.scale = a.scale;
  if ((a.mask & AW2D_ATTR_ROTATION) != 0)
    std::copy(a.rotation, a.rotation + 9, c.rotation);
  if ((a.mask & AW2D_ATTR_COLOR) != 0)
    c.colour = {a.colour[0], a.colour[1], a.colour[2]};
  if ((a.mask & AW2D_ATTR_BACKGROUND) != 0) {
    c.pending.background = {a.background[0], a.background[1], a.background[2]};
    // While drawing, only the picture being built takes the new background; the shown one changes
    // at stop.
    if (!c.drawing)
      c.shown.background = c.pending.background;
  }
  if ((a.mask & AW2D_ATTR_LINE_TYPE) != 0 && valid_line_type(static_cast<int>(a.line_type)))
    c.line_type = a.line_type;
  if ((a.mask & AW2D_ATTR_LINE_WIDTH) != 0 && a.line_width >= 0)
    c.line_width = a.line_width;
}

// out = origin + scale × rotation × p, with rotation row-major; origin (10,0,0), scale 2 and
// identity rotation take p (1,1,0) to (12,2,0).
void place(const AW2D__context_s &c, const double p[3], double out[3]) {
  for (int i = 0; i < 3; ++i) {
    out[i] = c.origin[i];
    for (int k = 0; k < 3; ++k)
      out[i] += c.rotation[i * 3 + k] * c.scale * p[k];
  }
}

// The angle the context's X axis makes in drawing coordinates.
double turn(const AW2D__context_s &c) { return std::atan2(c.rotation[3], c.rotation[0]); }

bool inside(double v) { return v >= AW2D_DEVICE_MIN && v <= AW2D_DEVICE_MAX; }

// Clips the segment a-b to the device range (x and y); false when none of
// it lies inside. The parameters of the part kept go to t0 and t1.
bool clip(const double a[3], const double b[3], double *t0, double *t1) {
  *t0 = 0;
  *t1 = 1;
  for (int axis = 0; axis < 2; ++axis) {
    const double d = b[axis] - a[axis];
    const double limits[2] = {AW2D_DEVICE_MIN, AW2D_DEVICE_MAX};
    // A segment parallel to this axis is kept or rejected whole on it.
    if (d == 0) {
      if (!inside(a[axis]))
        return false;
      continue;
    }
    // Parameters where the segment crosses each limit; for x running from MIN-10 to MIN+10, d is
    // 20, enter is 0.5 and leave is past 1, so t0 becomes 0.5 and t1 stays 1.
    double enter = (limits[0] - a[axis]) / d, leave = (limits[1] - a[axis]) / d;
    if (enter > leave)
      std::swap(enter, leave);
    *t0 = std::max(*t0, enter);
    *t1 = std::min(*t1, leave);
    if (*t0 > *t1)
      return false;
  }
  return true;
}

std::vector<double> at(const double a[3], const double b[3], double t) {
  // Exact endpoints are returned at the bounds, so an unclipped point is copied unchanged rather
  // than recomputed.
  if (t <= 0)
    return {a[0], a[1], a[2]};
  if (t >= 1)
    return {b[0], b[1], b[2]};
  return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

// The new piece captures colour, line type and width now; later pen changes do not alter points
// already in it.
void open_piece(AW2D__context_s &c) {
  c.pending.lines.push_back({c.colour, c.line_type, {}, c.line_width});
  c.piece_open = true;
}

// The next position of the line, clipped: a segment that left the range
// and comes back starts a new piece.
void add_position(AW2D__context_s &c, const double p[3]) {
  // With no previous position there is nothing to interpolate, so the first point is either kept
  // as it is or closes the piece.
  if (!c.has_last) {
    if (inside(p[0]) && inside(p[1]))
      c.pending.lines.back().points.push_back({p[0], p[1], p[2]});
    else
      c.piece_open = false;
  } else {
    double t0 = 0, t1 = 1;
    if (clip(c.last, p, &t0, &t1)) {
      std::vector<std::vector<double>> &points = c.pending.lines.back().points;
      // A new start point is needed when the segment enters from outside (t0 > 0), when the
      // previous piece was cut off, or when the piece is still empty; an empty piece is reused
      // rather than followed by another.
      if (t0 > 0 || !c.piece_open || points.empty()) {
        if (!points.empty())
          open_piece(c);
        c.pending.lines.back().points.push_back(at(c.last, p, t0));
      }
      c.pending.lines.back().points.push_back(at(c.last, p, t1));
      // The piece stays open only if the segment ended inside; a segment cut at t1 makes the next
      // visible one start a new piece.
      c.piece_open = t1 >= 1;
    } else {
      c.piece_open = false;
    }
  }
  // The unclipped position is kept so the next segment is clipped from the true point.
  std::copy(p, p + 3, c.last);
  c.has_last = true;
}

void take_image(AW2D__context_s &c, AW2D_picture_s &picture) {
  const bool image = (c.attributes.mask & AW2D_ATTR_IMAGE) != 0 && c.attributes.use_given_image;
  picture.shows_image = image;
  picture.image_width = image ? c.attributes.width : 0;
  picture.image_height = image ? c.attributes.height : 0;
}

} // namespace

// A null widget is refused; with no attributes the defaults stand, as the value-initialised mask
// selects nothing.
AW2D__context_s *AW2D_create_context(void *widget, const AW2D_context_attributes_s *attributes) {
  if (widget == nullptr)
    return nullptr;
  auto context = std::make_unique<AW2D__context_s>();
  context->widget = widget;
  if (attributes != nullptr)
    context->attributes = *attributes;
  apply_attributes(*context);
  AW2D__context_s *raw = context.get();
  s.contexts.emplace(raw, std::move(context));
  s.newest_by_widget[widget] = raw;
  return raw;
}

int AW2D_set_context_attributes(AW2D__context_s *context, const AW2D_context_attributes_s *attributes) {
  if (known(context) == nullptr || attributes == nullptr)
    return 1;
  context->attributes = *attributes;
  apply_attributes(*context);
  return 0;
}

// The widget's lookup is dropped only if it points at this context, and no older context takes its
// place; the widget's picture count and recent pictures remain.
void AW2D_delete_context(AW2D__context_s *context) {
  if (known(context) == nullptr)
    return;
  const auto widget = s.newest_by_widget.find(context->widget);
  if (widget != s.newest_by_widget.end() && widget->second == context)
    s.newest_by_widget.erase(widget);
  forget_started(context);
  s.contexts.erase(context);
}

// Each start discards any unfinished picture, keeps the shown background, and moves the context to
// the newest place in started.
int AW2D_start(AW2D__context_s *context) {
  if (known(context) == nullptr)
    return 1;
  context->drawing = true;
  context->pending = AW2D_picture_s{};
  context->pending.background = context->shown.background;
  forget_started(context);
  s.started.push_back(context);
  return 0;
}

// The finished picture takes the next frame number after the shown one and replaces it; the widget
// keeps at most AW2D_RECENT_PICTURES copies, oldest dropped first.
int AW2D_stop(AW2D__context_s *context) {
  if (known(context) == nullptr || !context->drawing)
    return 1;
  context->drawing = false;
  context->in_line = false;
  forget_started(context);
  take_image(*context, context->pending);
  context->pending.frame = context->shown.frame + 1;
  context->shown = std::move(context->pending);
  context->pending = AW2D_picture_s{};
  ++s.pictures_by_widget[context->widget];
  std::deque<AW2D_picture_s> &recent = s.recent_by_widget[context->widget];
  recent.push_back(context->shown);
  if (recent.size() > AW2D_RECENT_PICTURES)
    recent.pop_front();
  return 0;
}

// Empties the picture being built while keeping its background, and abandons any open line.
int AW2D_open(AW2D__context_s *context) {
  if (known(context) == nullptr || !context->drawing)
    return 1;
  context->pending.lines.clear();
  context->pending.regions.clear();
  context->pending.arcs.clear();
  context->pending.texts.clear();
  context->in_line = false;
  return 0;
}

int AW2D_set_color(AW2D__context_s *context, double red, double green, double blue) {
  if (known(context) == nullptr)
    return 1;
  context->colour = {red, green, blue};
  return 0;
}

int AW2D_set_background_color(AW2D__context_s *context, double red, double green, double blue) {
  if (known(context) == nullptr)
    return 1;
  context->pending.background = {red, green, blue};
  if (!context->drawing)
    context->shown.background = context->pending.background;
  return 0;
}

int AW2D_set_line_type(AW2D__context_s *context, AW2D_line_type_t type) {
  if (known(context) == nullptr || !valid_line_type(static_cast<int>(type)))
    return 1;
  const bool changed = type != context->line_type;
  context->line_type = type;
  // Changing type mid-line starts a new piece at the last point, so the line stays continuous
  // while its remainder takes the new type; a colour or width change does not split the line.
  if (changed && context->in_line && context->piece_open && !context->pending.lines.back().points.empty()) {
    const std::vector<double> last = context->pending.lines.back().points.back();
    open_piece(*context);
    context->pending.lines.back().points.push_back(last);
  }
  return 0;
}

int AW2D_set_line_width(AW2D__context_s *context, int width) {
  if (known(context) == nullptr || width < 0)
    return 1;
  context->line_width = width;
  return 0;
}

// Clearing has_last keeps the new line from being joined to the last point of the previous one.
int AW2D_begin_line(AW2D__context_s *context) {
  if (known(context) == nullptr || !context->drawing)
    return 1;
  open_piece(*context);
  context->in_line = true;
  context->has_last = false;
  return 0;
}

int AW2D_pos_real_3d(AW2D__context_s *context, const double position[3]) {
  if (known(context) == nullptr || !context->in_line || position == nullptr)
    return 1;
  // Non-finite positions are refused before placement so they never reach the clipper.
  if (!std::isfinite(position[0]) || !std::isfinite(position[1]) || !std::isfinite(position[2]))
    return 1;
  double placed[3];
  place(*context, position, placed);
  add_position(*context, placed);
  return 0;
}

// Radius is scaled by the absolute scale and both angles are turned by the context's rotation; an
// arc whose bounding box misses the device range is dropped but still reports success.
int AW2D_circular_arc(AW2D__context_s *context, const double centre[3], double radius, double start, double end) {
  if (known(context) == nullptr || !context->drawing || centre == nullptr || !(radius > 0) ||
      !std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(end))
    return 1;
  AW2D_arc_s arc;
  arc.colour = context->colour;
  place(*context, centre, arc.centre);
  arc.radius = radius * std::fabs(context->scale);
  arc.start = start + turn(*context);
  arc.end = end + turn(*context);
  arc.width = context->line_width;
  if (!std::isfinite(arc.centre[0]) || !std::isfinite(arc.centre[1]))
    return 1;
  // An arc wholly beyond the device range shows nothing.
  if (arc.centre[0] + arc.radius < AW2D_DEVICE_MIN || arc.centre[0] - arc.radius > AW2D_DEVICE_MAX ||
      arc.centre[1] + arc.radius < AW2D_DEVICE_MIN || arc.centre[1] - arc.radius > AW2D_DEVICE_MAX)
    return 0;
  context->pending.arcs.push_back(arc);
  return 0;
}

// Text is placed and scaled like arcs but is never culled against the device range.
int AW2D_text(AW2D__context_s *context, const double position[3], const char *text, double width, double height,
              double angle) {
  if (known(context) == nullptr || !context->drawing || position == nullptr || text == nullptr)
    return 1;
  AW2D_text_s t;
  t.colour = context->colour;
  place(*context, position, t.position);
  t.text = text;
  t.width = width * std::fabs(context->scale);
  t.height = height * std::fabs(context->scale);
  t.angle = angle + turn(*context);
  context->pending.texts.push_back(std::move(t));
  return 0;
}

int AW2D_end_line(AW2D__context_s *context) {
  if (known(context) == nullptr || !context->in_line)
    return 1;
  context->in_line = false;
  // Only the last piece is checked; earlier pieces in the line always hold at least a point, as
  // add_position opens a new one only after a non-empty piece.
  if (context->pending.lines.back().points.empty())
    context->pending.lines.pop_back(); // wholly beyond the device range
  return 0;
}

AW2D__context_s *AW2D_ask_drawing_context() { return s.started.empty() ? nullptr : s.started.back(); }

// Points are placed but not clipped; the region records how many polylines precede it in the
// picture.
int AW2D_fill_polygon(AW2D__context_s *context, int count, const double (*points)[3]) {
  if (known(context) == nullptr || !context->drawing || count < 3 || points == nullptr)
    return 1;
  AW2D_region_s region{context->colour, {}, context->pending.lines.size()};
  for (int i = 0; i < count; ++i) {
    double placed[3];
    place(*context, points[i], placed);
    region.points.push_back({placed[0], placed[1], placed[2]});
  }
  context->pending.regions.push_back(std::move(region));
  return 0;
}

int AW2D_get_pos_from_dc(AW2D__context_s *context, int x, int y, double position[3]) {
  if (known(context) == nullptr || position == nullptr)
    return 1;
  // Device rows count down from the top, so with height 100 row 0 becomes drawing y 99; with no
  // height, y is only negated.
  const double drawing[3] = {static_cast<double>(x),
                             context->attributes.height > 0 ? context->attributes.height - 1.0 - y : -1.0 * y, 0};
  // The inverse of the placement: the rotation's transpose, then the scale.
  for (int k = 0; k < 3; ++k) {
    double v = 0;
    for (int i = 0; i < 3; ++i)
      v += context->rotation[i * 3 + k] * (drawing[i] - context->origin[i]);
    position[k] = v / context->scale;
  }
  return 0;
}

void AW2D__debug_print_attrs(AW2D__context_s *context) {
  if (known(context) == nullptr) {
    ERROR_lprintf("AW2D context %p: unknown\n", static_cast<void *>(context));
    return;
  }
  const AW2D__context_s &c = *context;
  ERROR_lprintf("AW2D context %p: mask %#x origin (%g, %g, %g) scale %g line width %d line type %d\n",
                static_cast<void *>(context), c.attributes.mask, c.origin[0], c.origin[1], c.origin[2], c.scale,
                c.line_width, static_cast<int>(c.line_type));
  ERROR_lprintf("  rotation (%g %g %g / %g %g %g / %g %g %g) colour (%g, %g, %g)\n", c.rotation[0], c.rotation[1],
                c.rotation[2], c.rotation[3], c.rotation[4], c.rotation[5], c.rotation[6], c.rotation[7],
                c.rotation[8], c.colour.red, c.colour.green, c.colour.blue);
}

void AW2D_register_pb_cb(AW2D_pb_hides_dialogs_fn_t callback) { s.pb_hides_dialogs = callback; }

// The shown picture of the widget's newest context, or null when the widget has none.
const AW2D_picture_s *AW2D__ask_shown_picture(void *widget) {
  AW2D__context_s *context = AW2D__ask_context_of_widget(widget);
  return context == nullptr ? nullptr : &context->shown;
}

AW2D__context_s *AW2D__ask_context_of_widget(void *widget) {
  const auto it = s.newest_by_widget.find(widget);
  return it == s.newest_by_widget.end() ? nullptr : it->second;
}

std::vector<AW2D_picture_s> AW2D__ask_recent_pictures(void *widget) {
  const auto it = s.recent_by_widget.find(widget);
  return it == s.recent_by_widget.end() ? std::vector<AW2D_picture_s>{}
                                        : std::vector<AW2D_picture_s>(it->second.begin(), it->second.end());
}

int AW2D__ask_pictures_drawn(void *widget) {
  const auto it = s.pictures_by_widget.find(widget);
  return it == s.pictures_by_widget.end() ? 0 : it->second;
}

int AW2D__ask_context_count() { return static_cast<int>(s.contexts.size()); }
AW2D_pb_hides_dialogs_fn_t AW2D__ask_pb_cb() { return s.pb_hides_dialogs; }
// Deletes every context and forgets every widget's tallies and the registered callback.
void AW2D__reset_for_tests() { s = state_s{}; }
