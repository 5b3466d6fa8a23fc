/*
 * Registers the open-with commands on the frame's command registry and keeps the application
 * items' captions in step with the settings. Each command runs through run, which builds an
 * OpenWithContext from the session's prompter, platform, settings and displayed photo, adds the
 * panorama flag and two callbacks, and hands it to the command function. EditApps runs the
 * application dialog and, only when it is accepted, stores the paths, saves the settings and
 * refreshes the captions. The constructor sets the captions once, so the menus show the registered
 * applications from the start.
 */
#include "ui/shell/open_with_menus.h"

#include <QAction>

#include "core/session/main_session.h"
#include "core/session/open_with.h"
#include "ui/shell/app_set_form.h"
#include "ui/frame/command_registry.h"
#include "ui/frame/main_frame.h"
#include "ui/photo/photo_view.h"

namespace lumika {

OpenWithMenus::OpenWithMenus(MainFrame& form, MainSession& session, PhotoView& view)
    : form_(form), session_(session), view_(view) {
  CommandRegistry& c = form_.commands();
  // k runs 1 to 3 and picks the matching command id; the lambda captures k by value, so each
  // command opens its own application slot.
  for (int k = 1; k <= 3; ++k) {
    const CommandId id = k == 1 ? CommandId::kOpenWithApp1
                         : k == 2 ? CommandId::kOpenWithApp2
                                  : CommandId::kOpenWithApp3;
    c.add(id, [this, k] { run([k](OpenWithContext& ctx) { OpenWithApp(ctx, k); }); });
  }
  c.add(CommandId::kOpenWithShell, [this] { run(OpenWithShell); });
  c.add(CommandId::kOpenNewWindow, [this] { run(OpenNewWindow); });
  c.add(CommandId::kSetApps, [this] { EditApps(); });
  UpdateAppCaptions();
}

template <class Command>
void OpenWithMenus::run(Command command) {
  OpenWithContext ctx{session_.prompter, session_.platform, session_.settings,
                      session_.displayed};
  // Any nonzero panorama mode counts as panorama.
  ctx.panorama = view_.panoramaMode() != 0;
  // The two callbacks let the open-with code reopen this dialog or save the settings without
  // knowing this class.
  ctx.editApps = [this] { EditApps(); };
  ctx.saveSettings = [this] { session_.saveSettings(form_.currentPos()); };
  command(ctx);
}

void OpenWithMenus::UpdateAppCaptions() {
  for (int k = 1; k <= 3; ++k) {
    QString caption = QString::fromStdString(
        appMenuCaption(k, session_.settings.appPath[static_cast<size_t>(k - 1)]));
    caption.replace(QStringLiteral("&"), QStringLiteral("&&"));  // no accelerator marks
    // Each application's caption goes to two actions, one per menu; a name with no action is
    // skipped.
    for (const QString& item : {QStringLiteral("MApp%1Menu").arg(k), QStringLiteral("App%1Menu").arg(k)})
      if (QAction* action = form_.menuAction(item)) action->setText(caption);
  }
}

void OpenWithMenus::EditApps() {
  TAppSetForm dialog(session_.settings.appPath, session_.folders.programs,
                     session_.folders.commonPrograms, &form_);
  // Centred on the main window.
  const QRect main = form_.frameGeometry();
  // Example: a main window at left 100 and 800 wide, with a dialog 400 wide, gives x = 100 + 400 -
  // 200 = 300.
  dialog.move(main.left() + main.width() / 2 - dialog.width() / 2,
              main.top() + main.height() / 2 - dialog.height() / 2);
  // A cancel leaves the settings and captions untouched.
  if (dialog.exec() != QDialog::Accepted) return;
  session_.settings.appPath = dialog.paths();
  session_.saveSettings(form_.currentPos());
  UpdateAppCaptions();
}

}  // namespace lumika
