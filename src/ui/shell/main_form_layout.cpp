// The layout of the main window for the display size, and the captions that depend on it.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTreeWidget>

#include "core/shell/mode_caption_texts.h"
#include "ui/shell/image_widget.h"
#include "ui/shell/main_form.h"

namespace lumika {

namespace {

// place sets all four bounds. setWidth and setLeft each change a single dimension and keep the
// rest of the current geometry.
void place(QWidget* w, const Bounds& b) { w->setGeometry(b.left, b.top, b.width, b.height); }

void setWidth(QWidget* w, int width) { w->resize(width, w->height()); }

void setLeft(QWidget* w, int left) { w->move(left, w->y()); }

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void TMainForm::ApplyLayout() {
  HenshuLbl->setToolTip(QStringLiteral(
      "写真を表示すると、ここに表示倍率（原寸大サイズに対する倍率）がヒント表示されます。"));
  // Saved before display_ is replaced, so it holds the width of the layout being left.
  previousDisplayWidth_ = display_.width;
  const AppSettings& s = session_.settings;
  display_ = ResolveDisplaySize(s.displaySize, s.customWidth, s.customHeight);
  if (QAction* nini = menuAction("SizeNiniMenu")) nini->setText(qs(display_.sizeNiniCaption));
  // Must follow the resolve, because the check is chosen from the new display_.
  checkDisplaySizeMenu();

  geometry_ = LayoutFor(display_);
  // With single-letter captions, only GashitsuModeSLbl shows the quality and the whole GashitsuPnl
  // is hidden. Otherwise the full captions are cleared, and on every layout except k480 the state
  // and ratio labels get their placeholders.
  if (geometry_.singleLetterCaptions) {
    GashitsuModeSLbl->clear();
    GashitsuModeSLbl->show();
    GashitsuPnl->hide();
  } else {
    GashitsuModeLbl->clear();
    GashitsuModeSLbl->hide();
    KoukaLbl->clear();
    SharpLbl->clear();
    if (geometry_.kind != LayoutKind::k480) {
      JoutaiLbl->setText(QStringLiteral("【写真未表示】"));
      RitsuLbl->setText(QStringLiteral("   %"));
    }
    GashitsuPnl->show();
  }
  // Runs after the show and hide above; GashitsuPnl is placed only when the geometry says it is
  // shown.
  applyGeometry();

  // The view is emptied; on a first run it stays empty until the first activation.
  ViewImg->clearPicture();
  // On a first run, the picture-changed notice, the comment hiding and the histogram clear are
  // skipped. The picture is still resized and greyed below.
  if (!session_.firstRun) {
    ViewImg->pictureChanged();
    if (onHideComments) onHideComments();
    ClearHistogram();
  }
  // The backing picture takes the new display size and is filled with grey 128 until a photo is
  // drawn.
  viewPicture_.resize(display_.width, display_.height);
  viewPicture_.fill({128, 128, 128});
  ViewImg->update();

  UpdateFolderCaptions();
  UpdateModeCaptions();
  UpdateDirectionCaption();
  repaint();
  // Listeners hear of the new layout only when a photo is displayed and a handler is set.
  if (session_.displayed.shown() && onLayoutChanged) onLayoutChanged();
}

void TMainForm::applyGeometry() {
  const LayoutGeometry& g = geometry_;
  // The client size is fixed and the layout activated first, so the window, whose size follows its
  // layout, takes the new size before the children are placed.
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
  // Every folder button gets the same left; only their tops stay as designed.
  for (QPushButton* b : FolderBtn) setLeft(b, g.folderBtnLeft);
  setWidth(SubFolderUePnl, g.subFolderUePnlWidth);
  FolderTree->resize(g.folderTreeWidth, g.folderTreeHeight);

  place(HistgramPnl, g.histgramPnl);
  setWidth(HistgramLblPnl, g.histgramLblPnlWidth);
  // The left comes from the histogram panel's new width and this panel's current width.
  setLeft(HistDaiPnl, HistDaiPnlLeft(g.histgramPnl.width, HistDaiPnl->width()));
  if (g.gashitsuShown) place(GashitsuPnl, g.gashitsuPnl);

  place(ExifPnl, g.exifPnl);
  setWidth(ExifLblPnl, g.exifLblPnlWidth);
  setLeft(HidukeLbl, g.hidukeLblLeft);
  setLeft(TimeLbl, g.timeLblLeft);
  placeFileNameLbl();
  placeFileSizeLbl();
  place(SideBouPnl, g.sideBouPnl);

  place(ViewImg, g.viewImg);
}

void TMainForm::placeFileNameLbl() {
  // The width depends on the Exif panel width and on whether a date is shown, so it changes when
  // HidukeLbl gains or loses text.
  setWidth(FileNameLbl, FileNameLblWidth(ExifPnl->width(), !HidukeLbl->text().isEmpty()));
}

void TMainForm::placeFileSizeLbl() {
  // The label's width fits its text first, its height is forced to 12, and then its left is worked
  // out from that fitted width.
  FileSizeLbl->adjustSize();
  FileSizeLbl->resize(FileSizeLbl->width(), 12);
  setLeft(FileSizeLbl, FileSizeLblLeft(ExifPnl->width(), FileSizeLbl->width()));
}

void TMainForm::UpdateModeCaptions() {
  const AppSettings& s = session_.settings;
  // Only qualityMode 0 counts as high quality; any other value takes the other captions and
  // colours.
  const bool highQuality = s.qualityMode == 0;
  if (geometry_.singleLetterCaptions) {
    const QualityLetter letter = QualityLetterCaption(highQuality);
    GashitsuModeSLbl->setText(QString::fromUtf8(letter.text));
    // In the single-letter layout, only the letter and its left change; the effect and sharpness
    // labels are left as they are.
    setLeft(GashitsuModeSLbl, letter.left);
    return;
  }
  GashitsuModeLbl->setText(QString::fromUtf8(QualityCaption(highQuality)));
  // The sharpness and effect captions are white in high quality and grey (128) otherwise.
  const QColor textColour = highQuality ? QColor(Qt::white) : QColor(128, 128, 128);
  for (QLabel* l : {SharpLbl, KoukaLbl}) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, textColour);
    l->setPalette(pal);
  }
  KoukaLbl->setText(QString::fromUtf8(EffectCaption(s.colourEffect)));
  SharpLbl->setText(QString::fromUtf8(SharpnessCaption(s.sharpness)));
}

