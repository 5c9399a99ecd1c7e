// The order of the user's queued actions.
#pragma once
#include <functional>

// Runs `queue`, whose queued actions go before every action queued already
// (the answers a script line gives the box it is about to open).
void HL_queue_first(const std::function<void()> &queue);
