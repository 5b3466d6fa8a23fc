/*
 * Tests for scanFolder, which fills a PhotoList with the photos of list.currentFolder, either a
 * real folder or a folder inside a ZIP archive. A ScanContext supplies the extension table, the
 * prompter for messages, the displayed photo to relocate, the sort settings and callbacks for the
 * busy cursor and the folder watch. ScanFixture points those callbacks at vectors, so each test
 * can see what the scan asked for. chooseWatchFolder, which picks the folder to watch, is tested
 * on its own.
 */
#include "core/library/scan_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/library/file_date.h"
#include "core/library/sort_list.h"
#include "support/file_permissions.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "zip_fixture.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPrompter;
using test::TempDir;
using test::writeZip;

// context is declared after the members it refers to, so they exist when it is built.
struct ScanFixture : ::testing::Test {
  TempDir dir;
  PhotoExtensions extensions;
  ScriptedPrompter prompter;
  DisplayedPhoto displayed;
  PhotoList list;
  std::vector<std::string> watched;
  std::vector<bool> cursor;
  ScanContext context{.extensions = extensions, .prompter = prompter, .displayed = &displayed};

  void SetUp() override {
    // Every watched folder and every busy-cursor change is appended, so tests can check their
    // order and count.
    context.watchFolder = [this](const std::string& f) { watched.push_back(f); };
    context.setBusyCursor = [this](bool busy) { cursor.push_back(busy); };
  }

  // Sets the folder and runs one scan, returning the names sorted by bytes. The list itself keeps
  // the scan's order for tests that need it.
  std::vector<std::string> scan(const std::string& folder) {
    list.currentFolder = folder;
    scanFolder(list, context);
    return names();
  }
  // The listed names in byte order, so that a case does not depend on the collation.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (int i = 1; i <= list.count(); ++i) out.push_back(list.entry(i).name);
    std::sort(out.begin(), out.end());
    return out;
  }
};

// A folder the user may not read is not an empty folder: the message says so.
TEST_F(ScanFixture, FolderThatMayNotBeReadSaysSo) {
  // The parent stays searchable for group and others, so only the locked subfolder itself refuses
  // to be read.
  fs::permissions(dir.path(),
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const std::string locked = dir.write("locked/a.jpg", "x").parent_path().string();
  fs::permissions(locked, fs::perms::none);
  // runWithFilePermissions returning false means permissions would not be enforced, so the case
  // cannot be tested.
  if (!test::runWithFilePermissions([&] { scan(locked); }))
    GTEST_SKIP() << "running as root, and no thread could give root up";
  EXPECT_EQ(list.count(), 0);
  // Exactly one message, naming the locked folder, is shown. The missing folder below lists
  // nothing without any message.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines,
            (MessageLines{"フォルダ「" + locked + "」", "を読み取る権限がありません。"}));
  // A folder that is gone is no such case.
  prompter.shown.clear();
  scan(dir.str() + "/gone");
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ScanFixture, PlainFolderCases) {
  // A Lumika file "stem_ext.lmk" hides "stem.ext" only when the stem matches with case and the
  // extension part equals the photo's extension either lower-cased or exactly as spelled. So
  // "IMG_0001_jpg.lmk" hides "IMG_0001.JPG", but "B_jpg.lmk" does not hide "b.jpg", and
  // "S_0003_Jpg.lmk" does not hide "S_0003.JPG". The ".lmk" itself may be in any case.
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> listed;
  } cases[] = {
      {"a Lumika-format file hides its source",
       {"IMG_0001.JPG", "IMG_0001_jpg.lmk"},
       {"IMG_0001_jpg.lmk"}},
      {"a suffixed one does not",
       {"IMG_0001.JPG", "IMG_0001_jpg-002.lmk"},
       {"IMG_0001.JPG", "IMG_0001_jpg-002.lmk"}},
      {"the name must match exactly",
       {"a.jpeg2", "a_jpeg2.lmk", "b.jpg", "B_jpg.lmk", "c.TIF", "c_tif.lmk"},
       {"B_jpg.lmk", "a_jpeg2.lmk", "b.jpg", "c_tif.lmk"}},
      // The name a move or sort gives it: the extension spelled as the photo spells it.
      {"or spell the extension as the photo does",
       {"S_0001.JPG", "S_0001_JPG.lmk", "S_0002.Jpg", "S_0002_Jpg.LMK", "S_0003.JPG",
        "S_0003_Jpg.lmk"},
       {"S_0001_JPG.lmk", "S_0002_Jpg.LMK", "S_0003.JPG", "S_0003_Jpg.lmk"}},
      {"extensions",
       {"photo.JPG", "photo.jpeg2", "photo.jp", "noext", "x.png", ".hidden.jpg", "y.Tiff"},
       {".hidden.jpg", "photo.JPG", "photo.jpeg2", "y.Tiff"}},
      {"empty folder", {}, {}},
  };
  // Each case scans a fresh folder, so files from earlier cases cannot leak in. The check after
  // the loop shows that no case raised a message.
  for (const Case& c : cases) {
    TempDir folder;
    for (const std::string& f : c.files) folder.write(f, "x");
    EXPECT_EQ(scan(folder.str()), c.listed) << c.what;
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ScanFixture, OnlyRegularFilesAndLinksToThemAreListed) {
  dir.write("plain.jpg", "x");
  auto readOnly = dir.write("readonly.jpg", "x");
  fs::permissions(readOnly, fs::perms::owner_read);
  auto unreadable = dir.write("noaccess.jpg", "x");
  fs::permissions(unreadable, fs::perms::none);
  // The directory, the FIFO, the dangling link and the link to a directory all carry a photo
  // extension but are not listed. Files are listed whatever their permissions, and so is the link
  // to a plain file.
  fs::create_directory(dir.path() / "folder.jpg");
  ASSERT_EQ(mkfifo((dir.str() + "/pipe.jpg").c_str(), 0600), 0);
  fs::create_symlink(dir.path() / "plain.jpg", dir.path() / "link.jpg");
  fs::create_symlink(dir.path() / "gone.jpg", dir.path() / "dangling.jpg");
  fs::create_directory_symlink(dir.path() / "folder.jpg", dir.path() / "dirlink.jpg");
  // A folder named like a Lumika-format file does not hide the photo.
  dir.write("shot.jpg", "x");
  // A directory named like a Lumika file is neither listed nor hides shot.jpg.
  fs::create_directory(dir.path() / "shot_jpg.lmk");

  EXPECT_EQ(scan(dir.str()), (std::vector<std::string>{"link.jpg", "noaccess.jpg", "plain.jpg",
                                                       "readonly.jpg", "shot.jpg"}));
}

