/*
 * Tests the delete, rename and move commands on real files, through a fixture that scans a
 * temporary folder, sends trashed files to a fake platform's trash folder, answers questions from
 * a scripted list and records what the windows were asked to do. Each test writes photos,
 * Lumika-format files and cache entries, calls open() to scan the folder and show() to pick the
 * displayed photo, then runs one command. It then checks the files on disk, the thumbnail and side
 * files, the windows shown, the names listed and the list's ignoreNextChange flag. open() must
 * come before show(), because show() looks the photo up in the scanned list to set its index and
 * position.
 */
#include "core/files/photo_file_commands.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "core/files/move_with_cache.h"
#include "files_fixture.h"
#include "support/file_permissions.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::FilesFixture;
using test::readFile;

using DeletePhoto = FilesFixture;
using RenamePhoto = FilesFixture;
using MovePhoto = FilesFixture;

// --- Delete ---------------------------------------------------------------------------------

TEST_F(DeletePhoto, GoesToTrashWithItsCacheEntriesAndTheStripClosesTheGap) {
  write("a.jpg");
  write("b.jpg");
  write("c.jpg");
  // The cache entry is written and its path kept before the delete, so the test can check
  // afterwards that the thumbnail and its side file went to the trash with the photo.
  cache(root.string(), "b.jpg");
  const std::string thumb = cacheOf(root.string(), "b.jpg");
  open();
  show("b.jpg");
  // A single answer of 1 accepts the one confirmation; with no answers left, every question is
  // answered no, as the refusal cases rely on.
  prompter.answers = {1};

  EXPECT_TRUE(deleteShownPhoto(c));

  // Only the confirmation is shown: a delete that succeeds adds no further window.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines,
            (MessageLines{"現在表示されている写真", "「b.jpg」", "をごみ箱へ移動します。"}));
  EXPECT_TRUE(fs::exists(dir.path() / "trash/b.jpg"));
  EXPECT_FALSE(fs::exists(root / "b.jpg"));
  EXPECT_FALSE(fs::exists(thumb));
  EXPECT_FALSE(fs::exists(sideFilePath(thumb)));
  EXPECT_EQ(listed(), (std::vector<std::string>{"a.jpg", "c.jpg"}));
  // b.jpg was entry 2 of a, b, c; once it is removed the list is a, c, so position 2 now points at
  // c.
  EXPECT_EQ(list.position, 2);  // the photo after the gap
  EXPECT_FALSE(displayed.shown());
  // The watched root changed: the watcher's report of it is the program's own.
  EXPECT_TRUE(list.ignoreNextChange);
}

TEST_F(DeletePhoto, LumikaFileGoesAloneAndItsSourceStays) {
  write("b.jpg");
  // Lumika-format files are named after their source, here b.jpg, as b_jpg.lmk and numbered
  // b_jpg-002.lmk; deleting one must touch neither the other nor the source.
  write("b_jpg.lmk");
  write("b_jpg-002.lmk");
  open();
  show("b_jpg.lmk");
  prompter.answers = {1};

  EXPECT_TRUE(deleteShownPhoto(c));

  EXPECT_EQ(prompter.shown[0].lines,
            (MessageLines{"現在表示されている写真の", "Lumika形式ファイル b_jpg.lmk",
                          "をごみ箱へ移動します。", "（元の写真ファイルは残ります）"}));
  EXPECT_TRUE(fs::exists(root / "b.jpg"));
  EXPECT_TRUE(fs::exists(root / "b_jpg-002.lmk"));
  EXPECT_FALSE(fs::exists(root / "b_jpg.lmk"));
}

