#include "platform/qt_platform.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <filesystem>

#include "core/services/problem_text.h"
#include "platform/desktop_launch.h"
#include "platform/dialog_parent.h"
#include "platform/folder_picker.h"
#include "platform/instance_lock.h"
#include "platform/keep_focus.h"
#include "platform/screen_saver_inhibit.h"

namespace lumika {

namespace {

// File-system bytes of a path, without doubled or trailing "/".
std::string toBytes(const QString& path) {
  if (path.isEmpty()) return {};
  return QFile::encodeName(QDir::cleanPath(path)).toStdString();
}

QString fromBytes(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string location(QStandardPaths::StandardLocation where) {
  return toBytes(QStandardPaths::writableLocation(where));
}

void setError(std::string* error, const QString& text) {
  if (error) *error = text.toStdString();
}

}  // namespace

QtPlatform::QtPlatform() = default;
QtPlatform::~QtPlatform() = default;

ShellFolders QtPlatform::shellFolders() {
  ShellFolders folders;
  folders.home = location(QStandardPaths::HomeLocation);
  folders.desktop = location(QStandardPaths::DesktopLocation);
  folders.documents = location(QStandardPaths::DocumentsLocation);
  folders.pictures = location(QStandardPaths::PicturesLocation);
  folders.programs = location(QStandardPaths::ApplicationsLocation);
  folders.commonPrograms = "/usr/share/applications";
  return folders;
}

bool QtPlatform::moveToTrash(const std::string& path, std::string* error) {
  const QString source = QFileInfo(fromBytes(path)).absoluteFilePath();
  // Qt 6.4 "succeeds" into ./files of the working folder when the data folder is missing
  // (a fresh account): make sure it exists, and accept only a place below it.
  const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (dataDir.isEmpty() || !QDir().mkpath(dataDir)) {
    setError(error, QStringLiteral("no data folder for the trash"));
    return false;
  }
  QString inTrash;
  if (!QFile::moveToTrash(source, &inTrash)) {
    setError(error, QStringLiteral("the trash refused ") + source);
    return false;
  }
  if (QDir::isAbsolutePath(inTrash)) return true;

  // It landed somewhere relative: put it back and leave no stray info file.
  if (!inTrash.isEmpty()) {
    const QString landed = QDir::current().absoluteFilePath(inTrash);
    if (QFileInfo::exists(landed) && !QFileInfo::exists(source)) QFile::rename(landed, source);
    // Qt made "files" and "info" beside each other; drop its info file and the two
    // folders when nothing else is in them (rmdir removes only empty folders).
    QDir files = QFileInfo(landed).dir();
    QDir info(files.absoluteFilePath(QStringLiteral("../info")));
    QFile::remove(
        info.absoluteFilePath(QFileInfo(landed).fileName() + QStringLiteral(".trashinfo")));
    const QString filesPath = files.absolutePath();
    const QString infoPath = info.absolutePath();
    QDir().rmdir(filesPath);
    QDir().rmdir(infoPath);
  }
  setError(error, QStringLiteral("the trash is not usable here"));
  return false;
}

bool QtPlatform::openDocument(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(fromBytes(path)));
}

bool QtPlatform::startNewWindow(const std::string& photoPath) {
  // The paths' own bytes: a name that is not UTF-8 would not survive a QString.
  std::error_code ec;
  std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec || self.empty()) self = toBytes(QCoreApplication::applicationFilePath());
  std::vector<std::string> argv{self};
  if (!photoPath.empty()) argv.push_back(photoPath);
  return spawnDetached(argv, nullptr);
}

bool QtPlatform::launchDesktopEntry(const std::string& entryPath, const std::string& filePath,
                                    std::string* error) {
  return launchDesktopEntryWithFile(entryPath, filePath, error);
}

bool QtPlatform::openWithDefaultApplication(const std::string& filePath, std::string* error) {
  return spawnDetached({"xdg-open", filePath}, error);
}

std::optional<std::string> QtPlatform::browseFolder(const std::string& title,
                                                    const std::string& root, bool archivesToo) {
  const QString start = root.empty() ? QDir::homePath() : fromBytes(root);
  FolderPicker picker(parent_.data(), QString::fromStdString(title), start, archivesToo);
  if (picker.exec() != QDialog::Accepted || picker.chosen().isEmpty()) return std::nullopt;
  return toBytes(picker.chosen());
}

bool QtPlatform::tryAcquireInstanceLock() {
  if (!lock_) lock_ = std::make_unique<InstanceLock>();
  return lock_->tryAcquire();
}

void QtPlatform::showErrorBox(const std::string& text) {
  const QString shown = QString::fromStdString(japaneseErrorText(text));
  if ((openErrorBox_ && openErrorText_ == shown) || pendingErrors_.contains(shown)) return;
  pendingErrors_.append(shown);
  showNextErrorBox();
}

void QtPlatform::showNextErrorBox() {
  if (openErrorBox_ || pendingErrors_.isEmpty()) return;
  if (messageWindowOpen() || (errorBoxGate_ && !errorBoxGate_())) {
    // Tried again shortly: the message window or the show is over by then.
    if (!retryScheduled_) {
      retryScheduled_ = true;
      QTimer::singleShot(150, errorBoxContext_.get(), [this] {
        retryScheduled_ = false;
        showNextErrorBox();
      });
    }
    return;
  }
  openErrorText_ = pendingErrors_.takeFirst();
  auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Lumika２"), openErrorText_,
                              QMessageBox::Ok, dialogParent(parent_.data()));
  box->setDefaultButton(QMessageBox::Ok);
  box->setEscapeButton(QMessageBox::Ok);
  box->setAttribute(Qt::WA_DeleteOnClose);
  keepKeyboardFocus(box);
  openErrorBox_ = box;
  // Also when the window it belongs to goes first (the full screen closing).
  QObject::connect(box, &QObject::destroyed, errorBoxContext_.get(), [this] {
    QTimer::singleShot(0, errorBoxContext_.get(), [this] { showNextErrorBox(); });
  });
  box->open();
  box->raise();
  box->activateWindow();
  box->button(QMessageBox::Ok)->setFocus();
}

// A message window of the program (marked by its property) is up.
bool QtPlatform::messageWindowOpen() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->property(kMessageWindowProperty).toBool()) return true;
  return false;
}

void QtPlatform::inhibitScreenSaver(bool on) {
  if (!screenSaver_) screenSaver_ = std::make_unique<ScreenSaverInhibit>();
  screenSaver_->setInhibited(on);
}

}  // namespace lumika
