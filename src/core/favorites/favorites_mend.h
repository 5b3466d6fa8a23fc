#pragma once
// Mending the favorites lists as read from their files, where another program (or a crash of
// one) may have left them damaged. Nothing a user had is dropped: what cannot be mended in
// place is handed back to be kept aside in a file of its own.
#include <string>
#include <vector>

namespace lumika {

struct FavoritesLists {
  std::vector<std::string> folders;  // OkiniF.dat
  std::vector<std::string> keys;     // Okini.dat
  std::vector<std::string> sources;  // Okini2.dat
};

struct FavoritesMend {
  // Lines that could not stay in the store, each labelled with the file it came from
  // ("Okini.dat: A\p.jpg"), a key and its source on one line.
  std::vector<std::string> aside;
  // Favorites renamed because their key was taken by an earlier line with another source.
  std::vector<std::string> renamed;
  // True when the lists changed in a way worth saving (beyond the order of folder paths).
  bool changed = false;
};

// Mends the folder paths: drops empty and repeated lines, adds the missing parents of listed
// paths and the folders of keys (so that every favorite can be found), and puts the paths in
// depth order, keeping the file order among paths of one depth.
void mendFavoritesFolders(FavoritesLists& lists);

// Mends the two parallel lists: the extra lines of the longer list, and pairs without a usable
// name, go aside; a pair that repeats an earlier one is dropped; a repeated key with another
// source gets a free name ("p(2).jpg").
FavoritesMend mendFavoritesPairs(FavoritesLists& lists);

}  // namespace lumika
