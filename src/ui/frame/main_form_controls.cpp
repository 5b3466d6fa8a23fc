/*
 * Builds the main window's fixed controls from the kControls table, or finds them again by object
 * name in an existing window, and fills the named fields of MainFormControls. createControls makes
 * each widget under its parent, sets its name, geometry and visibility, and records it in byName_.
 * findControls then casts each recorded name to its field's type. The eight strip thumbnails are
 * made after the table, copying the hidden ThumbImg0 template. lookUp instead fills byName_ from a
 * window's children, keeping the first widget found for each name.
 */
#include "ui/frame/main_form_controls.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "ui/widgets/image_widget.h"

namespace lumika {

namespace {

// Chooses the widget class and the styling that makeControl gives a row.
enum class Kind { Panel, Title, Line, Label, DarkLabel, Button, Radio, Check, Image, Tree };
// None leaves the widget's palette untouched; the other values name fixed colours in colourOf.
enum class Fill { None, Green, PaleYellow, Silver, Grey, Black, White };

// One row of the layout table. The geometry is relative to the parent widget, and the caption is
// UTF-8.
struct ControlDef {
  const char* name;
  const char* parent;  // "" = the client area
  Kind kind;
  int left, top, width, height;
  const char* caption = "";
  Fill fill = Fill::None;
  // Only ThumbImg0, NameImg and GashitsuModeSLbl start hidden.
  bool visible = true;
};

// Places of the 800x600 layout. ApplyLayout moves what differs between the layouts; the rest
// keeps these places in every layout. Parents come before their children.
// clang-format off
const ControlDef kControls[] = {
    {"ViewImg", "", Kind::Image, 214, 71, 800, 600},

    {"ThumbPnl", "", Kind::Panel, 1, 1, 725, 69, "", Fill::Grey},
    {"ThumbImg0", "ThumbPnl", Kind::Image, 25, 5, 80, 60, "", Fill::None, false},
    {"SelImg", "ThumbPnl", Kind::Image, 278, 3, 84, 64},
    {"ThumbTopBtn", "ThumbPnl", Kind::Button, 2, 5, 21, 18, "≪"},
    {"ThumbLeftBtn", "ThumbPnl", Kind::Button, 2, 25, 21, 40, "←"},
    {"ThumbEndBtn", "ThumbPnl", Kind::Button, 702, 5, 21, 18, "≫"},
    {"ThumbRightBtn", "ThumbPnl", Kind::Button, 702, 25, 21, 40, "→"},
    {"NameImg", "ThumbPnl", Kind::Image, 27, 7, 100, 15, "", Fill::None, false},

    {"FolderPnl", "", Kind::Panel, 1, 72, 211, 390, "", Fill::Green},
    {"FolderLblPnl", "FolderPnl", Kind::Title, 2, 2, 207, 18, "写真のあるフォルダ"},
    {"NarabikaeLbl", "FolderLblPnl", Kind::DarkLabel, 194, 3, 12, 12, "Ｌ"},
    {"FolderRadio1", "FolderPnl", Kind::Radio, 4, 28, 14, 14},
    {"FolderLbl1", "FolderPnl", Kind::Label, 20, 24, 162, 12},
    {"FolderLbl1B", "FolderPnl", Kind::Label, 20, 37, 162, 12},
    {"FolderBtn1", "FolderPnl", Kind::Button, 183, 25, 24, 22, "…"},
    {"FolderRadio2", "FolderPnl", Kind::Radio, 4, 56, 14, 14},
    {"FolderLbl2", "FolderPnl", Kind::Label, 20, 52, 162, 12},
    {"FolderLbl2B", "FolderPnl", Kind::Label, 20, 65, 162, 12},
    {"FolderBtn2", "FolderPnl", Kind::Button, 183, 53, 24, 22, "…"},
    {"FolderRadio3", "FolderPnl", Kind::Radio, 4, 84, 14, 14},
    {"FolderLbl3", "FolderPnl", Kind::Label, 20, 80, 162, 12},
    {"FolderLbl3B", "FolderPnl", Kind::Label, 20, 93, 162, 12},
    {"FolderBtn3", "FolderPnl", Kind::Button, 183, 81, 24, 22, "…"},
    {"SubFolderPnl", "FolderPnl", Kind::Panel, 4, 110, 203, 251, "", Fill::Silver},
    {"SubFolderUePnl", "SubFolderPnl", Kind::Panel, 3, 3, 197, 6, "", Fill::White},
    {"FolderTree", "SubFolderPnl", Kind::Tree, 3, 9, 197, 239},
    {"ExplorerBtn", "FolderPnl", Kind::Button, 4, 364, 65, 22, "ﾏｲｺﾝﾋﾟｭｰﾀ"},
    {"OpenBtn", "FolderPnl", Kind::Button, 70, 364, 74, 22, "上記以外から"},
    {"OkiniBtn", "FolderPnl", Kind::Button, 145, 364, 63, 22, "お気に入り"},
    {"FolderShitaPnl", "FolderPnl", Kind::Line, 0, 390, 211, 1},
    {"FolderMigiPnl", "", Kind::Line, 211, 72, 1, 390},

    {"HenshuPnl", "", Kind::Panel, 728, 1, 149, 68, "", Fill::Green},
    {"HenshuLblPnl", "HenshuPnl", Kind::Title, 2, 2, 145, 18},
    {"HenshuLbl", "HenshuLblPnl", Kind::DarkLabel, 61, 3, 24, 12, "編集"},
    {"TurnLeftBtn", "HenshuPnl", Kind::Button, 3, 24, 28, 20, "左回"},
    {"TurnRightBtn", "HenshuPnl", Kind::Button, 32, 24, 28, 20, "右回"},
    {"WideChk", "HenshuPnl", Kind::Check, 3, 46, 14, 17},
    {"WideLbl", "HenshuPnl", Kind::Label, 17, 50, 10, 12, "W"},
    {"SaveBtn", "HenshuPnl", Kind::Button, 30, 46, 30, 19, "保存"},
    {"JoutaiLbl", "HenshuPnl", Kind::Label, 64, 26, 83, 12},
    {"Label1", "HenshuPnl", Kind::Label, 64, 49, 22, 12, "倍率"},
    {"RitsuLbl", "HenshuPnl", Kind::Label, 86, 49, 31, 12},
    {"ZoomKaijoBtn", "HenshuPnl", Kind::Button, 117, 46, 29, 19, "解除"},
    {"HenshuMigiPnl", "HenshuPnl", Kind::Line, 148, 0, 1, 68},
    {"HenshuShitaPnl", "HenshuPnl", Kind::Line, 0, 67, 149, 1},

    {"HistgramPnl", "", Kind::Panel, 1, 461, 144, 94, "", Fill::Green},
    {"HistgramLblPnl", "HistgramPnl", Kind::Title, 2, 2, 140, 18, "ヒストグラム"},
    {"GashitsuModeSLbl", "HistgramLblPnl", Kind::DarkLabel, 129, 3, 10, 12, "", Fill::None, false},
    {"HistDaiPnl", "HistgramPnl", Kind::Panel, 6, 26, 132, 61, "", Fill::Black},
    {"HistgramImg", "HistDaiPnl", Kind::Image, 2, 2, 128, 50},
    {"HistgramImg2", "HistDaiPnl", Kind::Image, 2, 54, 128, 5},

    {"GashitsuPnl", "", Kind::Panel, 144, 461, 68, 94, "", Fill::Green},
    {"Panel2", "GashitsuPnl", Kind::Title, 2, 2, 64, 18, "画質モード"},
    {"GashitsuModeLbl", "GashitsuPnl", Kind::Label, 2, 23, 64, 12},
    {"KoukaLbl2", "GashitsuPnl", Kind::Label, 2, 38, 64, 12, "画質効果"},
    {"KoukaLbl", "GashitsuPnl", Kind::Label, 2, 51, 64, 12},
    {"SharpLbl2", "GashitsuPnl", Kind::Label, 2, 65, 64, 12, "シャープ"},
    {"SharpLbl", "GashitsuPnl", Kind::Label, 2, 78, 64, 12},
    {"GashitsuMigiPnl", "GashitsuPnl", Kind::Line, 67, 0, 1, 94},
    {"GashitsuShitaPnl", "GashitsuPnl", Kind::Line, 0, 93, 68, 1},

    {"ExifPnl", "", Kind::Panel, 1, 554, 211, 117, "", Fill::Green},
    {"ExifLblPnl", "ExifPnl", Kind::Title, 2, 2, 207, 18, "写真の情報"},
    {"FileNameLbl", "ExifPnl", Kind::Label, 2, 22, 209, 12},
    {"HidukeLbl", "ExifPnl", Kind::Label, 152, 22, 58, 12},
    {"SizeLbl", "ExifPnl", Kind::Label, 2, 35, 150, 12},
    {"TimeLbl", "ExifPnl", Kind::Label, 159, 35, 51, 12},
    {"ExtNameLbl", "ExifPnl", Kind::Label, 2, 48, 100, 12},
    {"FileSizeLbl", "ExifPnl", Kind::Label, 150, 48, 60, 12},
    {"MakerLbl", "ExifPnl", Kind::Label, 2, 61, 207, 12},
    {"CameraLbl", "ExifPnl", Kind::Label, 2, 74, 207, 12},
    {"SatsueiLbl", "ExifPnl", Kind::Label, 2, 87, 193, 12},
    {"StrobeLbl", "ExifPnl", Kind::Label, 195, 87, 14, 12},
    {"SatsueiLbl2", "ExifPnl", Kind::Label, 2, 100, 207, 12},
    {"ExifShitaPnl", "ExifPnl", Kind::Line, 0, 116, 211, 1},

    {"SideBouPnl", "", Kind::Line, 211, 461, 1, 210},
    // The focus sink lies outside the visible area.
    {"DummyBtn", "", Kind::Button, -40, -40, 20, 20},
};
// clang-format on

QColor colourOf(Fill fill) {
  // None gives an invalid QColor. Panels test for None before painting, and the other kinds paint
  // only fixed fills.
  switch (fill) {
    case Fill::Green:
      return QColor(0, 128, 0);
    case Fill::PaleYellow:
      return QColor(255, 255, 144);
    case Fill::Silver:
      return QColor(192, 192, 192);
    case Fill::Grey:
      return QColor(128, 128, 128);
    case Fill::Black:
      return QColor(0, 0, 0);
    case Fill::White:
      return QColor(255, 255, 255);
    case Fill::None:
      break;
  }
  return QColor();
}

// Both Window and Base are set, so plain widgets and the tree's viewport fill with the colour.
// autoFill is needed for a plain QWidget to paint its background at all.
void paintBackground(QWidget* w, QColor colour) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, colour);
  pal.setColor(QPalette::Base, colour);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

// WindowText colours a label's text, and Text colours text in item views and indicators.
void setTextColour(QWidget* w, QColor colour) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, colour);
  pal.setColor(QPalette::Text, colour);
  w->setPalette(pal);
}

