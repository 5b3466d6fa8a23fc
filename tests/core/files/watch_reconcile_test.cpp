/*
 * Runs reconcileWithFolder and folderDiffersFromList against a real temporary folder, with the
 * fixture itself acting as the ReconcileHost. Each host call is recorded: tree rebuilds by folder,
 * rescans by count and strip redraws by their arguments, while rescans still really rescan. open()
 * points the list at a folder, scans it, turns watching on and zeroes the scan count, so a test
 * changes files on disk afterwards and calls report() to see what reconciling did. Cases cover
 * added and removed photos, what the difference check counts, the disabled and self-caused paths,
 * and a folder that disappears.
 */
#include "core/files/watch_reconcile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/library/scan_folder.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// The test fixture is also the host, so the overrides below receive every call that
// reconcileWithFolder makes back into the window side.
struct Reconcile : ::testing::Test, ReconcileHost {
  test::TempDir dir;
  fs::path root = dir.path() / "photos";
  PhotoExtensions extensions;
  test::ScriptedPrompter prompter;
  PhotoList list;
  // Indexed like folderSlot. Only slot 1 has a root, so a folder opened in slot 1 can fall back to
  // root, while slot 0 falls back to the empty string.
  std::array<std::string, 4> roots{"", root.string(), "", ""};
  std::vector<std::string> trees;
  int scans = 0;
  std::vector<std::pair<int, bool>> redraws;

  void rebuildTree(const std::string& folder) override { trees.push_back(folder); }
  // Counts the call and then rescans for real, so the list matches the disk when
  // reconcileWithFolder goes on to restore the position.
  void scanFolder() override {
    ++scans;
    lumika::scanFolder(list, ScanContext{extensions, 1, 1, prompter});
  }
  void redrawStrips(int first, bool reset) override { redraws.emplace_back(first, reset); }

  void open(const fs::path& folder, int slot = 1) {
    list.currentFolder = folder.string();
    list.folderSlot = slot;
    lumika::scanFolder(list, ScanContext{extensions, 1, 1, prompter});
    list.watchEnabled = true;
    // Zeroed after the initial scan, so scans counts only the rescans that reconciling asks for.
    scans = 0;
  }
  bool report() { return reconcileWithFolder(list, extensions, roots, *this); }
  std::string at(int position) const { return list.entry(position).name; }
};

TEST_F(Reconcile, NewPhotoRescansAndKeepsThePhotoAtThePositionByName) {
  dir.write("photos/b.jpg", "");
  dir.write("photos/d.jpg", "");
  open(root);
  list.setPosition(2);  // d.jpg
  dir.write("photos/a.JPG", "");
  dir.write("photos/c.jpg", "");

  // With a.JPG and c.jpg added, d.jpg moves from position 2 to 4. The position is found again by
  // name, and slot 1's stored position follows it.
  EXPECT_TRUE(report());
  EXPECT_EQ(list.count(), 4);
  EXPECT_EQ(at(list.position), "d.jpg");
  EXPECT_EQ(list.slotPosition[1], list.position);
  // Exactly one strip redraw, starting at 1 with reset set.
  EXPECT_EQ(redraws, (std::vector<std::pair<int, bool>>{{1, true}}));

  // The photo at the position is deleted elsewhere: the position goes to the end.
  fs::remove(root / "d.jpg");
  EXPECT_TRUE(report());
  EXPECT_EQ(list.position, list.count());
}

TEST_F(Reconcile, WhatCountsAsAChange) {
  dir.write("photos/a.jpg", "");
  dir.write("photos/b.jpg", "");
  dir.write("photos/b_jpg.lmk", "");  // hides b.jpg from the list
  dir.write("photos/notes.txt", "");
  open(root);
  struct Case {
    const char* what;
    std::function<void()> act;
    bool differs;
  };
  // The cases run in order against the same folder, so their file changes add up. The first has no
  // action and still differs, because b.jpg is on disk. Only after the second case removes b.jpg
  // does the extra x.txt show that a non-photo makes no difference.
  const Case cases[] = {
      {"a photo hidden by its Lumika-format file", [] {}, true},
      {"a file that is no photo",
       [&] {
         fs::remove(root / "b.jpg");
         dir.write("photos/x.txt", "");
       },
       false},
      {"a folder named like a photo", [&] { fs::create_directories(root / "dir.jpg"); }, false},
      {"a listed photo gone", [&] { fs::remove(root / "a.jpg"); }, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Rescans before each action, so only that action (plus the files already left on disk) can
    // make the folder differ.
    open(root);
    k.act();
    EXPECT_EQ(folderDiffersFromList(list, extensions), k.differs);
  }
}

TEST_F(Reconcile, DisabledOrOwnChangeDoesNothing) {
  dir.write("photos/a.jpg", "");
  open(root);
  dir.write("photos/b.jpg", "");
  list.watchEnabled = false;
  // With watching off, the added b.jpg is not reported.
  EXPECT_FALSE(report());
  list.watchEnabled = true;
  list.ignoreNextChange = true;
  EXPECT_FALSE(report());  // absorbed once
  EXPECT_FALSE(list.ignoreNextChange);
  // Neither the disabled report nor the absorbed one reached the host.
  EXPECT_EQ(scans, 0);
  EXPECT_TRUE(trees.empty());
  EXPECT_TRUE(report());  // the next report is seen
}

TEST_F(Reconcile, VanishedFolderFallsBackToTheRootOrToNothing) {
  dir.write("photos/r.jpg", "");
  dir.write("photos/trip/a.jpg", "");
  open(root / "trip");
  list.slotPosition[1] = 5;
  fs::remove_all(root / "trip");

  // trip is gone, so the list falls back to roots[1] for slot 1. It rescans root and rebuilds the
  // tree there.
  EXPECT_TRUE(report());
  EXPECT_EQ(list.currentFolder, root.string());
  EXPECT_EQ(list.slotFolder[1], root.string());
  EXPECT_EQ(trees.back(), root.string());
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(at(1), "r.jpg");

  // A folder opened from elsewhere has no root to fall back to.
  dir.write("other/o.jpg", "");
  // Slot 0 maps to roots[0], which is empty, so a vanished folder leaves an empty folder and an
  // empty list.
  open(dir.path() / "other", 0);
  fs::remove_all(dir.path() / "other");
  EXPECT_TRUE(report());
  EXPECT_EQ(list.currentFolder, "");
  EXPECT_EQ(list.count(), 0);
}

}  // namespace
}  // namespace lumika
