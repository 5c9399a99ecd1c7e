// Window messages in the headless layer (winlayer/window_messages.h is what
// the library sees): hidden windows that stand for other programs, each
// with a procedure that takes the messages posted to it, and the delivery
// of the queues. A graphics window's queue goes to the library's device
// entry "INPUT3D_process_event"; a hidden window's to its procedure. The
// event loop delivers one queued message on each turn, before time-outs and
// the user's next action.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "winlayer/window_messages.h"

using HL_window_procedure_t = std::function<void(const WINDOW_message_s &message)>;

// A hidden window of the class (no title), null for an empty class.
WINDOW_handle_t HL_create_message_window(const char *class_name, HL_window_procedure_t procedure);
// The hidden window goes, with what is queued for it.
void HL_destroy_message_window(WINDOW_handle_t window);
// Whether the layer holds the window (an open graphics window or a hidden one).
bool HL_is_window(WINDOW_handle_t window);
// The window's title ("" for one the layer does not hold).
std::string HL_window_title(WINDOW_handle_t window);
// Messages waiting in the window's queue.
std::size_t HL_window_queue_length(WINDOW_handle_t window);
// Delivers what is queued now, until every queue is empty or `limit`
// messages went; answers how many went.
std::size_t HL_deliver_window_messages(std::size_t limit = 100000);
// Forgets hidden windows, queues, titles and registered messages.
void HL_reset_window_messages();
