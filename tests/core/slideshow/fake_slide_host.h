#pragma once
// A window for the slideshow run without a window: a tree of folders walked in pre-order,
// photos "rendered" as a picture filled with the photo's own colour, and a log of what the
// run did and when.
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/slideshow/slideshow_engine.h"
#include "core/thumbs/strip_model.h"
#include "fake_slide_clock.h"

namespace lumika {

struct FakeFolder {
  std::string path;
  int level = 0;  // 0: the configured folder itself
  std::vector<std::string> names;
};

class FakeSlideHost : public SlideshowHost {
 public:
  FakeSlideHost(PhotoList& list, DisplayedPhoto& displayed, AppSettings& settings,
                FakeSlideClock& clock)
      : list_(list), displayed_(displayed), settings_(settings), clock_(clock) {
    screen.fill({0, 0, 0});
  }

  void setShow(Slideshow* show) { show_ = show; }
  void openFolder(int i) {
    folder = i;
    list_.clear();
    list_.currentFolder = folders.at(static_cast<size_t>(i)).path;
    list_.folderSlot = slot;
    for (const std::string& n : folders[static_cast<size_t>(i)].names) {
      PhotoEntry e;
      e.name = n;
      list_.append(e);
    }
    list_.position = list_.count() > 0 ? 1 : 0;
  }
  // Entry index shown on the screen, as the window does before a show.
  void showOnScreen(int index) {
    list_.setPosition(index);
    render(index);
  }
  // The photo the screen shows ("" for black).
  std::string screenName() const { return nameOf(screen); }
  std::string frameName() const { return nameOf(show_->SlideFrame); }

  // SlideshowHost
  bool fullScreen() override { return full; }
  int viewWidth() override { return 4; }
  int viewHeight() override { return 3; }
  void inhibitScreenSaver(bool on) override { inhibited = on; }
  void runPointer() override { pointer = "run"; }
  void endPointer() override { pointer = "end"; }
  void finishCursor() override { cursor = "finish"; }
  void stopPointer() override { pointer = "stop"; }
  void setAppReady(bool r) override { appReady = r; }
  void setCaptions(const std::string& c, const std::string& s) override {
    caption = c;
    status = s;
  }
  void repaint() override {}
  void showError(const std::string& text) override { errors.push_back(text); }
  void blankView() override {
    screen.fill({0, 0, 0});
    log.push_back("blank");
  }
  void StepNextPhoto() override { step(true); }
  void StepPreviousPhoto() override { step(false); }
  void showPhotoOnScreen(int index) override {
    if (index >= 1 && index <= list_.count()) render(index);
  }
  void redrawStrips() override {}
  void nextFolder() override {
    openFolder(folder + 1 < static_cast<int>(folders.size()) ? folder + 1 : 0);
  }
  void previousFolder() override { openFolder(folder > 0 ? folder - 1 : 0); }
  int selectedLevel() override { return folders.at(static_cast<size_t>(folder)).level; }
  Bitmap& screenPicture() override { return screen; }
  void refreshScreen() override {
    ++refreshes;
    refreshed = screen;
    if (onRefresh) onRefresh();
    if (throwOnRefresh) throw std::runtime_error("the screen went away");
  }
  void hideCommentImages() override {}
  void afterReveal() override {
    // Whether the window was told of the screen as it is now.
    toldAtReveal.push_back(refreshed.samePixels(screen));
    log.push_back("reveal " + screenName() + " @" + std::to_string(clock_.elapsed()));
  }

  std::vector<FakeFolder> folders;
  int folder = 0;
  int slot = 1;
  int panoramaMode = 0;
  bool full = false;
  bool inhibited = false;
  bool appReady = true;
  bool throwOnRefresh = false;
  int refreshes = 0;
  std::function<void()> onRefresh;  // runs inside each refresh of a transition
  std::string pointer, cursor, caption, status;
  std::vector<std::string> log, errors;
  std::set<std::string> broken;  // photos that fail to load: rendered black
  Bitmap screen{4, 3};
  Bitmap refreshed;  // the screen picture as the window was last told of it
  std::vector<bool> toldAtReveal;

 private:
  uint8_t idOf(const std::string& name) {
    auto it = ids_.find(name);
    if (it != ids_.end()) return it->second;
    const auto id = static_cast<uint8_t>(ids_.size() + 1);
    ids_[name] = id;
    return id;
  }
  std::string nameOf(const Bitmap& b) const {
    if (b.empty()) return "?";
    const uint8_t id = b.pixel(0, 0).r;
    for (const auto& [name, i] : ids_)
      if (i == id) return name;
    return "";
  }
  void render(int index) {
    Bitmap& target = show_ && show_->SlideRunning ? show_->SlideFrame : screen;
    const PhotoEntry& e = list_.entry(index);
    displayed_.folder = list_.currentFolder;
    displayed_.fileName = e.name;
    target.fill(broken.count(e.name) ? Rgb{0, 0, 0} : Rgb{idOf(e.name), 0, 0});
  }
  void step(bool next) {
    const PhotoStepInput in{&list_, displayed_.fileName, settings_.stripDirection, panoramaMode,
                            0};
    const PhotoStep s = next ? nextPhotoStep(in) : previousPhotoStep(in);
    if (s.moved) list_.setPosition(s.position);
    if (s.show) render(list_.position);
  }

  PhotoList& list_;
  DisplayedPhoto& displayed_;
  AppSettings& settings_;
  FakeSlideClock& clock_;
  Slideshow* show_ = nullptr;
  std::map<std::string, uint8_t> ids_;
};

}  // namespace lumika
