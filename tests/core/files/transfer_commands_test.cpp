/*
 * Drives the three commands (TransferFromCamera, TransferToCamera and sortIntoDateFolders) end to
 * end against temporary folders and checks what they leave behind. A Rig wires settings, a
 * PhotoList, a ScriptedPrompter and a FakeHost into one TransferCommandContext. The host runs the
 * real TransferRun at once and notes every callback: the labels asked, the jobs run, the folders
 * rebuilt and the indexes shown. Tests then check the files on disk, the windows the prompter
 * recorded and the folder and photo the list ends on. The prompter's scripted answers decide each
 * question, and fixed local times keep the date folder names known in advance.
 */
#include "core/files/transfer_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

#include "core/files/transfer_kinds.h"
#include "support/fake_platform.h"
#include "support/scripted_prompter.h"
#include "transfer_fixture.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::writePhoto;

// Two fixed local times; the engine tests map them to the date folders 04-0103 and 02-0615, so
// kJun15 is always the older of the two.
const time_t kJan3 = test::localTime(2004, 1, 3, 10, 0, 0);
const time_t kJun15 = test::localTime(2002, 6, 15, 9, 30, 0);

// The main window as the commands see it: the engine runs at once, the list is scanned by
// name, and every call is noted.
class FakeHost : public TransferCommandHost {
 public:
  // Only references are held, so the PhotoList, prompter and platform must outlive the host; Rig
  // declares them before it for that reason.
  FakeHost(PhotoList& list, test::ScriptedPrompter& prompter, test::FakePlatform& platform)
      : list_(list), prompter_(prompter), platform_(platform) {}
  void openCameraSettings() override {
    ++settingsOpened;
    if (onSettings) onSettings();
  }
  // Records the two labels and the direction, then answers the dialog: no options at all when
  // okOptions is false, as if it were cancelled, otherwise answerOptions when a test set it, else
  // the offered options unchanged.
  std::optional<TransferOptions> askTransferOptions(const std::string& l1, const std::string& l2,
                                                    const TransferOptions& o,
                                                    bool toCamera) override {
    labels = {l1, l2};
    askedToCamera = toCamera;
    if (!okOptions) return std::nullopt;
    return answerOptions ? *answerOptions : o;
  }
  // Ignores the width and returns the last path component, so the labels read "「photos」へ" rather
  // than a full path.
  std::string fittedFolderCaption(const std::string& folder, int) override {
    return fs::path(folder).filename().string();
  }
  // The job is noted before the throw, so a test of a failing run can still check which options
  // and mode were asked for. The run always uses sort mode 1 and no thumbnail cache.
  TransferResult runTransfer(const TransferJob& job) override {
    jobs.push_back(job);
    if (failRun) throw std::runtime_error("run failed");
    TransferRun run(job, TransferEnvironment{prompter_, platform_, {}, 1});
    return run.runToEnd();
  }
  void rebuildTree(const std::string& folder) override { rebuilt.push_back(folder); }
  // Rescans the list's current folder: regular files only, so date folders never appear as
  // entries, sorted by name, with position 1 for the first entry or 0 when the folder is empty
  // (positions are 1-based).
  void scanFolder() override {
    list_.clear();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(list_.currentFolder))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const auto& n : names) list_.append(PhotoEntry{n, {}});
    list_.setPosition(list_.count() > 0 ? 1 : 0);
  }
  void redrawStrips(int, bool) override { ++redraws; }
  void showPhoto(int index) override { shown.push_back(index); }
  void clearViewOfCurrentFolder() override { ++cleared; }

  std::function<void()> onSettings;
  bool okOptions = true;
  std::optional<TransferOptions> answerOptions;
  bool failRun = false;
  int settingsOpened = 0, redraws = 0, cleared = 0;
  bool askedToCamera = false;
  std::vector<std::string> labels, rebuilt;
  std::vector<int> shown;
  std::vector<TransferJob> jobs;

 private:
  PhotoList& list_;
  test::ScriptedPrompter& prompter_;
  test::FakePlatform& platform_;
};

