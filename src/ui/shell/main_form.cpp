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
#include "ui/shell/command_registry.h"
#include "ui/shell/help_form.h"
#include "ui/shell/image_widget.h"
#include "ui/shell/japanese_fonts.h"

namespace lumika {

namespace {
const QColor kGreen(0, 128, 0);
}

TMainForm::TMainForm(MainSession& session, const std::string& startPath, QWidget* parent)
    : QMainWindow(parent), session_(session) {
  setWindowTitle(QStringLiteral("Lumika２"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kGreen);
  setPalette(pal);
  setAutoFillBackground(true);

  client_ = new QWidget(this);
  client_->setAutoFillBackground(true);
  client_->setPalette(pal);
  client_->setFont(proportionalGothic(12));
  setCentralWidget(client_);
  createControls(client_);
  // The design size is the 800x600 layout's until FormShow lays the window out.
  geometry_ = LayoutFor(LayoutKind::k800, 800, 600);
  client_->setFixedSize(geometry_.clientWidth, geometry_.clientHeight);
  for (int k = 0; k < 3; ++k) folderLblDesignTop_[k] = FolderLbl[k]->y();
  satsueiDesign_ = SatsueiLbl->geometry();
  strobeDesign_ = StrobeLbl->geometry();

  menus_.build(menuBar(), this);
  // The menus keep the desktop's colours; only the window itself is green.
  QPalette desktop = palette();
  const QPalette app = QApplication::palette();
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                   QPalette::Text, QPalette::Button, QPalette::ButtonText})
    desktop.setColor(role, app.color(role));
  menuBar()->setPalette(desktop);
  menuBar()->setAutoFillBackground(true);
  ViewImgPop()->setPalette(desktop);
  bindMenus();
  // No free resizing: the size follows the display size.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  session_.onBusy = [](bool busy) {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  FormCreate(startPath);
}

TMainForm::~TMainForm() { session_.onBusy = nullptr; }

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
}

// The selection frame of the strip: two orange rectangles around a grey inside. The strip
// images start empty (grey) until the strip draws its thumbnails.
void TMainForm::prepareImages() {
  for (TImage* img : ThumbImg) img->resetPicture(80, 60, QColor(128, 128, 128));
  SelImg->resetPicture(84, 64, QColor(255, 176, 0));
  QImage& frame = SelImg->picture();
  for (int y = 2; y < 62; ++y)
    for (int x = 2; x < 82; ++x) frame.setPixelColor(x, y, QColor(128, 128, 128));
  ViewImg->setBitmapSource(&viewPicture_);
  HistgramImg->setBitmapSource(&histogramPicture_);
  ViewImg->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ViewImg, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { ViewImgPop()->popup(ViewImg->mapToGlobal(pos)); });
  NarabikaeLbl->installEventFilter(this);
}

void TMainForm::bindMenus() {
  commands_ = new CommandRegistry(*this, session_);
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
  CommandRegistry& c = *commands_;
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

bool TMainForm::commandAllowed() {
  repaint();
  return session_.appReady;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == NarabikaeLbl && event->type() == QEvent::MouseButtonPress) {
    if (commandAllowed() && session_.activatedOnce) {
      session_.toggleStripDirection(currentPos());
      menus_.check(session_.settings.stripDirection == -1 ? "NarabiRightMenu" : "NarabiLeftMenu");
      UpdateDirectionCaption();
    }
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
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
  for (QLabel* l : {FileNameLbl, SizeLbl, HidukeLbl, TimeLbl, CameraLbl, MakerLbl, SatsueiLbl,
                    StrobeLbl, SatsueiLbl2, ExtNameLbl, FileSizeLbl})
    l->clear();
  JoutaiLbl->setText(QStringLiteral("【写真未表示】"));
  RitsuLbl->setText(QStringLiteral("   %"));
  UpdateModeCaptions();
  // The histogram and its grey ramp: a grey line over 128 grey levels, the first one black.
  ClearHistogram();
  HistgramImg2->resetPicture(128, 5, Qt::black);
  QImage& ramp = HistgramImg2->picture();
  for (int x = 0; x < 128; ++x) ramp.setPixelColor(x, 0, QColor(128, 128, 128));
  for (int i = 1; i < 128; ++i)
    for (int y = 1; y < 5; ++y) ramp.setPixelColor(i, y, QColor(2 * i + 1, 2 * i + 1, 2 * i + 1));
  HistgramImg2->pictureChanged();
  if (onFormShow) onFormShow();
}

// The stored position is the frame's outer corner. Before the window is mapped its frame is not
// known and a window manager may put the client's corner there instead: once the window is up
// and active, its frame is put in the wanted place again, clamped with the real bounds.
void TMainForm::placeOnScreen(WindowPos wanted) {
  const QRect screen = screenGeometry();
  const QSize frame = frameGeometry().size();
  const WindowPos pos =
      placeMainWindow(wanted, frame.width(), frame.height(), screen.width(), screen.height());
  if (pos == currentPos() && isVisible()) return;
  const QPoint margin = geometry().topLeft() - frameGeometry().topLeft();
  if (margin != QPoint(0, 0))
    setGeometry(QRect(QPoint(pos.left, pos.top) + margin, size()));  // the frame is known
  else if (QWindow* window = windowHandle())
    window->setFramePosition(QPoint(pos.left, pos.top));
  else
    move(pos.left, pos.top);
}

QRect TMainForm::screenGeometry() const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s->availableGeometry();
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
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
  if (onActivate) onActivate();
  QCursor::setPos(QCursor::pos());  // hover effects are recomputed
  if (session_.activatedOnce) return;
  placeOnScreen(startPos_);
  repaint();
  viewPicture_.fill({128, 128, 128});
  viewPictureChanged();
  for (const MessageLines& lines : session_.pendingMessages)
    session_.prompter.ShowMessageLines(lines);
  session_.pendingMessages.clear();
  session_.openFirstFolder();
  if (onFirstFolderForView) onFirstFolderForView();
  if (onFirstFolderOpened) onFirstFolderOpened();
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
  if (onHideComments) onHideComments();
  viewPicture_.fill({128, 128, 128});
  viewPictureChanged();
  update();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if ((onCloseRequest && !onCloseRequest()) || !session_.closeQuery(currentPos())) {
    event->ignore();
    return;
  }
  event->accept();
  QApplication::quit();  // the help and other long-lived windows end with the program
}

void TMainForm::viewPictureChanged() { ViewImg->pictureChanged(); }

void TMainForm::restoreExposureLabels() {
  SatsueiLbl->setGeometry(satsueiDesign_);
  StrobeLbl->setGeometry(strobeDesign_);
}

void TMainForm::ClearHistogram() {
  lumika::ClearHistogram(histogramPicture_);
  histogramPictureChanged();
}

void TMainForm::histogramPictureChanged() { HistgramImg->pictureChanged(); }

}  // namespace lumika
