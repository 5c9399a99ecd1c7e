// Window messages of the headless layer: registered message ids, the
// windows' queues and titles, and the delivery of one message per loop turn.
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "headless/headless_messages.h"
#include "headless_internal.h"
#include "winlayer/window_sys.h"

namespace hl {
namespace {

// Registered messages take ids from here up, as a windowing system keeps
// the ids below for its own messages.
constexpr unsigned FIRST_REGISTERED_MESSAGE = 0xC000;
// The graphics devices a window can show (the layer's numbering).
constexpr int GRAPHICS_DEVICES = 100;
constexpr const char *PROCESS_EVENT_ENTRY = "INPUT3D_process_event";

struct window_s {
  std::string class_name;
  std::string title;
  std::deque<WINDOW_message_s> queue;
  HL_window_procedure_t procedure; // hidden windows only
};

struct messages_s {
  std::map<std::string, unsigned, std::less<>> registered;
  // Hidden windows in order of making; the record's address is the handle.
  std::vector<std::unique_ptr<window_s>> hidden;
  // What graphics windows have beyond their device: title and queue.
  std::map<WINDOW_handle_t, window_s> graphics;
};
messages_s m;

bool is_graphics(WINDOW_handle_t window) {
  return window != nullptr && WINDOW_SYS_ask_graphics_device(window) >= 0;
}

window_s *hidden_window(WINDOW_handle_t window) {
  for (const auto &w : m.hidden)
    if (w.get() == window)
      return w.get();
  return nullptr;
}

// The window's record, made for a graphics window on first use; null for a
// window the layer does not hold.
window_s *held(WINDOW_handle_t window) {
  if (window_s *w = hidden_window(window))
    return w;
  if (!is_graphics(window))
    return nullptr;
  window_s &w = m.graphics[window];
  w.class_name = WINDOW_GRAPHICS_CLASS;
  return &w;
}

// A graphics window that closed takes its title and queue with it.
void forget_closed_graphics() {
  std::erase_if(m.graphics, [](const auto &entry) { return !is_graphics(entry.first); });
}

void hand_to_library(const WINDOW_message_s &message) {
  using process_fn = int (*)(void *);
  if (auto process = entry<process_fn>(PROCESS_EVENT_ENTRY)) {
    WINDOW_message_s copy = message;
    process(&copy);
  }
}

} // namespace

bool deliver_window_message() {
  forget_closed_graphics();
  for (auto &[handle, w] : m.graphics)
    if (!w.queue.empty()) {
      const WINDOW_message_s message = w.queue.front();
      w.queue.pop_front();
      hand_to_library(message);
      return true;
    }
  for (const auto &w : m.hidden)
    if (!w->queue.empty()) {
      const WINDOW_message_s message = w->queue.front();
      w->queue.pop_front();
      // The procedure may destroy its own window: it holds its own copy.
      HL_window_procedure_t procedure = w->procedure;
      if (procedure)
        procedure(message);
      return true;
    }
  return false;
}

} // namespace hl

unsigned RegisterWindowMessageA(const char *name) {
  if (name == nullptr || *name == '\0')
    return 0;
  const auto found = hl::m.registered.find(name);
  if (found != hl::m.registered.end())
    return found->second;
  const auto id = hl::FIRST_REGISTERED_MESSAGE + static_cast<unsigned>(hl::m.registered.size());
  hl::m.registered.emplace(name, id);
  return id;
}

WINDOW_handle_t FindWindowA(const char *class_name, const char *title) {
  if (class_name == nullptr)
    return nullptr;
  const auto matches = [&](const hl::window_s &w) {
    return w.class_name == class_name && (title == nullptr || w.title == title);
  };
  for (const auto &w : hl::m.hidden)
    if (matches(*w))
      return w.get();
  if (std::string_view(class_name) != WINDOW_GRAPHICS_CLASS)
    return nullptr;
  for (int device = 0; device < hl::GRAPHICS_DEVICES; ++device)
    if (WINDOW_handle_t window = WINDOW_SYS_ask_graphics_window(device))
      if (matches(*hl::held(window)))
        return window;
  return nullptr;
}

bool PostMessageA(WINDOW_handle_t window, unsigned message, std::uintptr_t wparam,
                  std::intptr_t lparam) {
  hl::window_s *w = hl::held(window);
  if (w == nullptr)
    return false;
  w->queue.push_back(WINDOW_message_s{window, message, wparam, lparam});
  return true;
}

bool PeekMessageA(WINDOW_message_s *out, WINDOW_handle_t window, unsigned first, unsigned last,
                  unsigned remove) {
  const auto wanted = [&](const WINDOW_message_s &message) {
    return (first == 0 && last == 0) || (message.message >= first && message.message <= last);
  };
  const auto take = [&](std::deque<WINDOW_message_s> &queue) {
    const auto found = std::find_if(queue.begin(), queue.end(), wanted);
    if (found == queue.end())
      return false;
    if (out != nullptr)
      *out = *found;
    if (remove == WINDOW_PEEK_REMOVE)
      queue.erase(found);
    return true;
  };
  if (window != nullptr) {
    hl::window_s *w = hl::held(window);
    return w != nullptr && take(w->queue);
  }
  hl::forget_closed_graphics();
  for (auto &[handle, w] : hl::m.graphics)
    if (take(w.queue))
      return true;
  for (const auto &w : hl::m.hidden)
    if (take(w->queue))
      return true;
  return false;
}

bool SetWindowTextA(WINDOW_handle_t window, const char *text) {
  hl::window_s *w = hl::held(window);
  if (w == nullptr)
    return false;
  w->title = text != nullptr ? text : "";
  return true;
}

WINDOW_handle_t HL_create_message_window(const char *class_name, HL_window_procedure_t procedure) {
  if (class_name == nullptr || *class_name == '\0')
    return nullptr;
  auto w = std::make_unique<hl::window_s>();
  w->class_name = class_name;
  w->procedure = std::move(procedure);
  hl::m.hidden.push_back(std::move(w));
  return hl::m.hidden.back().get();
}

void HL_destroy_message_window(WINDOW_handle_t window) {
  std::erase_if(hl::m.hidden, [window](const auto &w) { return w.get() == window; });
}

bool HL_is_window(WINDOW_handle_t window) { return hl::held(window) != nullptr; }

std::string HL_window_title(WINDOW_handle_t window) {
  const hl::window_s *w = hl::held(window);
  return w != nullptr ? w->title : std::string();
}

std::size_t HL_window_queue_length(WINDOW_handle_t window) {
  const hl::window_s *w = hl::held(window);
  return w != nullptr ? w->queue.size() : 0;
}

std::size_t HL_deliver_window_messages(std::size_t limit) {
  std::size_t delivered = 0;
  while (delivered < limit && hl::deliver_window_message())
    ++delivered;
  return delivered;
}

void HL_reset_window_messages() { hl::m = hl::messages_s{}; }
