#include "platform/vcl/menu.h"

#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"

#include <QMenu>

namespace vcl {

void buildMenu(TForm* form, std::span<const MenuItemDesign> items) {
  QMenuBar* bar = form->menu();
  if (!bar) return;
  // Menu items carry 32 x 32 pictures.
  bar->setStyleSheet(QStringLiteral("QMenuBar::item { padding: 2px 6px; }"));
  for (const MenuItemDesign& item : items) {
    const QString caption = QString::fromUtf8(item.caption);
    QAction* action = nullptr;
    if (!item.parent) {
      // A top-level item with items under it becomes a submenu.
      bool hasChildren = false;
      for (const MenuItemDesign& other : items)
        if (other.parent && qstrcmp(other.parent, item.name) == 0) hasChildren = true;
      if (hasChildren) {
        QMenu* sub = bar->addMenu(caption);
        sub->setObjectName(QString::fromUtf8(item.name) + QStringLiteral("_menu"));
        action = sub->menuAction();
      } else {
        action = bar->addAction(caption);
      }
    } else {
      auto* sub = bar->findChild<QMenu*>(QString::fromUtf8(item.parent) + QStringLiteral("_menu"));
      if (!sub) continue;
      action = sub->addAction(caption);
    }
    action->setObjectName(QString::fromUtf8(item.name));
    if (item.picture) action->setIcon(QIcon(QPixmap::fromImage(builtinPicture(QString::fromUtf8(item.picture), QSize(32, 32)))));
  }
}

QAction* menuItem(const TForm* form, const QString& name) {
  if (!form->menu()) return nullptr;
  return form->menu()->findChild<QAction*>(name);
}

void onMenuClick(TForm* form, const QString& name, std::function<void()> handler) {
  QAction* action = menuItem(form, name);
  if (!action) return;
  QObject::connect(action, &QAction::triggered, form, [handler = std::move(handler)] { app().guard(handler); });
}

}  // namespace vcl