FolderCaption TMainForm::fitFolderCaption(const std::string& path, int width) const {
  // Text is measured in the first folder label's font, so the fit for all three folders assumes
  // that font.
  const QFontMetrics metrics(FolderLbl[0]->font());
  return FitFolderCaption(path, FolderCaptionLineWidth(width, FolderPnl->width()), session_.folders,
                          [&metrics](const std::string& text) {
                            return metrics.horizontalAdvance(QString::fromStdString(text));
                          });
}

void TMainForm::UpdateFolderCaptions() {
  for (int k = 0; k < 3; ++k) {
    const std::string& path = session_.settings.folder[k];
    const FolderCaption caption = fitFolderCaption(path, 0);
    FolderLbl[k]->setText(qs(caption.line1));
    FolderLblB[k]->setText(qs(caption.line2));
    // When the second line is a single space, the first line drops one pixel below its design top;
    // for example, a top of 10 becomes 11.
    const int top = folderLblDesignTop_[k] + (caption.line2 == " " ? 1 : 0);
    FolderLbl[k]->move(FolderLbl[k]->x(), top);
    FolderLbl[k]->setToolTip(qs(path));
    FolderLblB[k]->setToolTip(qs(path));
  }
}

void TMainForm::UpdateDirectionCaption() {
  const int direction = session_.settings.stripDirection;
  NarabikaeLbl->setText(QString::fromUtf8(NarabikaeCaption(direction)));
  setLeft(NarabikaeLbl, NarabikaeLblLeft(FolderLblPnl->width(), direction));
}

void TMainForm::checkDisplaySizeMenu() {
  // A custom size maps to 0 and lands in the default case, as does any code other than 1, 2, 3 or
  // 8; both check SizeNiniMenu.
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

void TMainForm::checkMenusFromSettings() {
  const AppSettings& s = session_.settings;
  checkDisplaySizeMenu();
  // sortMode 2 checks the file-time item, 3 the Exif item, and any other value the file-name item.
  menus_.check(s.sortMode == 2 ? "TimeMenu" : s.sortMode == 3 ? "ExifMenu" : "FNameMenu");
  menus_.check(s.qualityMode == 0 ? "KougashitsuMenu" : "KousokuMenu");
  menus_.check(s.histogramMode == 0 ? "HistgramHandMenu" : "HistgramAutoMenu");
  // Any sharpness value not listed below, 0 included, checks SPNashiMenu.
  const char* sharp = "SPNashiMenu";
  switch (s.sharpness) {
    case 4:
      sharp = "SPKanariMenu";
      break;
    case 6:
      sharp = "SPDaibuMenu";
      break;
    case 8:
      sharp = "SPTsuyomeMenu";
      break;
    case 10:
      sharp = "SPYayaMenu";
      break;
    case 12:
      sharp = "SPChuuMenu";
      break;
    case 16:
      sharp = "SPYowameMenu";
      break;
  }
  menus_.check(sharp);
  // colourEffect 1 to 3 pick the three effects; any other value checks the normal item.
  menus_.check(s.colourEffect == 1   ? "GChromaMenu"
               : s.colourEffect == 2 ? "GSepiaMenu"
               : s.colourEffect == 3 ? "GWhiteBlackMenu"
                                     : "GNormalMenu");
  // Only −1 checks the right-hand item; every other direction checks the left.
  menus_.check(s.stripDirection == -1 ? "NarabiRightMenu" : "NarabiLeftMenu");
  UpdateDirectionCaption();
}

}  // namespace lumika
