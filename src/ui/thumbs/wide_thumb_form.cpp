/*
 * Builds the wide thumbnail window's widgets and places them; it paints nothing and handles no
 * events itself. A grey panel fills the fixed client size and parents everything visible: one grey
 * TImage per wide slot at its slotPlace position, four navigation buttons in one corner block, and
 * a hidden name-tag image. A button outside the window holds the keyboard focus.
 */
#include "ui/thumbs/wide_thumb_form.h"

#include <QPushButton>

#include "core/thumbs/strip_model.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {
const QColor kGrey(128, 128, 128);
}

TWideThumbForm::TWideThumbForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("WideThumbForm"));
  setFixedSize(kClientWidth, kClientHeight);
  setFont(proportionalGothic(12));
  setAttribute(Qt::WA_InputMethodEnabled, false);

  WideThumbPnl = new QWidget(this);
  WideThumbPnl->setObjectName(QStringLiteral("WideThumbPnl"));
  WideThumbPnl->setGeometry(0, 0, kClientWidth, kClientHeight);
  QPalette pal = WideThumbPnl->palette();
  pal.setColor(QPalette::Window, kGrey);
  WideThumbPnl->setPalette(pal);
  WideThumbPnl->setAutoFillBackground(true);

  // The array index counts from the first wide slot, so that slot lands at index 0.
  for (int s = kFirstWideSlot; s <= kLastSlot; ++s) {
    auto* img = new TImage(WideThumbPnl);
    img->setObjectName(QStringLiteral("ThumbImg%1").arg(s));
    const SlotPlace p = slotPlace(s);
    img->setGeometry(p.left, p.top, kThumbWidth, kThumbHeight);
    img->resetPicture(kThumbWidth, kThumbHeight, kGrey);
    img->setCursor(Qt::PointingHandCursor);
    ThumbImg[static_cast<size_t>(s - kFirstWideSlot)] = img;
  }

  // The eighth place of the fifth row.
  const int left = 7 * 85 + 4, top = 4 * 65 + 4;
  // NoFocus keeps a click on a navigation button from taking the focus away from DummyBtn.
  auto button = [this](const char* name, const QString& text, int x, int y, int w, int h) {
    auto* b = new QPushButton(text, WideThumbPnl);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  // With left = 7*85+4 = 599 and top = 4*65+4 = 264, the two 40×20 buttons sit above the two 40×40
  // arrows. The block spans 599..679 by 264..324, which is inside the 685×330 client.
  ThumbTopBtn = button("ThumbTopBtn", QStringLiteral("≪"), left, top, 40, 20);
  ThumbEndBtn = button("ThumbEndBtn", QStringLiteral("≫"), left + 40, top, 40, 20);
  ThumbLeftBtn = button("ThumbLeftBtn", QStringLiteral("←"), left, top + 20, 40, 40);
  ThumbRightBtn = button("ThumbRightBtn", QStringLiteral("→"), left + 40, top + 20, 40, 40);

  NameImg = new TImage(WideThumbPnl);
  NameImg->setObjectName(QStringLiteral("NameImg"));
  // Created after the slots, so raise() lifts the tag above every slot; it stays hidden until a
  // tag is shown.
  NameImg->setGeometry(0, 0, 800, 15);
  NameImg->hide();
  NameImg->raise();

  // Keeps the keyboard focus out of sight.
  DummyBtn = new QPushButton(this);
  DummyBtn->setObjectName(QStringLiteral("DummyBtn"));
  // The negative position puts the button outside the window, so it can hold the focus while
  // staying unseen.
  DummyBtn->setGeometry(-40, -40, 20, 20);
  DummyBtn->setFocusPolicy(Qt::StrongFocus);
}

}  // namespace lumika
