// The graphics library's raster of a graphics device: the device's views
// drawn into red, green, blue pixels, rows from the top, rows packed; and
// the rescaling of such a raster.
#pragma once

// Flags of a raster request: a size of its own, a position of its own, a
// background colour of its own (else the whole device from its corner, on
// the palette's background).
inline constexpr int CGP_RASTER_SIZE = 4;
inline constexpr int CGP_RASTER_POSITION = 8;
inline constexpr int CGP_RASTER_BACKGROUND = 16;
// The largest side of a raster, in pixels.
inline constexpr int CGP_RASTER_MAX_SIDE = 16384;

struct CGP_raster_request_s {
  int device = 0;
  int flags = 0;
  int width = 0, height = 0; // with CGP_RASTER_SIZE
  int x = 0, y = 0;          // with CGP_RASTER_POSITION: the area's top left corner
  double background[3] = {0, 0, 0}; // with CGP_RASTER_BACKGROUND, 0 to 1
};

// Draws the request's area of the device: the background, then each view
// of the device clipped to its viewport (its bounds in device units, which
// are the device's pixels with y growing downward), each object the view
// shows in its palette colour: lines and arcs as polylines one pixel wide,
// their geometry projected as the view projects it (as it stands after its
// moves), other objects as filled boxes, blanked objects not at all. 0 with the
// raster (width x height x 3 bytes, freed with CGP_free_raster_image) and
// its size, or 1 with no raster and errno set: EINVAL for an unknown device
// or a size below 1 or above CGP_RASTER_MAX_SIDE, ENOMEM when memory cannot
// hold the raster.
int CGP_create_raster_image(const CGP_raster_request_s *request, int *width, int *height,
                            unsigned char **raster);
// A raster rescaled by a box filter to exactly new width x new height x 3
// bytes (each new pixel the mean of the pixels it covers). The mode and
// the quality are taken as given. 0 with the new raster (freed with
// CGP_free_raster_image), or 1 with none and errno set as above.
int CGP_scale_raster_image(int mode, int width, int height, const unsigned char *raster, int quality,
                           int new_width, int new_height, unsigned char **scaled);
void CGP_free_raster_image(unsigned char *raster);
