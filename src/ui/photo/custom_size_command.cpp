/*
 * Registers the custom display size command and runs its dialog. dialogStart fills the dialog from
 * the settings and the shown photo. On acceptance the chosen size goes into the settings, which
 * are saved with the window position before the layout is applied again. A cancel only puts the
 * display-size menu check back.
 */
#include "ui/photo/custom_size_command.h"

#include "core/session/main_session.h"
#include "ui/frame/command_registry.h"
#include "ui/frame/main_frame.h"
#include "ui/photo/photo_view.h"
#include "ui/widgets/size_input_form.h"

namespace lumika {

CustomSizeCommand::CustomSizeCommand(MainFrame& form, MainSession& session, PhotoView& view)
    : form_(form), session_(session), view_(view) {
  form_.commands().add(CommandId::kCustomDisplaySize, [this] { EditCustomSize(); });
}

SizeInputStart CustomSizeCommand::dialogStart() {
  AppSettings& s = session_.settings;
  if (s.customWidth == 0) s.customWidth = 800;  // kept in memory even when cancelled
  SizeInputStart start;
  start.displaySizeCode = s.displaySize;
  start.customWidth = s.customWidth;
  start.customHeight = s.customHeight;
  const DisplayedPhoto& photo = session_.displayed;
  start.photoShown = photo.shown();
  if (start.photoShown) {
    start.zoomed = photo.zoomed;
    // A zoomed photo is measured by the display area instead of by the source image.
    if (photo.zoomed) {
      start.refWidth = form_.DisplayWidth();
      start.refHeight = form_.DisplayHeight();
    } else {
      const SourceImage& source = view_.loader().source();
      // Rotation 1 or 255 turns the photo sideways, so the width and height are swapped; for
      // example, a 4000x3000 source gives a 3000x4000 reference.
      const bool turned = photo.rotation == 1 || photo.rotation == 255;
      start.refWidth = turned ? source.height() : source.width();
      start.refHeight = turned ? source.width() : source.height();
    }
  }
  return start;
}

void CustomSizeCommand::EditCustomSize() {
  TSizeInputForm dialog(session_.prompter, &form_);
  const QRect main = form_.frameGeometry();
  // Centres the dialog on the main frame without clamping it to the screen.
  dialog.move(main.left() + main.width() / 2 - dialog.width() / 2,
              main.top() + main.height() / 2 - dialog.height() / 2);
  dialog.prepare(dialogStart());
  const int result = dialog.exec();
  form_.repaint();
  if (result != QDialog::Accepted) {
    form_.checkDisplaySizeMenu();  // the check stays where it was
    return;
  }
  applyCustomSize(session_.settings, dialog.chosenWidth(), dialog.chosenHeight(), dialog.windowChoice());
  session_.saveSettings(form_.currentPos());
  form_.ApplyLayout();  // checks "任意の大きさ" with its new caption
}

}  // namespace lumika
