// The headless listing window ("LISTUI") and file and directory boxes
// ("MTFileBox", "MTDirectoryDialog"). A file box shows the entries of a real
// directory; the user's hands are the script commands
//   pick <name>        picks an entry of the box on screen (a directory
//                      opens it)
//   type <name>        types a file name into the box's name field
//   filter <index>     chooses the box's filter (0 the first)
//   item-enter <index> presses Return on the box's extra item (0 the first)
//   choose <label> = <option>  chooses an option of the box's extra radio box
//   accept | dismiss   presses OK or Cancel of the box
//   listing-find <text>   searches the listing window for the text
// or the queue functions below.
#pragma once
#include <string>
#include <vector>

void HL_install_files();
void HL_reset_files();

// ---- Listing window ----
struct HL_listing_state_s {
  bool created = false;
  bool shown = false;
  bool minimized = false;
  std::vector<std::string> lines;
  int found_line = -1; // the line the last search found, -1 none
  int prints = 0;
  int clears = 0;
  int obey_manage = 0;
  bool buffering = false;
  std::string menubar;          // the name of the menubar made in the window
  bool menubar_buttons = false; // its buttons were made
};
HL_listing_state_s HL_ask_listing();

// ---- File boxes ----
struct HL_file_box_state_s {
  bool directory_box = false;
  std::string title;
  std::string cue;
  std::string directory;            // the directory shown
  std::vector<std::string> entries; // its entries that pass the filter (directories end in '/')
  std::vector<std::string> filters; // the filter labels
  int current_filter = 0;
  std::string default_name;         // the default name the box was given
  std::string name;                 // the name field
  bool open = true;
  int response = 0;
};
std::vector<HL_file_box_state_s> HL_ask_shown_file_boxes();

void HL_queue_pick(const std::string &entry);
void HL_queue_type_name(const std::string &name);
void HL_queue_filter(int index);
// Return pressed on extra item `index` (0 the first) of the box on screen.
void HL_queue_file_box_item_enter(int index);
// Chooses an option of the extra radio box labelled `label` (kept on OK).
void HL_queue_file_box_choose(const std::string &label, const std::string &option);
void HL_queue_accept();
void HL_queue_dismiss();
void HL_queue_listing_find(const std::string &text);