TEST_F(ScanFixture, StopsAtTenThousandPhotosWithOneMessage) {
  // Empty files are enough, since only names count. notes.txt is not a photo and does not use up
  // the limit.
  for (int i = 0; i < 10000; ++i) dir.write("p" + std::to_string(i) + ".jpg", "");
  dir.write("notes.txt", "");
  scan(dir.str());
  EXPECT_EQ(list.count(), 10000);
  EXPECT_TRUE(prompter.shown.empty());  // exactly 10000 fit

  // One photo over the limit keeps 10000 entries and shows kTooManyPhotosLines once.
  dir.write("extra.jpg", "");
  scan(dir.str());
  EXPECT_EQ(list.count(), 10000);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines, kTooManyPhotosLines);
}

TEST_F(ScanFixture, DateKeysComeFromTheFileTime) {
  auto file = dir.write("a.jpg", "x");
  // The date key is the file time set here, written as fourteen digits YYYYMMDDhhmmss: 23:59:58 on
  // 2010-12-31 gives "20101231235958".
  test::setFileTime(file, test::localTime(2010, 12, 31, 23, 59, 58));
  scan(dir.str());
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.entry(1).dateKey, "20101231235958");
}

TEST_F(ScanFixture, ListsNamesThatAreNotUtf8) {
  // The name is kept as its raw bytes, so entryPath reopens the very same file.
  const std::string name = "\x83\x65\x83\x58\x83\x67.jpg";  // CP932 bytes
  dir.write(name, "cp932");
  scan(dir.str());
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.entry(1).name, name);
  EXPECT_EQ(test::readFile(list.entryPath(1)), "cp932");
}

TEST_F(ScanFixture, PositionAfterScanFollowsTheDirection) {
  TempDir empty;
  for (int i = 0; i < 3; ++i) dir.write("p" + std::to_string(i) + ".jpg", "");
  struct Case {
    int direction;
    bool emptyFolder;
    int position;
  } cases[] = {{1, false, 1}, {-1, false, 3}, {1, true, 1}, {-1, true, 0}};
  for (const Case& c : cases) {
    context.stripDirection = c.direction;
    list.position = 77;
    scan(c.emptyFolder ? empty.str() : dir.str());
    EXPECT_EQ(list.position, c.position) << c.direction << " " << c.emptyFolder;
  }
  // Descending order puts the last name first.
  scan(dir.str());
  // The last case left stripDirection at -1, so this scan is descending and p2.jpg, the last of
  // three, comes first.
  EXPECT_EQ(list.entry(1).name, "p2.jpg");
}

