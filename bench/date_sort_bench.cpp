// Sorting 2000 photos of a folder into date folders of its own (the engine's mode 3, one
// file system) against `mv` of the same files into the same date folders (one mv per date
// folder), three runs each by turns on fresh copies of the folder. Prints both medians and
// their ratio.
#include <cstdlib>
#include <fstream>

#include "bench_clock.h"
#include "core/files/transfer_engine.h"
#include "scratch_folder.h"
#include "transfer_bench.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
  ScratchFolder scratch("date-sort-bench");
  const fs::path master = scratch.root / "master";
  transfer_bench::writePhotos(master, count, 64 * 1024);
  const fs::path thumbs = scratch.root / "Thumbnail";
  fs::create_directories(thumbs);

  transfer_bench::QuietPrompter prompter;
  transfer_bench::NoPlatform platform;
  std::vector<double> engine, reference;
  for (int round = 0; round < 3; ++round) {
    const fs::path ours = scratch.root / "ours";
    const fs::path theirs = scratch.root / "theirs";
    const std::string copy = "cp -a '" + master.string() + "' '";
    if (std::system((copy + ours.string() + "'").c_str()) != 0) return 1;
    if (std::system((copy + theirs.string() + "'").c_str()) != 0) return 1;
    const fs::path scriptFile = scratch.root / "mv.sh";
    std::ofstream(scriptFile) << transfer_bench::groupedScript(theirs, theirs, "mv");

    // A configured folder with its (empty) thumbnail cache, as the menu command runs it.
    lumika::TransferJob job{3, ours.string(), ours.string(), true, {true, true, true}};
    lumika::TransferRun run(job, {prompter, platform, {thumbs.string(), 1, ours.string()}, 1});
    if (!transfer_bench::timeRound(run, count, scriptFile, engine, reference)) return 1;
    std::printf("round %d: engine %.1f ms, mv %.1f ms\n", round + 1, engine.back(),
                reference.back());
    fs::remove_all(ours);
    fs::remove_all(theirs);
  }
  // The first round is the cold case: fresh folders, nothing of the engine's run in the caches.
  std::printf("first round: engine %.1f ms, %s %.1f ms, ratio %.2f\n", engine[0], "mv",
              reference[0], engine[0] / reference[0]);
  const double e = transfer_bench::median(engine);
  const double r = transfer_bench::median(reference);
  std::printf(
      "sorting %d photos into date folders: engine %.1f ms, mv %.1f ms, ratio %.2f "
      "(goal <= 2)\n",
      count, e, r, e / r);
  return 0;
}
