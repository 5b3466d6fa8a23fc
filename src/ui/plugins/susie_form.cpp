/*
 * Builds the plug-in dialog by hand at fixed pixel positions: wrapped lines of text, four thin
 * panels that frame the grid, a read-only table of plug-ins and three buttons. fillGrid lists the
 * loaded plug-ins first and then the refused files, greyed, and leaves empty rows below them. The
 * focus is kept on the close button: showEvent, mouse presses on the dialog and the grid's
 * focus-in event all move it there, so Enter and Esc always close. ShowSusieForm creates the
 * dialog on the stack, centres it on the main window and runs it modally.
 */
#include "ui/plugins/susie_form.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>

#include "core/plugins/spis.h"
#include "core/services/open_document.h"
#include "core/services/platform.h"
#include "core/services/prompter.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {

constexpr int kClientWidth = 652;
constexpr int kClientHeight = 380;
// Grid height is 13 rows of 16 pixels, 208 in all.
constexpr int kRowHeight = 16;
constexpr int kColumnWidths[] = {70, 299, 80, 160};
constexpr int kGridLeft = 16;
constexpr int kGridTop = 86;
// The columns add up to 70 + 299 + 80 + 160 = 609, leaving 19 pixels for the vertical scroll bar.
constexpr int kGridWidth = 628;  // the four columns and the scroll bar
constexpr int kGridHeight = 13 * kRowHeight;

// The parent owns the label; adjustSize fits the label to its text, so only the position is given.
QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setFont(proportionalGothic(12));
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::white);
  l->setPalette(p);
  l->move(x, y);
  l->adjustSize();
  return l;
}

// Without setAutoFillBackground the palette's Window colour would not be painted.
QWidget* panel(QWidget* parent, const char* name, QColor colour, QRect geometry) {
  auto* w = new QWidget(parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  w->setPalette(p);
  w->setGeometry(geometry);
  return w;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFont(proportionalGothic(12));
  b->setGeometry(geometry);
  return b;
}

}  // namespace

TSusieForm::TSusieForm(const TSPIs* plugins, Platform& platform, Prompter& prompter,
                       std::string dataDir, QWidget* parent)
    : QDialog(parent), platform_(platform), prompter_(prompter), dataDir_(std::move(dataDir)) {
  setObjectName(QStringLiteral("SusieForm"));
  setWindowTitle(QStringLiteral("「Susieプラグイン」の設定"));
  setFixedSize(kClientWidth, kClientHeight);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0, 128, 0));
  setPalette(p);
  buildControls();
  fillGrid(plugins);
}

