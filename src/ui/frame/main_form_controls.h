#pragma once
// The controls of the main window, under their design names. They are created from one table
// (main_form_controls.cpp) with the places of the 800x600 layout; the layouts move some of them.
#include <QHash>
#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;

namespace lumika {

class TImage;

struct MainFormControls {
  TImage* ViewImg = nullptr;

  QWidget* ThumbPnl = nullptr;
  TImage* ThumbImg0 = nullptr;
  std::array<TImage*, 8> ThumbImg{};  // ThumbImg1..ThumbImg8
  TImage* SelImg = nullptr;
  TImage* NameImg = nullptr;
  QPushButton *ThumbLeftBtn = nullptr, *ThumbRightBtn = nullptr, *ThumbTopBtn = nullptr,
              *ThumbEndBtn = nullptr;

  QWidget* FolderPnl = nullptr;
  QLabel* FolderLblPnl = nullptr;
  QLabel* NarabikaeLbl = nullptr;
  std::array<QRadioButton*, 3> FolderRadio{};
  std::array<QLabel*, 3> FolderLbl{};   // first caption lines
  std::array<QLabel*, 3> FolderLblB{};  // second caption lines
  std::array<QPushButton*, 3> FolderBtn{};
  QWidget* SubFolderPnl = nullptr;
  QWidget* SubFolderUePnl = nullptr;
  QTreeWidget* FolderTree = nullptr;
  QPushButton *ExplorerBtn = nullptr, *OpenBtn = nullptr, *OkiniBtn = nullptr;
  QWidget* FolderShitaPnl = nullptr;
  QWidget* FolderMigiPnl = nullptr;

  QWidget* HenshuPnl = nullptr;
  QLabel* HenshuLblPnl = nullptr;
  QLabel* HenshuLbl = nullptr;
  QPushButton *TurnLeftBtn = nullptr, *TurnRightBtn = nullptr, *SaveBtn = nullptr,
              *ZoomKaijoBtn = nullptr;
  QCheckBox* WideChk = nullptr;
  QLabel *WideLbl = nullptr, *JoutaiLbl = nullptr, *RitsuLbl = nullptr, *Label1 = nullptr;
  QWidget *HenshuMigiPnl = nullptr, *HenshuShitaPnl = nullptr;

  QWidget* HistgramPnl = nullptr;
  QLabel* HistgramLblPnl = nullptr;
  QLabel* GashitsuModeSLbl = nullptr;
  QWidget* HistDaiPnl = nullptr;
  TImage* HistgramImg = nullptr;
  TImage* HistgramImg2 = nullptr;

  QWidget* GashitsuPnl = nullptr;
  QLabel* Panel2 = nullptr;
  QLabel *GashitsuModeLbl = nullptr, *KoukaLbl2 = nullptr, *KoukaLbl = nullptr,
         *SharpLbl2 = nullptr, *SharpLbl = nullptr;
  QWidget *GashitsuMigiPnl = nullptr, *GashitsuShitaPnl = nullptr;

  QWidget* ExifPnl = nullptr;
  QLabel* ExifLblPnl = nullptr;
  QLabel *FileNameLbl = nullptr, *HidukeLbl = nullptr, *TimeLbl = nullptr, *SizeLbl = nullptr,
         *CameraLbl = nullptr, *MakerLbl = nullptr, *SatsueiLbl = nullptr, *StrobeLbl = nullptr,
         *SatsueiLbl2 = nullptr, *ExtNameLbl = nullptr, *FileSizeLbl = nullptr;
  QWidget* ExifShitaPnl = nullptr;

  QWidget* SideBouPnl = nullptr;
  QPushButton* DummyBtn = nullptr;

  // Creates every control inside `client` (the window's area below the menu bar).
  void createControls(QWidget* client);
  // The controls of a window made by createControls, found by their design names (for a
  // test that looks at the window as the user sees it).
  static MainFormControls lookUp(const QWidget& window);
  // Any control by its design name.
  QWidget* control(const QString& name) const { return byName_.value(name); }

 private:
  // Fills the fields from the controls by name.
  void findControls();
  QHash<QString, QWidget*> byName_;
};

}  // namespace lumika
