#include "ui/shell/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "core/shell/help_topics.h"
#include "core/shell/welcome_text.h"
#include "core/shell/about.h"
#include "ui/shell/help_form.h"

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

  auto* client = new QWidget(this);
  client->setFixedSize(kClientWidth, kClientHeight);
  client->setAutoFillBackground(true);
  client->setPalette(pal);
  setCentralWidget(client);
  buildMenus();
  // The menu bar keeps the desktop's colours; only the window itself is green.
  menuBar()->setPalette(QApplication::palette());
  menuBar()->setAutoFillBackground(true);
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
}

void TMainForm::buildMenus() {
  QMenuBar* bar = menuBar();
  QAction* hajimete = bar->addAction(QStringLiteral("初めて使う方へ"));
  connect(hajimete, &QAction::triggered, this, [this] {
    if (commandAllowed() && help_) help_->ShowHelpTopic(HelpTopic::kFirstUse);
  });

  QMenu* help = bar->addMenu(QStringLiteral("ヘルプ"));
  auto addTopic = [&](QMenu* menu, const QString& caption, HelpTopic topic) {
    QAction* a = menu->addAction(caption);
    connect(a, &QAction::triggered, this, [this, topic] {
      if (commandAllowed() && help_) help_->ShowHelpTopic(topic);
    });
    return a;
  };
  auto addDocument = [&](QMenu* menu, const QString& caption, const char* file) {
    QAction* a = menu->addAction(caption);
    connect(a, &QAction::triggered, this, [this, file] {
      if (commandAllowed()) session_.platform.openDocument(session_.paths.dataDir + "/" + file);
    });
    return a;
  };
  addTopic(help, QStringLiteral("キーボードでの操作表 ［Ｆ1］"), HelpTopic::kKeyboard)
      ->setObjectName("KeybordMenu");
  addDocument(help, QStringLiteral("Lumika２マニュアルブックを開く"), kManualDocument)
      ->setObjectName("ManualMenu");
  help->addSeparator();
  addTopic(help, QStringLiteral("使用上の注意点"), HelpTopic::kNotes)->setObjectName("ChuuiMenu");
  addTopic(help, QStringLiteral("より楽しく使うための補足説明"), HelpTopic::kSupplement)
      ->setObjectName("HosokuMenu");
  help->addSeparator();
  addDocument(help, QStringLiteral("ホームページへ行く"), kHomePageDocument);

  QMenu* sort = bar->addMenu(QStringLiteral("並び換え"));
  auto* modes = new QActionGroup(this);
  auto addMode = [&](const QString& caption, int mode) {
    QAction* a = sort->addAction(caption);
    a->setCheckable(true);
    modes->addAction(a);
    connect(a, &QAction::triggered, this, [this, mode] {
      if (commandAllowed() && session_.activatedOnce) session_.setSortMode(mode, currentPos());
    });
    return a;
  };
  FNameMenu = addMode(QStringLiteral("ファイル名順"), 1);
  TimeMenu = addMode(QStringLiteral("日付時間順"), 2);
  ExifMenu = addMode(QStringLiteral("Exif日時順（速度遅）"), 3);
  sort->addSeparator();
  auto* directions = new QActionGroup(this);
  auto addDirection = [&](const QString& caption, int direction) {
    QAction* a = sort->addAction(caption);
    a->setCheckable(true);
    directions->addAction(a);
    connect(a, &QAction::triggered, this, [this, direction] {
      if (commandAllowed() && session_.activatedOnce)
        session_.setStripDirection(direction, currentPos());
    });
    return a;
  };
  NarabiLeftMenu = addDirection(QStringLiteral("左から順に"), 1);
  NarabiRightMenu = addDirection(QStringLiteral("右から順に"), -1);

  QMenu* news = bar->addMenu(QStringLiteral("お知らせ"));
  news->setObjectName("OshiraseMenu");
  addDocument(news, QStringLiteral("「Lumika」ホームページへ行く"), kHomePageDocument)
      ->setObjectName("HomePageMenu");
  QAction* ver = news->addAction(QStringLiteral("バージョン情報"));
  ver->setObjectName("VerMnu");
  connect(ver, &QAction::triggered, this, [this] {
    if (commandAllowed()) ShowAbout(session_.prompter);
  });
}

void TMainForm::checkMenusFromSettings() {
  const int mode = session_.settings.sortMode;
  (mode == 2 ? TimeMenu : mode == 3 ? ExifMenu : FNameMenu)->setChecked(true);
  (session_.settings.stripDirection == -1 ? NarabiRightMenu : NarabiLeftMenu)->setChecked(true);
}

bool TMainForm::commandAllowed() {
  repaint();
  return session_.appReady;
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
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize frame = frameGeometry().size();
  WindowPos pos = placeMainWindow({session_.settings.windowLeft, session_.settings.windowTop},
                                frame.width(), frame.height(), screen.width(), screen.height());
  move(pos.left, pos.top);
  checkMenusFromSettings();
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && shownOnce_)
    FormActivate();
}

void TMainForm::FormActivate() {
  QCursor::setPos(QCursor::pos());  // hover effects are recomputed
  if (session_.activatedOnce) return;
  repaint();
  for (const MessageLines& lines : session_.pendingMessages) session_.prompter.ShowMessageLines(lines);
  session_.pendingMessages.clear();
  session_.openFirstFolder();
  // The welcome of a first run comes right after the first paint of the opened folder.
  repaint();
  QTimer::singleShot(0, this, [this] { ShowWelcome(); });
}

void TMainForm::ShowWelcome() {
  if (!session_.takeWelcomeDue()) return;
  session_.prompter.ShowMessageLines(WelcomeLines());
  update();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!session_.closeQuery(currentPos())) {
    event->ignore();
    return;
  }
  event->accept();
  QApplication::quit();  // the help and other long-lived windows end with the program
}

}  // namespace lumika
