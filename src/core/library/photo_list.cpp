/*
 * Builds the paths of list entries: entryPath joins the list's currentFolder with the entry's
 * name, which may be an archive location.
 */
#include "core/library/photo_list.h"

namespace lumika {

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string PhotoList::entryPath(int i) const { return joinPath(currentFolder, entry(i).name); }

}  // namespace lumika
