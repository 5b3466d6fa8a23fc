// The layout of the main window for the display size, and the captions that depend on it.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <QLayout>
#include <QPushButton>
#include <QTreeWidget>

#include "core/viewing/histogram.h"
#include "core/viewing/mode_captions.h"
#include "ui/frame/info_bar.h"
#include "ui/widgets/image_widget.h"
#include "ui/frame/main_frame.h"

#include "core/text/cp932.h"

namespace lumika {

namespace {

// Sets all four bounds of a control from the layout geometry, in its parent's coordinates.
void place(QWidget* w, const Bounds& b) { w->setGeometry(b.left, b.top, b.width, b.height); }

// Changes only the width and keeps the height. setLeft below likewise moves only the left edge and
// keeps the top. The layouts use these two helpers for controls whose other coordinates stay as
// designed.
void setWidth(QWidget* w, int width) { w->resize(width, w->height()); }

void setLeft(QWidget* w, int left) { w->move(left, w->y()); }

// A label that ends where its design ends but is wide enough for the widest text it shows
// (the design widths fit another font by a pixel or two).
void placeForWidest(QLabel* label, int designLeft, const QString& widest) {
  // The right edge stays fixed and the label grows leftwards. Example: designLeft 100 and width 40
  // give a right edge of 140; if "00/00/00" measures 44, the width becomes 45 and the left becomes
  // 95.
  const int designRight = designLeft + label->width();
  const int width = std::max(label->width(), label->fontMetrics().horizontalAdvance(widest) + 1);
  label->setGeometry(designRight - width, label->y(), width, label->height());
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void MainFrame::ApplyLayout() {
  HenshuLbl->setToolTip(QStringLiteral(
      "写真を表示すると、ここに表示倍率（原寸大サイズに対する倍率）がヒント表示されます。"));
  // Taken before display_ is replaced, so previousDisplayWidth() reports the size in force before
  // this call.
  previousDisplayWidth_ = display_.width;
  const AppSettings& s = session_.settings;
  display_ = ResolveDisplaySize(s.displaySize, s.customWidth, s.customHeight);
  // The custom-size item shows the resolved caption; nothing is renamed when the menus have no
  // such item.
  if (QAction* nini = menuAction("SizeNiniMenu")) nini->setText(qs(display_.sizeNiniCaption));
  checkDisplaySizeMenu();

  geometry_ = LayoutFor(display_);
  // Single-letter layouts show GashitsuModeSLbl instead of the whole quality panel. The captions
  // emptied here are filled again by UpdateModeCaptions further down.
  if (geometry_.singleLetterCaptions) {
    GashitsuModeSLbl->clear();
    GashitsuModeSLbl->show();
    GashitsuPnl->hide();
  } else {
    GashitsuModeLbl->clear();
    GashitsuModeSLbl->hide();
    KoukaLbl->clear();
    SharpLbl->clear();
    // In the 480 layout JoutaiLbl and RitsuLbl keep whatever text they already have.
    if (geometry_.kind != LayoutKind::k480) {
      JoutaiLbl->setText(QStringLiteral("【写真未表示】"));
      RitsuLbl->setText(QStringLiteral("   %"));
    }
    GashitsuPnl->show();
  }
  // Geometry comes before the captions, because UpdateDirectionCaption and fitFolderCaption
  // measure against the new panel widths.
  applyGeometry();

  // The view is emptied; on a first run it stays empty until the first activation.
  ViewImg->clearPicture();
  // On a first run the view is neither repainted nor announced as emptied, and the histogram is
  // left as it is.
  if (!session_.firstRun) {
    ViewImg->pictureChanged();
    emit viewEmptied();
    ClearHistogram();
  }
  // The render target always takes the new display size, grey, even when nothing is repainted yet.
  viewPicture_.resize(display_.width, display_.height);
  viewPicture_.fill({128, 128, 128});
  ViewImg->update();

  UpdateFolderCaptions();
  UpdateModeCaptions();
  UpdateDirectionCaption();
  // A larger display size may have pushed the window off the screen.
  if (isVisible()) placeOnScreen(currentPos());
  repaint();
  // Only a displayed photo needs rendering again; otherwise the grey view stays.
  if (session_.displayed.shown()) emit layoutChanged();
}

void MainFrame::applyGeometry() {
  const LayoutGeometry& g = geometry_;
  // The client's fixed size is set first and the layout activated, so the window takes its new
  // size before the panels are placed in it.
  client_->setFixedSize(g.clientWidth, g.clientHeight);
  if (layout()) layout()->activate();

  place(HenshuPnl, g.henshuPnl);
  place(HenshuLblPnl, g.henshuLblPnl);
  place(HenshuLbl, g.henshuLbl);
  place(TurnLeftBtn, g.turnLeftBtn);
  place(TurnRightBtn, g.turnRightBtn);
  place(WideChk, g.wideChk);
  place(WideLbl, g.wideLbl);
  place(SaveBtn, g.saveBtn);
  place(HenshuMigiPnl, g.henshuMigiPnl);
  place(HenshuShitaPnl, g.henshuShitaPnl);

  place(FolderPnl, g.folderPnl);
  place(FolderShitaPnl, g.folderShitaPnl);
  place(FolderMigiPnl, g.folderMigiPnl);
  place(SubFolderPnl, g.subFolderPnl);
  place(ExplorerBtn, g.explorerBtn);
  place(OpenBtn, g.openBtn);
  place(OkiniBtn, g.okiniBtn);
  ExplorerBtn->setText(qs(g.explorerCaption));
  OpenBtn->setText(qs(g.openCaption));
  OkiniBtn->setText(qs(g.okiniCaption));
  setWidth(FolderLblPnl, g.folderLblPnlWidth);
  for (QPushButton* b : FolderBtn) setLeft(b, g.folderBtnLeft);
  setWidth(SubFolderUePnl, g.subFolderUePnlWidth);
  FolderTree->resize(g.folderTreeWidth, g.folderTreeHeight);

  place(HistgramPnl, g.histgramPnl);
  setWidth(HistgramLblPnl, g.histgramLblPnlWidth);
  setLeft(HistDaiPnl, HistDaiPnlLeft(g.histgramPnl.width, HistDaiPnl->width()));
  // The quality panel is positioned only in layouts that show it; otherwise it keeps its last
  // bounds while hidden.
  if (g.gashitsuShown) place(GashitsuPnl, g.gashitsuPnl);

  place(ExifPnl, g.exifPnl);
  setWidth(ExifLblPnl, g.exifLblPnlWidth);
  placeForWidest(HidukeLbl, g.hidukeLblLeft, QStringLiteral("00/00/00"));
  placeForWidest(TimeLbl, g.timeLblLeft, QStringLiteral("00:00:00"));
  infoBar_->placeFileName();
  infoBar_->placeFileSize();
  place(SideBouPnl, g.sideBouPnl);

  // The view is placed last, over the area the layout leaves for the photo.
  place(ViewImg, g.viewImg);
}

void MainFrame::UpdateModeCaptions() {
  const AppSettings& s = session_.settings;
  const ModeCaptions c =
      modeCaptions(geometry_.singleLetterCaptions, s.qualityMode, s.colourEffect, s.sharpness);
  // In single-letter mode only the letter label changes; the full-size labels keep their emptied
  // text.
  if (c.singleLetter) {
    GashitsuModeSLbl->setText(qs(c.letter.text));
    setLeft(GashitsuModeSLbl, c.letter.left);
    return;
  }
  GashitsuModeLbl->setText(qs(c.quality));
  // The effect and sharpness captions share one colour chosen by modeCaptions.
  for (QLabel* l : {SharpLbl, KoukaLbl}) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(c.colour.r, c.colour.g, c.colour.b));
    l->setPalette(pal);
  }
  KoukaLbl->setText(qs(c.effect));
  SharpLbl->setText(qs(c.sharpness));
}

FolderCaption MainFrame::fitFolderCaption(const std::string& path, int width) const {
  // Measures with the first folder label's font, and passes the measuring function to
  // FitFolderCaption, which splits the path into two lines.
  const QFontMetrics metrics(FolderLbl[0]->font());
  return FitFolderCaption(path, FolderCaptionLineWidth(width, FolderPnl->width()), session_.folders,
                          [&metrics](const std::string& text) {
                            return metrics.horizontalAdvance(QString::fromStdString(text));
                          });
}

void MainFrame::UpdateFolderCaptions() {
  for (int k = 0; k < 3; ++k) {
    const std::string& path = session_.settings.folder[k];
    const FolderCaption caption = fitFolderCaption(path, 0);
    FolderLbl[k]->setText(qs(caption.line1));
    FolderLblB[k]->setText(qs(caption.line2));
    // A second line of one space moves the first line down one pixel from its design top. Example:
    // a design top of 20 becomes 21. Starting from the top stored in the constructor keeps
    // repeated calls from drifting.
    const int top = folderLblDesignTop_[k] + (caption.line2 == " " ? 1 : 0);
    FolderLbl[k]->move(FolderLbl[k]->x(), top);
    FolderLbl[k]->setToolTip(qs(displayText(path)));
    FolderLblB[k]->setToolTip(qs(displayText(path)));
  }
}

void MainFrame::UpdateDirectionCaption() {
  const int direction = session_.settings.stripDirection;
  NarabikaeLbl->setText(QString::fromUtf8(NarabikaeCaption(direction)));
  // The left position depends on both the panel width and the direction, so it is recomputed
  // whenever either changes.
  setLeft(NarabikaeLbl, NarabikaeLblLeft(FolderLblPnl->width(), direction));
}

void MainFrame::checkDisplaySizeMenu() {
  // A custom size always checks SizeNiniMenu, whatever its code. Codes 1, 2, 3 and 8 check their
  // own items, and any other code also falls to SizeNiniMenu.
  switch (display_.custom ? 0 : display_.code) {
    case 1:
      menus_.check("Size480Menu");
      break;
    case 2:
      menus_.check("Size640Menu");
      break;
    case 3:
      menus_.check("Size800Menu");
      break;
    case 8:
      menus_.check("Size1024Menu");
      break;
    default:
      menus_.check("SizeNiniMenu");
  }
}

void MainFrame::checkQualityMenu(int mode) {
  menus_.check(mode == 0 ? "KougashitsuMenu" : "KousokuMenu");
}

void MainFrame::checkEffectMenu(int effect) {
  menus_.check(effect == 1   ? "GChromaMenu"
               : effect == 2 ? "GSepiaMenu"
               : effect == 3 ? "GWhiteBlackMenu"
                             : "GNormalMenu");
}

void MainFrame::checkSharpnessMenu(int level) {
  // Any level not listed below, including 0, checks SPNashiMenu.
  const char* item = "SPNashiMenu";
  switch (level) {
    case 4:
      item = "SPKanariMenu";
      break;
    case 6:
      item = "SPDaibuMenu";
      break;
    case 8:
      item = "SPTsuyomeMenu";
      break;
    case 10:
      item = "SPYayaMenu";
      break;
    case 12:
      item = "SPChuuMenu";
      break;
    case 16:
      item = "SPYowameMenu";
      break;
  }
  menus_.check(item);
}

void MainFrame::checkHistogramMenu(int mode) {
  menus_.check(mode == 0 ? "HistgramHandMenu" : "HistgramAutoMenu");
}

void MainFrame::checkMenusFromSettings() {
  const AppSettings& s = session_.settings;
  checkDisplaySizeMenu();
  // Sort mode 2 checks TimeMenu and 3 checks ExifMenu; every other value checks FNameMenu.
  menus_.check(s.sortMode == 2 ? "TimeMenu" : s.sortMode == 3 ? "ExifMenu" : "FNameMenu");
  checkQualityMenu(s.qualityMode);
  checkHistogramMenu(s.histogramMode);
  checkSharpnessMenu(s.sharpness);
  checkEffectMenu(s.colourEffect);
  // Only -1 checks NarabiRightMenu; any other direction checks NarabiLeftMenu.
  menus_.check(s.stripDirection == -1 ? "NarabiRightMenu" : "NarabiLeftMenu");
  checkPanoramaMenu(session_.panoramaMode);
  UpdateDirectionCaption();
}

void MainFrame::checkPanoramaMenu(int mode) {
  static const char* const kItems[] = {"NoPanoramicMenu", "PanoramicMenu", "PanoramicRLMenu",
                                       "Panoramic4Menu"};
  // Modes outside 1..3 fall back to item 0, so the index always stays inside the four-item array.
  menus_.check(kItems[mode >= 1 && mode <= 3 ? mode : 0]);
}

}  // namespace lumika