// Member order matters: platform is built from dir, host from list, prompter and platform, and
// context from the host. Camera slot 0 is named "Card" and points at card/, while the list shows
// photos/ through folder slot 1.
struct Rig {
  test::TempDir dir;
  AppSettings settings;
  PhotoList list;
  test::ScriptedPrompter prompter;
  // The trash lives inside the temporary folder, so trashed files can be read back and are removed
  // with it.
  test::FakePlatform platform{dir.path() / "Trash"};
  FakeHost host{list, prompter, platform};
  TransferCommandContext context{settings, list, prompter, host};
  fs::path camera = dir.path() / "card";
  fs::path photos = dir.path() / "photos";

  Rig() {
    fs::create_directories(camera);
    fs::create_directories(photos);
    settings.cameraName[0] = "Card";
    settings.cameraFolder[0] = camera.string();
    list.currentFolder = photos.string();
    list.folderSlot = 1;
    list.slotFolder[1] = photos.string();
  }
  // The lines of the last window the prompter showed, or none when nothing was shown.
  MessageLines lastMessage() const {
    return prompter.shown.empty() ? MessageLines{} : prompter.shown.back().lines;
  }
};

TEST(TransferCommands, RefusalsBeforeAnythingIsCopied) {
  {
    Rig rig;  // no folder set: the settings open, and without a folder nothing follows
    rig.settings.cameraFolder[0].clear();
    TransferFromCamera(rig.context, 1);
    // The settings dialog opens once. No window and no labels mean the options dialog was never
    // reached.
    EXPECT_EQ(rig.host.settingsOpened, 1);
    EXPECT_TRUE(rig.prompter.shown.empty());
    EXPECT_TRUE(rig.host.labels.empty());
  }
  {
    Rig rig;
    // With no folder selected, each direction refuses with its own message, one naming the
    // destination and the other the source.
    rig.list.currentFolder.clear();
    TransferFromCamera(rig.context, 1);
    EXPECT_EQ(rig.lastMessage(), MessageLines{"転送先のフォルダが選択されていません。"});
    TransferToCamera(rig.context, 1);
    EXPECT_EQ(rig.lastMessage(), MessageLines{"転送元のフォルダが選択されていません。"});
  }
  {
    Rig rig;
    // A camera folder that does not exist on disk stands for a card that is not plugged in.
    rig.settings.cameraFolder[0] = (rig.dir.path() / "unplugged").string();
    TransferFromCamera(rig.context, 1);
    EXPECT_EQ(rig.lastMessage().at(0), "設定したフォルダがデジタルカメラ上に見つかりません。");
  }
  {
    Rig rig;
    // dir.write returns the path of the written file, so "inner" is a folder inside a ZIP file;
    // all three commands refuse such a folder, each with its own two-line message.
    rig.list.currentFolder = (rig.dir.write("a.zip", "zip") / "inner").string();
    TransferFromCamera(rig.context, 1);
    EXPECT_EQ(rig.lastMessage(),
              (MessageLines{"書庫(ZIP)ファイル内に", "写真を転送することはできません。"}));
    TransferToCamera(rig.context, 1);
    EXPECT_EQ(rig.lastMessage(),
              (MessageLines{"書庫(ZIP)ファイル内の写真を", "転送することはできません。"}));
    sortIntoDateFolders(rig.context);
    EXPECT_EQ(rig.lastMessage(),
              (MessageLines{"書庫(ZIP)ファイル内の写真は", "振り分けることができません。"}));
  }
}

