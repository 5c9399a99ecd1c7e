// The windowing layer's "BITMAP2GIF" table: the toolkit's named bitmaps
// made into images for the image-file library's GIF writer. Member N is
// slot N.
#pragma once

struct GIF_image_s;

struct BITMAP2GIF_table_s {
  // Makes the bitmap `name` into a GIF image record for the file
  // `gif_path`; `background` ("#rrggbb") is the colour of what the bitmap
  // leaves empty. *pixel_rows receives the image's rows, top first, one
  // byte per pixel (index into the record's colour map), in one block with
  // the colour map that the caller frees with SM_free once the image is
  // written. Null (and *pixel_rows null) when the bitmap cannot be made.
  GIF_image_s *(*convert)(const char *gif_path, const char *name, const char *background,
                          unsigned char **pixel_rows); // 0
};

inline constexpr const char *BITMAP2GIF_TABLE = "BITMAP2GIF";
