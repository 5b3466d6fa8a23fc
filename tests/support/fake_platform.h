#pragma once
// A platform for tests: fixed special folders, a trash that is a folder of the test (or
// none, so that every move to it fails), a scripted folder picker, and an instance lock that
// the test decides. Every call is recorded.
#include <filesystem>
#include <vector>

#include "core/services/platform.h"

namespace lumika::test {

class FakePlatform : public Platform {
 public:
  explicit FakePlatform(std::filesystem::path trash = {}) : trashDir(std::move(trash)) {}

  ShellFolders shellFolders() override { return folders; }
  bool moveToTrash(const std::string& path, std::string* error) override;
  bool openDocument(const std::string& path) override {
    opened.push_back(path);
    return openerInstalled;
  }
  bool startNewWindow(const std::string& photoPath) override {
    newWindows.push_back(photoPath);
    return true;
  }
  std::optional<std::string> browseFolder(const std::string& title, const std::string& root,
                                          bool archivesToo = false) override {
    browsedArchivesToo = archivesToo;
    browsed.emplace_back(title, root);
    return browseAnswer;
  }
  void showErrorBox(const std::string& text) override { errorBoxes.push_back(text); }
  bool tryAcquireInstanceLock() override { return lockFree; }
  bool launchDesktopEntry(const std::string& entryPath, const std::string& filePath,
                          std::string* error) override {
    launched.emplace_back(entryPath, filePath);
    if (!launchError.empty() && error) *error = launchError;
    return launchError.empty();
  }
  bool openWithDefaultApplication(const std::string& filePath, std::string* error) override {
    openedWithDefault.push_back(filePath);
    if (!launchError.empty() && error) *error = launchError;
    return launchError.empty();
  }
  void inhibitScreenSaver(bool on) override {
    screenSaverInhibited = on;
    screenSaverCalls.push_back(on);
  }

  bool browsedArchivesToo = false;
  bool openerInstalled = true;
  ShellFolders folders;
  std::filesystem::path trashDir;
  bool lockFree = true;
  std::optional<std::string> browseAnswer;
  std::vector<std::string> errorBoxes;
  std::vector<std::string> trashed;
  std::vector<std::string> opened;
  std::vector<std::string> newWindows;
  std::vector<std::pair<std::string, std::string>> browsed;
  std::string launchError;  // non-empty: launches fail with it
  std::vector<std::pair<std::string, std::string>> launched;  // entry, file
  std::vector<std::string> openedWithDefault;
  bool screenSaverInhibited = false;
  std::vector<bool> screenSaverCalls;
};

}  // namespace lumika::test
