// Runs one copy the way the program does, for the tests that kill it part way:
//   copy_kill_driver transfer <camera folder> <target folder>   the camera transfer (no date folders)
//   copy_kill_driver move <file> <new path>                     a move, as a drag onto a folder
// Exit status 0 when the copy is complete, 1 when it failed.
#include <cstdio>
#include <string>

#include "core/files/transfer_engine.h"
#include "core/services/shf_operation.h"
#include "support/fake_platform.h"
#include "support/scripted_prompter.h"

int main(int argc, char** argv) {
  using namespace lumika;
  if (argc != 4) {
    std::fprintf(stderr, "usage: copy_kill_driver transfer|move <from> <to>\n");
    return 2;
  }
  const std::string mode = argv[1];
  test::ScriptedPrompter prompter;
  test::FakePlatform platform;
  if (mode == "transfer") {
    const TransferJob job{1, argv[2], argv[3], false, TransferOptions{true, true, false}};
    TransferRun run(job, TransferEnvironment{prompter, platform, {}, 1});
    const TransferResult result = run.runToEnd();
    return result.failed || result.cancelled || result.transferred == 0 ? 1 : 0;
  }
  if (mode == "move") {
    TShfOperation op(&platform);
    op.OperationF = foMOVE;
    op.Options.MUILIDESTFILES = true;
    op.FromFFList = {argv[2]};
    op.ToFiles = {argv[3]};
    return op.Execute() == kShfOk ? 0 : 1;
  }
  return 2;
}
