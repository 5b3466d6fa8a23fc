/*
 * Gives the missing-source handler its dialogs and follow-ups. The constructor builds missing_
 * over the session's list, prompter and platform, with this object as its callback target. It also
 * sets missing_'s thumbnail folder and configured folders and registers it with the view's loader,
 * which the destructor undoes. The callbacks open a file chooser, reload or open a path on a later
 * turn of the event loop, and clear or show through the view and the form.
 */
#include "ui/shell/missing_source_dialogs.h"

#include <QFileDialog>
#include <QTimer>

#include "core/session/main_session.h"
#include "platform/dialog_parent.h"
#include "ui/widgets/image_widget.h"
#include "ui/frame/main_frame.h"
#include "ui/photo/photo_view.h"

namespace lumika {

MissingSourceDialogs::MissingSourceDialogs(MainFrame& form, MainSession& session, PhotoView& view,
                                           std::function<void()> redrawStrips)
    : form_(form),
      session_(session),
      view_(view),
      redrawStrips_(std::move(redrawStrips)),
      missing_(session.list, session.prompter, session.platform, *this) {
  missing_.thumbDir = session.paths.thumbDir;
  missing_.configuredFolders = &session.settings.folder;
  view_.loader().setLmkSourceMissing(&missing_);
}

// The loader holds a pointer to missing_, so it is cleared here before missing_ is destroyed.
MissingSourceDialogs::~MissingSourceDialogs() { view_.loader().setLmkSourceMissing(nullptr); }

std::optional<std::string> MissingSourceDialogs::chooseFile(const std::string& title,
                                                            const std::string& folder,
                                                            const std::string& fileName) {
  const QString start = QString::fromStdString(folder + "/" + fileName);
  const QString chosen =
      QFileDialog::getOpenFileName(dialogParent(&form_), QString::fromStdString(title), start);
  // Cancelling the dialog gives an empty string, which becomes nullopt.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

// Both follow-ups wait until the show that found the source missing has ended.
void MissingSourceDialogs::reloadKeepingPosition() {
  QTimer::singleShot(0, &form_, [this] {
    reloadAfterChange(session_.list, true, session_.displayed, *this,
                      [this] { session_.scanCurrentFolder(); });
  });
}

void MissingSourceDialogs::openPhotoPath(const std::string& path) {
  // The path is captured by value, because the caller's reference may be gone when the timer
  // fires.
  QTimer::singleShot(0, &form_, [this, path] { session_.tree.openPhotoPath(path); });
}

void MissingSourceDialogs::clearHistogram() { view_.clearHistogram(); }

void MissingSourceDialogs::clearView() {
  // Grey 128, the same as the form's empty view.
  form_.viewPicture().fill({128, 128, 128});
  form_.viewPictureChanged();
}

void MissingSourceDialogs::showPhoto(int index) { view_.ShowPhoto(index); }

void MissingSourceDialogs::setBusyCursor(bool busy) { view_.setBusy(busy); }

}  // namespace lumika
