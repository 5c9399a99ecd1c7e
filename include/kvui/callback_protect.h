// Callback protection of the earlier release: every call into application
// code made from a native callback is guarded, so that an error raised
// inside the application ends that call only and never unwinds through
// the windowing layer's event dispatch. The caller's jump buffer names the
// point where the protected call resumes; the error travels there as the
// system's error exception (it is never long-jumped), caught by the
// protected call itself. Only the earlier release's library defines these.
#pragma once
#include <csetjmp>

#include <kvui/kvui_export.h>

#if KVUI_ONE_RELEASE()
// Arms a guard whose resume point is `buffer`: clears the guard-fired flag
// (noting, in checking runs, a flag left set by an error nobody
// processed) and sets an escape handler that, when an error reaches the
// protected call, sets the flag and binds the error to `buffer`. Answers
// the handler's token.
KVUI_EXPORT int KVUI_callback_protect(std::jmp_buf buffer);
// Cancels the guard's escape handler.
KVUI_EXPORT void KVUI_callback_end(int token);
// Brackets the native dispatch of an event (the windowing layer finds the
// pair by name): an error that reaches the
// bracket got there past a callback that was not protected, and is noted.
KVUI_ENTRY int KVUI_before_dispatch();
// Cancels the most recent escape handler.
KVUI_ENTRY void KVUI_after_dispatch();
#endif