TEST_F(DeletePhoto, RefusalsAndNoLeaveEveryFile) {
  write("a.jpg");
  write("a.zip", "PK");
  open();
  // Each case sets up one reason to stop and expects exactly one window with these lines, no file
  // in the trash, and a.jpg still on disk.
  struct Case {
    const char* what;
    std::function<void()> arrange;
    MessageLines lines;  // the first window
  };
  const Case cases[] = {
      {"no photo",
       [&] { displayed = {}; },
       {"このメニューは、現在表示されている写真を", "ごみ箱へ移動するときに使います。"}},
      {"panorama",
       [&] {
         show("a.jpg");
         host.panorama = true;
       },
       {"パノラマモード時には、写真ファイルの削除を", "行うことができません。",
        "「削除したい写真」をダブルクリックして", "パノラマモードを解除してください。"}},
      {"archive",
       [&] {
         show("a.jpg");
         // The shown folder and the list's folder both point at the zip file, so the photo counts
         // as one inside an archive.
         displayed.folder = list.currentFolder = (root / "a.zip").string();
       },
       {"書庫(ZIP)ファイル内の写真は", "削除することができません。"}},
      {"answered no",
       [&] { show("a.jpg"); },
       {"現在表示されている写真", "「a.jpg」", "をごみ箱へ移動します。"}},
      // Gone meanwhile: not a photo of an archive, and nothing to ask about.
      {"its folder has vanished",
       [&] {
         show("a.jpg");
         // A folder that does not exist is reported as a vanished photo, not treated as an
         // archive.
         displayed.folder = list.currentFolder = (root / "gone").string();
       },
       {"表示中の写真「a.jpg」が見つかりません。", "（写真またはそのフォルダが、ほかのプログラムで",
        "　移動・削除された可能性があります）"}},
      {"the file has vanished",
       [&] {
         show("a.jpg");
         displayed.fileName = "b.jpg";
       },
       {"表示中の写真「b.jpg」が見つかりません。", "（写真またはそのフォルダが、ほかのプログラムで",
        "　移動・削除された可能性があります）"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The list is scanned afresh and panorama mode is turned off before each case, since an
    // earlier case may have changed them.
    open();
    host.panorama = false;
    prompter.shown.clear();
    prompter.answers.clear();  // every question is answered no
    k.arrange();
    EXPECT_FALSE(deleteShownPhoto(c));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].lines, k.lines);
    EXPECT_TRUE(fs::exists(root / "a.jpg"));
    EXPECT_TRUE(platform.trashed.empty());
  }
}

TEST_F(DeletePhoto, RefusedByTheTrashKeepsPhotoCacheAndList) {
  write("a.jpg");
  cache(root.string(), "a.jpg");
  platform.trashDir.clear();  // no trash: every move to it fails
  open();
  show("a.jpg");
  prompter.answers = {1};

  EXPECT_FALSE(deleteShownPhoto(c));
  // はい is not the end of it: the user is told, naming the photo.
  ASSERT_EQ(prompter.shown.size(), 2u);
  // The second window reports the failure after the user's yes.
  EXPECT_EQ(prompter.shown[1].lines,
            (MessageLines{"写真「a.jpg」を", "ごみ箱へ移動できませんでした。",
                          "（ごみ箱が使えないか、写真が使用中などが考えられます）"}));
  EXPECT_TRUE(fs::exists(root / "a.jpg"));
  EXPECT_TRUE(fs::exists(cacheOf(root.string(), "a.jpg")));
  EXPECT_TRUE(displayed.shown());
  // Nothing on disk changed, so the next watcher report must not be skipped.
  EXPECT_FALSE(list.ignoreNextChange);
}

