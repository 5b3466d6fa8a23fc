#pragma once
// The file dialog that picks a desktop entry: it lists the ".desktop" files of a folder under
// the names of their applications, leaves out the entries that are not meant to be shown, and
// returns the entry file's own path (a link is not resolved).
#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace lumika {

// Shows the dialog modally, starting in `folder` with `fileName` preselected; the chosen
// entry's path, or nothing on cancel.
std::optional<std::string> browseDesktopEntry(QWidget* parent, const QString& title,
                                              const std::string& folder,
                                              const std::string& fileName);

}  // namespace lumika
