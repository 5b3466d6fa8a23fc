#pragma once
// The two ways the view leaves showing one whole photo, and the way back: the panorama modes
// (menu radio group, a press on the state caption, a double-click on a panel), panning a
// magnified photo by dragging it, and the release command (button 解除, the pop-up menu item
// and key N).
#include <QObject>
#include <QPoint>

class QMouseEvent;

namespace lumika {

class MainFrame;
class MainSession;
class PhotoView;

class ViewModes : public QObject {
 public:
  ViewModes(MainFrame& form, MainSession& session, PhotoView& view);

  // Leaves panorama mode, or shows a magnified photo whole again.
  void ReleaseView();
  // One of the panorama menu items: 0 one photo .. 3 four photos.
  void ChoosePanorama(int mode);
  // The press on the state caption: from a panorama to one photo, from one photo to two.
  void TogglePanorama();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setMode(int mode);
  void showCurrentGroup();
  void viewPressed(QMouseEvent* event);
  void viewDoubleClicked(QPoint at);

  MainFrame& form_;
  MainSession& session_;
  PhotoView& view_;
  QPoint lastDragPoint_;
};

}  // namespace lumika
