#pragma once
// The desktop services of the program on a freedesktop system, through Qt: XDG special
// folders, the freedesktop trash, xdg-open, a detached second copy, the folder dialog and
// the instance lock.
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/services/platform.h"

class QWidget;

namespace lumika {

class InstanceLock;
class ScreenSaverInhibit;

class QtPlatform : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;

  // The owner window of the folder dialog; none by default.
  void setParentWidget(QWidget* parent) { parent_ = parent; }

  ShellFolders shellFolders() override;
  bool moveToTrash(const std::string& path, std::string* error) override;
  bool openDocument(const std::string& path) override;
  bool startNewWindow(const std::string& photoPath) override;
  std::optional<std::string> browseFolder(const std::string& title, const std::string& root,
                                          bool archivesToo = false) override;
  // One box at a time, in Japanese, over the window the user works in, with the keyboard focus.
  // A text already waiting or shown is not shown twice. Boxes wait while one of the program's
  // message windows is open (they never cover it) and while the gate is shut.
  void showErrorBox(const std::string& text) override;
  // Boxes may open while the gate answers true (a slideshow keeps it shut while it runs).
  void setErrorBoxGate(std::function<bool()> open) { errorBoxGate_ = std::move(open); }
  // The box that is open, if any.
  QMessageBox* openErrorBox() const { return openErrorBox_.data(); }
  bool tryAcquireInstanceLock() override;
  bool launchDesktopEntry(const std::string& entryPath, const std::string& filePath,
                          std::string* error) override;
  bool openWithDefaultApplication(const std::string& filePath, std::string* error) override;
  void inhibitScreenSaver(bool on) override;

 private:
  void showNextErrorBox();
  static bool messageWindowOpen();

  QPointer<QWidget> parent_;
  std::unique_ptr<InstanceLock> lock_;
  std::unique_ptr<ScreenSaverInhibit> screenSaver_;
  // Error boxes come one at a time, each after the previous one closed; the program goes on
  // (the strip keeps drawing) while one is open.
  QStringList pendingErrors_;
  QPointer<QMessageBox> openErrorBox_;
  QString openErrorText_;
  std::function<bool()> errorBoxGate_;
  bool retryScheduled_ = false;
  std::unique_ptr<QObject> errorBoxContext_ = std::make_unique<QObject>();
};

}  // namespace lumika