// Radio buttons and check boxes show a white indicator on the green panels.
void paintIndicator(QWidget* w) {
  QPalette pal = w->palette();
  // Base is the inside of the indicator, and Window is the panels' green around it.
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Window, QColor(0, 128, 0));
  pal.setColor(QPalette::Text, Qt::black);
  w->setPalette(pal);
}

// The parent is the widget named in the row's parent column, or the client area. nullptr is
// returned only for a Kind not in the switch.
QWidget* makeControl(const ControlDef& d, QWidget* parent) {
  const QString caption = QString::fromUtf8(d.caption);
  switch (d.kind) {
    case Kind::Panel: {
      auto* w = new QWidget(parent);
      if (d.fill != Fill::None) paintBackground(w, colourOf(d.fill));
      return w;
    }
    // A Title is the centred, pale-yellow heading strip of a panel, with black text.
    case Kind::Title: {
      auto* l = new QLabel(caption, parent);
      l->setAlignment(Qt::AlignCenter);
      paintBackground(l, colourOf(Fill::PaleYellow));
      setTextColour(l, Qt::black);
      return l;
    }
    // A Line is a silver strip, 1 pixel wide or high in the table, drawn along a panel's edge.
    case Kind::Line: {
      auto* w = new QWidget(parent);
      paintBackground(w, colourOf(Fill::Silver));
      return w;
    }
    case Kind::Label:
    case Kind::DarkLabel: {
      auto* l = new QLabel(caption, parent);
      l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      // Labels are white on the green panels. DarkLabel is black, and every DarkLabel in the table
      // sits on a pale-yellow Title: NarabikaeLbl, HenshuLbl and GashitsuModeSLbl.
      setTextColour(l, d.kind == Kind::Label ? Qt::white : Qt::black);
      return l;
    }
    case Kind::Button: {
      auto* b = new QPushButton(caption, parent);
      // Buttons take no keyboard focus, so keys keep going to the focus sink. createControls gives
      // DummyBtn its focus back afterwards.
      b->setFocusPolicy(Qt::NoFocus);
      return b;
    }
    case Kind::Radio: {
      auto* r = new QRadioButton(parent);
      // Radios and checks take no focus either, and get the white indicator on green.
      paintIndicator(r);
      r->setFocusPolicy(Qt::NoFocus);
      return r;
    }
    case Kind::Check: {
      auto* c = new QCheckBox(parent);
      paintIndicator(c);
      c->setFocusPolicy(Qt::NoFocus);
      return c;
    }
    case Kind::Image:
      return new TImage(parent);
    case Kind::Tree: {
      // The folder tree has no header, no frame and no in-place editing, and is filled white.
      auto* t = new QTreeWidget(parent);
      t->setHeaderHidden(true);
      t->setFrameShape(QFrame::NoFrame);
      t->setEditTriggers(QAbstractItemView::NoEditTriggers);
      paintBackground(t, colourOf(Fill::White));
      return t;
    }
  }
  return nullptr;
}

}  // namespace

