/*
 * Tests TransferRun and the helpers beside it directly, without the command layer. The checks
 * cover which names each option takes, date folder names, the progress text and the overwrite
 * question with its four answers and the trash. Further tests cover how thumbnails are dropped or
 * moved, piecewise copying with cancel, and the ways a run stops: a blocked date folder, a
 * vanished source, a read-only target, a full disk. Sorting (mode 3) moves photos with their
 * Lumika-format companions and their thumbnails. Each test builds a Rig, runs a job to the end or
 * tick by tick, and reads the files, the prompter's windows and the TransferResult.
 */
#include "core/files/transfer_engine.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "core/files/transfer_kinds.h"
#include "core/library/photo_extensions.h"
#include "core/library/scan_folder.h"
#include "core/thumbs/cache_path.h"
#include "support/fake_platform.h"
#include "support/file_permissions.h"
#include "support/scripted_prompter.h"
#include "transfer_fixture.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writePhoto;

// kJun15 is older than kJan3; their date folders are 02-0615 and 04-0103.
const time_t kJan3 = test::localTime(2004, 1, 3, 10, 0, 0);
const time_t kJun15 = test::localTime(2002, 6, 15, 9, 30, 0);

struct Rig {
  test::TempDir dir;
  test::ScriptedPrompter prompter;
  test::FakePlatform platform{dir.path() / "Trash"};
  fs::path camera = dir.path() / "camera";
  fs::path target = dir.path() / "target";

  Rig() {
    fs::create_directories(camera);
    fs::create_directories(target);
  }
  // Default options copy locked files and movies and make no date folders. The fourth field is set
  // only for mode 3, and in mode 3 the target is the source folder itself.
  TransferJob job(TransferOptions options = {true, true, false}, int mode = 1) {
    TransferJob j{mode, camera.string(), target.string(), mode == 3, options};
    if (mode == 3) j.targetFolder = j.sourceFolder;
    return j;
  }
  // The sort mode sets the order that decides the earliest file: 1 by name, 2 by date.
  TransferRun run(const TransferJob& job, CacheSlot cache = {}, int sortMode = 1) {
    return TransferRun(job, TransferEnvironment{prompter, platform, std::move(cache), sortMode});
  }
  // Collects only message windows, leaving out questions such as the overwrite prompt.
  std::vector<std::string> messages() const {
    std::vector<std::string> lines;
    for (const auto& w : prompter.shown) {
      if (w.kind == test::ShownWindow::kMessage)
        lines.insert(lines.end(), w.lines.begin(), w.lines.end());
    }
    return lines;
  }
};

// Upper and lower case both match. Longer extensions such as .jpeg, .TIFF and .mpeg are taken,
// while a bare "jpg" with no dot and a name whose last component has no photo extension are not.
TEST(TransferKinds, ExtensionsByTheirFirstFourCharacters) {
  struct Case {
    const char* name;
    bool withMovies;
    bool withoutMovies;
  } cases[] = {
      {"IMG_0001.JPG", true, true}, {"a.jpeg", true, true},        {"b.TIFF", true, true},
      {"c.bmp", true, true},        {"MVI_0002.AVI", true, false}, {"d.mpeg", true, false},
      {"e.MOV", true, false},       {"notes.txt", false, false},   {"f.png", false, false},
      {"jpg", false, false},        {"dir.jpg/x", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isTransferKind(c.name, true), c.withMovies) << c.name;
    EXPECT_EQ(isTransferKind(c.name, false), c.withoutMovies) << c.name;
  }
  // Today's kinds, taken only with their option: RAW, HEIF and other images as photos, video
  // under the movies option. Their whole extension counts.
  struct OtherCase {
    const char* name;
    bool withMovies;
    bool withoutMovies;
  } others[] = {
      {"IMG_0001.CR2", true, true}, {"a.Nef", true, true},       {"b.heic", true, true},
      {"c.HIF", true, true},        {"d.png", true, true},       {"e.MP4", true, false},
      {"f.m2ts", true, false},      {"g.3gp", true, false},      {"h.mp3", false, false},
      {"i.heics", false, false},    {"j.cr2.txt", false, false}, {"IMG_0002.JPG", true, true},
  };
  for (const OtherCase& c : others) {
    EXPECT_EQ(isTransferKind(c.name, true, true), c.withMovies) << c.name;
    EXPECT_EQ(isTransferKind(c.name, false, true), c.withoutMovies) << c.name;
    // Without the option only the old JPEG is still taken.
    if (std::string(c.name) != "IMG_0002.JPG") {
      EXPECT_FALSE(isTransferKind(c.name, true)) << c.name;
    }
  }
  EXPECT_TRUE(isMovieKind("e.MP4"));
  EXPECT_FALSE(isMovieKind("a.nef"));
  EXPECT_EQ(dateFolderName(kJan3), "04-0103");
  EXPECT_EQ(dateFolderName(kJun15), "02-0615");
}

