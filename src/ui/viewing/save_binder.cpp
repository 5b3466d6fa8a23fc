/*
 * SaveBinder is the host the core save command calls back into. SaveDisplayedPhoto packs the
 * session's prompter, settings, displayed photo, temp folder and the remembered save folder into a
 * SaveCommand and runs the core function. That function then uses the overrides below to ask for
 * the options and a file name, to re-render the view, and to read its pixels and comment images.
 * The two public hooks, when set, replace the real options form and file dialog.
 */
#include "ui/viewing/save_binder.h"

#include <algorithm>

#include <QFileDialog>
#include <QPushButton>

#include "core/session/main_session.h"
#include "core/viewing/effect_commands.h"
#include "core/viewing/render_zoomed.h"
#include "core/viewing/sharpness.h"
#include "ui/frame/command_registry.h"
#include "ui/widgets/image_widget.h"
#include "ui/frame/main_frame.h"
#include "ui/photo/photo_view.h"
#include "ui/viewing/photo_save_form.h"

namespace lumika {

namespace {

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

// The remembered save folder starts at the session's desktop folder, and F6, the menu items and
// the button reach the command through the registry entry kSaveAsDisplayed.
SaveBinder::SaveBinder(MainFrame& form, MainSession& session, PhotoView& view)
    : form_(form), session_(session), view_(view), lastSaveFolder_(session.folders.desktop) {
  form_.commands().add(CommandId::kSaveAsDisplayed, [this] { SaveDisplayedPhoto(); });
}

SaveOutcome SaveBinder::SaveDisplayedPhoto() {
  SaveCommand command{*this,
                      session_.prompter,
                      session_.settings,
                      session_.displayed,
                      session_.paths.tempDir,
                      lastSaveFolder_};
  // The namespace qualification is needed here: unqualified, the name would find this member and
  // call itself.
  const SaveOutcome outcome = lumika::SaveDisplayedPhoto(command);
  // Whatever the outcome, the main frame's input method is switched off once the command returns.
  form_.setAttribute(Qt::WA_InputMethodEnabled, false);
  return outcome;
}

// A cancelled form leaves `working` untouched; only "決定" copies the form's edited copy back, while
// a test runner edits `working` itself.
bool SaveBinder::runSaveForm(SaveOptions& working) {
  if (saveFormRunner) return saveFormRunner(working);
  TPhotoSaveForm dialog(working, &form_);
  if (!dialog.run()) return false;
  working = dialog.working();
  return true;
}

void SaveBinder::saveSettings() { session_.saveSettings(form_.currentPos()); }

// Quality mode 0 is the high-quality render and any other value is the fast one, matching what
// renderForSave writes.
bool SaveBinder::fastMode() { return session_.settings.qualityMode != 0; }

// For example, highQuality true sets qualityMode 0 and histogramMode 0 for the rerender, then puts
// the histogram mode back; qualityMode keeps its new value.
void SaveBinder::renderForSave(bool highQuality) {
  AppSettings& s = session_.settings;
  s.qualityMode = highQuality ? 0 : 1;
  // The render made for the save draws no histogram.
  const int histogram = s.histogramMode;
  if (highQuality) s.histogramMode = 0;
  view_.setBusy(true);
  view_.rerender();
  view_.setBusy(false);
  s.histogramMode = histogram;
  form_.repaint();
}

SaveViewState SaveBinder::viewState() {
  const ZoomView& zoom = view_.zoom();
  return {form_.DisplayWidth(), form_.DisplayHeight(), session_.panoramaMode,
          session_.displayed.zoomed, zoom.zoomedWidth, zoom.zoomedHeight, view_.fitInfo()};
}

const Bitmap& SaveBinder::viewPicture() { return form_.viewPicture(); }

// Panels 1 to 4 are checked, and absent or hidden ones are skipped.
std::vector<ShownComment> SaveBinder::shownComments() {
  std::vector<ShownComment> shown;
  const QPoint view = form_.viewImage().pos();
  for (int panel = 1; panel <= 4; ++panel) {
    TImage* image = view_.comments().image(panel);
    if (image == nullptr || image->isHidden()) continue;
    // The part of its picture the image shows (it paints it at its top-left corner).
    const QImage& picture = image->picture();
    // Positions are relative to the view image. The copy is clipped to the control's size, so a
    // 300x200 picture in a 250x250 control gives 250x200.
    shown.push_back({image->x() - view.x(), image->y() - view.y(),
                     picture.copy(0, 0, std::min(picture.width(), image->width()),
                                  std::min(picture.height(), image->height()))});
  }
  return shown;
}

bool SaveBinder::wholeZoomedPicture(Bitmap& out) {
  // Sharpness is applied over the whole bitmap only in high-quality mode.
  if (!WholeZoomImage(view_.zoom(), out)) return false;
  if (session_.settings.qualityMode == 0)
    ApplySharpness(out, 0, 0, out.width(), out.height(),
                   effectiveSharpness(&session_.displayed, session_.settings.sharpness));
  return true;
}

std::optional<std::string> SaveBinder::askSaveFileName(const SaveDialogRequest& request) {
  if (fileNameAsker) return fileNameAsker(request);
  QFileDialog dialog(&form_, qs(request.title), qs(request.folder));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(qs(request.defaultExtension));
  // Any extension other than bmp or BMP gets the JPEG filter.
  const bool bmp = request.defaultExtension == "bmp" || request.defaultExtension == "BMP";
  dialog.setNameFilter(bmp ? QStringLiteral("BMP (*.bmp *.BMP)")
                           : QStringLiteral("JPEG (*.jpg *.JPG *.jpeg *.JPEG)"));
  dialog.selectFile(qs(request.proposedName));
  // Cancel or an empty selection gives no name; otherwise the first file is returned in the local
  // 8-bit encoding.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toLocal8Bit().toStdString();
}

void SaveBinder::setBusy(bool busy) { view_.setBusy(busy); }

void SaveBinder::repaint() { form_.repaint(); }

void SaveBinder::showErrorBox(const std::string& text) {
  // The main window is repainted before the modal error box covers it.
  form_.repaint();
  session_.platform.showErrorBox(text);
}

}  // namespace lumika
