#include "platform/vcl/menu.h"

#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"

#include <QMenu>
#include <QToolButton>

namespace vcl {

namespace {
// The menu's caption font (set on its buttons by the form's style sheet).
const QFontMetrics& menuFontMetrics() {
  static const QFontMetrics metrics([] {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    return font;
  }());
  return metrics;
}
}  // namespace

void buildMenu(TForm* form, std::span<const MenuItemDesign> items) {
  QToolBar* bar = form->menu();
  if (!bar) return;
  // Menu items carry 32 x 32 pictures.

  for (const MenuItemDesign& item : items) {
    const QString caption = QString::fromUtf8(item.caption);
    QAction* action = nullptr;
    if (!item.parent) {
      // A top-level item with items under it becomes a submenu.
      bool hasChildren = false;
      for (const MenuItemDesign& other : items)
        if (other.parent && qstrcmp(other.parent, item.name) == 0) hasChildren = true;
      if (hasChildren) {
        auto* sub = new QMenu(caption, bar);
        sub->setObjectName(QString::fromUtf8(item.name) + QStringLiteral("_menu"));
        action = sub->menuAction();
        bar->addAction(action);
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
          button->setPopupMode(QToolButton::InstantPopup);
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
    // Each item as wide as its picture and caption, so all seven fit the window.
    if (QWidget* button = item.parent ? nullptr : bar->widgetForAction(action))
      button->setFixedWidth(32 + menuFontMetrics().horizontalAdvance(caption) + 6);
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