TEST(TransferEngine, CopiesTakenKindsKeepingTimeAndPermissions) {
  for (bool movies : {true, false}) {
    Rig rig;
    writePhoto(rig.dir, "camera/IMG_0001.JPG", "photo", kJan3);
    writePhoto(rig.dir, "camera/MVI_0002.AVI", "movie", kJun15);
    writePhoto(rig.dir, "camera/notes.txt", "text", kJan3);
    // A 0640 mode on the source must come out the same on the copy.
    fs::permissions(rig.camera / "IMG_0001.JPG", fs::perms(0640));
    TransferRun run = rig.run(rig.job({true, movies, false}));
    const TransferResult r = run.runToEnd();
    EXPECT_EQ(r.transferred, movies ? 2 : 1);
    EXPECT_FALSE(fs::exists(rig.target / "notes.txt"));
    EXPECT_EQ(fs::exists(rig.target / "MVI_0002.AVI"), movies);
    EXPECT_EQ(readFile(rig.target / "IMG_0001.JPG"), "photo");
    EXPECT_EQ(test::mtimeOf(rig.target / "IMG_0001.JPG"), kJan3);
    EXPECT_EQ(test::modeOf(rig.target / "IMG_0001.JPG"), 0640u);
    EXPECT_TRUE(fs::exists(rig.camera / "IMG_0001.JPG"));  // a copy keeps its source
  }
}

TEST(TransferEngine, DateFoldersFromTheLastWriteTimeAndOddFiles) {
  Rig rig;
  writePhoto(rig.dir, "camera/IMG_0001.JPG", "a", kJan3);
  // A 0-byte file is still copied and still gets a date folder.
  writePhoto(rig.dir, "camera/empty.jpg", "", kJun15);                     // 0 bytes
  writePhoto(rig.dir, "camera/\x83\x65\x83\x58\x83\x67.jpg", "b", kJan3);  // CP932 name
  writePhoto(rig.dir, "camera/bad\xff.jpg", "c", kJan3);                   // not UTF-8 at all
  const TransferResult r = rig.run(rig.job({true, true, true})).runToEnd();
  EXPECT_EQ(r.transferred, 4);
  EXPECT_EQ(readFile(rig.target / "04-0103" / "IMG_0001.JPG"), "a");
  EXPECT_TRUE(fs::exists(rig.target / "02-0615" / "empty.jpg"));
  EXPECT_EQ(fs::file_size(rig.target / "02-0615" / "empty.jpg"), 0u);
  EXPECT_EQ(readFile(rig.target / "04-0103" / "\x83\x65\x83\x58\x83\x67.jpg"), "b");
  EXPECT_EQ(readFile(rig.target / "04-0103" / "bad\xff.jpg"), "c");
  // The earliest photo by date is the one shown afterwards: a full path with date folders.
  EXPECT_EQ(r.earliest, (rig.target / "02-0615" / "empty.jpg").string());
  EXPECT_TRUE(rig.prompter.shown.empty());
}