void MainFormControls::findControls() {
  // T is deduced from the field. qobject_cast gives null when the name is missing or has another
  // type, and Q_ASSERT stops on that in debug builds only.
  auto get = [this]<class T>(T*& field, const char* name) {
    field = qobject_cast<T*>(byName_.value(QString::fromUtf8(name)));
    Q_ASSERT(field);
  };
  get(ViewImg, "ViewImg");
  get(ThumbPnl, "ThumbPnl");
  get(ThumbImg0, "ThumbImg0");
  get(SelImg, "SelImg");
  get(NameImg, "NameImg");
  get(ThumbLeftBtn, "ThumbLeftBtn");
  get(ThumbRightBtn, "ThumbRightBtn");
  get(ThumbTopBtn, "ThumbTopBtn");
  get(ThumbEndBtn, "ThumbEndBtn");
  get(FolderPnl, "FolderPnl");
  get(FolderLblPnl, "FolderLblPnl");
  get(NarabikaeLbl, "NarabikaeLbl");
  // k from 0 to 2 reads the names with suffixes 1 to 3; for example, k = 1 reads FolderRadio2 and
  // FolderLbl2B.
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    get(FolderRadio[k], ("FolderRadio" + n).c_str());
    get(FolderLbl[k], ("FolderLbl" + n).c_str());
    get(FolderLblB[k], ("FolderLbl" + n + "B").c_str());
    get(FolderBtn[k], ("FolderBtn" + n).c_str());
  }
  get(SubFolderPnl, "SubFolderPnl");
  get(SubFolderUePnl, "SubFolderUePnl");
  get(FolderTree, "FolderTree");
  get(ExplorerBtn, "ExplorerBtn");
  get(OpenBtn, "OpenBtn");
  get(OkiniBtn, "OkiniBtn");
  get(FolderShitaPnl, "FolderShitaPnl");
  get(FolderMigiPnl, "FolderMigiPnl");
  get(HenshuPnl, "HenshuPnl");
  get(HenshuLblPnl, "HenshuLblPnl");
  get(HenshuLbl, "HenshuLbl");
  get(TurnLeftBtn, "TurnLeftBtn");
  get(TurnRightBtn, "TurnRightBtn");
  get(SaveBtn, "SaveBtn");
  get(ZoomKaijoBtn, "ZoomKaijoBtn");
  get(WideChk, "WideChk");
  get(WideLbl, "WideLbl");
  get(JoutaiLbl, "JoutaiLbl");
  get(RitsuLbl, "RitsuLbl");
  get(Label1, "Label1");
  get(HenshuMigiPnl, "HenshuMigiPnl");
  get(HenshuShitaPnl, "HenshuShitaPnl");
  get(HistgramPnl, "HistgramPnl");
  get(HistgramLblPnl, "HistgramLblPnl");
  get(GashitsuModeSLbl, "GashitsuModeSLbl");
  get(HistDaiPnl, "HistDaiPnl");
  get(HistgramImg, "HistgramImg");
  get(HistgramImg2, "HistgramImg2");
  get(GashitsuPnl, "GashitsuPnl");
  get(Panel2, "Panel2");
  get(GashitsuModeLbl, "GashitsuModeLbl");
  get(KoukaLbl2, "KoukaLbl2");
  get(KoukaLbl, "KoukaLbl");
  get(SharpLbl2, "SharpLbl2");
  get(SharpLbl, "SharpLbl");
  get(GashitsuMigiPnl, "GashitsuMigiPnl");
  get(GashitsuShitaPnl, "GashitsuShitaPnl");
  get(ExifPnl, "ExifPnl");
  get(ExifLblPnl, "ExifLblPnl");
  get(FileNameLbl, "FileNameLbl");
  get(HidukeLbl, "HidukeLbl");
  get(TimeLbl, "TimeLbl");
  get(SizeLbl, "SizeLbl");
  get(CameraLbl, "CameraLbl");
  get(MakerLbl, "MakerLbl");
  get(SatsueiLbl, "SatsueiLbl");
  get(StrobeLbl, "StrobeLbl");
  get(SatsueiLbl2, "SatsueiLbl2");
  get(ExtNameLbl, "ExtNameLbl");
  get(FileSizeLbl, "FileSizeLbl");
  get(ExifShitaPnl, "ExifShitaPnl");
  get(SideBouPnl, "SideBouPnl");
  get(DummyBtn, "DummyBtn");
  // No assert here: when called from createControls the eight images do not exist yet, so these
  // fields get null and are set by the loop that creates them. In lookUp they are found by name.
  for (int i = 1; i <= 8; ++i)
    ThumbImg[static_cast<size_t>(i - 1)] =
        qobject_cast<TImage*>(byName_.value(QStringLiteral("ThumbImg%1").arg(i)));
}

