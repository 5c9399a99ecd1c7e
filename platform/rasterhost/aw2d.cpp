// The 2-D overlay: each context records the polylines and filled polygons
// drawn between start and stop, and the last finished pair becomes the
// widget's picture.
#include "winlayer/aw2d.h"

#include <memory>
#include <vector>
#include <unordered_map>

struct AW2D__context_s {
  void *widget = nullptr;
  AW2D_context_attributes_s attributes;
  bool drawing = false;
  AW2D_rgb_t colour{1, 1, 1};
  AW2D_line_type_t line_type = AW2D_LINE_SOLID;
  AW2D_picture_s pending;
  AW2D_picture_s shown;
  bool in_line = false;
};

namespace {

struct state_s {
  std::unordered_map<AW2D__context_s *, std::unique_ptr<AW2D__context_s>> contexts;
  std::unordered_map<void *, AW2D__context_s *> newest_by_widget;
  std::unordered_map<void *, int> pictures_by_widget; // finished start..stop pairs
  AW2D_pb_hides_dialogs_fn_t pb_hides_dialogs = nullptr;
  std::vector<AW2D__context_s *> started; // newest last
};
state_s s;

AW2D__context_s *known(AW2D__context_s *context) {
  return context != nullptr && s.contexts.count(context) != 0 ? context : nullptr;
}

void forget_started(AW2D__context_s *context) {
  std::erase(s.started, context);
}

void take_image(AW2D__context_s &c, AW2D_picture_s &picture) {
  const bool image = (c.attributes.mask & AW2D_ATTR_IMAGE) != 0 && c.attributes.use_given_image;
  picture.shows_image = image;
  picture.image_width = image ? c.attributes.width : 0;
  picture.image_height = image ? c.attributes.height : 0;
}

} // namespace

AW2D__context_s *AW2D_create_context(void *widget, const AW2D_context_attributes_s *attributes) {
  if (widget == nullptr)
    return nullptr;
  auto context = std::make_unique<AW2D__context_s>();
  context->widget = widget;
  if (attributes != nullptr)
    context->attributes = *attributes;
  AW2D__context_s *raw = context.get();
  s.contexts.emplace(raw, std::move(context));
  s.newest_by_widget[widget] = raw;
  return raw;
}

int AW2D_set_context_attributes(AW2D__context_s *context, const AW2D_context_attributes_s *attributes) {
  if (known(context) == nullptr || attributes == nullptr)
    return 1;
  context->attributes = *attributes;
  return 0;
}

void AW2D_delete_context(AW2D__context_s *context) {
  if (known(context) == nullptr)
    return;
  const auto widget = s.newest_by_widget.find(context->widget);
  if (widget != s.newest_by_widget.end() && widget->second == context)
    s.newest_by_widget.erase(widget);
  forget_started(context);
  s.contexts.erase(context);
}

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
  return 0;
}

int AW2D_open(AW2D__context_s *context) {
  if (known(context) == nullptr || !context->drawing)
    return 1;
  context->pending.lines.clear();
  context->pending.regions.clear();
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
  if (known(context) == nullptr)
    return 1;
  context->line_type = type;
  return 0;
}

int AW2D_begin_line(AW2D__context_s *context) {
  if (known(context) == nullptr || !context->drawing)
    return 1;
  context->pending.lines.push_back({context->colour, context->line_type, {}});
  context->in_line = true;
  return 0;
}

int AW2D_pos_real_3d(AW2D__context_s *context, const double position[3]) {
  if (known(context) == nullptr || !context->in_line || position == nullptr)
    return 1;
  context->pending.lines.back().points.push_back({position[0], position[1], position[2]});
  return 0;
}

int AW2D_end_line(AW2D__context_s *context) {
  if (known(context) == nullptr || !context->in_line)
    return 1;
  context->in_line = false;
  return 0;
}

AW2D__context_s *AW2D_ask_drawing_context() { return s.started.empty() ? nullptr : s.started.back(); }

int AW2D_fill_polygon(AW2D__context_s *context, int count, const double (*points)[3]) {
  if (known(context) == nullptr || !context->drawing || count < 3 || points == nullptr)
    return 1;
  AW2D_region_s region{context->colour, {}, context->pending.lines.size()};
  for (int i = 0; i < count; ++i)
    region.points.push_back({points[i][0], points[i][1], points[i][2]});
  context->pending.regions.push_back(std::move(region));
  return 0;
}

int AW2D_get_pos_from_dc(AW2D__context_s *context, int x, int y, double position[3]) {
  if (known(context) == nullptr || position == nullptr)
    return 1;
  position[0] = x;
  position[1] = context->attributes.height > 0 ? context->attributes.height - 1 - y : -y;
  position[2] = 0;
  return 0;
}

void AW2D_register_pb_cb(AW2D_pb_hides_dialogs_fn_t callback) { s.pb_hides_dialogs = callback; }

const AW2D_picture_s *AW2D__ask_shown_picture(void *widget) {
  AW2D__context_s *context = AW2D__ask_context_of_widget(widget);
  return context == nullptr ? nullptr : &context->shown;
}

AW2D__context_s *AW2D__ask_context_of_widget(void *widget) {
  const auto it = s.newest_by_widget.find(widget);
  return it == s.newest_by_widget.end() ? nullptr : it->second;
}

int AW2D__ask_pictures_drawn(void *widget) {
  const auto it = s.pictures_by_widget.find(widget);
  return it == s.pictures_by_widget.end() ? 0 : it->second;
}

int AW2D__ask_context_count() { return static_cast<int>(s.contexts.size()); }
AW2D_pb_hides_dialogs_fn_t AW2D__ask_pb_cb() { return s.pb_hides_dialogs; }
void AW2D__reset_for_tests() { s = state_s{}; }