TEST(TransferEngine, LockedPhotosSkippedUnlessWanted) {
  for (bool copyLocked : {false, true}) {
    Rig rig;
    writePhoto(rig.dir, "camera/locked.jpg", "x", kJan3);
    writePhoto(rig.dir, "camera/free.jpg", "y", kJan3);
    // A read-only file counts as locked and is copied only when the first option is on.
    fs::permissions(rig.camera / "locked.jpg", fs::perms(0444));
    const TransferResult r = rig.run(rig.job({copyLocked, true, false})).runToEnd();
    EXPECT_EQ(fs::exists(rig.target / "locked.jpg"), copyLocked);
    EXPECT_EQ(r.transferred, copyLocked ? 2 : 1);
  }
}

TEST(TransferEngine, ProgressTextAndBar) {
  // Single-digit counts use full-width digits and two-digit counts plain ones; a CP932 name is
  // shown converted.
  EXPECT_EQ(transferProgressText(1, "a.jpg"), "あと１枚です 「a.jpg」を転送");
  EXPECT_EQ(transferProgressText(9, "a.jpg"), "あと９枚です 「a.jpg」を転送");
  EXPECT_EQ(transferProgressText(12, "a.jpg"), "あと12枚です 「a.jpg」を転送");
  EXPECT_EQ(transferProgressText(3, "\x83\x65.jpg"), "あと３枚です 「テ.jpg」を転送");
  // Pinned values, including 67 for (2, 6) and 100 whenever the first argument is 1.
  EXPECT_EQ(transferProgressPercent(3, 3), 0);
  EXPECT_EQ(transferProgressPercent(2, 3), 33);
  EXPECT_EQ(transferProgressPercent(1, 3), 100);
  EXPECT_EQ(transferProgressPercent(1, 1), 100);
  EXPECT_EQ(transferProgressPercent(2, 6), 67);
}

// Three files collide; each script of answers gives the contents left in the target.
TEST(TransferEngine, OverwriteQuestionAndItsFourAnswers) {
  // Answer 1 is no, 2 yes, 3 no to all the rest and 4 yes to all the rest, so {3} and {4} ask only
  // once and {1, 4} asks twice.
  struct Case {
    std::vector<int> answers;
    size_t questions;
    std::string outcome;  // per file: n = old kept, y = overwritten
  } cases[] = {
      {{1, 1, 1}, 3, "nnn"}, {{2, 1, 2}, 3, "yny"}, {{3}, 1, "nnn"},
      {{4}, 1, "yyy"},       {{1, 4}, 2, "nyy"},    {{0, 0, 0}, 3, "nnn"},  // Esc is no
  };
  for (const Case& c : cases) {
    Rig rig;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
      writePhoto(rig.dir, std::string("camera/") + name, "new", kJan3);
      writePhoto(rig.dir, std::string("target/") + name, "old", kJan3);
    }
    rig.prompter.answers.assign(c.answers.begin(), c.answers.end());
    TransferRun run = rig.run(rig.job());
    run.runToEnd();
    ASSERT_EQ(rig.prompter.shown.size(), c.questions);
    const auto& q = rig.prompter.shown.front();
    EXPECT_EQ(q.captions, kOverwriteCaptions);
    EXPECT_EQ(q.lines.at(0), "転送先に、すでに同じファイル名");
    EXPECT_EQ(q.lines.at(2), "があります。上書きしますか？");
    EXPECT_EQ(q.lines.at(3), "（※元ファイルは、ごみ箱に移動されます）");
    // Each overwritten target is in the trash; the others keep their old bytes.
    size_t overwritten = 0;
    // The outcome letters follow the run's file order, not name order.
    for (size_t i = 0; i < run.files().size(); ++i) {
      const std::string name = run.files()[i];
      const bool yes = c.outcome[i] == 'y';
      overwritten += yes;
      EXPECT_EQ(readFile(rig.target / name), yes ? "new" : "old") << name;
      if (yes) {
        EXPECT_EQ(readFile(rig.dir.path() / "Trash" / name), "old");
      }
    }
    // Exactly one file goes to the trash per overwrite.
    EXPECT_EQ(rig.platform.trashed.size(), overwritten);
  }
}

