// How reduction and culling read and write the display: an object's record
// in a view, its class's answer to a level, its visibility and priority,
// and the display's updates, deferred for the length of a pass.
#pragma once
#include <cstdint>
#include <vector>

#include <kvui/sel.h>

namespace dss_frame {

struct record_s {
  tag_t object;
  std::uint32_t flags;
  std::int32_t address;
};

bool read_record(tag_t view, tag_t object, record_s *out);
void write_record(tag_t view, const record_s &r);
// Every record of the view's sequence, in the display's order.
std::vector<record_s> records_of(tag_t view);
int entity_count(tag_t view);
std::vector<tag_t> all_views();

// The class's resulting level, -1 when it changed nothing.
int change_level(tag_t view, const record_s &r, int current, int requested);
void visibility_off(tag_t view, const record_s &r);

bool visible_in_view(tag_t view, tag_t object);
bool has_ff_priority(tag_t object, bool full_detail_link);
bool ff_priority_list_empty();
bool is_in_work_part(tag_t object);
int display_mode(tag_t view);
bool centre_of_view(tag_t view, double point[3]);
void update_ws_needed();
// Seconds since the frame clock was last reset.
float frame_clock();

// Display updates wait while one lives, also when the pass raises.
class deferred_updates {
public:
  deferred_updates();
  ~deferred_updates();
  deferred_updates(const deferred_updates &) = delete;
  deferred_updates &operator=(const deferred_updates &) = delete;
};

} // namespace dss_frame