// new.jpg goes to 04-0103 and old.jpg to 02-0615. The oldest photo's folder becomes both the
// current folder and slot 1's folder, the tree is rebuilt for it, and the rescan finds only
// old.jpg, which is shown at index 1.
TEST(TransferCommands, FromACameraIntoDateFoldersShowsTheOldestPhotosFolder) {
  Rig rig;
  writePhoto(rig.dir, "card/new.jpg", "n", kJan3);
  writePhoto(rig.dir, "card/old.jpg", "o", kJun15);
  TransferFromCamera(rig.context, 1);
  EXPECT_EQ(rig.host.labels, (std::vector<std::string>{"「Card」から", "「photos」へ"}));
  EXPECT_FALSE(rig.host.askedToCamera);
  const std::string dateFolder = rig.photos.string() + "/02-0615";
  EXPECT_EQ(rig.list.currentFolder, dateFolder);
  EXPECT_EQ(rig.list.slotFolder[1], dateFolder);
  EXPECT_EQ(rig.host.rebuilt, std::vector<std::string>{dateFolder});
  ASSERT_EQ(rig.list.count(), 1);
  EXPECT_EQ(rig.list.entry(1).name, "old.jpg");
  EXPECT_EQ(rig.host.shown, std::vector<int>{1});
}

TEST(TransferCommands, WithoutDateFoldersTheFirstTransferredPhotoIsShown) {
  Rig rig;
  // Options in field order: locked files not copied, movies copied, no date folders.
  rig.host.answerOptions = TransferOptions{false, true, false};
  writePhoto(rig.dir, "photos/a.jpg", "already here", kJan3);
  writePhoto(rig.dir, "card/c.jpg", "c", kJan3);
  writePhoto(rig.dir, "card/b.jpg", "b", kJan3);
  TransferFromCamera(rig.context, 1);
  EXPECT_EQ(rig.list.currentFolder, rig.photos.string());
  EXPECT_TRUE(rig.host.rebuilt.empty());
  ASSERT_EQ(rig.list.count(), 3);
  EXPECT_EQ(rig.list.position, 2);  // b.jpg, the first by name of the transferred ones
  EXPECT_EQ(rig.settings.transferDateFolders, 0);  // the dialog's options are kept
}

// A transfer to the camera asks with the camera as target, copies flat into card/ and leaves the
// list and the shown photo as they were.
TEST(TransferCommands, ToACameraNothingFollows) {
  Rig rig;
  writePhoto(rig.dir, "photos/a.jpg", "a", kJan3);
  TransferToCamera(rig.context, 1);
  EXPECT_EQ(rig.host.labels, (std::vector<std::string>{"「photos」から", "「Card」へ"}));
  EXPECT_TRUE(rig.host.askedToCamera);
  EXPECT_TRUE(fs::exists(rig.camera / "a.jpg"));  // no date folder on the camera
  EXPECT_TRUE(rig.host.shown.empty());
  EXPECT_EQ(rig.list.currentFolder, rig.photos.string());
}

TEST(TransferCommands, SortingExplainsItselfOutsideConfiguredFolders) {
  Rig rig;
  // Folder slot 0 means the shown folder is not one of the configured ones, so a four-line
  // explanation comes up instead of the question and no job is run.
  rig.list.folderSlot = 0;
  sortIntoDateFolders(rig.context);
  ASSERT_EQ(rig.lastMessage().size(), 4u);
  EXPECT_EQ(rig.lastMessage()[0], "このメニューは、選択中フォルダ内に");
  EXPECT_TRUE(rig.host.jobs.empty());
}

