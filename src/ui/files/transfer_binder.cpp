/*
 * Registers the transfer and sorting commands with the command registry, and serves as the
 * TransferCommandHost and ReloadView that the core transfer code calls back into. Each command
 * handler builds a fresh TransferCommandContext and hands it to the core function for that
 * command. The host methods open the options dialog, run TTensou2Form with appReady cleared, and
 * forward rebuilding, scanning, strip redraws and photo display to the session and the view. The
 * six menu captions are recomputed at construction, whenever the transfer menu is about to open,
 * when the form is shown, and after the camera settings are saved.
 */
#include "ui/files/transfer_binder.h"

#include <QAction>
#include <QMenu>

#include "core/session/main_session.h"
#include "core/settings/extra_settings.h"
#include "ui/files/tensou2_form.h"
#include "ui/files/tensou_form.h"
#include "ui/files/tensou_set_form.h"
#include "ui/frame/command_registry.h"
#include "ui/frame/main_frame.h"
#include "ui/photo/photo_view.h"
#include "ui/widgets/dialog_placement.h"

namespace lumika {

namespace {
// The object names of the six transfer menu items. Their order must match the order of the
// captions from transferMenuCaptions, since both are read by the same index i.
const char* const kTransferItems[] = {"TensouDtoPCMenu1", "TensouDtoPCMenu2", "TensouDtoPCMenu3",
                                      "TensouPCtoDMenu1", "TensouPCtoDMenu2", "TensouPCtoDMenu3"};
}  // namespace

TransferBinder::TransferBinder(MainFrame& form, MainSession& session, PhotoView& view,
                               QWidget* help, std::function<void(int, bool)> redrawStrips)
    : form_(form),
      session_(session),
      view_(view),
      help_(help),
      redrawStrips_(std::move(redrawStrips)) {
  CommandRegistry& c = form_.commands();
  const CommandId from[] = {CommandId::kTransferFromCamera1, CommandId::kTransferFromCamera2,
                            CommandId::kTransferFromCamera3};
  const CommandId to[] = {CommandId::kTransferToCamera1, CommandId::kTransferToCamera2,
                          CommandId::kTransferToCamera3};
  // n is the camera number passed to the handler and, less one, the index into from and to. Each
  // lambda captures its own n by value.
  for (int n = 1; n <= 3; ++n) {
    c.add(from[n - 1], [this, n] {
      TransferCommandContext ctx = context();
      TransferFromCamera(ctx, n);
    });
    c.add(to[n - 1], [this, n] {
      TransferCommandContext ctx = context();
      TransferToCamera(ctx, n);
    });
  }
  c.add(CommandId::kTransferSettings, [this] { OpenCameraSettings(); });
  c.add(CommandId::kSortIntoDateFolders, [this] {
    TransferCommandContext ctx = context();
    sortIntoDateFolders(ctx);
  });
  // The marks follow a card connected or removed since the menu was last opened.
  if (QMenu* menu = form_.menu(QStringLiteral("TensouMenu"))) {
    // The menu is the context object, so the connection ends when the menu is destroyed.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { UpdateTransferMenuCaptions(); });
  }
  QObject::connect(&form_, &MainFrame::formShown, &form_, [this] { UpdateTransferMenuCaptions(); });
  // Sets the captions right away, before the form is first shown or the menu first opened.
  UpdateTransferMenuCaptions();
}

// The context refers to the session's settings, list and prompter and to this binder, so it is
// valid only while they live. Each handler builds it and uses it within the same call.
TransferCommandContext TransferBinder::context() {
  // Read at each command: the file is small, and the Exif option's menu item rewrites it too.
  const ExtraSettings extra = LoadExtraSettings(extraSettingsPath(session_.paths.settingsFile));
  return {settings(), list(), prompter(), *this, extra.transferOtherKinds};
}

AppSettings& TransferBinder::settings() { return session_.settings; }
PhotoList& TransferBinder::list() { return session_.list; }
Prompter& TransferBinder::prompter() { return session_.prompter; }

void TransferBinder::UpdateTransferMenuCaptions() {
  const auto captions = transferMenuCaptions(session_.settings);
  for (size_t i = 0; i < captions.size(); ++i) {
    if (QAction* a = form_.menuAction(QString::fromUtf8(kTransferItems[i]))) {
      a->setText(QString::fromStdString(captions[i]));
    }
  }
}

void TransferBinder::OpenCameraSettings() {
  // The help window is hidden only if it was visible. It is shown again after the dialog closes,
  // whatever the result.
  const bool helpOpen = help_ && help_->isVisible();
  if (helpOpen) help_->hide();
  const std::string extraPath = extraSettingsPath(session_.paths.settingsFile);
  TTensouSetForm dialog(session_.settings, session_.platform, &form_);
  // The other-kinds box starts from the extra-settings file, not from AppSettings.
  dialog.setOtherKinds(LoadExtraSettings(extraPath).transferOtherKinds);
  centreDialogOn(&dialog, &form_);
  const int result = dialog.exec();
  // The main window repaints as soon as the modal dialog closes, before anything is saved.
  form_.repaint();
  if (result == QDialog::Accepted) {
    // On OK, the model's values are written into the session's settings, and these are saved with
    // the window's current position.
    dialog.model().store(session_.settings);
    session_.saveSettings(form_.currentPos());
    const bool otherKinds = dialog.otherKinds();
    // The extra-settings file is read again and rewritten only when the box's state differs from
    // it. A failed write shows the path and the error, but the AppSettings saved just above stay
    // saved.
    if (otherKinds != LoadExtraSettings(extraPath).transferOtherKinds) {
      std::string error;
      if (!UpdateExtraSettings(
              extraPath, [otherKinds](ExtraSettings& s) { s.transferOtherKinds = otherKinds; },
              &error))
        session_.prompter.ShowMessageLines(
            {"設定ファイルを保存できませんでした。", extraPath, error});
    }
    // The captions depend on the cameras' settings, so they are rebuilt once the new settings are
    // stored.
    UpdateTransferMenuCaptions();
  }
  if (helpOpen) help_->show();
}

void TransferBinder::repaintMain() { form_.repaint(); }

bool TransferBinder::mainIdle() { return session_.appReady && session_.activatedOnce; }

// Returns nullopt when the dialog is cancelled; otherwise it returns the options as the dialog's
// boxes give them.
std::optional<TransferOptions> TransferBinder::askTransferOptions(const std::string& label1,
                                                                  const std::string& label2,
                                                                  const TransferOptions& options,
                                                                  bool toCamera) {
  TTensouForm dialog(&form_);
  dialog.setRoute(label1, label2);
  dialog.setOptions(options, toCamera);
  centreDialogOn(&dialog, &form_);
  const int result = dialog.exec();
  if (result != QDialog::Accepted) return std::nullopt;
  return dialog.options();
}

std::string TransferBinder::fittedFolderCaption(const std::string& folder, int margin) {
  // The folder is fitted to the route label's width less the caller's margin; for example, a
  // margin of 20 leaves 366 pixels.
  return form_.fitFolderCaption(folder, TTensouForm::kRouteLabelWidth - margin).joined();
}

TransferResult TransferBinder::runTransfer(const TransferJob& job) {
  // When folderSlot is 0 or less, a default CacheSlot is passed. Otherwise the slot names the
  // thumbnail directory, the 1-based slot and that slot's root folder; for example, slot 2 reads
  // folder[1].
  CacheSlot cache;
  if (session_.list.folderSlot > 0) {
    cache.thumbDir = session_.paths.thumbDir;
    cache.slot = session_.list.folderSlot;
    cache.slotRoot = session_.settings.folder[static_cast<size_t>(cache.slot - 1)];
  }
  TransferEnvironment env{session_.prompter, session_.platform, cache, session_.settings.sortMode};
  TTensou2Form window(job, env, &form_);
  // mainIdle reports false while the transfer window runs, and appReady is set again once exec
  // returns.
  session_.appReady = false;
  window.exec();
  session_.appReady = true;
  return window.result();
}

void TransferBinder::rebuildTree(const std::string& folder) { session_.tree.rebuildTree(folder); }

void TransferBinder::scanFolder() { session_.scanCurrentFolder(); }

void TransferBinder::showPhoto(int index) { view_.ShowPhoto(index); }

void TransferBinder::clearViewOfCurrentFolder() {
  // Nothing is cleared when no photo is shown, or when the shown photo's folder is not the list's
  // current folder.
  if (!session_.displayed.shown() || session_.displayed.folder != session_.list.currentFolder)
    return;
  reloadAfterChange(session_.list, false, session_.displayed, *this, [] {});
}

void TransferBinder::hideCommentImages() {
  view_.hideCommentImages();
}
void TransferBinder::clearHistogram() { view_.clearHistogram(); }
void TransferBinder::clearView() {
  // Fills the picture with mid grey (128, 128, 128) and tells the form that the picture has
  // changed.
  form_.viewPicture().fill({128, 128, 128});
  form_.viewPictureChanged();
}
void TransferBinder::setBusyCursor(bool busy) { view_.setBusy(busy); }

}  // namespace lumika
