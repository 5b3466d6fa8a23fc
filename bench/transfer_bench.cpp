// Transfer of 500 photos of 5 MB from one folder into date folders of another, against
// `cp -p` of the same files into the same date folders (one cp per date folder), in the same
// run with the page cache warm for both: the sources are read once before, and each side
// runs three times by turns into a fresh target. Prints both medians and their ratio.
#include "transfer_bench.h"

#include <cstdlib>
#include <fstream>

#include "bench_clock.h"
#include "core/files/transfer_engine.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 500;
  const size_t bytes = 5u << 20;
  ScratchFolder scratch("transfer-bench");
  const fs::path camera = scratch.root / "card";
  transfer_bench::writePhotos(camera, count, bytes);
  if (std::system(("cat '" + camera.string() + "'/* > /dev/null").c_str()) != 0) return 1;

  transfer_bench::QuietPrompter prompter;
  transfer_bench::NoPlatform platform;
  std::vector<double> engine, reference;
  for (int round = 0; round < 3; ++round) {
    const fs::path ours = scratch.root / "ours";
    const fs::path theirs = scratch.root / "theirs";
    fs::create_directories(ours);
    fs::create_directories(theirs);
    const std::string script = transfer_bench::groupedScript(camera, theirs, "cp -p");
    const fs::path scriptFile = scratch.root / "cp.sh";
    std::ofstream(scriptFile) << script;

    lumika::TransferJob job{1, camera.string(), ours.string(), false, {true, true, true}};
    lumika::TransferRun run(job, {prompter, platform, {}, 1});
    if (!transfer_bench::timeRound(run, count, scriptFile, engine, reference)) return 1;
    std::printf("round %d: engine %.0f ms, cp -p %.0f ms\n", round + 1, engine.back(),
                reference.back());
    fs::remove_all(ours);
    fs::remove_all(theirs);
  }
  // The first round is the cold case: fresh folders, nothing of the engine's run in the caches.
  std::printf("first round: engine %.1f ms, %s %.1f ms, ratio %.2f\n", engine[0], "cp -p",
              reference[0], engine[0] / reference[0]);
  const double e = transfer_bench::median(engine);
  const double r = transfer_bench::median(reference);
  std::printf(
      "transfer of %d photos of 5 MB into date folders: engine %.0f ms, cp -p %.0f ms, "
      "ratio %.2f (goal <= 1.2)\n",
      count, e, r, e / r);
  return 0;
}
