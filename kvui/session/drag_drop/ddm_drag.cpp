// The drag itself: choosing the handler when a drag enters, then drag-over,
// leave and drop, for the client window and for graphics windows; and the
// playback of recorded drops through the same road.
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/files/cfi.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/protected_call.h"
#include "kvui/base/session_state.h"
#include "kvui/session/drag_drop/ddm_internal.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/git.h>
#include <kvui/macro.h>
#include <kvui/macro_drop.h>
#include <kvui/sel_drop_pick.h>

namespace kvui::ddm {
namespace {

// The drop selection context: gesture mask 4, selection option 256 added.
constexpr std::uint32_t DROP_GESTURE_MASK = 4;
constexpr std::int32_t DROP_SELECTION_OPTION = 256;

struct drag_s {
  int handler = -1;
  std::string file;
  std::string url;
  std::string mime;
  tag_t highlighted = 0;
};

struct state_s {
  drag_s client;
  drag_s graphics;
  const MACRO_palette_data_t *playback = nullptr; // a recorded drop being replayed
  KVUI_selection_s context{};
  bool context_made = false;
};
state_s s;

void release_context() {
  if (s.context_made) {
    SEL_free_candidate_list(&s.context);
    s.context_made = false;
  }
}

const session_registration reg{"drag and drop", [] {
  release_context();
  s = state_s{};
}};

drag_s &drag(target_t t) { return t == target_t::client ? s.client : s.graphics; }

void unhighlight(drag_s &d) {
  if (d.highlighted != 0) {
    DSS_HILT_highlight(d.highlighted, false);
    DSS_REFRSH_refresh_display();
    d.highlighted = 0;
  }
}

void clear(target_t t) {
  drag_s &d = drag(t);
  if (t == target_t::graphics)
    unhighlight(d);
  d = drag_s{};
}

SEL_filter_s *fresh_filter() {
  release_context();
  GIT_init_context(&s.context, nullptr);
  GIT_set_gesture_mask(&s.context, DROP_GESTURE_MASK);
  s.context.sel_options |= DROP_SELECTION_OPTION;
  s.context_made = true;
  return &s.context.filter;
}

// Errors a handler raises are reported with their source position and
// swallowed; escapes travel on. In the earlier release the handler runs
// under a callback guard, which ends the call with the handler's result
// left at its default.
template <typename Fn> bool trapped(const char *what, Fn &&fn) {
  try {
    return kvui::protected_call(fn);
  } catch (const ERROR_exception_s &error) {
    if (error.kind() != ERROR_KIND_ERROR)
      throw;
    ERROR_lprintf("Drag and drop: the %s handler raised error %d at %s:%d; it is ignored\n", what,
                  error.code(), error.file() != nullptr ? error.file() : "?", error.line());
    return false;
  }
}

// Calls accept, drag-over or drop of a handler with the arguments of its
// target and kind; `object` is the object under the pointer (graphics
// drag-over and drop), else the filter is passed (graphics accept).
DDM_droptype_t call(target_t t, const handler_s &h, any_fn_t fn, const drag_s &d,
                    SEL_filter_s *filter, SEL_selected_object_s *object) {
  if (fn == nullptr)
    return DDM_DROP_NONE;
  const char *file = d.file.c_str(), *url = d.url.c_str(), *mime = d.mime.c_str();
  const char *format = h.key.c_str();
  void *cd = h.client_data;
  if (t == target_t::client) {
    switch (h.kind) {
    case DDM_FILE_HANDLER: return reinterpret_cast<DDM_CW_file_cb_t>(fn)(h.file_type, file, cd);
    case DDM_URL_HANDLER: return reinterpret_cast<DDM_CW_url_cb_t>(fn)(mime, url, cd);
    default: return reinterpret_cast<DDM_CW_format_cb_t>(fn)(format, cd);
    }
  }
  if (object == nullptr) {
    switch (h.kind) {
    case DDM_FILE_HANDLER:
      return reinterpret_cast<DDM_GW_file_accept_cb_t>(fn)(h.file_type, file, filter, cd);
    case DDM_URL_HANDLER: return reinterpret_cast<DDM_GW_url_accept_cb_t>(fn)(mime, url, filter, cd);
    default: return reinterpret_cast<DDM_GW_format_accept_cb_t>(fn)(format, filter, cd);
    }
  }
  switch (h.kind) {
  case DDM_FILE_HANDLER: return reinterpret_cast<DDM_GW_file_cb_t>(fn)(h.file_type, file, object, cd);
  case DDM_URL_HANDLER: return reinterpret_cast<DDM_GW_url_cb_t>(fn)(mime, url, object, cd);
  default: return reinterpret_cast<DDM_GW_format_cb_t>(fn)(format, object, cd);
  }
}

void call_leave(const handler_s &h, const drag_s &d) {
  if (h.leave == nullptr)
    return;
  switch (h.kind) {
  case DDM_FILE_HANDLER:
    reinterpret_cast<DDM_file_leave_cb_t>(h.leave)(h.file_type, d.file.c_str(), h.client_data);
    break;
  case DDM_URL_HANDLER:
    reinterpret_cast<DDM_url_leave_cb_t>(h.leave)(d.mime.c_str(), d.url.c_str(), h.client_data);
    break;
  default: reinterpret_cast<DDM_format_leave_cb_t>(h.leave)(h.key.c_str(), h.client_data);
  }
}

// Asks the handlers of one kind that `wanted` picks, in registration order;
// the first that accepts becomes current. Answers the last accept result.
template <typename Wanted>
DDM_droptype_t ask(target_t t, DDM_handler_kind_t kind, Wanted wanted, DDM_droptype_t answer) {
  drag_s &d = drag(t);
  const auto &list = handlers(t);
  for (std::size_t i = 0; i < list.size() && d.handler < 0; ++i) {
    const handler_s &h = list[i];
    if (h.kind != kind || !wanted(h))
      continue;
    SEL_filter_s *filter = t == target_t::graphics ? fresh_filter() : nullptr;
    DDM_droptype_t result = DDM_DROP_NONE;
    trapped("accept", [&] { result = call(t, h, h.accept, d, filter, nullptr); });
    answer = result;
    if (result != DDM_DROP_NONE)
      d.handler = static_cast<int>(i);
  }
  return answer;
}

std::string data_text(const char *format) {
  int size = 0;
  const void *data = nullptr;
  if (!DDM_get_data(format, &size, &data) || data == nullptr || size <= 0)
    return {};
  std::string text(static_cast<const char *>(data), static_cast<std::size_t>(size));
  // A counted text may carry its own terminator.
  if (const auto nul = text.find('\0'); nul != std::string::npos)
    text.resize(nul);
  return text;
}

// A recorded drop is a URL drop when it carries data.
bool played_url(const MACRO_palette_data_t &played) {
  return played.data != nullptr && *played.data != '\0';
}

DDM_droptype_t enter(target_t t) {
  clear(t);
  drag_s &d = drag(t);
  DDM_droptype_t answer = DDM_DROP_NONE;
  const MACRO_palette_data_t *played = s.playback;
  // URL
  if (played != nullptr ? played_url(*played) : DDM_is_data_available(DDM_URL_FORMAT)) {
    d.url = played != nullptr ? played->data : data_text(DDM_URL_FORMAT);
    if (played != nullptr && played->mime_type != nullptr && *played->mime_type != '\0') {
      d.mime = played->mime_type;
    } else if (char *guess = DDM__guess_url_mime_type(d.url.c_str())) {
      d.mime = guess;
      SM_free(guess);
    }
    if (!d.mime.empty())
      answer = ask(t, DDM_URL_HANDLER, [&](const handler_s &h) { return mime_matches(h.key, d.mime); },
                   answer);
  }
  // File
  if (d.handler < 0 && (played != nullptr ? played->file_name != nullptr
                                           : DDM_is_data_available(DDM_FILE_FORMAT))) {
    d.file = played != nullptr ? played->file_name : data_text(DDM_FILE_FORMAT);
    const int type = CFI_get_file_type(d.file.c_str());
    answer = ask(t, DDM_FILE_HANDLER, [&](const handler_s &h) { return h.file_type == type; }, answer);
  }
  // Data format
  if (d.handler < 0)
    answer = ask(t, DDM_FORMAT_HANDLER,
                 [](const handler_s &h) { return DDM_is_data_available(h.key.c_str()); }, answer);
  return answer;
}

const handler_s *current(target_t t) {
  const int i = drag(t).handler;
  return i >= 0 ? &handlers(t)[static_cast<std::size_t>(i)] : nullptr;
}

// The object under a point of the current view, highlighted in place of the
// one before.
// The drop selection context keeps the filter that the accepting handler set.
bool pick_and_highlight(const double point[3], SEL_selected_object_s *object) {
  if (!s.context_made)
    fresh_filter();
  // The highlight comes off before the pick: the pick passes over
  // highlighted objects.
  drag_s &d = s.graphics;
  const tag_t before = d.highlighted;
  if (before != 0)
    DSS_HILT_highlight(before, false);
  const bool found = SEL__pick_for_drop_at(&s.context, point, object);
  d.highlighted = object->eid;
  if (d.highlighted != 0)
    DSS_HILT_highlight(d.highlighted, true);
  if (d.highlighted != before)
    DSS_REFRSH_refresh_display();
  return found;
}

void record_drop(target_t t) {
  const drag_s &d = drag(t);
  const handler_s *h = current(t);
  const int kind = t == target_t::client ? DDM_CW_MACRO_EVENT : DDM_GW_MACRO_EVENT;
  if (h->kind == DDM_URL_HANDLER)
    MACRO_record_drop_data(kind, true, d.mime.c_str(), d.url.c_str(), 0, nullptr);
  else if (h->kind == DDM_FILE_HANDLER)
    MACRO_record_drop_data(kind, false, nullptr, nullptr, h->file_type, d.file.c_str());
}

DDM_droptype_t drop(target_t t, int device, const DDM_drag_info_s *info) {
  const handler_s *h = current(t);
  DDM_droptype_t answer = DDM_DROP_NONE;
  if (h != nullptr) {
    SEL_selected_object_s object{};
    if (t == target_t::graphics) {
      double point[3];
      SEL__map_drop_pointer(device, info != nullptr ? info->x : 0, info != nullptr ? info->y : 0,
                            point);
      // The position goes before the drop's own line: its player reads the
      // drop line that follows it and plays both as one drop.
      if (PART_ask_root_part() != 0)
        MACRO_drop_point(point, s.playback);
      record_drop(t);
      pick_and_highlight(point, &object);
    } else {
      record_drop(t);
    }
    const drag_s &d = drag(t);
    if (!trapped("drop", [&] {
          answer = call(t, *h, h->drop, d, nullptr, t == target_t::graphics ? &object : nullptr);
        }))
      answer = DDM_DROP_NONE;
  }
  clear(t);
  return answer;
}

DDM_droptype_t leave(target_t t) {
  if (const handler_s *h = current(t))
    trapped("leave", [&] { call_leave(*h, drag(t)); });
  clear(t);
  return DDM_DROP_NONE;
}

void play(target_t t, int kind, int wanted_kind, const MACRO_palette_data_t *recorded) {
  if (kind != wanted_kind || recorded == nullptr)
    return;
  s.playback = recorded;
  struct end_s {
    ~end_s() { s.playback = nullptr; }
  } end;
  DDM_drag_info_s info{0, 0};
  enter(t);
  drop(t, t == target_t::graphics ? device_of(DDM_GRAPHICS_WINDOW) : 0, &info);
}

} // namespace

DDM_droptype_t cw_enter(DDM_window_t, DDM_drag_info_s *, void *) { return enter(target_t::client); }

DDM_droptype_t cw_over(DDM_window_t, DDM_drag_info_s *, void *) {
  const handler_s *h = current(target_t::client);
  DDM_droptype_t answer = DDM_DROP_NONE;
  if (h != nullptr)
    trapped("drag-over", [&] { answer = call(target_t::client, *h, h->over, s.client, nullptr, nullptr); });
  return answer;
}

DDM_droptype_t cw_leave(DDM_window_t, DDM_drag_info_s *, void *) { return leave(target_t::client); }

DDM_droptype_t cw_drop(DDM_window_t, DDM_drag_info_s *info, void *) {
  return drop(target_t::client, 0, info);
}

DDM_droptype_t gw_enter(DDM_window_t, DDM_drag_info_s *, void *) { return enter(target_t::graphics); }

DDM_droptype_t gw_over(DDM_window_t window, DDM_drag_info_s *info, void *) {
  const handler_s *h = current(target_t::graphics);
  if (h == nullptr || info == nullptr)
    return DDM_DROP_NONE;
  double point[3];
  SEL__map_drop_pointer(device_of(window), info->x, info->y, point);
  SEL_selected_object_s object{};
  const bool found = pick_and_highlight(point, &object);
  DDM_droptype_t answer = DDM_DROP_NONE;
  if (!trapped("drag-over",
               [&] { answer = call(target_t::graphics, *h, h->over, s.graphics, nullptr, &object); }))
    answer = found ? 1 : DDM_DROP_NONE;
  return answer;
}

DDM_droptype_t gw_leave(DDM_window_t, DDM_drag_info_s *, void *) { return leave(target_t::graphics); }

DDM_droptype_t gw_drop(DDM_window_t window, DDM_drag_info_s *info, void *) {
  return drop(target_t::graphics, device_of(window), info);
}

} // namespace kvui::ddm

void DDM_CW_macro_handler(int event_kind, const MACRO_palette_data_t *drop) {
  kvui::ddm::play(kvui::ddm::target_t::client, event_kind, DDM_CW_MACRO_EVENT, drop);
}

void DDM_GW_macro_handler(int event_kind, const MACRO_palette_data_t *drop) {
  kvui::ddm::play(kvui::ddm::target_t::graphics, event_kind, DDM_GW_MACRO_EVENT, drop);
}