TEST(TransferCommands, SortingForcesTheOptionsAndPutsThemBack) {
  // Runs once with a normal run and once with a run that throws, to show that the settings are put
  // back either way.
  for (bool failing : {false, true}) {
    Rig rig;
    rig.settings.transferMovies = 0;
    rig.settings.transferDateFolders = 0;
    writePhoto(rig.dir, "photos/IMG.JPG", "i", kJan3);
    writePhoto(rig.dir, "photos/MVI.AVI", "m", kJun15);
    // Answer 1 to the confirmation window, which goes ahead.
    rig.prompter.answers = {1};
    rig.host.failRun = failing;
    if (failing) {
      EXPECT_THROW(sortIntoDateFolders(rig.context), std::runtime_error);
    } else {
      sortIntoDateFolders(rig.context);
    }
    EXPECT_EQ(rig.prompter.shown.at(0).lines.at(0), "選択中フォルダ「photos」");
    ASSERT_EQ(rig.host.jobs.size(), 1u);
    // Whatever the settings say, sorting runs with every option on, in mode 3.
    EXPECT_EQ(rig.host.jobs[0].options, (TransferOptions{true, true, true}));
    EXPECT_EQ(rig.host.jobs[0].mode, 3);
    EXPECT_EQ(rig.settings.transferMovies, 0);
    EXPECT_EQ(rig.settings.transferDateFolders, 0);
    // The view of the current folder is cleared once, before the run, in both cases.
    EXPECT_EQ(rig.host.cleared, 1);
    // After a throw nothing was moved, so only the checks above apply.
    if (failing) continue;
    EXPECT_TRUE(fs::exists(rig.photos / "02-0615" / "MVI.AVI"));  // movies went too
    EXPECT_TRUE(fs::exists(rig.photos / "04-0103" / "IMG.JPG"));
    // After a real sort the list moves into a date folder and the tree is rebuilt once.
    EXPECT_FALSE(rig.list.currentFolder == rig.photos.string());
    EXPECT_EQ(rig.host.rebuilt.size(), 1u);
  }
}

