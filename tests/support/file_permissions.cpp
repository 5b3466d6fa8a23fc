#include "support/file_permissions.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace lumika::test {

bool runWithFilePermissions(const std::function<void()>& fn) {
  if (geteuid() != 0) {
    fn();
    return true;
  }
  bool ran = false;
  std::thread worker([&] {
    // The bare system calls change this thread alone; the C library's setresuid would change
    // every thread of the process. The group goes first: without root it could not change.
    constexpr long kNobody = 65534;
    if (syscall(SYS_setresgid, -1L, kNobody, -1L) != 0) return;
    if (syscall(SYS_setresuid, -1L, kNobody, -1L) != 0) return;
    fn();
    ran = true;
  });
  worker.join();
  return ran;
}

}  // namespace lumika::test
