// Loading and saving a favorites store of 20,000 favorites in 500 favorites folders, against
// a reference that does the same work on the same files in the same process. The folder and
// favorite names mix ASCII and Japanese (CP932 kanji and kana), the sources are paths of a
// photo library under /home.
//
// Figures, each as the first (cold: first call in the process) run and the median of several:
//   load    LoadFavoritesStore: read the three files, decode CP932, mend and check the lists
//   add     AddFavorite: one favorite added, Okini.dat and Okini2.dat saved (atomic, fsync)
//   rename  RenameFavoritesFolder of a top-level folder: 10 folder paths and 400 keys change,
//           OkiniF.dat and Okini.dat saved
// The reference loads by reading each file's bytes, decoding them from CP932 to UTF-8 with one
// iconv call per file and splitting them into lines at CR LF; it saves the same lines the
// program saved by joining them with CR LF, encoding them to CP932 with one iconv call per
// file, writing a temporary file, fsync and rename. Goal: each program figure under 100 ms.
// The files live in a scratch folder removed at the end.
#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "core/favorites/favorites_store.h"
#include "core/text/text_file.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTopFolders = 50, kSubfolders = 9, kPerFolder = 40, kRounds = 9;

class SilentPrompter : public lumika::Prompter {
 public:
  void ShowMessageLines(const lumika::MessageLines& lines) override { ++shown; }
  int AskYesNo(const lumika::MessageLines&) override { return 2; }
  int AskChoice(const lumika::MessageLines&, const std::vector<std::string>&) override {
    return 0;
  }
  int shown = 0;
};

struct Store {
  std::vector<std::string> folders, keys, sources;
};

Store makeStore() {
  const char* tops[] = {"旅行", "家族", "Trip", "運動会", "花火大会", "Landscape", "猫", "桜"};
  const char* subs[] = {"春", "夏", "秋", "冬", "北海道", "京都", "Okinawa", "海辺", "山"};
  Store s;
  std::vector<std::string> all;
  for (int t = 0; t < kTopFolders; ++t)
    s.folders.push_back(std::string(tops[t % 8]) + std::to_string(2000 + t));
  for (int t = 0; t < kTopFolders; ++t)
    for (int k = 0; k < kSubfolders; ++k)
      s.folders.push_back(s.folders[static_cast<size_t>(t)] + "\\" + subs[k]);
  int n = 0;
  for (const std::string& folder : s.folders)
    for (int i = 0; i < kPerFolder; ++i, ++n) {
      char name[64];
      if (n % 3 == 0)
        std::snprintf(name, sizeof name, "夕焼けの写真%04d.jpg", n);
      else
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", n % 10000);
      s.keys.push_back(folder + "\\" + name);
      s.sources.push_back((n % 4 == 0 ? "/home/user/写真/" : "/home/user/Pictures/") +
                          std::to_string(2000 + n % 20) + "/" + std::to_string(1 + n % 12) +
                          "月/" + name);
    }
  return s;
}

std::string slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The whole text converted by one iconv descriptor opened for the call; empty on failure.
std::string convert(const char* to, const char* from, const std::string& text) {
  const iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(text.size() * 2 + 16, '\0');
  char* src = const_cast<char*>(text.data());
  size_t srcLeft = text.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return {};
  out.resize(out.size() - dstLeft);
  return out;
}

// Reference load: bytes, CP932 to UTF-8, lines at CR LF.
std::vector<std::string> referenceRead(const std::string& file) {
  const std::string text = convert("UTF-8", "CP932", slurp(file));
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.emplace_back(text, start, end - start);
  if (start < text.size()) lines.emplace_back(text, start);
  return lines;
}

// Reference save: lines joined with CR LF, UTF-8 to CP932, temporary file, fsync, rename.
bool referenceWrite(const std::string& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  const std::string bytes = convert("CP932", "UTF-8", text);
  const std::string tmp = file + ".ref";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  return ok && ::rename(tmp.c_str(), file.c_str()) == 0;
}

struct Figure {
  std::vector<double> ms;
  double cold() const { return ms.front(); }
  double median() const {
    std::vector<double> rest(ms.begin() + 1, ms.end());
    std::sort(rest.begin(), rest.end());
    return rest[rest.size() / 2];
  }
};

