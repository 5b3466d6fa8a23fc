/*
 * Builds the viewer's windows and command binders around one session and joins them. The thumbnail
 * cache reaches the windows through CacheHost, the strips get their thumbnails through this
 * object, and the refresh commands get their context from it. The binders reach each other and the
 * strip through callbacks and signals that have the form as their context. Order matters: the
 * cache and the favorites store are built in the initializer list, and the form is made before
 * every part that takes it. The thumbnail workers start in the constructor and stop in the
 * destructor, and CommandsFirst holds them while a key or wheel command runs.
 */
#include "ui/app/viewer_windows.h"

#include <QApplication>
#include <QTimer>
#include <filesystem>

#include "core/thumbs/cache_path.h"
#include "core/thumbs/refresh_commands.h"
#include "ui/library/file_commands.h"
#include "ui/library/folder_panel.h"
#include "ui/frame/command_registry.h"
#include "ui/shell/help_form.h"
#include "ui/widgets/image_widget.h"
#include "ui/shell/main_form.h"
#include "ui/shell/main_keys.h"
#include "ui/photo/photo_view.h"
#include "ui/photo/exif_rotation_item.h"
#include "ui/shell/missing_source_dialogs.h"
#include "ui/photo/rotate_binder.h"
#include "ui/photo/view_modes.h"
#include "ui/shell/open_with_menus.h"
#include "ui/photo/custom_size_command.h"
#include "ui/viewing/save_binder.h"
#include "ui/slideshow/slideshow_runner.h"
#include "ui/viewing/full_screen_commands.h"
#include "ui/thumbs/thumb_strip.h"
#include "ui/files/transfer_binder.h"
#include "ui/favorites/favorites_window_binder.h"
#include "ui/favorites/favorites_add_binder.h"