// The watcher's next report is let pass only when the run changed the watched folder (the
// configured folder's root); otherwise it would swallow somebody else's change.
TEST(TransferCommands, TheNextReportIsLetPassOnlyWhenTheWatchedFolderChanged) {
  // Each case sets where the list stands below photos/, the options and the disk state, and gives
  // the expected ignoreNextChange flag.
  struct Case {
    const char* what;
    const char* shown;  // below photos/
    bool dateFolders;
    bool sort;          // "写真の整理" instead of a camera transfer
    bool cardEmpty;
    bool dateFolderThere;
    bool flagged;
  } cases[] = {
      {"into the root", "", false, false, false, false, true},
      {"into a new date folder of the root", "", true, false, false, false, true},
      {"into a date folder that is there already", "", true, false, false, true, false},
      {"into a subfolder", "trip", false, false, false, false, false},
      {"nothing to transfer", "", false, false, true, false, false},
      {"sorting the root", "", true, true, false, false, true},
      {"sorting a subfolder", "trip", true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    // The configured folder is photos/, so photos/ itself is the watched root.
    rig.settings.folder[0] = rig.photos.string();
    const fs::path shown = rig.photos / c.shown;
    fs::create_directories(shown);
    rig.list.currentFolder = shown.string();
    rig.host.answerOptions = TransferOptions{true, true, c.dateFolders};
    // With 04-0103 already there, the transfer only adds a file inside an existing subfolder, so
    // the root itself does not change.
    if (c.dateFolderThere) fs::create_directories(rig.photos / "04-0103");
    if (c.sort) {
      // writePhoto takes a path relative to the temporary folder, hence fs::relative.
      writePhoto(rig.dir, fs::relative(shown / "IMG.JPG", rig.dir.path()), "i", kJan3);
      rig.prompter.answers = {1};
      sortIntoDateFolders(rig.context);
    } else {
      if (!c.cardEmpty) writePhoto(rig.dir, "card/IMG.JPG", "i", kJan3);
      TransferFromCamera(rig.context, 1);
    }
    // Even with an empty card a job is run; the flag stays false because nothing changed.
    ASSERT_EQ(rig.host.jobs.size(), 1u);
    EXPECT_EQ(rig.list.ignoreNextChange, c.flagged);
  }
}

// Movies older than the photo, as many as it takes for the folder to give a movie first.
void moviesFirst(const test::TempDir& dir, const fs::path& folder) {
  // The photo gets the newer time, so every movie written after it is older.
  writePhoto(dir, fs::relative(folder / "new.jpg", dir.path()), "n", kJan3);
  test::ScriptedPrompter prompter;
  test::FakePlatform platform;
  // Adds one old movie at a time until the run's file order puts a movie first, trying at most 64
  // files, because that order cannot be chosen directly.
  for (int k = 0; k < 64; ++k) {
    writePhoto(dir, fs::relative(folder / ("MVI_" + std::to_string(k) + ".AVI"), dir.path()), "m",
               kJun15);
    // Mode 1 with the folder as both source and target. Only start() is called to learn the file
    // order, with no tick, so nothing is copied.
    TransferRun probe(TransferJob{1, folder.string(), folder.string(), false, {}},
                      TransferEnvironment{prompter, platform, {}, 1});
    probe.start();
    if (isMovieKind(probe.files().front())) return;
  }
  FAIL() << "the folder never listed a movie first";
}

// The oldest file is a movie, and the folder lists it first: the folder shown is still the
// date folder of the oldest photo, not one that holds only movies.
TEST(TransferCommands, AfterARunWhoseOldestFileIsAMovieTheOldestPhotosFolderIsShown) {
  for (bool sort : {false, true}) {
    SCOPED_TRACE(sort ? "sorting" : "from a camera");
    Rig rig;
    // ASSERT_NO_FATAL_FAILURE stops this pass when moviesFirst gave up.
    ASSERT_NO_FATAL_FAILURE(moviesFirst(rig.dir, sort ? rig.photos : rig.camera));
    if (sort) {
      rig.prompter.answers = {1};
      sortIntoDateFolders(rig.context);
    } else {
      TransferFromCamera(rig.context, 1);
    }
    // The movies are still moved into their own date folder, but the list shows 04-0103, the date
    // folder of the only photo, holding just new.jpg.
    EXPECT_TRUE(fs::exists(rig.photos / "02-0615" / "MVI_0.AVI"));
    EXPECT_EQ(rig.list.currentFolder, rig.photos.string() + "/04-0103");
    ASSERT_EQ(rig.list.count(), 1);
    EXPECT_EQ(rig.list.entry(1).name, "new.jpg");
  }
}

// A card as today's cameras and phones write it: JPEG beside RAW (one pair written on either
// side of midnight), HEIF, MP4 and MTS video, a QuickTime movie, a PNG and a text file.
struct CardFile {
  // name is the file written, time its last write time.
  const char* name;
  time_t time;
  bool oldKind;  // taken with the option off (movies on)
};
// Three seconds apart on either side of midnight, so the pair falls into two different date
// folders by its times.
const time_t kNight = test::localTime(2004, 1, 3, 23, 59, 59);
const time_t kMorning = test::localTime(2004, 1, 4, 0, 0, 2);
// With the option off, only the JPEGs and the .MOV are taken. The rest count as 4 RAW (CR2, nef,
// ARW, DNG), 2 HEIF, 2 video (MP4, MTS) and 1 other image (png).
const CardFile kCard[] = {
    {"IMG_0001.JPG", kNight, true},  {"IMG_0001.CR2", kMorning, false},
    {"IMG_0002.JPG", kJun15, true},  {"img_0002.nef", kJun15 + 1, false},
    {"DSC_0003.ARW", kJan3, false},  {"PXL_0004.DNG", kJan3, false},
    {"IMG_0005.HEIC", kJan3, false}, {"IMG_0006.HIF", kJan3, false},
    {"MVI_0007.MP4", kJan3, false},  {"00008.MTS", kJan3, false},
    {"MVI_0009.MOV", kJan3, true},   {"shot.png", kJan3, false},
};

// Each file's contents name it, so a copy can be told from its source. notes.txt is never taken
// and never counted.
void writeCard(const test::TempDir& dir, const fs::path& folder) {
  for (const CardFile& f : kCard)
    writePhoto(dir, fs::relative(folder / f.name, dir.path()), std::string("bytes of ") + f.name,
               f.time);
  writePhoto(dir, fs::relative(folder / "notes.txt", dir.path()), "n", kJan3);
}

std::string dateFolderFor(const CardFile& f) {
  // A RAW goes with the JPEG of its name.
  if (std::string(f.name) == "IMG_0001.CR2") return dateFolderName(kNight);
  // Every other file's date folder comes from its own time; img_0002.nef, one second after its
  // JPEG, still lands in 02-0615.
  return dateFolderName(f.time);
}

TEST(TransferCommands, LeftBehindMessageCountsEachKindAndTellsHowToTakeThem) {
  LeftBehind left;
  // Counts are indexed by CameraKind.
  left.count[static_cast<size_t>(CameraKind::kRaw)] = 4;
  left.count[static_cast<size_t>(CameraKind::kVideo)] = 2;
  // Mode 1 says the files were not copied and names the option that takes them. An empty
  // LeftBehind gives no lines, so no window is shown.
  EXPECT_EQ(leftBehindLines(left, 1, "Card", {}),
            (MessageLines{"「Card」には、転送しなかったファイルが残っています。", "　RAW画像：4個",
                          "　動画（MP4など）：2個", "これらのファイルはコピーしていません。",
                          "「デジカメ転送」→「（設定）」の",
                          "「RAW・HEIF・MP4なども転送する」をチェックすると、", "転送できます。"}));
  // Only the video stays behind here, so the hint names the movies option; mode 3 says the files
  // were not moved.
  TransferOptions on;
  on.otherKinds = true;
  on.movies = false;  // only the video stays: the movies box takes it
  const MessageLines sorted = leftBehindLines(left, 3, "photos", on);
  EXPECT_EQ(sorted.front(), "「photos」には、振り分けなかったファイルが残っています。");
  EXPECT_EQ(sorted.at(3), "これらのファイルは移動していません。");
  EXPECT_EQ(sorted.at(4), "動画は「動画ファイル（.mov，.avi，.mpg）も転送する」を");
  EXPECT_TRUE(leftBehindLines(LeftBehind{}, 1, "Card", {}).empty());
}

TEST(TransferCommands, ACardOfTodaysKindsWithTheOptionOffCopiesTheOldKindsAndTellsTheRest) {
  for (bool toCamera : {false, true}) {
    SCOPED_TRACE(toCamera ? "to the camera" : "from the camera");
    Rig rig;
    writeCard(rig.dir, toCamera ? rig.photos : rig.camera);
    if (toCamera)
      TransferToCamera(rig.context, 1);
    else
      TransferFromCamera(rig.context, 1);
    const fs::path to = toCamera ? rig.camera : rig.photos;
    for (const CardFile& f : kCard) {
      // From the camera files go into date folders by their own times; to the camera they are
      // copied flat.
      const fs::path target = toCamera ? to / f.name : to / dateFolderName(f.time) / f.name;
      EXPECT_EQ(fs::exists(target), f.oldKind) << f.name;
    }
    const std::vector<test::ShownWindow>& shown = rig.prompter.shown;
    // No target file exists beforehand, so no overwrite question comes up and the only window is
    // the left-behind message.
    ASSERT_EQ(shown.size(), 1u);  // one window, after the run
    EXPECT_EQ(shown[0].lines.at(0), std::string("「") + (toCamera ? "photos" : "Card") +
                                        "」には、転送しなかったファイルが残っています。");
    EXPECT_EQ(std::vector<std::string>(shown[0].lines.begin() + 1, shown[0].lines.begin() + 6),
              (std::vector<std::string>{"　RAW画像：4個", "　HEIF画像：2個",
                                        "　動画（MP4など）：2個", "　その他の画像（PNGなど）：1個",
                                        "これらのファイルはコピーしていません。"}));
  }
}

TEST(TransferCommands, ACardOfTodaysKindsWithTheOptionOnIsCopiedWholeWithPairsTogether) {
  Rig rig;
  // The option is taken from the context, not from the dialog.
  rig.context.otherKinds = true;
  writeCard(rig.dir, rig.camera);
  TransferFromCamera(rig.context, 1);
  for (const CardFile& f : kCard) {
    const fs::path target = rig.photos / dateFolderFor(f) / f.name;
    ASSERT_TRUE(fs::exists(target)) << f.name;
    EXPECT_EQ(test::readFile(target), std::string("bytes of ") + f.name);
    // The last write time is kept, and the source file remains on the card.
    EXPECT_EQ(test::mtimeOf(target), f.time) << f.name;
    EXPECT_TRUE(fs::exists(rig.camera / f.name));  // a card is only read
  }
  // No 04-0104 folder exists, which shows the CR2 followed its JPEG into 04-0103.
  EXPECT_FALSE(fs::exists(rig.photos / dateFolderName(kMorning)));  // the CR2 went with its JPEG
  EXPECT_TRUE(rig.prompter.shown.empty());
  // The folder shown is the oldest photo's, with the JPEG and its RAW side by side.
  EXPECT_EQ(rig.list.currentFolder, (rig.photos / "02-0615").string());
  // 02-0615 holds IMG_0002.JPG and img_0002.nef, the pair written a second apart.
  EXPECT_EQ(rig.list.count(), 2);
}

TEST(TransferCommands, SortingATodaysFolderTakesTheSameKindsAsATransfer) {
  for (bool otherKinds : {false, true}) {
    SCOPED_TRACE(otherKinds ? "option on" : "option off");
    Rig rig;
    rig.context.otherKinds = otherKinds;
    writeCard(rig.dir, rig.photos);
    rig.prompter.answers = {1};
    sortIntoDateFolders(rig.context);
    // The confirmation is the first window; with the option on it has one line more.
    EXPECT_EQ(rig.prompter.shown.at(0).lines.size(), otherKinds ? 5u : 4u);
    for (const CardFile& f : kCard) {
      const bool moved = f.oldKind || otherKinds;
      // A moved file is gone from the root and its bytes sit in its date folder.
      EXPECT_EQ(fs::exists(rig.photos / f.name), !moved) << f.name;
      if (moved) {
        EXPECT_EQ(test::readFile(rig.photos / dateFolderFor(f) / f.name),
                  std::string("bytes of ") + f.name);
      }
    }
    EXPECT_TRUE(fs::exists(rig.photos / "notes.txt"));
    // With the option off, a second window after the confirmation lists what stayed.
    ASSERT_EQ(rig.prompter.shown.size(), otherKinds ? 1u : 2u);
    if (!otherKinds) {
      const MessageLines& told = rig.prompter.shown[1].lines;
      EXPECT_EQ(told.at(0), "「photos」には、振り分けなかったファイルが残っています。");
      EXPECT_EQ(told.at(1), "　RAW画像：4個");
      EXPECT_EQ(told.back(), "振り分けできます。");
    }
  }
}

TEST(TransferCommands, NothingIsToldAfterAFailedRunOrWhenNothingStayed) {
  {
    // The file photos/04-0103 blocks the date folder, the run fails, and no left-behind message
    // follows the failure message.
    Rig rig;  // a file holds the name of a date folder: its message is the only one
    writeCard(rig.dir, rig.camera);
    rig.dir.write("photos/04-0103", "not a folder");
    TransferFromCamera(rig.context, 1);
    ASSERT_EQ(rig.prompter.shown.size(), 1u);
    EXPECT_EQ(rig.prompter.shown[0].lines.at(0), "「04-0103」フォルダを作成できませんでした。");
  }
  {
    // Only notes.txt stays, which is not counted, so no window at all is shown.
    Rig rig;
    writePhoto(rig.dir, "card/IMG_0001.JPG", "j", kJan3);
    writePhoto(rig.dir, "card/notes.txt", "t", kJan3);
    TransferFromCamera(rig.context, 1);
    EXPECT_TRUE(rig.prompter.shown.empty());
  }
}

TEST(TransferCommands, SortingAnsweredNoChangesNothing) {
  Rig rig;
  writePhoto(rig.dir, "photos/IMG.JPG", "i", kJan3);
  // Answer 2 turns the confirmation down: no job, no clearing, and the file stays where it was.
  rig.prompter.answers = {2};
  sortIntoDateFolders(rig.context);
  EXPECT_TRUE(rig.host.jobs.empty());
  EXPECT_EQ(rig.host.cleared, 0);
  EXPECT_TRUE(fs::exists(rig.photos / "IMG.JPG"));
}

}  // namespace
}  // namespace lumika