// findChildren searches recursively. When two widgets share a name, the first one found is kept.
MainFormControls MainFormControls::lookUp(const QWidget& window) {
  MainFormControls c;
  for (QWidget* w : window.findChildren<QWidget*>())
    if (!w->objectName().isEmpty() && !c.byName_.contains(w->objectName()))
      c.byName_.insert(w->objectName(), w);
  c.findControls();
  return c;
}

// Depends on the table listing parents before their children. A parent not yet made would give
// nullptr, and the widget would be created without a parent.
void MainFormControls::createControls(QWidget* client) {
  for (const ControlDef& d : kControls) {
    const QString parentName = QString::fromUtf8(d.parent);
    QWidget* parent = parentName.isEmpty() ? client : byName_.value(parentName);
    QWidget* w = makeControl(d, parent);
    w->setObjectName(QString::fromUtf8(d.name));
    w->setGeometry(d.left, d.top, d.width, d.height);
    w->setVisible(d.visible);
    byName_.insert(w->objectName(), w);
  }
  findControls();
  // DummyBtn is a Button, so makeControl gave it NoFocus; StrongFocus lets it take the focus as
  // the focus sink.
  DummyBtn->setFocusPolicy(Qt::StrongFocus);

  // The eight strip images, 85 pixels apart from the template's place.
  const QRect t = ThumbImg0->geometry();
  for (int i = 1; i <= 8; ++i) {
    auto* img = new TImage(ThumbPnl);
    img->setObjectName(QStringLiteral("ThumbImg%1").arg(i));
    img->setGeometry(t.left() + (i - 1) * 85, t.top(), t.width(), t.height());
    img->setCursor(Qt::PointingHandCursor);
    img->show();
    ThumbImg[i - 1] = img;
    byName_.insert(img->objectName(), img);
  }
  SelImg->lower();  // the frame lies behind the images it surrounds
  // NameImg is widened to 800, beyond the 725-wide ThumbPnl that clips it, and raised above the
  // thumbnails.
  NameImg->resize(800, NameImg->height());
  NameImg->raise();
}

}  // namespace lumika