namespace lumika {

namespace {

// Qt keeps override cursors on a stack, so each busy=true needs its own busy=false to bring the
// previous cursor back.
void busyCursor(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace

// The thumbnail cache's view of the windows.
class ViewerWindows::CacheHost : public ThumbnailHost {
 public:
  explicit CacheHost(ViewerWindows& windows) : w_(windows) {}
  void setBusyCursor(bool on) override { busyCursor(on); }
  // A failed thumbnail is painted black by the strip as soon as it can; the strip may be in
  // the middle of painting when this comes.
  void redrawStrips() override {
    // Because the form is the timer's context object, the queued redraw is dropped if the form is
    // destroyed first; the redraw (1, false) is the same one ViewerWindows::redrawStrips makes.
    QTimer::singleShot(0, w_.form_.get(), [w = &w_] { w->strip_->redrawStrips(1, false); });
  }
  void showError(const std::string& text) override { w_.session_.platform.showErrorBox(text); }
  bool photoInView(const std::string& path) override {
    const DisplayedPhoto& d = w_.session_.displayed;
    // This is a plain string compare of the folder and file name joined, so a path to the same
    // file written another way does not match.
    return d.shown() && joinPath(d.folder, d.fileName) == path;
  }
  void thumbnailReady(int index) override { w_.strip_->paintEntry(index); }
  void showArchiveMessage(const std::string& line) override {
    // The window is brought up to date before the modal box covers it and again once the box is
    // dismissed.
    w_.form_->repaint();
    w_.session_.platform.showErrorBox(line);
    w_.form_->repaint();
  }

 private:
  ViewerWindows& w_;
};

// A key or wheel command holds the thumbnail workers and the applying of their outcomes from
// its start until its photo is painted: the paint of the view is posted at low priority while
// the command runs, and the release is posted behind it the same way (a second hop, so that it
// also comes after a paint posted by the command itself). A command that opens a window of its
// own lets the thumbnails go on while that window is open; the next command starts the chain
// anew.
class ViewerWindows::CommandsFirst : public QObject {
 public:
  explicit CommandsFirst(ThumbnailCache& cache) : cache_(cache) {}

  // Each start raises the generation so that hops still queued from an earlier command are
  // ignored. Example: at generation 5 the start posts Hop(5,2), which reposts Hop(5,1), which
  // releases the cache; if a command starts in between, the generation becomes 6 and both old hops
  // are dropped.
  void commandStarts() {
    cache_.holdForCommand();
    ++generation_;
    post(2);
  }

 protected:
  bool event(QEvent* event) override {
    // Only hop events are handled here; everything else goes to QObject.
    if (event->type() != hopType()) return QObject::event(event);
    const auto* hop = static_cast<const Hop*>(event);
    if (hop->generation != generation_) return true;  // a later command releases
    if (hop->left > 1)
      post(hop->left - 1);
    else
      cache_.releaseAfterCommand();
    return true;
  }

 private:
  struct Hop : QEvent {
    Hop(unsigned g, int l) : QEvent(hopType()), generation(g), left(l) {}
    unsigned generation;
    int left;
  };
  static QEvent::Type hopType() {
    // A function-local static, so the event type is registered once, on first use, and shared by
    // every instance.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  void post(int left) {
    // The hop uses the same low priority as the view's paint, so queue order holds between them;
    // Qt owns the posted Hop and deletes it after delivery.
    QCoreApplication::postEvent(this, new Hop(generation_, left), Qt::LowEventPriority);
  }

  ThumbnailCache& cache_;
  unsigned generation_ = 0;
};

// Members are built in declaration order, so cacheHost_ exists before cache_ receives its pointer.
// CacheHost only stores a reference here and touches form_ and strip_ when the cache calls it.
ViewerWindows::ViewerWindows(MainSession& session, const std::string& startPath)
    : session_(session),
      cacheHost_(std::make_unique<CacheHost>(*this)),
      cache_(session.list, cacheHost_.get()),
      favoritesStore_(FavoritesFiles{session.paths.favoritesFolders, session.paths.favoritesList,
                                     session.paths.favoritesSecond, session.paths.thumbDir},
                      session.prompter) {
  form_ = std::make_unique<TMainForm>(session, startPath);
  view_ = std::make_unique<PhotoView>(*form_, session);
  folders_ = std::make_unique<FolderPanel>(*form_, session, session.platform);
  // The strip gets this object as its ThumbnailSource, so every thumbnail it asks for goes through
  // keepCacheSettingsCurrent and the cache.
  strip_ = std::make_unique<ThumbStrip>(*form_, session, *this, *view_);
  keys_ = std::make_unique<MainKeys>(*form_, session, *strip_);
  help_ = new THelpForm(session.paths.dataDir, form_.get());  // the main window owns it
  form_->setHelpForm(help_);

  // The cache's directories are copied in before its workers start; the other cache settings are
  // refreshed on each request by keepCacheSettingsCurrent.
  cache_.settings.thumbDir = session.paths.thumbDir;
  cache_.settings.tempDir = session.paths.tempDir;
  // Thumbnails are made on every core; each outcome comes back through the event loop.
  cache_.startWorkers(0, [form = form_.get(), cache = &cache_] {
    // The queued invoke runs deliverFinished on the form's thread through its event loop, whatever
    // thread the callback comes from.
    QMetaObject::invokeMethod(form, [cache] { cache->deliverFinished(); }, Qt::QueuedConnection);
  });
  commandsFirst_ = std::make_unique<CommandsFirst>(cache_);
  // The form is the context object, so the connection ends when the form is destroyed.
  QObject::connect(&form_->commands(), &CommandRegistry::keyOrWheelCommandStarts, form_.get(),
                   [this] { commandsFirst_->commandStarts(); });

  QObject::connect(folders_.get(), &FolderPanel::photoToShow, form_.get(),
                   [this](int index) { view_->ShowPhoto(index); });
  QObject::connect(folders_.get(), &FolderPanel::stripsToRedraw, form_.get(),
                   [this](int dir, bool moveMouse) { strip_->redrawStrips(dir, moveMouse); });
  QObject::connect(folders_.get(), &FolderPanel::stripToGrey, form_.get(), [this] { strip_->paintSlotsGrey(); });
  session.tree.renameCacheFolder = [this](int slot, const std::string& oldFolder,
                                          const std::string& newFolder) {
    // slot is 1-based: slot 1 reads settings.folder[0].
    const std::string& root = session_.settings.folder[static_cast<size_t>(slot - 1)];
    namespace fs = std::filesystem;
    const fs::path from = cacheFolderPath(session_.paths.thumbDir, slot, root, oldFolder);
    const fs::path to = cacheFolderPath(session_.paths.thumbDir, slot, root, newFolder);
    std::error_code ec;
    // The rename happens only when the old cache folder is a directory and the new name is free.
    // Errors land in ec and are not reported, so a failed rename leaves the old cache folder where
    // it was.
    if (fs::is_directory(from, ec) && !fs::exists(to, ec)) fs::rename(from, to, ec);
  };
  session.tree.renameSourcePrefix = [this](const std::string& oldFolder,
                                           const std::string& newFolder) {
    favoritesStore_.RenameSourcePrefix(oldFolder, newFolder);
  };

  bindThumbnailCommands();
  // ExifRotationItem comes before RotateBinder, whose callback asks it whether EXIF rotation is
  // on.
  exifRotation_ = std::make_unique<ExifRotationItem>(*form_, session, *view_, cache_,
                                                     [this] { strip_->redrawStrips(1, false); });
  rotate_ = std::make_unique<RotateBinder>(
      *form_, session, *view_, [this] { strip_->redrawStrips(1, false); },
      [this] { return exifRotation_->on(); });
  missingSource_ = std::make_unique<MissingSourceDialogs>(
      *form_, session, *view_, [this] { strip_->redrawStrips(1, false); });
  viewModes_ = std::make_unique<ViewModes>(*form_, session, *view_);
  fileCommands_ = std::make_unique<FileCommands>(
      *form_, session, *view_, *folders_,
      [this](int first, bool resetSelection) { strip_->redrawStrips(first, resetSelection); });
  openWith_ = std::make_unique<OpenWithMenus>(*form_, session, *view_);
  customSize_ = std::make_unique<CustomSizeCommand>(*form_, session, *view_);
  save_ = std::make_unique<SaveBinder>(*form_, session, *view_);
  transfer_ = std::make_unique<TransferBinder>(
      *form_, session, *view_, help_,
      [this](int first, bool moveMouse) { strip_->redrawStrips(first, moveMouse); });
  slideshow_ = std::make_unique<SlideshowRunner>(*form_, session, *view_, *strip_, *folders_);
  fullScreen_ =
      std::make_unique<FullScreenCommands>(*form_, session, *view_, *strip_, *slideshow_);
  // The slideshow state is read on each call, not copied now.
  folders_->setSlideRunning([this] { return slideshow_->engine().SlideRunning; });
  QObject::connect(folders_.get(), &FolderPanel::slideshowToStop, form_.get(),
                   [this] { slideshow_->stopSlideshow(); });
  favoritesWindow_ = std::make_unique<FavoritesWindowBinder>(*form_, session, favoritesStore_,
                                                             favoritesSession_, cache_);
  favoritesAdd_ =
      std::make_unique<FavoritesAddBinder>(*form_, session, favoritesStore_, favoritesSession_);
  // The two favorites binders reach each other through these callbacks: an add opens the window on
  // the new key, and the window's own add request adds with explaining false, so nothing is said
  // when no photo is shown.
  favoritesAdd_->openFavoritesWindow = [this](const std::string& key) {
    favoritesWindow_->OpenFavoritesWindow(key);
  };
  favoritesWindow_->addDisplayedSilently = [this] { favoritesAdd_->AddDisplayedToFavorites(false); };
}

// The explicit resets run before the members' own destruction in reverse declaration order, so the
// workers stop while the form, the strip and the cache host they report through still exist.
ViewerWindows::~ViewerWindows() {
  favoritesWindow_.reset();
  cache_.stopWorkers();
  // The slideshow and the full screen go before the view they draw through.
  fullScreen_.reset();
  slideshow_.reset();
}

void ViewerWindows::scan() { session_.scanCurrentFolder(); }
void ViewerWindows::redrawStrips() { strip_->redrawStrips(1, false); }
void ViewerWindows::setBusyCursor(bool on) { busyCursor(on); }

// The settings are copied from the session on each thumbnail request and on each refresh, so
// changed roots, sharpness or plugins take effect on the next request.
void ViewerWindows::keepCacheSettingsCurrent() {
  cache_.settings.slotRoots = configuredRoots(session_.settings);
  cache_.settings.globalSharpness = session_.settings.sharpness;
  cache_.settings.pluginTif = session_.extensions.pluginTif();
  cache_.settings.plugins = session_.extensions.plugins();
}

const Bitmap& ViewerWindows::thumbnail(int index) {
  keepCacheSettingsCurrent();
  return cache_.thumbnailFor(index);
}

void ViewerWindows::beginRequests() { cache_.beginRequests(); }

void ViewerWindows::bindThumbnailCommands() {
  // A fresh RefreshContext is built each time a command runs, not at binding, so it holds the
  // displayed photo, panorama mode and settings of that moment. displayed is null when no photo is
  // shown, and host is this object, whose RefreshHost methods rescan and redraw.
  auto context = [this] {
    keepCacheSettingsCurrent();
    RefreshContext c{session_.list, session_.prompter};
    c.thumbDir = session_.paths.thumbDir;
    c.slotRoots = cache_.settings.slotRoots;
    c.displayed = session_.displayed.shown() ? &session_.displayed : nullptr;
    c.panels = &view_->loader().panelStore();
    c.panorama = view_->panoramaMode() != 0;
    c.started = session_.activatedOnce;
    c.platform = &session_.platform;
    c.host = this;
    return c;
  };
  CommandRegistry& commands = form_->commands();
  // Each command copies context, which captures this, so the commands depend on this object
  // outliving the form that owns the registry, as it does here.
  commands.add(CommandId::kRefreshThumbnail, [context] {
    RefreshContext c = context();
    refreshThumbnail(c);
  });
  commands.add(CommandId::kRefreshAllThumbnails, [context] {
    RefreshContext c = context();
    refreshAllThumbnails(c);
  });
}

}  // namespace lumika