TEST_F(ScanFixture, MissingOrEmptyFolderListsNothing) {
  dir.write("a.jpg", "");
  scan(dir.str());
  ASSERT_EQ(list.count(), 1);
  EXPECT_TRUE(scan(dir.str() + "/vanished").empty());
  // The scan of the vanished folder still sets position 1.
  EXPECT_EQ(list.position, 1);
  cursor.clear();
  EXPECT_TRUE(scan("").empty());
  EXPECT_TRUE(cursor.empty());  // nothing to read, no busy cursor
  EXPECT_TRUE(list.watchEnabled);
}

TEST_F(ScanFixture, BusyCursorAndWatchedFolder) {
  dir.write("a.jpg", "");
  // Starting with the watch off shows that a scan of a real folder turns it on and registers the
  // folder. The busy cursor goes on, then off, around the read.
  list.watchEnabled = false;
  scan(dir.str());
  EXPECT_EQ(cursor, (std::vector<bool>{true, false}));
  EXPECT_EQ(watched, std::vector<std::string>{dir.str()});
  EXPECT_TRUE(list.watchEnabled);

  cursor.clear();
  // During a slideshow the busy cursor is left alone, but the folder is still read.
  context.slideshowRunning = true;
  scan(dir.str());
  EXPECT_TRUE(cursor.empty());
  EXPECT_EQ(list.count(), 1);

  // Browsing below configured folder 2 watches that folder's root.
  fs::create_directory(dir.path() / "sub");
  // A folder slot with a root set makes the scan of a subfolder watch that root instead.
  list.folderSlot = 2;
  context.slotRoots[2] = dir.str();
  scan(dir.str() + "/sub");
  EXPECT_EQ(watched.back(), dir.str());
}

TEST_F(ScanFixture, ChooseWatchFolder) {
  fs::create_directory(dir.path() / "sub");
  writeZip(dir.str() + "/sub/x.zip", {{"a/b.jpg", "x"}});
  const std::string root = dir.str(), sub = dir.str() + "/sub", zip = sub + "/x.zip";
  struct Case {
    std::string current;
    int slot;
    std::string slotRoot, watched;
  } cases[] = {
      {sub, 0, "", sub},
      {sub, 1, root, root},
      {zip + "/a", 0, "", sub},  // the folder holding the archive
      {zip, 0, "", sub},
      {sub, 3, "D:", sub},  // a drive-like root falls back to the folder itself
      {zip + "/a", 1, zip, sub},
      {root + "/missing", 0, "", ""},
  };
  // The slot's root is watched when it exists. A path inside or at a ZIP file watches the folder
  // holding the archive, even when the slot's root is that archive. The "D:" root falls back to
  // the folder itself, and a missing folder gives an empty string.
  for (const Case& c : cases) {
    EXPECT_EQ(chooseWatchFolder(c.current, c.slot, c.slotRoot), c.watched) << c.current;
  }
}

