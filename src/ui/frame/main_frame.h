#pragma once
// The frame of the main window: its controls under their design names (main_form_controls.h),
// its menus, the command registry, and its size and the places of its panels, which follow the
// display size (ApplyLayout). The features see the window through this frame; the main window
// (ui/shell) adds what happens when it is shown, activated and closed.
#include <QMainWindow>
#include <functional>

#include "core/session/folder_caption.h"
#include "core/session/layout_geometry.h"
#include "core/session/main_session.h"
#include "core/viewing/bitmap.h"
#include "ui/frame/main_form_controls.h"
#include "ui/frame/main_menus.h"

class QAction;
class QMenu;

namespace lumika {

class CommandRegistry;

class MainFrame : public QMainWindow, public MainFormControls {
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

  // Places that depend on the texts of the information bar.
  void placeFileNameLbl();  // narrower while HidukeLbl has a text
  void placeFileSizeLbl();  // sized to its text, right edge one pixel inside ExifPnl
  // SatsueiLbl and StrobeLbl back at their design places (the flash mark moves them).
  void restoreExposureLabels();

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

  // Hooks for the photo display. onLayoutChanged runs at the end of ApplyLayout while a photo
  // is displayed (render it again for the new view); onHideComments when the view is emptied.
  std::function<void()> onLayoutChanged;
  std::function<void()> onHideComments;
  // The first activation has opened the first folder (the start path's or configured folder 1).
  std::function<void()> onFirstFolderOpened;
  // The same moment, for the view to prepare for the first photo.
  std::function<void()> onFirstFolderForView;
  // Every activation, before anything else (the wide thumbnail window hides).
  std::function<void()> onActivate;
  // The end of FormShow: captions of the transfer and open-with items.
  std::function<void()> onFormShow;
  // A close request, before anything else: false refuses it (a running slideshow stops).
  std::function<bool()> onCloseRequest;

 protected:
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

  QWidget* client_ = nullptr;
  MainMenus menus_;
  CommandRegistry* commands_ = nullptr;  // owned as a child

  DisplaySize display_;
  LayoutGeometry geometry_;
  int previousDisplayWidth_ = 0;
  Bitmap viewPicture_;
  Bitmap histogramPicture_;
  std::array<int, 3> folderLblDesignTop_{};
  QRect satsueiDesign_, strobeDesign_;
};

}  // namespace lumika