// After "上書き" the thumbnail kept under the target's name showed the replaced photo: it goes
// in every mode, with its side file (the old photo's rotation), and the new photo gets its
// own thumbnail.
TEST(TransferEngine, AnOverwrittenTargetLosesTheReplacedPhotosThumbnail) {
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    Rig rig;
    writePhoto(rig.dir, "camera/a.jpg", "new", kJan3);
    // Mode 3 sorts camera/ into its own 04-0103, so the target folder there is the date folder
    // under the camera root.
    const fs::path folder = mode == 3 ? rig.camera / "04-0103" : rig.target;
    const fs::path root = mode == 3 ? rig.camera : rig.target;
    writePhoto(rig.dir, fs::relative(folder / "a.jpg", rig.dir.path()), "old", kJan3);
    writePhoto(rig.dir, fs::relative(folder / "b.jpg", rig.dir.path()), "b", kJan3);
    // The cache slot is rooted at the folder the run writes under, so the thumbnail path matches
    // the one the engine removes.
    const CacheSlot cache{(rig.dir.path() / "Thumbnail").string(), 1, root.string()};
    auto thumbOf = [&](const char* name) {
      return cacheFilePath(cache.thumbDir, 1, cache.slotRoot, folder.string(), name);
    };
    for (const char* name : {"a.jpg", "b.jpg"}) {
      std::ofstream(thumbOf(name)) << "bmp of the old " << name;
      // Any content will do; only whether the side file survives is checked.
      std::ofstream(sideFilePath(thumbOf(name))) << "100\r\n1\r\n";
    }
    // The single question is answered 2, overwrite.
    rig.prompter.answers = {2};
    const TransferResult r =
        rig.run(rig.job({true, true, mode == 3}, mode), cache).runToEnd();
    ASSERT_EQ(r.transferred, 1);
    EXPECT_EQ(readFile(folder / "a.jpg"), "new");
    EXPECT_FALSE(fs::exists(thumbOf("a.jpg")));
    EXPECT_FALSE(fs::exists(sideFilePath(thumbOf("a.jpg"))));
    EXPECT_EQ(readFile(thumbOf("b.jpg")), "bmp of the old b.jpg");  // others keep theirs
  }
}

TEST(TransferEngine, ToACameraTheQuestionHasNoTrashLineAndNoDateFolders) {
  Rig rig;
  writePhoto(rig.dir, "camera/a.jpg", "new", kJan3);
  writePhoto(rig.dir, "target/a.jpg", "old", kJan3);
  rig.prompter.answers = {1};
  TransferRun run = rig.run(rig.job({true, true, true}, 2));
  const TransferResult r = run.runToEnd();
  ASSERT_EQ(rig.prompter.shown.size(), 1u);
  // Three lines, without the line about the trash; mode 2 also ignores the date folder option, and
  // earliest stays empty.
  EXPECT_EQ(rig.prompter.shown[0].lines.size(), 3u);
  EXPECT_FALSE(fs::exists(rig.target / "04-0103"));
  EXPECT_TRUE(r.earliest.empty());
}

TEST(TransferEngine, AFailedTrashStopsWithoutTouchingTheTarget) {
  Rig rig;
  // The trash folder is cleared, so moving the old file away fails before the new one is written.
  rig.platform.trashDir.clear();  // every move to the trash fails
  writePhoto(rig.dir, "camera/a.jpg", "new", kJan3);
  writePhoto(rig.dir, "target/a.jpg", "old", kJan3);
  rig.prompter.answers = {2};
  const TransferResult r = rig.run(rig.job()).runToEnd();
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(readFile(rig.target / "a.jpg"), "old");
  EXPECT_EQ(rig.messages(), kTrashFailedLines);
}

