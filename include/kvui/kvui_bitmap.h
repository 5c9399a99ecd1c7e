// High-quality bitmaps: icons of menus, toolbars and dialogs looked up by
// name in the bitmap search places, as single bitmap files or inside bitmap
// archives; and the two "user undo" callback reasons.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// ---- User undo callback reasons (both releases) ----
inline constexpr const char *KVUI_UNDO_PRE_REASON = "KVII: user undo";
inline constexpr const char *KVUI_UNDO_POST_REASON = "KVII: post user undo";
// Registers both reasons, once.
KVUI_EXPORT void KVUI_UNDO_add_callback_reasons();
// Their numbers, 0 before registration.
KVUI_EXPORT int KVUI_UNDO_ask_pre_user_undo_reason();
KVUI_EXPORT int KVUI_UNDO_ask_post_user_undo_reason();

#if KVUI_CURRENT_API()
// ---- Search places and files ----
// Environment variables naming the search places, in search order; the
// last is the root directory, whose "bitmaps" directory is searched.
inline constexpr const char *KVUI_BITMAP_PATH_VARIABLE = "KVII_BITMAP_PATH";
inline constexpr const char *KVUI_APPLICATION_DIR_VARIABLE = "KVOPEN_APPLICATION_DIR";
inline constexpr const char *KVUI_ROOT_DIR_VARIABLE = "KVII_ROOT_DIR";
inline constexpr const char *KVUI_ROOT_BITMAP_DIR = "bitmaps";
// Extensions of the bitmap file type and the bitmap-archive file type.
inline constexpr const char *KVUI_BITMAP_EXTENSION = ".bmp";
inline constexpr const char *KVUI_BITMAP_ARCHIVE_EXTENSION = ".bma";

// ---- Bitmap archive format ----
// 32-bit integers in the machine-independent order: magic, version, count;
// count + 1 index rows (name offset, data offset, uncompressed length);
// the names without terminators; each bitmap's zlib data.
inline constexpr std::int32_t KVUI_BITMAP_ARCHIVE_MAGIC = 0x12343210;
inline constexpr std::int32_t KVUI_BITMAP_ARCHIVE_VERSION = 1;
inline constexpr std::int32_t KVUI_BITMAP_ARCHIVE_MAX_COUNT = 0x7FFF;
inline constexpr int KVUI_BITMAP_ARCHIVE_HEADER_SIZE = 12;
inline constexpr int KVUI_BITMAP_ARCHIVE_ROW_SIZE = 12;
// Largest bitmap an archive may unpack (bytes) and longest name it may
// hold: an archive that claims more is refused.
inline constexpr std::int32_t KVUI_BITMAP_MAX_SIZE = 64 * 1024 * 1024;
inline constexpr std::int32_t KVUI_BITMAP_MAX_NAME = 255;

// True with the bitmap's bytes (a persistent block the caller frees with
// SM_free) and their count; false, with a system-log line, when the name is
// not found or its file or archive cannot be read.
KVUI_EXPORT bool KVUI_load_high_quality_bitmap(const char *name, int *length, unsigned char **bytes);
// While locked, an archive read stays open; unlocking closes every open
// archive. Answers the previous lock state.
KVUI_EXPORT bool KVUI_lock_bitmap_archives(bool lock);
#endif
