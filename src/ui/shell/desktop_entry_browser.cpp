/*
 * Runs Qt's own file dialog limited to .desktop files and returns the chosen path, or nothing when
 * cancelled. A proxy model shows each entry by its application's name followed by its file name,
 * and hides entries marked NoDisplay or Hidden. Entries are read the first time the proxy needs
 * them and then kept in a cache inside the proxy, keyed by path.
 */
#include "ui/shell/desktop_entry_browser.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QSortFilterProxyModel>

#include "core/services/desktop_entry.h"

namespace lumika {

namespace {

// Shows each entry by its application's name and hides the entries that menus do not show.
class EntryNames : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    // Only the display text of the first column changes; every other role and column comes from
    // the source model.
    if (role == Qt::DisplayRole && index.column() == 0) {
      const QString path = filePath(mapToSource(index));
      if (isEntry(path)) {
        const DesktopEntry& e = entry(path);
        // For example, an entry named Viewer in viewer.desktop shows as "Viewer
        // (viewer.desktop)"; an empty name leaves the plain file name.
        if (!e.displayName().empty())
          return QString::fromStdString(e.displayName()) + QStringLiteral("  (") +
                 QFileInfo(path).fileName() + QStringLiteral(")");
      }
    }
    return QSortFilterProxyModel::data(index, role);
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const QString path = filePath(sourceModel()->index(row, 0, parent));
    // Folders and other files always pass, so the dialog can still move between folders.
    if (!isEntry(path)) return true;
    const DesktopEntry& e = entry(path);
    return !e.noDisplay && !e.hidden;
  }

 private:
  QString filePath(const QModelIndex& sourceIndex) const {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    // When the source is not a file system model the path is empty, and isEntry then fails.
    return files ? files->filePath(sourceIndex) : QString();
  }
  static bool isEntry(const QString& path) {
    return path.endsWith(QStringLiteral(".desktop")) && QFileInfo(path).isFile();
  }
  const DesktopEntry& entry(const QString& path) const {
    // Each path is read once; later changes to the file are not seen while the proxy lives.
    auto it = entries_.find(path);
    if (it == entries_.end())
      it = entries_.insert(path, readDesktopEntry(QFile::encodeName(path).toStdString()));
    return *it;
  }

  // Mutable so that the const data and filter methods can fill the cache.
  mutable QHash<QString, DesktopEntry> entries_;
};

}  // namespace

std::optional<std::string> browseDesktopEntry(QWidget* parent, const QString& title,
                                              const std::string& folder,
                                              const std::string& fileName) {
  QFileDialog dialog(parent, title, QFile::decodeName(QByteArray::fromStdString(folder)));
  dialog.setObjectName(QStringLiteral("AppSetDlg"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // the entries' names need Qt's dialog
  dialog.setOption(QFileDialog::DontResolveSymlinks);
  dialog.setOption(QFileDialog::ReadOnly);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilter(QStringLiteral("アプリケーションのショートカット（.desktop） (*.desktop)"));
  // The dialog is the proxy's parent and deletes it.
  dialog.setProxyModel(new EntryNames(&dialog));
  dialog.setSizeGripEnabled(true);
  // The last chosen file is selected again, when there is one.
  if (!fileName.empty()) dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(fileName)));
  // Cancelling or accepting with no file gives std::nullopt.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The path is turned back into the local file name encoding.
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

}  // namespace lumika