TEST(TransferEngine, TheSelectedFolderAsItsOwnCameraChangesNothing) {
  Rig rig;
  writePhoto(rig.dir, "camera/a.jpg", "only copy", kJan3);
  TransferJob job = rig.job();
  job.targetFolder = job.sourceFolder;
  // A yes-to-all answer is ready, yet no question comes up, because source and target are the same
  // file.
  rig.prompter.answers = {4};
  const TransferResult r = rig.run(job).runToEnd();
  EXPECT_TRUE(rig.prompter.shown.empty());
  EXPECT_TRUE(rig.platform.trashed.empty());
  EXPECT_EQ(readFile(rig.camera / "a.jpg"), "only copy");
  EXPECT_EQ(r.transferred, 0);
}

TEST(TransferEngine, BigFileCopiedInPiecesAndCancelRemovesThePartialTarget) {
  Rig rig;
  // Two whole pieces plus 123 bytes, which needs at least three ticks.
  const std::string big(TransferRun::kPieceBytes * 2 + 123, 'x');
  writePhoto(rig.dir, "camera/MVI.AVI", big, kJan3);
  {
    TransferRun run = rig.run(rig.job());
    run.start();
    int ticks = 0;
    while (run.tick()) ++ticks;
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(fs::file_size(rig.target / "MVI.AVI"), big.size());
    EXPECT_EQ(test::mtimeOf(rig.target / "MVI.AVI"), kJan3);
  }
  fs::remove(rig.target / "MVI.AVI");
  TransferRun run = rig.run(rig.job());
  run.start();
  // After one tick the data sits under another name in the target, never under the final one.
  ASSERT_TRUE(run.tick());  // the first piece, under a temporary name
  EXPECT_FALSE(fs::exists(rig.target / "MVI.AVI"));
  EXPECT_FALSE(fs::is_empty(rig.target));
  // Cancelling removes the partial file, leaves the source whole and marks the result cancelled.
  run.cancel();
  EXPECT_FALSE(run.tick());
  EXPECT_TRUE(fs::is_empty(rig.target));
  EXPECT_EQ(fs::file_size(rig.camera / "MVI.AVI"), big.size());
  EXPECT_TRUE(run.result().cancelled);
}

TEST(TransferEngine, AFileNamedLikeItsDateFolderStopsTheRunCleanly) {
  Rig rig;
  writePhoto(rig.dir, "camera/a.jpg", "a", kJan3);
  // A file takes the date folder's name; it is left as it was and nothing is copied.
  writePhoto(rig.dir, "target/04-0103", "a file, not a folder", kJan3);
  const TransferResult r = rig.run(rig.job({true, true, true})).runToEnd();
  EXPECT_TRUE(r.failed);
  ASSERT_FALSE(rig.messages().empty());
  EXPECT_EQ(rig.messages()[0], "「04-0103」フォルダを作成できませんでした。");
  EXPECT_EQ(readFile(rig.target / "04-0103"), "a file, not a folder");
  EXPECT_EQ(readFile(rig.camera / "a.jpg"), "a");
}

TEST(TransferEngine, ACardPulledOutMidRunStopsWithTheCopyMessage) {
  Rig rig;
  writePhoto(rig.dir, "camera/a.jpg", "a", kJan3);
  writePhoto(rig.dir, "camera/b.jpg", "b", kJan3);
  TransferRun run = rig.run(rig.job());
  run.start();
  ASSERT_TRUE(run.tick());
  // The second file in the run's order is removed after the first was copied, as if the card were
  // pulled out.
  fs::remove(rig.camera / run.files()[1]);
  while (run.tick()) {
  }
  EXPECT_TRUE(run.result().failed);
  EXPECT_EQ(rig.messages(), kCopyFailedLines);
  EXPECT_EQ(run.result().transferred, 1);
  EXPECT_FALSE(fs::exists(rig.target / run.files()[1]));
}

