#pragma once
// Mending the favorites lists as read from their files, where another program (or a crash of
// one) may have left them damaged. Nothing a user had is dropped: what cannot be mended in
// place is handed back to be kept aside in a file of its own.
#include <string>
#include <vector>

namespace lumika {

// The longest line the store holds (4096 bytes, the longest path the file system takes). A
// longer line is no folder path, key or photo path of ours, and drawing it would hold the
// windows up: it goes aside.
inline constexpr size_t kMaxStoreLineBytes = 4096;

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
  // Lines set aside for being longer than kMaxStoreLineBytes.
  int tooLong = 0;
  // True when the lists changed in a way worth saving (beyond the order of folder paths).
  bool changed = false;
  // True when a folder path went aside, so that the folder file is saved as well.
  bool foldersChanged = false;
};

// Mends the folder paths: drops empty and repeated lines, adds the missing parents of listed
// paths and the folders of keys (so that every favorite can be found), and puts the paths in
// depth order, keeping the file order among paths of one depth. Paths longer than
// kMaxStoreLineBytes go aside into mend.
void mendFavoritesFolders(FavoritesLists& lists, FavoritesMend& mend);

// Mends the two parallel lists. When one list has lines the other lacks (a store written by a
// program that was stopped between the two files, or edited by hand), pairing line by line
// would give every favorite after the first missing line its neighbour's photo. The lists are
// lined up instead where favorite names agree with photo file names, and a favorite stays
// only where that leaves no doubt about its photo: every lining-up that agrees as often gives
// it the same photo. The rest go aside, as do pairs without a usable name and pairs with a line
// longer than kMaxStoreLineBytes; a pair that repeats an earlier one is dropped; a repeated key
// with another source gets a free name ("p(2).jpg").
FavoritesMend mendFavoritesPairs(FavoritesLists& lists);

}  // namespace lumika
