#pragma once
// The main window. It turns window events into calls of the session and shows what the
// session holds, in the frame the features see (ui/frame/main_frame.h).
#include <string>

#include "core/base/hook.h"
#include "ui/frame/main_frame.h"

namespace lumika {

class THelpForm;

class TMainForm : public MainFrame {
  Q_OBJECT

 public:
  TMainForm(MainSession& session, const std::string& startPath, QWidget* parent = nullptr);
  ~TMainForm() override;

  void setHelpForm(THelpForm* help) { help_ = help; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate(const std::string& startPath);
  void FormShow();
  void FormActivate();
  void ShowWelcome();
  void bindMenus();
  void setDisplaySize(int code);
  // A press on the strip direction's caption turns the direction round.
  void toggleDirection();

  THelpForm* help_ = nullptr;
  bool shownOnce_ = false;
  bool realBoundsPlaced_ = false;
  WindowPos startPos_;  // where the frame goes at start
  HookSubscription busy_;
};

}  // namespace lumika