TEST(TransferEngine, AReadOnlyTargetStopsWithoutAPartialFile) {
  Rig rig;
  writePhoto(rig.dir, "camera/a.jpg", "a", kJan3);
  // The temporary folder gets a plain mode first, so only the target is read-only.
  fs::permissions(rig.dir.path(), fs::perms(0755));
  fs::permissions(rig.target, fs::perms(0555));
  TransferResult r;
  // Returns false when root rights cannot be dropped, since root would write despite 0555.
  const bool ran = test::runWithFilePermissions([&] { r = rig.run(rig.job()).runToEnd(); });
  if (!ran) GTEST_SKIP() << "cannot give up root for this test";
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(rig.messages(), kCopyFailedLines);
  EXPECT_TRUE(fs::is_empty(rig.target));
  EXPECT_EQ(readFile(rig.camera / "a.jpg"), "a");
}

TEST(TransferEngine, AFullDiskStopsAndRemovesThePartialCopy) {
  Rig rig;
  const fs::path small = rig.dir.path() / "small";
  fs::create_directories(small);
  // A 1 MiB tmpfs holds the first 600 KiB photo but not the second.
  if (::geteuid() != 0 || ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "a small tmpfs can only be mounted by root";
  }
  writePhoto(rig.dir, "camera/a.jpg", std::string(600 * 1024, 'a'), kJan3);
  writePhoto(rig.dir, "camera/b.jpg", std::string(600 * 1024, 'b'), kJan3);
  TransferJob job = rig.job();
  job.targetFolder = small.string();
  const TransferResult r = rig.run(job).runToEnd();
  // Entries are counted before unmounting, since after umount the folder is empty again.
  const size_t left = std::distance(fs::directory_iterator(small), fs::directory_iterator());
  ::umount(small.c_str());
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.transferred, 1);
  EXPECT_EQ(left, 1u);  // the first photo, and no partial second one
  EXPECT_EQ(rig.messages(), kCopyFailedLines);
  EXPECT_EQ(fs::file_size(rig.camera / "a.jpg"), 600u * 1024);
  EXPECT_EQ(fs::file_size(rig.camera / "b.jpg"), 600u * 1024);
}

TEST(TransferEngine, SortingMovesPhotosWithCompanionsAndThumbnails) {
  Rig rig;
  const fs::path thumbs = rig.dir.path() / "Thumbnail";
  const std::string folder = rig.camera.string();
  CacheSlot cache{thumbs.string(), 1, folder};
  writePhoto(rig.dir, "camera/IMG_1.JPG", "one", kJan3);
  // Companion files named after the photo; after the move their names carry the photo's own
  // extension case, _JPG.
  writePhoto(rig.dir, "camera/IMG_1_jpg.lmk", "lmk", kJan3);
  writePhoto(rig.dir, "camera/IMG_1_jpg-001.lmk", "lmk1", kJan3);
  // A movie 400 days older than IMG_3.JPG, so by date it would come first.
  writePhoto(rig.dir, "camera/MVI_2.AVI", "movie", kJun15 - 86400 * 400);  // older, a movie
  writePhoto(rig.dir, "camera/IMG_3.JPG", "three", kJun15);
  writePhoto(rig.dir, "camera/notes.txt", "stays", kJan3);
  // The thumbnail is keyed by folder and name, so moving the photo must move the thumbnail to the
  // date folder's key.
  const std::string thumb = cacheFilePath(cache.thumbDir, 1, folder, folder, "IMG_1.JPG");
  {
    std::ofstream(thumb) << "bmp";
    std::ofstream(sideFilePath(thumb)) << "dat";
  }

  TransferRun run = rig.run(rig.job({true, true, true}, 3), cache);
  const TransferResult r = run.runToEnd();
  EXPECT_EQ(r.transferred, 3);
  EXPECT_EQ(readFile(rig.camera / "04-0103" / "IMG_1.JPG"), "one");
  EXPECT_FALSE(fs::exists(rig.camera / "IMG_1.JPG"));
  EXPECT_EQ(readFile(rig.camera / "04-0103" / "IMG_1_JPG.lmk"), "lmk");
  EXPECT_EQ(readFile(rig.camera / "04-0103" / "IMG_1_JPG-001.lmk"), "lmk1");
  EXPECT_FALSE(fs::exists(rig.camera / "IMG_1_jpg.lmk"));
  EXPECT_EQ(readFile(rig.camera / "notes.txt"), "stays");
  const std::string moved =
      cacheFilePath(cache.thumbDir, 1, folder, folder + "/04-0103", "IMG_1.JPG");
  EXPECT_EQ(readFile(moved), "bmp");
  EXPECT_EQ(readFile(sideFilePath(moved)), "dat");
  EXPECT_FALSE(fs::exists(thumb));
  // The earliest is the oldest photo, never the older movie, whatever order the folder gave.
  EXPECT_EQ(r.earliest, folder + "/02-0615/IMG_3.JPG");

  // The photo is still listed through its Lumika-format file alone, as before the sort.
  PhotoExtensions extensions;
  PhotoList list;
  // Rescans a folder with the library's own scanner and returns the names it lists.
  auto listed = [&](const fs::path& where) {
    list.currentFolder = where.string();
    scanFolder(list, ScanContext{extensions, 1, 1, rig.prompter});
    std::vector<std::string> names;
    for (const PhotoEntry& e : list.entries()) names.push_back(e.name);
    return names;
  };
  EXPECT_EQ(listed(rig.camera / "04-0103"),
            (std::vector<std::string>{"IMG_1_JPG-001.lmk", "IMG_1_JPG.lmk"}));
}

