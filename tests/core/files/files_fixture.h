#pragma once
// A configured folder with photos, the thumbnail cache beside it, a trash, and a host that
// scans for real and records what the windows were asked to do.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/files/file_ops_context.h"
#include "core/library/photo_extensions.h"
#include "core/library/scan_folder.h"
#include "core/thumbs/cache_path.h"
#include "support/fake_platform.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika::test {

struct RecordingHost : FileOpsHost {
  RecordingHost(PhotoList& l, Prompter& p, DisplayedPhoto& d)
      : list(l), prompter(p), displayed(d) {}

  bool panoramaMode() const override { return panorama; }
  void repaint() override {}
  std::optional<std::string> askNewName(const std::string& oldName) override {
    askedFor = oldName;
    return typed;
  }
  void refreshFileNameLabels() override { ++labelRefreshes; }
  void scanFolder() override {
    ScanContext context{extensions, 1, 1, prompter};
    context.displayed = &displayed;
    lumika::scanFolder(list, context);
    ++scans;
  }
  void hideCommentImages() override {}
  void clearHistogram() override {}
  void clearView() override { ++viewClears; }
  void redrawStrips() override { ++stripRedraws; }
  void showPhoto(int index) override { shown.push_back(index); }
  void setBusyCursor(bool) override {}

  PhotoList& list;
  Prompter& prompter;
  DisplayedPhoto& displayed;
  PhotoExtensions extensions;
  bool panorama = false;
  std::optional<std::string> typed;
  std::string askedFor;
  int labelRefreshes = 0, scans = 0, viewClears = 0, stripRedraws = 0;
  std::vector<int> shown;
};

struct FilesFixture : ::testing::Test {
  TempDir dir;
  std::filesystem::path root = dir.path() / "photos";
  std::string thumbDir = (dir.path() / "Thumbnail").string();
  FakePlatform platform{dir.path() / "trash"};
  ScriptedPrompter prompter;
  PhotoList list;
  DisplayedPhoto displayed;
  RecordingHost host{list, prompter, displayed};
  FileOpsContext c{
      list, prompter, platform, displayed, host, thumbDir, {"", root.string(), "", ""}};

  void SetUp() override { std::filesystem::create_directories(root); }

  std::filesystem::path write(const std::string& relative, const std::string& bytes = "data") {
    return dir.write("photos/" + relative, bytes);
  }
  // Opens a folder of configured folder 1 (root when empty) as the window would.
  void open(const std::string& relative = {}) {
    list.currentFolder = relative.empty() ? root.string() : (root / relative).string();
    list.folderSlot = 1;
    host.scanFolder();
    list.watchEnabled = true;
    list.ignoreNextChange = false;
  }
  // Shows a photo of the current folder.
  void show(const std::string& name) {
    displayed = DisplayedPhoto{};
    displayed.fileName = name;
    displayed.folder = list.currentFolder;
    displayed.folderSlot = list.folderSlot;
    for (int i = 1; i <= list.count(); ++i)
      if (list.entry(i).name == name) displayed.listIndex = i, list.setPosition(i);
  }
  // The cache file of a photo of configured folder 1 (its folder is made).
  std::string cacheOf(const std::string& folder, const std::string& name) {
    return cacheFilePath(thumbDir, 1, root.string(), folder, name);
  }
  // Writes a thumbnail and a side file for a photo.
  void cache(const std::string& folder, const std::string& name) {
    const std::string file = cacheOf(folder, name);
    writeAt(file, "bmp:" + name);
    writeAt(sideFilePath(file), "100\r\n1\r\n");
  }
  static void writeAt(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::vector<std::string> listed() const {
    std::vector<std::string> names;
    for (const PhotoEntry& e : list.entries()) names.push_back(e.name);
    return names;
  }
  MessageLines lastLines() const {
    return prompter.shown.empty() ? MessageLines{} : prompter.shown.back().lines;
  }
};

}  // namespace lumika::test
