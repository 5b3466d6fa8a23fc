#pragma once
// The main window. It turns window events into calls of the session and shows what the
// session holds.
#include <QActionGroup>
#include <QMainWindow>

#include "core/shell/main_session.h"

class QAction;
class QMenu;

namespace lumika {

class THelpForm;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // Client area below the menu bar until the layouts of the display sizes arrive: the
  // 800x600 layout's.
  static constexpr int kClientWidth = 1016;
  static constexpr int kClientHeight = 673;

  TMainForm(MainSession& session, const std::string& startPath, QWidget* parent = nullptr);
  ~TMainForm() override;

  void setHelpForm(THelpForm* help) { help_ = help; }
  MainSession& session() { return session_; }
  WindowPos currentPos() const { return {x(), y()}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate(const std::string& startPath);
  void FormShow();
  void FormActivate();
  void ShowWelcome();
  void buildMenus();
  void checkMenusFromSettings();
  // Every command first repaints and does nothing while the program is busy.
  bool commandAllowed();

  MainSession& session_;
  THelpForm* help_ = nullptr;
  bool shownOnce_ = false;

  QAction* FNameMenu = nullptr;
  QAction* TimeMenu = nullptr;
  QAction* ExifMenu = nullptr;
  QAction* NarabiLeftMenu = nullptr;
  QAction* NarabiRightMenu = nullptr;
};

}  // namespace lumika
