// The windowing system's own questions.
#pragma once

// The screen's width and height in pixels.
void WINDOW_SYS_ask_screen_dimensions(int *width, int *height);
