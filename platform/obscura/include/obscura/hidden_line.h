// The hidden-line computation: while one runs it holds two lists; an
// aborted operation frees them and ends it.
#pragma once

// One of the computation's lists (opaque to callers).
struct OBSCURA_list_s;

// Starts a computation with its two lists (a new start ends an earlier one).
void OBSCURA_start_computation();
bool OBSCURA_is_computation_running();
// The computation's lists (0 or 1), null when none is held.
OBSCURA_list_s *OBSCURA_ask_list(int which);
// Lists held and not freed yet.
int OBSCURA_live_list_count();

// Frees a list of the computation (null is ignored).
void hl0095(OBSCURA_list_s *list);
// Ends the running computation.
void hl0099();

void OBSCURA_reset_session();