void TSusieForm::buildControls() {
  label(this, "Label1",
        QStringLiteral("『Susieプラグイン』（定番ビューワーソフト「Susie」用の拡張ファイルです。"
                       "他のいろいろなソフトで使用されていま"),
        16, 10);
  label(this, "Label2",
        QStringLiteral("す）を「Lumika2」フォルダ（「Lumika２」をインストールしたフォルダ）内に"
                       "コピーして、「Lumika２」を再起動してくだ"),
        16, 28);
  label(this, "Label4", QStringLiteral("さい。様々な拡張子の画像も読み込めるようになります。"), 16,
        46);
  label(this, "Label3", QStringLiteral("現在読み込まれているプラグイン"), 16, 68);

  // The narrow panels frame the grid.
  panel(this, "HidariPnl", QColor(128, 128, 128),
        {kGridLeft - 2, kGridTop - 2, 2, kGridHeight + 4});
  // The right and bottom edges start just past the grid: x 16 + 628 = 644 here, y 86 + 208 = 294
  // below.
  panel(this, "MigiPnl", QColor(0xE0, 0xDE, 0xE0) /* 14737632 */,
        {kGridLeft + kGridWidth, kGridTop - 2, 2, kGridHeight + 4});
  panel(this, "MigiPnl2", QColor(128, 128, 128), {kGridLeft - 2, kGridTop - 2, kGridWidth + 4, 2});
  panel(this, "ShitaPnl", QColor(128, 128, 128),
        {kGridLeft - 2, kGridTop + kGridHeight, kGridWidth + 4, 2});

  PluginGrid = new QTableWidget(this);
  PluginGrid->setObjectName(QStringLiteral("PluginGrid"));
  PluginGrid->setGeometry(kGridLeft, kGridTop, kGridWidth, kGridHeight);
  PluginGrid->setColumnCount(4);
  for (int c = 0; c < 4; ++c) PluginGrid->setColumnWidth(c, kColumnWidths[c]);
  // With the vertical header hidden the grid has no row numbers; each row is 16 pixels high.
  PluginGrid->verticalHeader()->hide();
  PluginGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  PluginGrid->verticalHeader()->setMinimumSectionSize(kRowHeight);
  // The column header is two pixels taller than a row, 18 pixels.
  PluginGrid->horizontalHeader()->setFixedHeight(kRowHeight + 2);
  PluginGrid->horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background-color: silver; border: 1px solid gray; }"));
  PluginGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  PluginGrid->setHorizontalHeaderLabels({QStringLiteral("ファイル名"), QStringLiteral("説明"),
                                         QStringLiteral("拡張子"),
                                         QStringLiteral("ファイルタイプ")});
  PluginGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  PluginGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells cannot be edited, and a click selects a whole single row.
  PluginGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PluginGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  PluginGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PluginGrid->setFrameShape(QFrame::NoFrame);
  PluginGrid->setShowGrid(true);
  PluginGrid->setFont(proportionalGothic(12));
  // The filter lets the dialog push the focus away from the grid.
  PluginGrid->installEventFilter(this);

  // Text below the grid starts at 86 + 208 + 8 = 302.
  const int below = kGridTop + kGridHeight + 8;
  label(this, "Label7", QStringLiteral("「Lumika２」は、1000個までプラグインが使用できます。"), 16,
        below);
  label(this, "Label6",
        QStringLiteral("※あまり多くのプラグインをお使いになると起動が遅くなることがあります。"), 16,
        below + 18);

  // Buttons sit at y 342; the close button's x is 652 − 16 − 120 = 516, flush with the right
  // margin.
  const int buttonsTop = kClientHeight - 38;
  HomePageBtn = button(this, "HomePageBtn", QStringLiteral("「Susieプラグイン」のダウンロード"),
                       {16, buttonsTop, 230, 28});
  FolderBtn = button(this, "FolderBtn", QStringLiteral("「Lumika2」フォルダを開く"),
                     {256, buttonsTop, 200, 28});
  TojiruBtn = button(this, "TojiruBtn", QStringLiteral("閉じる"),
                     {kClientWidth - 16 - 120, buttonsTop, 120, 28});
  // The close button is the default one; the other two have autoDefault off, so focusing them
  // never makes Enter press them.
  TojiruBtn->setDefault(true);
  TojiruBtn->setAutoDefault(true);
  HomePageBtn->setAutoDefault(false);
  FolderBtn->setAutoDefault(false);
  connect(TojiruBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(FolderBtn, &QPushButton::clicked, this, [this] { FolderBtnClick(); });
  connect(HomePageBtn, &QPushButton::clicked, this, [this] { HomePageBtnClick(); });
}