void print(const char* what, const Figure& program, const Figure& reference) {
  std::printf("%-7s program cold %7.2f ms, reference cold %7.2f ms, ratio %5.2f | "
              "program median %7.2f ms, reference median %7.2f ms, ratio %5.2f | %s\n",
              what, program.cold(), reference.cold(), program.cold() / reference.cold(),
              program.median(), reference.median(), program.median() / reference.median(),
              program.cold() < 100 && program.median() < 100 ? "under 100 ms" : "OVER 100 ms");
}

}  // namespace

int main() {
  ScratchFolder scratch("lumika-favorites-bench");
  fs::create_directories(scratch.root);
  const std::string root = scratch.root.string();
  const lumika::FavoritesFiles files{root + "/OkiniF.dat", root + "/Okini.dat",
                                     root + "/Okini2.dat", root + "/Thumbnail"};
  const Store made = makeStore();
  lumika::writeTextLinesAtomic(files.folders, made.folders);
  lumika::writeTextLinesAtomic(files.keys, made.keys);
  lumika::writeTextLinesAtomic(files.sources, made.sources);
  std::printf("store: %zu folders, %zu favorites; %ju + %ju + %ju bytes\n", made.folders.size(),
              made.keys.size(), static_cast<uintmax_t>(fs::file_size(files.folders)),
              static_cast<uintmax_t>(fs::file_size(files.keys)),
              static_cast<uintmax_t>(fs::file_size(files.sources)));

  SilentPrompter prompter;
  lumika::FavoritesStore store(files, prompter);
  Figure load, loadRef, add, addRef, rename, renameRef;
  const std::string top = made.folders[7];
  for (int round = 0; round < kRounds; ++round) {
    auto t0 = Clock::now();
    store.LoadFavoritesStore();
    load.ms.push_back(msSince(t0));

    t0 = Clock::now();
    const std::vector<std::string> readFolders = referenceRead(files.folders),
                                   readKeys = referenceRead(files.keys),
                                   readSources = referenceRead(files.sources);
    loadRef.ms.push_back(msSince(t0));
    if (readFolders != made.folders || readKeys != made.keys || readSources != made.sources ||
        store.keys().size() != made.keys.size())
      return 1;

    // Add one favorite (both parallel files saved), then take it out again untimed.
    t0 = Clock::now();
    store.AddFavorite(made.folders[3], "追加した写真.jpg", "/home/user/写真/追加した写真.jpg");
    add.ms.push_back(msSince(t0));
    const std::vector<std::string> addedKeys = referenceRead(files.keys),
                                   addedSources = referenceRead(files.sources);
    t0 = Clock::now();
    bool written = referenceWrite(files.keys + ".copy", addedKeys);
    written = referenceWrite(files.sources + ".copy", addedSources) && written;
    addRef.ms.push_back(msSince(t0));
    lumika::FavoriteEntry added;
    added.name = "追加した写真.jpg";
    added.source = "/home/user/写真/追加した写真.jpg";
    store.RemoveFavorites(made.folders[3], {added});

    // Rename a top-level folder there and back; the first rename is timed.
    t0 = Clock::now();
    store.RenameFavoritesFolder(top, "改名したフォルダ");
    rename.ms.push_back(msSince(t0));
    const std::vector<std::string> renamedFolders = referenceRead(files.folders),
                                   renamedKeys = referenceRead(files.keys);
    t0 = Clock::now();
    written = referenceWrite(files.folders + ".copy", renamedFolders) && written;
    written = referenceWrite(files.keys + ".copy", renamedKeys) && written;
    renameRef.ms.push_back(msSince(t0));
    // The reference wrote the very bytes the program saved.
    if (!written || slurp(files.keys + ".copy") != slurp(files.keys) ||
        slurp(files.folders + ".copy") != slurp(files.folders))
      return 1;
    store.RenameFavoritesFolder("改名したフォルダ", top);
  }
  if (prompter.shown != 0) std::printf("unexpected messages: %d\n", prompter.shown);
  std::printf("goal: load and save (add, rename) under 100 ms, cold and median\n");
  print("load", load, loadRef);
  print("add", add, addRef);
  print("rename", rename, renameRef);
  return 0;
}
