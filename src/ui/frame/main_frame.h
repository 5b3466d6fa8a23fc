#pragma once
// The frame of the main window: its controls under their design names (main_form_controls.h),
// its menus, the command registry, and its size and the places of its panels, which follow the
// display size (ApplyLayout). The features see the window through this frame; the main window
// (ui/shell) adds what happens when it is shown, activated and closed.
#include <QMainWindow>
#include <functional>
#include <memory>

#include "core/session/folder_caption.h"
#include "core/session/layout_geometry.h"
#include "core/session/main_session.h"
#include "core/viewing/bitmap.h"
#include "ui/frame/main_form_controls.h"
#include "ui/frame/main_menus.h"
#include "core/session/key_map.h"

class QAction;
class QMenu;

namespace lumika {

class CommandRegistry;
class EditBar;
class InfoBar;
class ModePanel;

class MainFrame : public QMainWindow, private MainFormControls {
  Q_OBJECT

 public:
  MainFrame(MainSession& session, QWidget* parent);
  ~MainFrame() override;

  MainSession& session() { return session_; }
  WindowPos currentPos() const { return {x(), y()}; }

  // --- Layout -------------------------------------------------------------------------------
  // Lays the window out for the stored display size (settings line 7), empties the view and
  // refreshes the captions; then, when a photo is displayed, onLayoutChanged redraws it.
  void ApplyLayout();
  // Quality mode, colour effect and sharpness captions from the settings.
  void UpdateModeCaptions();
  // The two caption lines and the hints of the three configured folders.
  void UpdateFolderCaptions();
  // "Ｌ"/"Ｒ" of the strip direction in the folder title.
  void UpdateDirectionCaption();
  // A folder caption measured with the font of the folder labels; width 0 = the width of the
  // main window's folder captions.
  FolderCaption fitFolderCaption(const std::string& path, int width) const;

  const DisplaySize& displaySize() const { return display_; }
  int DisplayWidth() const { return display_.width; }
  int DisplayHeight() const { return display_.height; }
  // The display width before the last ApplyLayout (the zoom keeps its share of the view).
  int previousDisplayWidth() const { return previousDisplayWidth_; }
  const LayoutGeometry& layoutGeometry() const { return geometry_; }

  // --- Panels -------------------------------------------------------------------------------
  InfoBar& infoBar() { return *infoBar_; }
  EditBar& editBar() { return *editBar_; }
  ModePanel& modePanel() { return *modePanel_; }
  // The controls of the thumbnail strip and of the folder area, each for its one panel (the
  // strip, the folder panel), under their design names.
  struct StripControls {
    QWidget* ThumbPnl = nullptr;
    std::array<TImage*, 8> ThumbImg{};
    TImage *SelImg = nullptr, *NameImg = nullptr;
    QPushButton *ThumbLeftBtn = nullptr, *ThumbRightBtn = nullptr, *ThumbTopBtn = nullptr,
                *ThumbEndBtn = nullptr;
  };
  StripControls stripControls() const;
  struct FolderControls {
    std::array<QRadioButton*, 3> FolderRadio{};
    std::array<QLabel*, 3> FolderLbl{};
    std::array<QLabel*, 3> FolderLblB{};
    std::array<QPushButton*, 3> FolderBtn{};
    QTreeWidget* FolderTree = nullptr;
    QPushButton *ExplorerBtn = nullptr, *OpenBtn = nullptr;
  };
  FolderControls folderControls() const;
  // The view: where the photo is painted 1:1; its mouse events are the features' to filter.
  TImage& viewImage() const { return *ViewImg; }
  // The keyboard focus goes to the focus sink, a control that takes no key itself.
  void focusSink();
  // The strip, the folder tree's panel and the view, in the client area's coordinates.
  WheelAreas wheelAreas() const;

  // --- Photo view ---------------------------------------------------------------------------
  // The render target: DisplayWidth x DisplayHeight, painted 1:1 by ViewImg.
  Bitmap& viewPicture() { return viewPicture_; }
  // Repaints ViewImg after the render target changed.
  void viewPictureChanged();
  // The picture of HistgramImg (128x50; DrawHistogram draws into it), repainted by
  // histogramPictureChanged(); ClearHistogram makes it black.
  Bitmap& histogramPicture() { return histogramPicture_; }
  void histogramPictureChanged();
  void ClearHistogram();

  // --- Menus --------------------------------------------------------------------------------
  // Every menu item (main menu and ViewImgPop) by object name; submenus answer with their menu
  // action. nullptr for an unknown name.
  QAction* menuAction(const QString& objectName) const { return menus_.action(objectName); }
  QMenu* menu(const QString& objectName) const { return menus_.menu(objectName); }
  QMenu* ViewImgPop() const { return menus_.viewImgPop(); }
  // The check marks that reflect the settings: display size, sort mode, strip direction,
  // quality, colour effect, histogram mode, sharpness.
  void checkMenusFromSettings();
  void checkDisplaySizeMenu();  // from the display size in force
  void checkQualityMenu(int mode);
  void checkEffectMenu(int effect);
  void checkSharpnessMenu(int level);
  void checkHistogramMenu(int mode);
  void checkPanoramaMenu(int mode);  // 0 one photo .. 3 four photos

  // Every command first repaints and does nothing while the program is busy.
  bool commandAllowed();
  // The commands of the window: every feature binds its own here.
  CommandRegistry& commands() { return *commands_; }

  // A close request, before anything else: false refuses it (a running slideshow stops).
  // One guard at most; an empty one lets the window close.
  void setCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }
  // True unless the guard refuses the close.
  bool closeAllowed() { return !closeGuard_ || closeGuard_(); }

 signals:
  // At the end of ApplyLayout while a photo is displayed: render it again for the new view.
  void layoutChanged();
  // The view was emptied: its comment images go.
  void viewEmptied();
  // The first activation has opened the first folder (the start path's or configured folder
  // 1): first for the view to prepare for the first photo, then for everyone else.
  void firstFolderForView();
  void firstFolderOpened();
  // Every activation, before anything else (the wide thumbnail window hides).
  void activated();
  // The end of FormShow: captions of the transfer and open-with items.
  void formShown();

  // A press on "Ｌ"/"Ｒ" of the strip direction.
  void directionCaptionPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The strip's selection frame and the pictures of the view and the histogram; once the
  // session is made.
  void prepareImages();
  // Makes the command registry once the menus are built.
  void makeCommands();
  MainMenus& menus() { return menus_; }
  // The captions and labels as the window first shows them, before any photo.
  void resetCaptions();
  // Puts the window's frame at a position pulled back onto the screen.
  void placeOnScreen(WindowPos wanted);
  QRect screenGeometry() const;

  MainSession& session_;

 private:
  void applyGeometry();

  std::function<bool()> closeGuard_;

  QWidget* client_ = nullptr;
  MainMenus menus_;
  CommandRegistry* commands_ = nullptr;  // owned as a child
  std::unique_ptr<InfoBar> infoBar_;
  EditBar* editBar_ = nullptr;      // owned as a child
  ModePanel* modePanel_ = nullptr;  // owned as a child

  DisplaySize display_;
  LayoutGeometry geometry_;
  int previousDisplayWidth_ = 0;
  Bitmap viewPicture_;
  Bitmap histogramPicture_;
  std::array<int, 3> folderLblDesignTop_{};
};

}  // namespace lumika
