#include "ui/frame/main_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include "core/viewing/histogram.h"
#include "ui/frame/command_registry.h"
#include "ui/frame/edit_bar.h"
#include "ui/frame/info_bar.h"
#include "ui/frame/mode_panel.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {
const QColor kGreen(0, 128, 0);
}

MainFrame::MainFrame(MainSession& session, QWidget* parent)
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
  infoBar_ = std::make_unique<InfoBar>(InfoBar::Labels{
      ExifPnl, FileNameLbl, ExtNameLbl, SizeLbl, HidukeLbl, TimeLbl, CameraLbl, MakerLbl,
      SatsueiLbl, StrobeLbl, SatsueiLbl2, FileSizeLbl});
  editBar_ = new EditBar({HenshuLbl, JoutaiLbl, RitsuLbl, WideLbl, WideChk, ZoomKaijoBtn}, this);
  modePanel_ = new ModePanel({GashitsuModeLbl, GashitsuModeSLbl, KoukaLbl, SharpLbl, HistDaiPnl,
                              HistgramImg, HistgramImg2},
                             this);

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
}

MainFrame::~MainFrame() = default;

// The buttons of the window that start a command.
void MainFrame::makeCommands() {
  commands_ = new CommandRegistry(*this, session_);
  commands_->connectButton(CommandId::kRotateRight, TurnRightBtn);
  commands_->connectButton(CommandId::kRotateLeft, TurnLeftBtn);
  commands_->connectButton(CommandId::kSaveAsDisplayed, SaveBtn);
  commands_->connectButton(CommandId::kLeaveZoom, ZoomKaijoBtn);
  commands_->connectButton(CommandId::kOpenFavorites, OkiniBtn);
}

MainFrame::StripControls MainFrame::stripControls() const {
  return {ThumbPnl,     ThumbImg,      SelImg,      NameImg,
          ThumbLeftBtn, ThumbRightBtn, ThumbTopBtn, ThumbEndBtn};
}

MainFrame::FolderControls MainFrame::folderControls() const {
  return {FolderRadio, FolderLbl, FolderLblB, FolderBtn, FolderTree, ExplorerBtn, OpenBtn};
}

void MainFrame::focusSink() { DummyBtn->setFocus(); }

namespace {
AreaRect areaOf(const QWidget* w, const QWidget* client) {
  const QPoint topLeft = w->mapTo(client, QPoint(0, 0));
  return {topLeft.x(), topLeft.y(), w->width(), w->height()};
}
}  // namespace

WheelAreas MainFrame::wheelAreas() const {
  WheelAreas areas;
  areas.thumbPnl = areaOf(ThumbPnl, client_);
  // The folder tree's panel lies inside the folder panel.
  areas.subFolderPnl = areaOf(SubFolderPnl, client_);
  areas.viewImg = areaOf(ViewImg, client_);
  return areas;
}

// The selection frame of the strip: two orange rectangles around a grey inside. The strip
// images start empty (grey) until the strip draws its thumbnails.
void MainFrame::prepareImages() {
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

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == NarabikaeLbl && event->type() == QEvent::MouseButtonPress) {
    emit directionCaptionPressed();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainFrame::resetCaptions() {
  infoBar_->clearAll();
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
}

// The stored position is the frame's outer corner. Before the window is mapped its frame is not
// known and a window manager may put the client's corner there instead: once the window is up
// and active, its frame is put in the wanted place again, clamped with the real bounds.
void MainFrame::placeOnScreen(WindowPos wanted) {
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

QRect MainFrame::screenGeometry() const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s->availableGeometry();
}

bool MainFrame::commandAllowed() {
  repaint();
  return session_.appReady;
}

void MainFrame::viewPictureChanged() { ViewImg->pictureChanged(); }

void MainFrame::ClearHistogram() {
  lumika::ClearHistogram(histogramPicture_);
  histogramPictureChanged();
}

void MainFrame::histogramPictureChanged() { HistgramImg->pictureChanged(); }

}  // namespace lumika