void TSusieForm::fillGrid(const TSPIs* plugins) {
  // A null plugins pointer gives no plug-in rows and no refused rows.
  const int n = plugins ? plugins->count() : 0;
  const int refused = plugins ? static_cast<int>(plugins->refused().size()) : 0;
  // Always a few empty rows below the list.
  PluginGrid->setRowCount(std::max(n + refused, 12) + 2);  // + the header row = max(n, 12) + 3
  // Only the file name is shown, without its folder.
  auto fileName = [](const std::string& path) {
    return QString::fromStdString(std::filesystem::path(path).filename().string());
  };
  for (int i = 0; i < n; ++i) {
    const TSPI& p = plugins->plugin(i);
    // A plug-in set aside shows that reason in the description column; only the first filter and
    // its description are shown, and empty lists leave the cell blank.
    const QString cells[] = {
        fileName(p.FileName()),
        QString::fromStdString(p.setAside() ? setAsideThisRunReason() : p.Description()),
        p.Filters().empty() ? QString() : QString::fromStdString(p.Filters().front()),
        p.FilterDescriptions().empty() ? QString()
                                       : QString::fromStdString(p.FilterDescriptions().front())};
    // The grid takes ownership of each item.
    for (int c = 0; c < 4; ++c) PluginGrid->setItem(i, c, new QTableWidgetItem(cells[c]));
  }
  // Files that are not used follow, greyed, with the reason where the description would be.
  for (int i = 0; i < refused; ++i) {
    // Refused rows start right after the n plug-in rows and fill only the name and reason columns;
    // the tool tip shows the full text a narrow column may cut.
    const TSPIs::Refused& r = plugins->refused()[static_cast<size_t>(i)];
    const QString cells[] = {fileName(r.path), QString::fromStdString(r.reason)};
    for (int c = 0; c < 2; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setForeground(Qt::gray);
      item->setToolTip(cells[c]);
      PluginGrid->setItem(n + i, c, item);
    }
  }
  // Each row, empty ones included, is set to the 16-pixel height.
  for (int r = 0; r < PluginGrid->rowCount(); ++r) PluginGrid->setRowHeight(r, kRowHeight);
  // The last row (an empty one) is selected and the list shown from the top, so that no
  // plug-in row is highlighted.
  PluginGrid->setCurrentCell(PluginGrid->rowCount() - 1, 0);
  PluginGrid->scrollToTop();
}

void TSusieForm::FolderBtnClick() {
  const MessageLines lines = {"「Lumika2」フォルダを開きます。",
                              "※フォルダ内のファイルを書き換えたりしないでください。",
                              "（書き換えると正常に動作しなくなることがあります）",
                              "",
                              "「Lumika2」フォルダ内に、ダウンロードした",
                              "「Susieプラグイン」ファイルをコピーすればＯＫです。"};
  // Only an answer of 1 goes on to open the folder.
  if (prompter_.AskYesNo(lines) != 1) return;
  // The trailing slash makes the path name the folder itself.
  openDocumentOrTell(platform_, prompter_, dataDir_ + "/");
}

void TSusieForm::HomePageBtnClick() {
  // No check that the page is there; the desktop's answer is not reported.
  platform_.openDocument(dataDir_ + "/Plugin.html");
}

void TSusieForm::showEvent(QShowEvent* event) {
  // The base class runs first; the scroll and focus are then set on the shown dialog.
  QDialog::showEvent(event);
  // Selecting the last row scrolled the grid down to it; the list is shown from the top.
  PluginGrid->scrollToTop();
  TojiruBtn->setFocus();
}

void TSusieForm::mousePressEvent(QMouseEvent* event) {
  // A click anywhere on the dialog's background returns the focus to the close button.
  QDialog::mousePressEvent(event);
  TojiruBtn->setFocus();
}

bool TSusieForm::eventFilter(QObject* watched, QEvent* event) {
  // Enter and Esc always close the dialog: the grid never keeps the focus.
  if (watched == PluginGrid && event->type() == QEvent::FocusIn)
    QMetaObject::invokeMethod(TojiruBtn, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
  return QDialog::eventFilter(watched, event);
}

void ShowSusieForm(const TSPIs* plugins, Platform& platform, Prompter& prompter,
                   const std::string& dataDir, QWidget* mainWindow) {
  // The main window is repainted before the modal loop starts and again after the dialog closes.
  if (mainWindow) mainWindow->repaint();
  // The dialog lives on the stack and is destroyed when this function returns.
  TSusieForm form(plugins, platform, prompter, dataDir, mainWindow);
  if (mainWindow) {
    const QRect r = mainWindow->geometry();
    // Without a main window the dialog keeps its default position.
    form.move(r.center() - QPoint(form.width() / 2, form.height() / 2));
  }
  form.exec();
  if (mainWindow) mainWindow->repaint();
}

}  // namespace lumika
