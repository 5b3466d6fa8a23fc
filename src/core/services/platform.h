#pragma once
// Services of the desktop the program calls: special folders, trash, opening documents
// and folders in other programs, a second copy of the viewer, the folder picker and the
// single-instance lock. The real one lives in platform/; tests inject their own.
#include <optional>
#include <string>

namespace lumika {

// The user's special folders (file system bytes, no trailing "/"); empty when unknown.
struct ShellFolders {
  std::string home;
  std::string desktop;
  std::string documents;
  std::string pictures;
  std::string programs;        // ~/.local/share/applications
  std::string commonPrograms;  // /usr/share/applications
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual ShellFolders shellFolders() = 0;
  // Moves a file or folder to the desktop's trash; false with a reason when it cannot.
  virtual bool moveToTrash(const std::string& path, std::string* error) = 0;
  // Opens a document or folder with the user's default application; true when handed over.
  virtual bool openDocument(const std::string& path) = 0;
  // Starts another copy of the viewer showing the given photo.
  virtual bool startNewWindow(const std::string& photoPath) = 0;
  // The folder picker, opened at root (the home folder when root is empty): a chosen folder,
  // or nullopt on cancel. With archivesToo a ZIP file may be chosen as well: it is opened
  // like a folder.
  virtual std::optional<std::string> browseFolder(const std::string& title,
                                                  const std::string& root,
                                                  bool archivesToo = false) = 0;
  // The desktop's standard message box for an error the program does not handle itself
  // (a decoder's error, a broken archive): shown modally over the main window.
  virtual void showErrorBox(const std::string& text) = 0;
  // Takes the lock that marks the first running copy, without waiting. Returns true when
  // this process holds it (also when it already did).
  virtual bool tryAcquireInstanceLock() = 0;
  // Starts the application of a desktop entry (a ".desktop" file) with one file, which it
  // receives as one argument, unchanged; false with a reason when it cannot be started.
  virtual bool launchDesktopEntry(const std::string& entryPath, const std::string& filePath,
                                  std::string* error) {
    if (error) *error = "no desktop here";
    return false;
  }
  // Opens one file with the desktop's default application for its type (xdg-open), the path
  // passed as one argument, unchanged; false with a reason when nothing was started.
  virtual bool openWithDefaultApplication(const std::string& filePath, std::string* error) {
    if (error) *error = "no desktop here";
    return false;
  }
  // Holds off the screen saver and the machine's sleep while on (a slideshow runs); repeated
  // calls with the same value change nothing. Without a desktop session it does nothing.
  virtual void inhibitScreenSaver(bool on) {}
};

}  // namespace lumika
