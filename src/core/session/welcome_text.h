#pragma once
// The twelve lines of the welcome message shown once, on the first run.
#include "core/services/prompter.h"

namespace lumika {

MessageLines WelcomeLines();

}  // namespace lumika
