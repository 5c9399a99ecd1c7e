// The current release's button index: positions of the button objects by
// id. Ids are sparse (file buttons start far above the built-in ones), so
// the index holds pages of ids, each made when the first id of its page
// comes, rather than one table up to the highest id.
#include <array>
#include <memory>
#include <vector>

#include "kvui/menus/menus_internal.h"

namespace {

constexpr std::size_t PAGE_SIZE = 1024;
using page_t = std::array<int, PAGE_SIZE>;

// Reset with the button objects (reset_button_positions).
std::vector<std::unique_ptr<page_t>> g_pages;

} // namespace

int kvui::menus::button_position(int id) {
  if (id < 0)
    return -1;
  const auto page = static_cast<std::size_t>(id) / PAGE_SIZE;
  if (page >= g_pages.size() || g_pages[page] == nullptr)
    return -1;
  return (*g_pages[page])[static_cast<std::size_t>(id) % PAGE_SIZE];
}

bool kvui::menus::set_button_position(int id, int position) {
  if (id < 0)
    return false;
  const auto page = static_cast<std::size_t>(id) / PAGE_SIZE;
  if (page >= g_pages.size())
    g_pages.resize(page + 1);
  if (g_pages[page] == nullptr) {
    g_pages[page] = std::make_unique<page_t>();
    g_pages[page]->fill(-1);
  }
  (*g_pages[page])[static_cast<std::size_t>(id) % PAGE_SIZE] = position;
  return true;
}

bool kvui::menus::button_id_accepted(int id) { return id >= 0; }

void kvui::menus::reset_button_positions() { g_pages.clear(); }

int kvui::menus::add_instance_to_index(MB_menubar_data_s *, MB_button_instance_s *instance) {
  MB__register_instance(instance);
  return MB_RESULT_OK;
}

// One index for every menubar.
int kvui::menus::button_position_in(const MB_menubar_data_s *, int id) { return button_position(id); }

bool kvui::menus::set_button_position_in(const MB_menubar_data_s *, int id, int position) {
  return set_button_position(id, position);
}

bool kvui::menus::object_in_family(const MB_menubar_data_s *, const button_obj_s &) { return true; }

void kvui::menus::menubar_made(const MB_menubar_data_s *) {}

bool kvui::menus::id_held_elsewhere(const button_obj_s &) { return false; }
