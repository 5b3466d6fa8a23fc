#pragma once
// The about box ("バージョン情報"): a message window with the program's name, a short
// notice about this edition and where help is found.
#include "core/services/prompter.h"

namespace lumika {

MessageLines AboutLines();
void ShowAbout(Prompter& prompter);

}  // namespace lumika
