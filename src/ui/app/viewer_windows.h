#pragma once
// The viewer's windows and the parts that drive them, built and joined in one place: the
// main window, the photo view, the folder panel, the thumbnail cache and strips, the keys and
// the help window. The program and the whole-window benchmarks start the viewer through it.
#include <memory>
#include <string>

#include "core/favorites/favorites_session.h"
#include "core/favorites/favorites_store.h"
#include "core/session/main_session.h"
#include "core/thumbs/refresh_commands.h"
#include "core/thumbs/thumbnail_cache.h"
#include "core/thumbs/thumbnail_source.h"

namespace lumika {

class TMainForm;
class PhotoView;
class FolderPanel;
class ThumbStrip;
class MainKeys;
class THelpForm;
class RotateBinder;
class MissingSourceDialogs;
class ExifRotationItem;
class ViewModes;
class FileCommands;
class OpenWithMenus;
class CustomSizeCommand;
class SaveBinder;
class TransferBinder;
class SlideshowRunner;
class FullScreenCommands;
class FavoritesWindowBinder;
class FavoritesAddBinder;

class ViewerWindows : public ThumbnailSource, private RefreshHost {
 public:
  // The session's platform and prompter serve the windows; a real prompter and platform are
  // given the main window as their parent by the caller (mainForm()).
  ViewerWindows(MainSession& session, const std::string& startPath);
  ~ViewerWindows() override;

  TMainForm& mainForm() { return *form_; }
  PhotoView& photoView() { return *view_; }
  ThumbStrip& strip() { return *strip_; }
  ThumbnailCache& thumbnails() { return cache_; }
  FileCommands& fileCommands() { return *fileCommands_; }
  SaveBinder& saveBinder() { return *save_; }
  SlideshowRunner& slideshow() { return *slideshow_; }
  FullScreenCommands& fullScreen() { return *fullScreen_; }
  // The favorites store (read again whenever a favorites window opens) and what the windows
  // share about the favorites for the run.
  FavoritesStore& favoritesStore() { return favoritesStore_; }
  FavoritesSession& favoritesSession() { return favoritesSession_; }
  FavoritesWindowBinder& favoritesWindow() { return *favoritesWindow_; }
  FavoritesAddBinder& favoritesAdd() { return *favoritesAdd_; }

 private:
  // ThumbnailSource: the strips' thumbnails come from the cache.
  const Bitmap& thumbnail(int index) override;
  void beginRequests() override;
  class CacheHost;
  class CommandsFirst;
  // RefreshHost: the refresh commands rescan and redraw at once.
  void scan() override;
  void redrawStrips() override;
  void setBusyCursor(bool on) override;
  void keepCacheSettingsCurrent();
  void bindThumbnailCommands();

  MainSession& session_;
  std::unique_ptr<CacheHost> cacheHost_;
  ThumbnailCache cache_;
  FavoritesStore favoritesStore_;
  FavoritesSession favoritesSession_;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<PhotoView> view_;
  std::unique_ptr<FolderPanel> folders_;
  std::unique_ptr<ThumbStrip> strip_;
  std::unique_ptr<MainKeys> keys_;
  THelpForm* help_ = nullptr;  // owned by the main window
  std::unique_ptr<ExifRotationItem> exifRotation_;
  std::unique_ptr<RotateBinder> rotate_;
  std::unique_ptr<MissingSourceDialogs> missingSource_;
  std::unique_ptr<ViewModes> viewModes_;
  std::unique_ptr<FileCommands> fileCommands_;
  std::unique_ptr<OpenWithMenus> openWith_;
  std::unique_ptr<CustomSizeCommand> customSize_;
  std::unique_ptr<SaveBinder> save_;
  std::unique_ptr<TransferBinder> transfer_;
  std::unique_ptr<SlideshowRunner> slideshow_;
  std::unique_ptr<FullScreenCommands> fullScreen_;
  std::unique_ptr<FavoritesWindowBinder> favoritesWindow_;
  std::unique_ptr<FavoritesAddBinder> favoritesAdd_;
  std::unique_ptr<CommandsFirst> commandsFirst_;
};

}  // namespace lumika
