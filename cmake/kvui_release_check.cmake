# The test that the split between files compiled once for both releases and
# files compiled per release still matches the tree: a header or source
# edited since cmake last ran may have changed it (cmake -P, with
# PROJECT_SOURCE_DIR and SPLIT, the file the configuration wrote).
cmake_minimum_required(VERSION 3.25)
include(${PROJECT_SOURCE_DIR}/cmake/kvui_release.cmake)
kvui_check_release_tests(names)
kvui_release_reader_tails(tails)
kvui_release_split_text("${names}" "${tails}" text per)
file(READ ${SPLIT} configured)
if(NOT text STREQUAL configured)
  message(FATAL_ERROR "The files that compile per release changed since cmake last ran: run cmake again")
endif()
