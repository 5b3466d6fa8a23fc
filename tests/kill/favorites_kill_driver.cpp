// Makes one change of the favorites store of a data folder and ends. The test that kills a
// program at each rename of a change runs this one under strace.
//   favorites_kill_driver DATA_DIR OPERATION
// OPERATION: remove, rename-folder, move, add or rename (see below).
#include <cstdio>
#include <string>
#include <vector>

#include "core/favorites/favorites_store.h"

namespace {

class PrintingPrompter : public lumika::Prompter {
 public:
  void ShowMessageLines(const lumika::MessageLines& lines) override {
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
  }
  int AskYesNo(const lumika::MessageLines& lines) override { return 1; }
  int AskChoice(const lumika::MessageLines&, const std::vector<std::string>&) override { return 1; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR remove|rename-folder|move|add|rename\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1], op = argv[2];
  PrintingPrompter prompter;
  lumika::FavoritesStore store(
      {dir + "/OkiniF.dat", dir + "/Okini.dat", dir + "/Okini2.dat", dir + "/Thumbnail"}, prompter);
  store.LoadFavoritesStore();
  if (op == "remove") {
    std::vector<lumika::FavoriteEntry> gone(2);
    gone[0].name = "p2.jpg";
    gone[1].name = "p5.jpg";
    store.RemoveFavorites("A", gone);
  } else if (op == "rename-folder") {
    store.RenameFavoritesFolder("A", "Z");
  } else if (op == "move") {
    store.MoveFavorite("A", "p3.jpg", "B\\C");  // into folders that are made on the way
  } else if (op == "add") {
    store.AddFavorite("N", "", "/photos/p9.jpg");
  } else if (op == "rename") {
    store.RenameFavorite("A", "p4.jpg", "r4.jpg");
  } else {
    return 2;
  }
  return 0;
}
