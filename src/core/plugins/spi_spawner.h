#pragma once
// Starting helper processes at the program's normal priority. A process inherits the
// scheduling of the thread that starts it, and the thumbnail threads run at idle priority,
// which a helper could never leave again: the picture shown would then wait behind every other
// program. So a thread of normal priority, made by the window's thread, starts the helpers
// that lower-priority threads ask for.
#include <sys/types.h>

#include <string>

namespace lumika {

// Makes the starting thread if there is none; call from a thread of normal priority (the
// window's thread, as the plug-ins are searched).
void prepareSpiSpawner();

// posix_spawn of program with the one argument, childSocket as its file 3; the pid, or -1.
// Runs on the starting thread when the caller's own priority is lowered and that thread is
// there, else right here.
pid_t spawnSpiHelper(const std::string& program, const std::string& argument, int childSocket);

}  // namespace lumika
