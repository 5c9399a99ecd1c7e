// The host's file commands: "open-file-box <filter>" asks the user for a
// file through a file box (a relative filter is looked up beside the
// script) and shows its text in the listing window; "listing-save-as"
// runs the listing window's "Save As" in a scratch folder of the session.
// The layout registry is written back when the session ends.
#pragma once
void host_register_file_commands(const char *script);
