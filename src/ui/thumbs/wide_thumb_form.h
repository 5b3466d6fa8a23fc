#pragma once
// The wide thumbnail window: a borderless window below the strip with 39 more thumbnails
// (slots 9..47) in four rows of eight and a fifth row of seven, whose eighth place holds the
// navigation buttons. The strip (ThumbStrip) fills it and handles its events.
#include <QWidget>
#include <array>

class QPushButton;

namespace lumika {

class TImage;

class TWideThumbForm : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 685;
  static constexpr int kClientHeight = 330;

  explicit TWideThumbForm(QWidget* parent = nullptr);

  QWidget* WideThumbPnl = nullptr;
  std::array<TImage*, 39> ThumbImg{};  // slots 9..47
  TImage* NameImg = nullptr;
  QPushButton *ThumbTopBtn = nullptr, *ThumbEndBtn = nullptr, *ThumbLeftBtn = nullptr,
              *ThumbRightBtn = nullptr;
  QPushButton* DummyBtn = nullptr;

  // The image of slot 9..47.
  TImage* slot(int s) const { return ThumbImg[static_cast<size_t>(s - 9)]; }
};

}  // namespace lumika
