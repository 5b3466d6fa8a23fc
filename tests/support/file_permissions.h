#pragma once
// Running a piece of a test where file permissions apply, also when the tests run as root
// (for whom a file without read permission reads as any other).
#include <functional>

namespace lumika::test {

// Runs fn as a user that permissions stop. An ordinary user runs it as it is. Root runs it on
// a thread of its own whose effective user and group are "nobody" (65534): the files and
// folders fn touches must be reachable for that user (a TempDir is not until its mode is
// opened up). Returns false, without running fn, when the thread could not give up root.
bool runWithFilePermissions(const std::function<void()>& fn);

}  // namespace lumika::test
