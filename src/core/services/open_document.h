#pragma once
// Opening a document or a folder in another program, telling the user when nothing could
// open it (no opener installed on the desktop).
#include <string>

namespace lumika {

class Platform;
class Prompter;

bool openDocumentOrTell(Platform& platform, Prompter& prompter, const std::string& path);

}  // namespace lumika
