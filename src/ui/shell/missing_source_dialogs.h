#pragma once
// The windows of a Lumika-format file whose source has gone: the file-open dialog for the
// source, and what follows the user's answer (the folder scanned again after the trash, or
// the chosen file's folder opened).
#include <memory>

#include "core/library/reload_after_change.h"
#include "core/thumbs/missing_lmk_source.h"

namespace lumika {

class MainFrame;
class MainSession;
class PhotoView;

class MissingSourceDialogs : private MissingSourceHost, private ReloadView {
 public:
  // redrawStrips shows the list's thumbnails again.
  MissingSourceDialogs(MainFrame& form, MainSession& session, PhotoView& view,
                       std::function<void()> redrawStrips);
  ~MissingSourceDialogs() override;

 private:
  // MissingSourceHost
  std::optional<std::string> chooseFile(const std::string& title, const std::string& folder,
                                        const std::string& fileName) override;
  void reloadKeepingPosition() override;
  void openPhotoPath(const std::string& path) override;
  // ReloadView
  void hideCommentImages() override {}
  void clearHistogram() override;
  void clearView() override;
  void redrawStrips() override { redrawStrips_(); }
  void showPhoto(int index) override;
  void setBusyCursor(bool busy) override;

  MainFrame& form_;
  MainSession& session_;
  PhotoView& view_;
  std::function<void()> redrawStrips_;
  MissingLmkSource missing_;
};

}  // namespace lumika
