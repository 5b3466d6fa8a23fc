#pragma once
// The plug-in list dialog "「Susieプラグイン」の設定": how to add plug-ins, the plug-ins loaded at
// start, and buttons that open the program folder and the plug-in help page.
#include <QDialog>
#include <string>

class QLabel;
class QPushButton;
class QTableWidget;

namespace lumika {

class Platform;
class Prompter;
class TSPIs;

class TSusieForm : public QDialog {
  Q_OBJECT
 public:
  // plugins may be null (none loaded).
  TSusieForm(const TSPIs* plugins, Platform& platform, Prompter& prompter, std::string dataDir,
             QWidget* parent = nullptr);

  QTableWidget* PluginGrid = nullptr;
  QPushButton* HomePageBtn = nullptr;
  QPushButton* FolderBtn = nullptr;
  QPushButton* TojiruBtn = nullptr;

  void FolderBtnClick();
  void HomePageBtnClick();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void fillGrid(const TSPIs* plugins);

  Platform& platform_;
  Prompter& prompter_;
  std::string dataDir_;
};

// SusieMenuClick: shows the dialog modally over the main window.
void ShowSusieForm(const TSPIs* plugins, Platform& platform, Prompter& prompter,
                   const std::string& dataDir, QWidget* mainWindow);

}  // namespace lumika