TEST(TransferEngine, ACompanionWhoseNewNameIsTakenStaysAndTheUserIsTold) {
  Rig rig;
  writePhoto(rig.dir, "camera/IMG_1.JPG", "one", kJan3);
  writePhoto(rig.dir, "camera/IMG_1_jpg.lmk", "mine", kJan3);
  // The companion's new name is already taken in the date folder, so the photo moves alone.
  writePhoto(rig.dir, "camera/04-0103/IMG_1_JPG.lmk", "theirs", kJan3);
  const TransferResult r = rig.run(rig.job({true, true, true}, 3)).runToEnd();
  EXPECT_EQ(r.transferred, 1);
  EXPECT_EQ(readFile(rig.camera / "IMG_1_jpg.lmk"), "mine");
  EXPECT_EQ(readFile(rig.camera / "04-0103" / "IMG_1_JPG.lmk"), "theirs");
  // Three message lines, the first naming the companion that stayed.
  ASSERT_EQ(rig.messages().size(), 3u);
  EXPECT_EQ(rig.messages()[0], "Lumika形式ファイル「IMG_1_jpg.lmk」は、");
}

TEST(TransferEngine, EarliestFileWithoutDateFolders) {
  // Without date folders earliest is a bare file name; a.avi is older and first by name, yet
  // movies never count when a photo was taken.
  for (int sortMode : {1, 2}) {
    Rig rig;
    writePhoto(rig.dir, "camera/b.jpg", "b", kJun15);
    writePhoto(rig.dir, "camera/c.jpg", "c", kJan3);
    writePhoto(rig.dir, "camera/a.avi", "a", kJun15 - 86400);
    TransferRun run = rig.run(rig.job({true, true, false}), {}, sortMode);
    const TransferResult r = run.runToEnd();
    // By name: b before c; by date: b (2002) before c (2004). The movie never counts.
    EXPECT_EQ(r.earliest, "b.jpg") << sortMode;
  }
  // Only movies: the earliest of them.
  Rig rig;
  // With only movies, the oldest movie is the earliest, given as a full path with its date folder.
  writePhoto(rig.dir, "camera/b.avi", "b", kJun15);
  writePhoto(rig.dir, "camera/a.mov", "a", kJan3);
  EXPECT_EQ(rig.run(rig.job({true, true, true}), {}, 2).runToEnd().earliest,
            (rig.target / "02-0615" / "b.avi").string());
}

}  // namespace
}  // namespace lumika
