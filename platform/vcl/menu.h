#pragma once
// Main menus as tables: one row per item, top-level items in order, a
// submenu's items naming their parent.
#include "platform/vcl/form.h"

#include <QAction>
#include <functional>
#include <span>

namespace vcl {

struct MenuItemDesign {
  const char* name;     // N25, N27, N9 ...
  const char* parent;   // nullptr for a top-level item
  const char* caption;
  const char* picture;  // built-in 32 x 32 picture, or nullptr
};

void buildMenu(TForm* form, std::span<const MenuItemDesign> items);
QAction* menuItem(const TForm* form, const QString& name);
// Binds a handler to an item's click; it runs inside the guard.
void onMenuClick(TForm* form, const QString& name, std::function<void()> handler);

}  // namespace vcl
