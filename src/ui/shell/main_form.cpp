#include "ui/shell/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "core/services/open_document.h"
#include "core/session/about.h"
#include "core/session/help_topics.h"
#include "core/session/welcome_text.h"
#include "core/viewing/histogram.h"
#include "ui/plugins/susie_form.h"
#include "ui/frame/command_registry.h"
#include "ui/shell/help_form.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

TMainForm::TMainForm(MainSession& session, const std::string& startPath, QWidget* parent)
    : MainFrame(session, parent) {
  bindMenus();
  // No free resizing: the size follows the display size.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  busy_ = session_.busy.subscribe([](bool busy) {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  });
  FormCreate(startPath);
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate(const std::string& startPath) {
  StartupEnvironment env;
  env.startPath = startPath;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  env.screenWidth = screen.width();
  env.screenHeight = screen.height();
  adjustSize();
  env.designWidth = width();
  env.designHeight = height();
  env.today = todayLocal();
  session_.create(env);
  prepareImages();
  connect(this, &MainFrame::directionCaptionPressed, this, &TMainForm::toggleDirection);
}

void TMainForm::bindMenus() {
  makeCommands();
  auto topic = [this](HelpTopic t) {
    return [this, t] {
      if (help_) help_->ShowHelpTopic(t);
    };
  };
  auto document = [this](const char* file) {
    return [this, file] {
      openDocumentOrTell(session_.platform, session_.prompter, session_.paths.dataDir + "/" + file);
    };
  };
  CommandRegistry& c = commands();
  c.add(CommandId::kFirstUseHelp, topic(HelpTopic::kFirstUse));
  c.add(CommandId::kKeyboardHelp, topic(HelpTopic::kKeyboard));
  c.add(CommandId::kNotesHelp, topic(HelpTopic::kNotes));
  c.add(CommandId::kSupplementHelp, topic(HelpTopic::kSupplement));
  c.add(CommandId::kOpenManual, document(kManualDocument));
  c.add(CommandId::kOpenHomePage, document(kHomePageDocument));
  c.add(CommandId::kAbout, [this] { ShowAbout(session_.prompter); });
  c.add(CommandId::kPluginList, [this] {
    ShowSusieForm(session_.plugins, session_.platform, session_.prompter, session_.paths.dataDir,
                  this);
  });

  c.add(CommandId::kDisplaySize480, [this] { setDisplaySize(1); });
  c.add(CommandId::kDisplaySize640, [this] { setDisplaySize(2); });
  c.add(CommandId::kDisplaySize800, [this] { setDisplaySize(3); });
  c.add(CommandId::kDisplaySize1024, [this] { setDisplaySize(8); });
  // The custom size item keeps the check where it was until its dialog changes the size.
  c.add(CommandId::kCustomDisplaySize, [this] { checkDisplaySizeMenu(); });

  auto sortMode = [this](int mode) {
    return [this, mode] {
      if (session_.activatedOnce)
        session_.setSortMode(mode, currentPos());
      else
        checkMenusFromSettings();
    };
  };
  c.add(CommandId::kSortByName, sortMode(1));
  c.add(CommandId::kSortByFileDate, sortMode(2));
  c.add(CommandId::kSortByExifDate, sortMode(3));
  auto direction = [this](int d) {
    return [this, d] {
      if (!session_.activatedOnce) return checkMenusFromSettings();
      session_.setStripDirection(d, currentPos());
      UpdateDirectionCaption();
    };
  };
  c.add(CommandId::kStripFromLeft, direction(1));
  c.add(CommandId::kStripFromRight, direction(-1));
}

void TMainForm::setDisplaySize(int code) {
  session_.settings.displaySize = static_cast<uint8_t>(code);
  session_.saveSettings(currentPos());
  ApplyLayout();
}

void TMainForm::toggleDirection() {
  if (!commandAllowed() || !session_.activatedOnce) return;
  session_.toggleStripDirection(currentPos());
  menus().check(session_.settings.stripDirection == -1 ? "NarabiRightMenu" : "NarabiLeftMenu");
  UpdateDirectionCaption();
}

void TMainForm::showEvent(QShowEvent* event) {
  MainFrame::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  FormShow();
  // Without a window manager no activation arrives; the first one is handled here then.
  QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TMainForm::FormShow() {
  setAttribute(Qt::WA_InputMethodEnabled, false);
  session_.buildExtensions();
  ApplyLayout();
  startPos_ = {session_.settings.windowLeft, session_.settings.windowTop};
  placeOnScreen(startPos_);
  checkMenusFromSettings();
  UpdateFolderCaptions();
  resetCaptions();
  emit formShown();
}

void TMainForm::changeEvent(QEvent* event) {
  MainFrame::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && shownOnce_) {
    // The frame is known by the time the window is first active: the clamp is done again on
    // the window's real bounds.
    if (!realBoundsPlaced_) {
      realBoundsPlaced_ = true;
      placeOnScreen(startPos_);
    }
    FormActivate();
  }
}

void TMainForm::FormActivate() {
  emit activated();
  QCursor::setPos(QCursor::pos());  // hover effects are recomputed
  if (session_.activatedOnce) return;
  placeOnScreen(startPos_);
  repaint();
  viewPicture().fill({128, 128, 128});
  viewPictureChanged();
  for (const MessageLines& lines : session_.pendingMessages)
    session_.prompter.ShowMessageLines(lines);
  session_.pendingMessages.clear();
  session_.openFirstFolder();
  emit firstFolderForView();
  emit firstFolderOpened();
  // The welcome of a first run comes right after the first paint of the opened folder.
  repaint();
  QTimer::singleShot(0, this, [this] { ShowWelcome(); });
}

void TMainForm::ShowWelcome() {
  if (!session_.takeWelcomeDue()) return;
  session_.prompter.ShowMessageLines(WelcomeLines());
  // A photo named at the start (from the file manager, say) stays in view under the welcome.
  if (session_.displayed.shown()) {
    update();
    return;
  }
  // The grey view has no photo, so no comment either.
  emit viewEmptied();
  viewPicture().fill({128, 128, 128});
  viewPictureChanged();
  update();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!closeAllowed() || !session_.closeQuery(currentPos())) {
    event->ignore();
    return;
  }
  event->accept();
  QApplication::quit();  // the help and other long-lived windows end with the program
}

}  // namespace lumika
