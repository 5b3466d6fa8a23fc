#pragma once
// Files and folders that exist but that this user may not read, and the messages that say so.
#include <string>

#include "core/services/prompter.h"

namespace lumika {

// True when reading the file or folder at path is refused for want of permission (EACCES,
// EPERM), its own or that of a folder on the way. A missing path, something that is neither a
// file nor a folder, or any other failure is not a refused permission.
bool readDenied(const std::string& path);

// The message window's lines for a photo (its list name) that cannot be read.
MessageLines photoReadDeniedLines(const std::string& name);

// The same for a folder that cannot be listed.
MessageLines folderReadDeniedLines(const std::string& folder);

// The decoder's text for the thumbnail of a photo that cannot be read.
std::string photoReadDeniedText(const std::string& path);

}  // namespace lumika
