#pragma once
// The folder picker of the desktop: Qt's own file dialog choosing a folder, and, when asked,
// a ZIP file as well (an archive opens like a folder).
#include <QFileDialog>

namespace lumika {

class FolderPicker : public QFileDialog {
 public:
  FolderPicker(QWidget* parent, const QString& title, const QString& start, bool archivesToo);

  // The chosen folder or ZIP file after the dialog was accepted.
  const QString& chosen() const { return chosen_; }

 public slots:
  void accept() override;

 private:
  QString typedPath() const;
  void enableSelectForZip();

  bool archivesToo_;
  QString chosen_;
};

}  // namespace lumika
