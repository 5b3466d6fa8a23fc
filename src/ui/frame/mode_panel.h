#pragma once
// The quality panel and the histogram panel: the captions of the quality mode, the colour
// effect and the sharpness (or the single-letter caption of the small layouts), and the
// histogram with its grey ramp. A press on a caption or on the histogram is told by a signal.
#include <QObject>

class QLabel;
class QWidget;

namespace lumika {

class ModePanel : public QObject {
  Q_OBJECT

 public:
  struct Controls {
    QLabel *quality = nullptr, *letter = nullptr, *effect = nullptr, *sharpness = nullptr;
    QWidget *histogramArea = nullptr, *histogram = nullptr, *ramp = nullptr;
  };
  ModePanel(const Controls& controls, QObject* parent);

 signals:
  void qualityPressed();
  void effectPressed();
  void sharpnessPressed();
  void histogramPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Controls c_;
};

}  // namespace lumika
