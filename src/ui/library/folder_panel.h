#pragma once
// The folder area of the main window: the three configured-folder radios with their captions
// and buttons, the folder tree, "上記以外から" and the button that opens the current folder
// in the file manager. It shows the nodes of the session's FolderTree and turns the clicks
// into its commands.
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <array>
#include <functional>
#include <string>

#include "core/library/folder_tree.h"
#include "ui/frame/main_frame.h"

class QTreeWidgetItem;
class QMouseEvent;

namespace lumika {

class MainSession;

class FolderPanel : public QObject, public FolderTreeView {
  Q_OBJECT

 public:
  FolderPanel(MainFrame& form, MainSession& session, Platform& platform);
  ~FolderPanel() override;

  // Whether a slideshow runs (none without it).
  void setSlideRunning(std::function<bool()> running) { slideRunning_ = std::move(running); }
  // The folder dialog for the current folder at a screen point; the default shows
  // TFolderForm and carries out its delete and create results.
  std::function<void(const std::string& folder, QPoint screenPos)> openFolderDialog;

  // The tree item of a node and back (null when the tree does not show it).
  QTreeWidgetItem* itemOf(const FolderNode* node) const { return items_.value(node, nullptr); }
  FolderNode* nodeOf(const QTreeWidgetItem* item) const;

  // The dialog flow: the full dialog, then a delete, or a create followed by the rename-only
  // dialog for the new folder.
  void runFolderDialog(const std::string& folder, QPoint screenPos);

  // FolderTreeView
  void treeChanged() override;
  void checkRadio(int slot) override;
  void focusDummy() override;
  void updateFolderCaptions() override;
  void paintStripGrey() override;
  void redrawStrips(int first, bool resetSelection) override;
  void showPhoto(int index) override;
  void setBusy(bool busy) override;
  void showStandardMessage(const std::string& text) override;
  bool slideRunning() override;
  void stopSlideshow() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // For the parts of the window that live elsewhere: the strips, the view, the slideshow.
  void stripsToRedraw(int first, bool resetSelection);
  void photoToShow(int index);
  void stripToGrey();
  void slideshowToStop();
  // A thumbnail of the strip dropped on a node of the tree while a configured folder is
  // shown: the dragged photo's path and the node's folder.
  void photoDroppedOnFolder(const std::string& photoPath, const std::string& folder);
  // The big view dropped on a node of the tree while a configured folder is shown: the
  // node's folder.
  void viewDroppedOnFolder(const std::string& folder);

 private:
  void FolderTreeMouseDown(QMouseEvent* event);
  // Drag events over the tree: a strip thumbnail is taken over a node while a configured
  // folder is shown.
  bool FolderTreeDragEvent(QEvent* event);
  FolderNode* dropNode(QPointF pos) const;
  void FolderTreeExpandedOrCollapsed(QTreeWidgetItem* item, bool expanded);
  void radioOrCaptionClick(int k);
  void addItems(const FolderNode* node, QTreeWidgetItem* parentItem);
  void applyState(const FolderNode* node);
  bool onExpandButton(QTreeWidgetItem* item, QPoint pos) const;

  MainFrame& form_;
  const MainFrame::FolderControls ui_;  // the folder area's controls
  MainSession& session_;
  Platform& platform_;
  std::function<bool()> slideRunning_;
  FolderTree& tree_;
  // The tree widget and its viewport, as the event filter knows them.
  const QObject* treeWidget_ = nullptr;
  const QObject* treeViewport_ = nullptr;
  std::array<QIcon, 4> icons_;
  QHash<const FolderNode*, QTreeWidgetItem*> items_;
  unsigned shownVersion_ = ~0u;
  bool syncing_ = false;
  int busyDepth_ = 0;
};

}  // namespace lumika