// A photo on a read-only medium (a CD-ROM, a locked card): the trash cannot take it, and the
// message says why.
TEST_F(DeletePhoto, OnAReadOnlyMediumTheUserIsToldWhy) {
  const fs::path medium = dir.path() / "photos" / "cdrom";
  fs::create_directories(medium);
  // Mounting and remounting need root; elsewhere the test skips before writing anything onto the
  // medium.
  if (::geteuid() != 0 || ::mount("tmpfs", medium.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "a read-only medium can only be mounted by root";
  write("cdrom/a.jpg", "photo");
  const bool readOnly =
      ::mount("tmpfs", medium.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  if (readOnly) {
    open("cdrom");
    show("a.jpg");
    prompter.answers = {1};
    EXPECT_FALSE(deleteShownPhoto(c));
  }
  // Checked before unmounting, because unmounting a tmpfs discards what was written to it.
  const bool kept = fs::exists(medium / "a.jpg");
  ::umount(medium.c_str());
  // The skip comes only after the unmount, so the mount never outlives the test.
  if (!readOnly) GTEST_SKIP() << "the medium could not be made read-only";
  EXPECT_TRUE(kept);
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[1].lines,
            (MessageLines{"写真「a.jpg」は、", "書き込みできない場所（CD-ROMなどの",
                          "読み込み専用のメディア）にあるため、", "ごみ箱へ移動できませんでした。"}));
}

// --- Rename ---------------------------------------------------------------------------------

TEST(RenameRules, NewNameAndExtensionQuestion) {
  // A typed name without an extension keeps the old one, a typed extension replaces it, and a file
  // without an extension gets none.
  EXPECT_EQ(renamedPath("/p/IMG_0001.JPG", "trip"), "/p/trip.JPG");
  EXPECT_EQ(renamedPath("/p/IMG_0001.JPG", "trip.png"), "/p/trip.png");
  EXPECT_EQ(renamedPath("/p/README", "notes"), "/p/notes");
  struct Case {
    const char *from, *to;
    bool asked;
  };
  // A change of case only, or a switch within the jpeg or tiff spellings, is not asked about; jpg
  // to png, or bmp to no extension, is.
  const Case cases[] = {
      {".JPG", ".jpg", false},  {".jpg", ".png", true},   {".jpg", ".jpeg", false},
      {".jpeg", ".jpg", false}, {".jpe", ".JPEG", false}, {".tif", ".tiff", false},
      {".tiff", ".tif", false}, {".bmp", "", true},       {".jpeg", ".jpex", false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(extensionChangeAsked(k.from, k.to), k.asked) << k.from << " -> " << k.to;
  EXPECT_TRUE(hasForbiddenNameChar("a|b"));
  EXPECT_TRUE(hasForbiddenNameChar("a\\b"));
  EXPECT_FALSE(hasForbiddenNameChar("旅行.jpg"));
  EXPECT_EQ(forbiddenNameCharsLine(), "ファイル名に「\\/:*?\"<>|」の文字は使用できません。");
}

// Two companions and two cache entries follow the rename: each Lumika-format file takes the new
// stem, as in trip_jpg-002.lmk.
TEST_F(RenamePhoto, CarriesCompanionsAndCacheAndFollowsTheNewName) {
  write("IMG_0001.jpg", "photo");
  write("IMG_0001_jpg.lmk", "lmk1");
  write("IMG_0001_jpg-002.lmk", "lmk2");
  write("zz.jpg");
  cache(root.string(), "IMG_0001.jpg");
  cache(root.string(), "IMG_0001_jpg.lmk");
  const std::string oldThumb = cacheOf(root.string(), "IMG_0001.jpg");
  open();
  show("IMG_0001.jpg");
  host.typed = "trip";

  EXPECT_TRUE(renameShownPhoto(c));

  EXPECT_TRUE(prompter.shown.empty());  // same extension: no question
  EXPECT_EQ(host.askedFor, "IMG_0001.jpg");
  EXPECT_EQ(readFile(root / "trip.jpg"), "photo");
  EXPECT_EQ(readFile(root / "trip_jpg.lmk"), "lmk1");
  EXPECT_EQ(readFile(root / "trip_jpg-002.lmk"), "lmk2");
  EXPECT_FALSE(fs::exists(root / "IMG_0001.jpg"));
  EXPECT_FALSE(fs::exists(oldThumb));
  // The renamed thumbnail still holds the old name's bytes, which shows the cache file was moved
  // rather than rebuilt.
  EXPECT_EQ(readFile(cacheOf(root.string(), "trip.jpg")), "bmp:IMG_0001.jpg");
  EXPECT_TRUE(fs::exists(sideFilePath(cacheOf(root.string(), "trip.jpg"))));
  EXPECT_EQ(readFile(cacheOf(root.string(), "trip_jpg.lmk")), "bmp:IMG_0001_jpg.lmk");
  EXPECT_EQ(displayed.fileName, "trip.jpg");
  EXPECT_GE(host.labelRefreshes, 1);
  // The list is scanned anew: the photo is hidden by its Lumika-format file, as before.
  std::vector<std::string> names = listed();
  // Sorted because the test does not depend on the order the scan lists names in.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"trip_jpg-002.lmk", "trip_jpg.lmk", "zz.jpg"}));
  EXPECT_TRUE(list.ignoreNextChange);
}

TEST_F(RenamePhoto, AnotherExtensionIsAskedAndNoChangesNothing) {
  write("IMG_0001.JPG", "photo");
  open();
  show("IMG_0001.JPG");
  host.typed = "trip.png";

  EXPECT_FALSE(renameShownPhoto(c));  // answered no
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines,
            (MessageLines{"拡張子を「.png」に変更します。", "よろしいですか？"}));
  EXPECT_TRUE(fs::exists(root / "IMG_0001.JPG"));

  prompter.answers = {1};
  EXPECT_TRUE(renameShownPhoto(c));
  EXPECT_EQ(readFile(root / "trip.png"), "photo");
}

TEST_F(RenamePhoto, TakenNameAndRefusalsChangeNothing) {
  write("a.jpg", "mine");
  write("b.jpg", "theirs");
  write("a_jpg.lmk", "lmk");
  open();
  struct Case {
    const char* what;
    const char* shownName;
    // nullopt stands for a cancelled name dialog; "" for an empty entry.
    std::optional<std::string> typed;
    MessageLines lines;  // empty: no window
    bool folderGone = false;
  };
  const Case cases[] = {
      {"taken",
       "a.jpg",
       "b",
       {"入力されたファイル名は、すでに存在して", "いますので、変更できませんでした。"}},
      {"cancelled", "a.jpg", std::nullopt, {}},
      {"empty", "a.jpg", "", {}},
      {"unchanged", "a.jpg", "a", {}},
      {"Lumika-format file",
       "a_jpg.lmk",
       "x",
       {"拡張子が「.lmk」（Lumika形式）のファイル名は", "元画像との整合性を保つために",
        "ここで変更することはできません。"}},
      {"a photo whose folder has vanished",
       "a.jpg",
       "x",
       {"表示中の写真「a.jpg」が見つかりません。", "（写真またはそのフォルダが、ほかのプログラムで",
        "　移動・削除された可能性があります）"},
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    prompter.shown.clear();
    show(k.shownName);
    // Only the displayed folder is changed, so the file is looked for in a folder that does not
    // exist.
    if (k.folderGone) displayed.folder = (root / "gone").string();
    host.typed = k.typed;
    EXPECT_FALSE(renameShownPhoto(c));
    if (k.lines.empty())
      EXPECT_TRUE(prompter.shown.empty());
    else
      EXPECT_EQ(lastLines(), k.lines);
    // All three files are checked in every case, so no case may touch the other photo or the
    // Lumika-format file.
    EXPECT_EQ(readFile(root / "a.jpg"), "mine");
    EXPECT_EQ(readFile(root / "b.jpg"), "theirs");
    EXPECT_EQ(readFile(root / "a_jpg.lmk"), "lmk");
  }
}

// A companion whose new name another file already has keeps its old name; both survive.
TEST_F(RenamePhoto, CompanionWhoseNameIsTakenStaysAndTheUserIsTold) {
  write("a.jpg", "photo");
  write("a_jpg.lmk", "a's edits");
  write("a_jpg-002.lmk", "a's second");
  write("trip_jpg.lmk", "somebody else's");
  open();
  show("a.jpg");
  host.typed = "trip";

  // The rename counts as done although one companion could not follow.
  EXPECT_TRUE(renameShownPhoto(c));

  EXPECT_EQ(readFile(root / "trip.jpg"), "photo");
  EXPECT_EQ(readFile(root / "trip_jpg.lmk"), "somebody else's");
  EXPECT_EQ(readFile(root / "a_jpg.lmk"), "a's edits");
  EXPECT_EQ(readFile(root / "trip_jpg-002.lmk"), "a's second");
  // The message names the companion left behind, quoted, among its lines.
  const MessageLines told = lastLines();
  ASSERT_FALSE(told.empty());
  EXPECT_NE(std::find(told.begin(), told.end(), "「a_jpg.lmk」"), told.end());
}

// Names that are not UTF-8 (CP932 bytes from a Windows card) are renamed as the bytes they are.
TEST_F(RenamePhoto, NameThatIsNotUtf8) {
  const std::string cp932 = "\x83\x65\x83\x58\x83\x67";  // テスト
  write(cp932 + ".jpg", "photo");
  write(cp932 + "_jpg.lmk", "edits");
  open();
  show(cp932 + ".jpg");
  host.typed = "trip";
  EXPECT_TRUE(renameShownPhoto(c));
  EXPECT_EQ(readFile(root / "trip.jpg"), "photo");
  EXPECT_EQ(readFile(root / "trip_jpg.lmk"), "edits");

  // The second rename goes the other way, to a name that is not UTF-8 plus "2"; the old extension
  // is kept, giving those bytes followed by 2.jpg.
  show("trip.jpg");
  host.typed = cp932 + "2";
  EXPECT_TRUE(renameShownPhoto(c));
  EXPECT_EQ(readFile(root / (cp932 + "2.jpg")), "photo");
}

TEST_F(RenamePhoto, FailedRenameShowsTheMessage) {
  write("a.jpg", "photo");
  open();
  show("a.jpg");
  host.typed = "b";
  // The folder is made unwritable, so the rename itself fails; runWithFilePermissions runs the
  // command as a user those permissions bind, and returns false when it cannot.
  fs::permissions(dir.path(), fs::perms::all);  // reachable for the user the test runs as
  fs::permissions(root, fs::perms(0555));        // a folder that cannot be written
  bool renamed = true;
  const bool ran = test::runWithFilePermissions([&] { renamed = renameShownPhoto(c); });
  // Permissions are restored before any skip, so the temporary folder can still be removed.
  fs::permissions(root, fs::perms(0755));
  if (!ran) GTEST_SKIP() << "cannot give up root for this test";
  EXPECT_FALSE(renamed);
  EXPECT_EQ(lastLines(), kRenameFailedLines);
  EXPECT_EQ(readFile(root / "a.jpg"), "photo");
  EXPECT_FALSE(fs::exists(root / "b.jpg"));

  // Deleted by another program meanwhile: said so, before a new name is asked for.
  fs::remove(root / "a.jpg");
  // Cleared so the check below shows the name dialog was never opened for a missing photo.
  host.askedFor.clear();
  EXPECT_FALSE(renameShownPhoto(c));
  EXPECT_TRUE(host.askedFor.empty());
  EXPECT_EQ(lastLines()[0], "表示中の写真「a.jpg」が見つかりません。");
}

// --- Move -----------------------------------------------------------------------------------

TEST_F(MovePhoto, StripThumbnailMovesWithCompanionsAndCache) {
  write("a.jpg", "photo");
  write("a_jpg.lmk", "edits");
  write("a_jpg-003.lmk", "third");
  write("b.jpg");
  fs::create_directories(root / "trip");
  cache(root.string(), "a.jpg");
  open();
  show("a.jpg");
  const std::string oldThumb = cacheOf(root.string(), "a.jpg");

  // The last argument is false here; in the next test it is true and, with a Lumika-format file
  // shown, a confirmation comes before anything moves.
  EXPECT_TRUE(movePhotoToFolder(c, (root / "a.jpg").string(), (root / "trip").string(), false));

  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(readFile(root / "trip/a.jpg"), "photo");
  EXPECT_EQ(readFile(root / "trip/a_jpg.lmk"), "edits");
  EXPECT_EQ(readFile(root / "trip/a_jpg-003.lmk"), "third");
  EXPECT_FALSE(fs::exists(root / "a.jpg"));
  EXPECT_FALSE(fs::exists(oldThumb));
  // The thumbnail is found under the target folder's cache path, with the old contents and its
  // side file beside it.
  const std::string newThumb = cacheOf((root / "trip").string(), "a.jpg");
  EXPECT_EQ(readFile(newThumb), "bmp:a.jpg");
  EXPECT_TRUE(fs::exists(sideFilePath(newThumb)));
  // The moved photo was displayed: the view is cleared, the strip lists what is left.
  EXPECT_FALSE(displayed.shown());
  EXPECT_EQ(listed(), std::vector<std::string>{"b.jpg"});
  EXPECT_TRUE(list.ignoreNextChange);
}

TEST_F(MovePhoto, ViewOfLumikaFileAsksAndMovesItsSource) {
  write("a.jpg", "photo");
  write("a_jpg-002.lmk", "edits");
  fs::create_directories(root / "trip");
  open();
  show("a_jpg-002.lmk");
  const std::string dragged = (root / "a_jpg-002.lmk").string();

  // No answers are set, so the confirmation is answered no and neither file moves.
  EXPECT_FALSE(movePhotoToFolder(c, dragged, (root / "trip").string(), true));  // no
  EXPECT_EQ(prompter.shown[0].lines,
            (MessageLines{"現在表示されている写真は、", "Lumika形式ファイル「a_jpg-002.lmk」",
                          "です。", "元の写真ファイル「a.jpg」",
                          "と、その写真のLumika形式ファイルも", "全ていっしょに移動します。"}));
  EXPECT_TRUE(fs::exists(root / "a.jpg"));

  prompter.answers = {1};
  // With a yes, the dragged Lumika-format file and its source a.jpg both arrive in trip.
  EXPECT_TRUE(movePhotoToFolder(c, dragged, (root / "trip").string(), true));
  EXPECT_EQ(readFile(root / "trip/a.jpg"), "photo");
  EXPECT_EQ(readFile(root / "trip/a_jpg-002.lmk"), "edits");
  EXPECT_FALSE(displayed.shown());
}

TEST_F(MovePhoto, RefusalsLeaveBothFoldersAsTheyWere) {
  write("a.jpg", "mine");
  write("trip/a.jpg", "theirs");
  write("b.jpg", "b");
  write("pack.zip", "PK");
  open();
  struct Case {
    const char* what;
    std::string path, target;
    MessageLines lines;
  };
  // Each case expects these lines as the last window, and all three photos unchanged afterwards.
  const Case cases[] = {
      {"same folder",
       (root / "b.jpg").string(),
       root.string(),
       {"移動元と移動先のフォルダが同じです。"}},
      {"name taken",
       (root / "a.jpg").string(),
       (root / "trip").string(),
       {"移動先に、すでに同名のファイルが存在", "していますので、移動できませんでした。"}},
      {"into an archive",
       (root / "b.jpg").string(),
       (root / "pack.zip/inner").string(),
       {"書庫ファイル内へは移動することができません。"}},
      {"out of an archive",
       (root / "pack.zip/x.jpg").string(),
       (root / "trip").string(),
       {"書庫ファイル内の写真は移動することができません。"}},
      {"deleted meanwhile", (root / "gone.jpg").string(), (root / "trip").string(),
       kMoveFailedLines},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    prompter.shown.clear();
    EXPECT_FALSE(movePhotoToFolder(c, k.path, k.target, false));
    EXPECT_EQ(lastLines(), k.lines);
    EXPECT_EQ(readFile(root / "a.jpg"), "mine");
    EXPECT_EQ(readFile(root / "trip/a.jpg"), "theirs");
    EXPECT_EQ(readFile(root / "b.jpg"), "b");
    // No case changes the folder, so the watcher's next report is still taken as a real change.
    EXPECT_FALSE(list.ignoreNextChange);
  }
}

TEST_F(MovePhoto, ReadOnlyPhotoArrivesWritable) {
  const fs::path photo = write("a.jpg", "photo");
  fs::create_directories(root / "trip");
  // Owner and group may only read the photo; the check below expects the moved file to be writable
  // by its owner.
  fs::permissions(photo, fs::perms::owner_read | fs::perms::group_read);
  open();
  EXPECT_TRUE(movePhotoToFolder(c, photo.string(), (root / "trip").string(), false));
  struct stat st;
  ASSERT_EQ(::stat((root / "trip/a.jpg").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  EXPECT_FALSE(fs::exists(photo));
}

// Another file system: the photo is copied (time and contents kept) and only then removed.
TEST_F(MovePhoto, AcrossFileSystemsKeepsTimeAndRemovesTheSourceAfterTheCopy) {
  const fs::path shm = "/dev/shm";
  std::error_code ec;
  if (!fs::is_directory(shm, ec)) GTEST_SKIP() << "no /dev/shm on this machine";
  struct stat a, b;
  ::stat(shm.c_str(), &a);
  ::stat(root.c_str(), &b);
  // The two paths are on one file system when stat gives the same st_dev; then a rename would do
  // the move and no copy would be tested.
  if (a.st_dev == b.st_dev) GTEST_SKIP() << "/dev/shm is on the same file system here";
  // The process id in the folder name keeps runs of the test on one machine apart.
  const fs::path target = shm / ("lumika-move-" + std::to_string(::getpid()));
  fs::create_directories(target);
  const fs::path photo = write("a.jpg", std::string(300000, 'x'));
  // Fifty hours back, so a copy stamped with the time of copying would not match.
  const auto written = fs::last_write_time(photo) - std::chrono::hours(50);
  fs::last_write_time(photo, written);
  open();
  // Called with folder slot 1; the results are read before the target is removed, so the cleanup
  // happens even when a check fails.
  const bool moved = moveFileWithCache(c, 1, photo.string(), (target / "a.jpg").string(), true);
  const bool sameTime = fs::last_write_time(target / "a.jpg", ec) == written;
  const std::string copied = readFile(target / "a.jpg");
  fs::remove_all(target, ec);
  EXPECT_TRUE(moved);
  EXPECT_TRUE(sameTime);
  EXPECT_EQ(copied, std::string(300000, 'x'));
  EXPECT_FALSE(fs::exists(photo));
}

// A folder the user may not write to: nothing moves, the photo stays where it was.
TEST_F(MovePhoto, ReadOnlyTargetFolderKeepsThePhoto) {
  const fs::path photo = write("a.jpg", "photo");
  const fs::path locked = root / "locked";
  fs::create_directories(locked);
  open();
  fs::permissions(dir.path(), fs::perms::all);  // reachable for the user the test runs as
  // Everything under the temporary folder is opened up before locked is limited to read and
  // execute, so the test user can reach the photo but not write into locked.
  for (auto& e : fs::recursive_directory_iterator(dir.path()))
    fs::permissions(e.path(), fs::perms::all);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  bool moved = true;
  // Unlike the rename test, this one fails instead of skipping when the command cannot be run
  // under file permissions.
  ASSERT_TRUE(test::runWithFilePermissions(
      [&] { moved = movePhotoToFolder(c, photo.string(), locked.string(), false); }));
  EXPECT_FALSE(moved);
  EXPECT_EQ(lastLines(), kMoveFailedLines);
  EXPECT_EQ(readFile(photo), "photo");
  EXPECT_FALSE(fs::exists(locked / "a.jpg"));
}

}  // namespace
}  // namespace lumika
