#pragma once
// vipsthumbnail as the reference of the thumbnail benchmarks. One vipsthumbnail process works
// file by file whatever VIPS_CONCURRENCY says (its threads share the work on one picture, and
// a thumbnail-sized picture leaves them little to share), so the reference for the program's
// thumbnail workers is as many vipsthumbnail processes run at once, each on its share of the
// files (a run of them one after another), each with the given threads.
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_clock.h"

extern char** environ;

namespace bench_vips {

// Runs `vipsthumbnail --size <size> -o <out>/%s_v.jpg` on files in `processes` processes at
// once, the files cut into that many runs; the ms until the last ends, or -1 when one failed
// or a thumbnail is missing. out is emptied first.
inline double thumbnailShares(const std::vector<std::filesystem::path>& files,
                              const std::filesystem::path& out, unsigned processes,
                              unsigned threads, const std::string& size = "80x60") {
  namespace fs = std::filesystem;
  fs::remove_all(out);
  fs::create_directories(out);
  if (processes < 1) processes = 1;
  // The environment with VIPS_CONCURRENCY set.
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("VIPS_CONCURRENCY=", 0) != 0) envStrings.emplace_back(*e);
  envStrings.push_back("VIPS_CONCURRENCY=" + std::to_string(threads));
  std::vector<char*> env;
  for (std::string& s : envStrings) env.push_back(s.data());
  env.push_back(nullptr);

  std::vector<std::vector<std::string>> argvs(processes);
  const std::string pattern = (out / "%s_v.jpg").string();
  for (unsigned p = 0; p < processes; ++p) {
    argvs[p] = {"vipsthumbnail", "--size", size, "-o", pattern};
    const size_t begin = files.size() * p / processes, end = files.size() * (p + 1) / processes;
    for (size_t i = begin; i < end; ++i) argvs[p].push_back(files[i].string());
  }
  const auto start = Clock::now();
  std::vector<pid_t> pids;
  bool ok = true;
  for (auto& args : argvs) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "vipsthumbnail", nullptr, nullptr, argv.data(), env.data()) != 0) {
      ok = false;
      continue;
    }
    pids.push_back(pid);
  }
  for (const pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
  }
  const double ms = msSince(start);
  if (!ok) return -1;
  for (const fs::path& f : files)
    if (!fs::exists(out / (f.stem().string() + "_v.jpg"))) return -1;
  return ms;
}

}  // namespace bench_vips