TEST_F(ScanFixture, ArchiveFolders) {
  const std::string zip = dir.str() + "/x.zip";
  writeZip(zip, {{"r1.jpg", "1"},
                 {"r2.txt", "2"},
                 {"a/", ""},
                 {"a/p1.jpg", "3"},
                 {"a/q.JPG", "4"},
                 {"a/Q_JPG.LMK", "5"},  // hides q.JPG: compared without regard to case
                 {"a/s.jpg", "6"},
                 {"a/s_jpg-001.lmk", "7"},
                 {"a/b/", ""},
                 {"a/b/deep.jpg", "8"},
                 {"A/upper.jpg", "9"},
                 {"a/\x83\x65\x83\x58\x83\x67.jpg", "10"}});
  // Only direct members under the inner folder are listed. Folder entries, deeper members and
  // r2.txt are left out. The inner folder is matched with case, but Lumika hiding inside archives
  // ignores case. The CP932 member is listed under the UTF-8 name shown in its case.
  struct Case {
    std::string folder;
    std::vector<std::string> listed;
  } cases[] = {
      {zip, {"r1.jpg"}},
      {zip + "/a", {"Q_JPG.LMK", "p1.jpg", "s.jpg", "s_jpg-001.lmk", "テスト.jpg"}},
      {zip + "/a/b", {"deep.jpg"}},
      {zip + "/A", {"upper.jpg"}},  // the inner folder is compared with case
      {zip + "/none", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan(c.folder), c.listed) << c.folder;
    // Members carry no file time, so each gets this fixed key.
    for (int i = 1; i <= list.count(); ++i) EXPECT_EQ(list.entry(i).dateKey, "00000000000000");
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ScanFixture, ArchivesThatCannotBeReadListNothingQuietly) {
  writeZip(dir.str() + "/real.zip", {{"a.jpg", std::string(4000, 'a')}});
  const std::string bytes = test::readFile(dir.path() / "real.zip");
  dir.write("x.rar", bytes);  // a ZIP under another extension
  dir.write("cut.zip", bytes.substr(0, bytes.size() - 30));
  dir.write("text.zip", "hello");
  // Each unreadable path lists nothing and raises no message, and neither does the path to a
  // folder inside text.zip. The intact real.zip below still lists its member.
  for (const char* name : {"/x.rar", "/cut.zip", "/text.zip", "/text.zip/a"}) {
    EXPECT_TRUE(scan(dir.str() + name).empty()) << name;
  }
  EXPECT_EQ(scan(dir.str() + "/real.zip"), std::vector<std::string>{"a.jpg"});
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ScanFixture, ArchiveStopsAtTenThousandToo) {
  std::vector<test::ZipMember> members;
  // 10001 members put one over the limit, which holds inside archives with the same single
  // message.
  for (int i = 0; i < 10001; ++i) members.push_back({"p" + std::to_string(i) + ".jpg", ""});
  writeZip(dir.str() + "/many.zip", members);
  scan(dir.str() + "/many.zip");
  EXPECT_EQ(list.count(), 10000);
  EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_F(ScanFixture, RelocatesTheDisplayedPhoto) {
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) dir.write(n, "");
  // The displayed name is matched without regard to case: "B.JPG" finds b.jpg, second in the list.
  displayed = {.fileName = "B.JPG", .folder = dir.str(), .listIndex = 0};
  scan(dir.str());
  EXPECT_EQ(displayed.listIndex, 2);

  // A name no longer in the folder resets listIndex to 0.
  displayed = {.fileName = "gone.jpg", .folder = dir.str(), .listIndex = 3};
  scan(dir.str());
  EXPECT_EQ(displayed.listIndex, 0);

  displayed = {.fileName = "b.jpg", .folder = "/elsewhere", .listIndex = 5};  // another folder: left alone
  scan(dir.str());
  EXPECT_EQ(displayed.listIndex, 5);
}

}  // namespace
}  // namespace lumika

namespace lumika {
namespace {

// A large folder takes the scan's own sorting path (names ordered on a second thread while
// the file times are read); its result must be the one sortList gives for the listed entries.
TEST_F(ScanFixture, LargeFolderComesBackInTheSortedOrder) {
  std::vector<std::string> expected;
  for (int i = 0; i < 400; ++i) {
    // Because 7919 and 1000 share no factor, the 400 numbers are all different. So apart from
    // IMG_7.jpg and img_7.JPG, no two names are equal but for case.
    std::string name = (i % 3 ? "img_" : "IMG_") + std::to_string((i * 7919) % 1000) + ".jpg";
    dir.write(name, "x");
  }
  dir.write("IMG_7.jpg", "x");
  dir.write("img_7.JPG", "x");  // equal but for case: the folder order decides
  dir.write("hidden_jpg.lmk", "x");
  dir.write("hidden.jpg", "x");  // stands behind its Lumika-format file
  fs::create_directory(dir.path() / "folder.jpg");
  for (int direction : {1, -1}) {
    SCOPED_TRACE(direction);
    context.stripDirection = direction;
    context.sortMode = kSortByName;
    scan(dir.str());
    // 403 entries are expected: the 400 generated names, the two case twins and hidden_jpg.lmk.
    // hidden.jpg and folder.jpg are left out.
    std::vector<PhotoEntry> byScan = list.entries();
    // The listed names in the folder's own order, sorted the ordinary way.
    std::set<std::string> listed;
    for (const PhotoEntry& e : byScan) listed.insert(e.name);
    std::vector<PhotoEntry> reference;
    DIR* d = opendir(dir.str().c_str());
    ASSERT_NE(d, nullptr);
    // The reference keeps readdir's order for the listed names, so sortList's stable sort settles
    // ties, such as the two case twins, the way the folder order does.
    while (dirent* e = readdir(d))
      if (listed.count(e->d_name)) reference.push_back(PhotoEntry{e->d_name, kNoFileDate});
    closedir(d);
    sortList(reference, kSortByName, direction, dir.str());
    ASSERT_EQ(byScan.size(), reference.size());
    EXPECT_GT(byScan.size(), 300u);
    EXPECT_EQ(listed.count("hidden.jpg"), 0u);
    for (size_t i = 0; i < byScan.size(); ++i)
      ASSERT_EQ(byScan[i].name, reference[i].name) << i;
  }
}

}  // namespace
}  // namespace lumika
