// The 2D drawing exerciser's own names.
#pragma once
#include <kvui/aw2d_exerciser.h>

void AW2D__test_linear_prims_1(void *window);
// A page on a context the caller made (and keeps): its attributes are
// logged, then replaced for the page's figure.
void AW2D__test_linear_prims_2(AW2D__context_s *context);
void AW2D__test_arcs_y_up(void *window);
void AW2D__test_line_width(void *window);
void AW2D__test_filled_polygon(void *window);
void AW2D__test_color(void *window);
void AW2D__test_x_short_overflow(void *window);
void AW2D__test_text(void *window);
void AW2D__test_get_pos_from_dc(void *window);
void AW2D__test_line_type(void *window);
