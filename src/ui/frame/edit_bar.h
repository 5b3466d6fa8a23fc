#pragma once
// The edit bar beside the strip: the state caption ("【通常モード】" …), the magnification of
// the photo with its hint, the zoom release button and the wide-mode box. A press on the state
// caption or on the wide-mode box and its letter is told by a signal; the box itself follows
// the mode, not the click.
#include <QObject>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QLabel;

namespace lumika {

class EditBar : public QObject {
  Q_OBJECT

 public:
  struct Controls {
    QLabel* title = nullptr;  // carries the magnification hint
    QLabel *state = nullptr, *magnification = nullptr, *wideLetter = nullptr;
    QCheckBox* wide = nullptr;
    QAbstractButton* release = nullptr;
  };
  EditBar(const Controls& controls, QObject* parent);

  void setState(const QString& text);
  // The magnification right-aligned in three characters with its hint; the release button
  // is enabled while the photo is zoomed.
  void showMagnification(int percent, bool zoomed);
  // "   %": no single photo's magnification to show.
  void clearMagnification();
  // A panorama: no magnification, its hint, the release button enabled.
  void showPanorama();
  void setWideChecked(bool on);

 signals:
  void statePressed();
  void widePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Controls c_;
};

}  // namespace lumika
