#pragma once
// The main window's menu bar and the pop-up menu of the photo view, built from one table each.
// Every item is reachable by its object name.
#include <QHash>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QWidget;

namespace lumika {

class MainMenus {
 public:
  // Fills the menu bar and creates the pop-up menu `ViewImgPop` (owned by `owner`).
  void build(QMenuBar* bar, QWidget* owner);

  // The item of that object name; a submenu answers with its own menu action. nullptr when
  // there is none.
  QAction* action(const QString& objectName) const { return actions_.value(objectName); }
  QMenu* menu(const QString& objectName) const { return menus_.value(objectName); }
  QMenu* viewImgPop() const { return viewImgPop_; }
  // All items of the bar and the pop-up menu, separators excluded.
  const QHash<QString, QAction*>& actions() const { return actions_; }

  // Checks the item (of a radio group) by name; unknown names are ignored.
  void check(const QString& objectName);

 private:
  QHash<QString, QAction*> actions_;
  QHash<QString, QMenu*> menus_;
  QHash<int, QActionGroup*> groups_;
  QMenu* viewImgPop_ = nullptr;

  friend struct MenuBuilder;
};

}  // namespace lumika
