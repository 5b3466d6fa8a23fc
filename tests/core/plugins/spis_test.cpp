/*
 * Tests the plug-in manager TSPIs against small test plug-ins placed in temporary folders. It
 * covers which files a search loads or refuses, the order the folders are searched in, the error
 * texts for plug-ins that cannot be opened, and the rule of one manager at a time. It also covers
 * how a load picks plug-ins and falls back among them, and how the photo extension table is built
 * from their filters. Each test builds folders with PluginFolder, makes a TSPIs over them and
 * calls SearchPlugins before it loads or looks anything up.
 */
#include "core/plugins/spis.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "core/library/photo_extensions.h"
#include "core/plugins/spi_errors.h"
#include "core/viewing/photo_decoder.h"
#include "support/plugin_folder.h"

namespace lumika {
namespace {

using test::PluginFolder;
using test::trivialFile;

// Bare file names of the loaded plug-ins in the manager's index order, so that load order can be
// compared without the temporary folder's path.
std::vector<std::string> loadedNames(const TSPIs& spis) {
  std::vector<std::string> names;
  for (int i = 0; i < spis.count(); ++i)
    names.push_back(std::filesystem::path(spis.plugin(i).FileName()).filename().string());
  return names;
}

// The first folder slot is left empty, and the same folder is given as both the data folder and
// the program folder, followed by the test's host program.
SpiFolders only(const std::string& appDir) {
  return SpiFolders{"", appDir, appDir, test::spiHostProgram()};
}

// Three of the eight entries load. The plug-in without GetPicture and the file that is not a
// shared object are refused with reasons. The hidden file, the directory named like a plug-in and
// the file that misses the mask are skipped silently, so refused() holds two entries.
TEST(SearchPlugins, LoadsWhatItCanAndSkipsTheRest) {
  PluginFolder folder;
  folder.addTestPlugin("trivial");
  folder.addTestPlugin("archive");
  folder.addTestPlugin("no_get_picture");           // an import plug-in without GetPicture
  folder.addTestPlugin("pic_red", "Upper.SPI");     // the mask ignores case
  folder.addTestPlugin("pic_blue", ".hidden.spi");  // hidden files are left alone
  folder.dir().write("notso.spi", "MZ this is a Windows DLL, not a shared object");
  std::filesystem::create_directory(folder.dir().path() / "folder.spi");
  folder.dir().write("other.dll", "");

  TSPIs spis(only(folder.str()));
  spis.SearchPlugins("*.spi");
  // The expected order matches a byte-wise sort of the names: 'U' (0x55) sorts before 'a' and 't'.
  EXPECT_EQ(loadedNames(spis),
            (std::vector<std::string>{"Upper.SPI", "archive.spi", "trivial.spi"}));
  EXPECT_EQ(spis.plugin(0).kind(), SpiKind::kImport);
  EXPECT_EQ(spis.plugin(1).kind(), SpiKind::kArchive);
  EXPECT_EQ(spis.plugin(1).APIVersion(), "00AM");
  EXPECT_EQ(spis.plugin(1).Description(), "archive test plug-in");
  // Filters come back one per filter, and a single filter may hold several patterns joined by ';'.
  EXPECT_EQ(spis.plugin(1).Filters(), (std::vector<std::string>{"*.arc;*.ar2", "*.zzz"}));
  EXPECT_EQ(spis.plugin(1).FilterDescriptions(), (std::vector<std::string>{"Archive", "Other"}));
  // FileName is the folder joined to the name, not the bare name.
  EXPECT_EQ(spis.plugin(2).FileName(), folder.str() + "/trivial.spi");
  // Plug-ins the user added run in helper processes; the plug-in list tells why the others
  // are not used.
  for (int i = 0; i < spis.count(); ++i) EXPECT_TRUE(spis.plugin(i).isolated());
  // Refusals follow the same name order, so no_get_picture comes before notso.
  ASSERT_EQ(spis.refused().size(), 2u);
  EXPECT_EQ(spis.refused()[0].path, folder.str() + "/no_get_picture.spi");
  EXPECT_EQ(spis.refused()[0].reason,
            "GetPictureは[" + folder.str() + "/no_get_picture.spi]では使えないSusie Plugin APIです");
  EXPECT_EQ(spis.refused()[1].path, folder.str() + "/notso.spi");
  EXPECT_EQ(spis.refused()[1].reason, "Windows用のプラグインのため使用できません");

  // A second search loads nothing twice.
  spis.SearchPlugins("*.spi");
  // The repeat search meets the same three files already loaded, so the count stays at 3.
  EXPECT_EQ(spis.count(), 3);
}

// Folders are searched in SpiFolders order and each folder by name, so the four plug-ins come out
// grouped by folder: the first slot, then data, then program.
TEST(SearchPlugins, SusieFolderFirstThenDataFolderThenProgramFolder) {
  PluginFolder susie, data, program;
  susie.addTestPlugin("pic_red");
  data.addTestPlugin("trivial");
  program.addTestPlugin("archive");
  program.addTestPlugin("pic_blue");
  TSPIs spis(SpiFolders{susie.str(), data.str(), program.str(), test::spiHostProgram()});
  spis.SearchPlugins("*.spi");
  EXPECT_EQ(loadedNames(spis), (std::vector<std::string>{"pic_red.spi", "trivial.spi",
                                                         "archive.spi", "pic_blue.spi"}));
}

// The relative first folder is skipped. The third folder is the data folder spelled with '/./', so
// it is the same place, and trivial.spi is loaded once rather than twice.
TEST(SearchPlugins, OnlyAbsoluteFoldersAreSearchedAndEachOnce) {
  PluginFolder data;
  data.addTestPlugin("trivial");
  const std::string sameFolder = data.str() + "/./";
  // A relative name would mean the current folder, which is never searched.
  const std::string relative =
      std::filesystem::relative(data.dir().path(), std::filesystem::current_path()).string();
  TSPIs spis(SpiFolders{relative, data.str(), sameFolder, test::spiHostProgram()});
  spis.SearchPlugins("*.spi");
  EXPECT_EQ(spis.count(), 1);
}

// An absolute folder in the mask replaces the configured folders for that search. A mask with a
// relative folder loads nothing, so the count stays at 1.
TEST(SearchPlugins, AMaskWithAFolderSearchesOnlyThatFolder) {
  PluginFolder data, other;
  data.addTestPlugin("trivial");
  other.addTestPlugin("archive");
  other.addTestPlugin("pic_red");
  TSPIs spis(only(data.str()));
  spis.SearchPlugins(other.str() + "/pic*.spi");
  EXPECT_EQ(loadedNames(spis), (std::vector<std::string>{"pic_red.spi"}));
  spis.SearchPlugins("relative/*.spi");
  EXPECT_EQ(spis.count(), 1);
}

// OnSearching receives each file path before loading and can veto it. OnSearch receives the loaded
// plug-in and can veto keeping it, which here drops the one described as 'red'.
TEST(SearchPlugins, SearchEventsMayRefuse) {
  PluginFolder data;
  data.addTestPlugin("trivial");
  data.addTestPlugin("archive");
  data.addTestPlugin("pic_red");
  TSPIs spis(only(data.str()));
  spis.OnSearching = [](const std::string& file) {
    return file.find("archive") == std::string::npos;
  };
  spis.OnSearch = [](const TSPI& p) { return p.Description() != "red"; };
  spis.SearchPlugins("*.spi");
  EXPECT_EQ(loadedNames(spis), (std::vector<std::string>{"trivial.spi"}));
}

// open<TInSPI> requires the import API, so the plug-in without GetPicture throws ESPIInvalidAPI. A
// file that cannot be loaded at all throws ESPIFOpenErrorSPI. Both texts carry the file's path.
TEST(PluginErrors, TextsNameThePluginAndTheFunction) {
  PluginFolder data;
  const std::string nop = data.addTestPlugin("no_get_picture");
  const std::string text = data.dir().write("text.spi", "not a shared object").string();
  try {
    TSPI::open<TInSPI>(nop);
    FAIL() << "loaded without GetPicture";
  } catch (const ESPIInvalidAPI& e) {
    EXPECT_EQ(std::string(e.what()), "GetPictureは[" + nop + "]では使えないSusie Plugin APIです");
  }
  try {
    TSPI::open<TSPI>(text);
    FAIL() << "loaded a text file";
  } catch (const ESPIFOpenErrorSPI& e) {
    EXPECT_EQ(std::string(e.what()), text + ":Susie Pluginがロードできませんでした");
  }
  // As a plain plug-in it has all it needs.
  EXPECT_EQ(TSPI::open<TSPI>(nop)->APIVersion(), "00IN");
}

// A second TSPIs made while one exists throws ESPIDupCreateSPIs. Once the first is destroyed a new
// one can be made, so the rule is tied to a live manager.
TEST(PluginManager, OnlyOneAtATime) {
  auto first = std::make_unique<TSPIs>(SpiFolders{});
  try {
    TSPIs second(SpiFolders{});
    FAIL() << "a second manager was made";
  } catch (const ESPIDupCreateSPIs& e) {
    EXPECT_EQ(std::string(e.what()), "TSPIs は複数生成できません");
  }
  first.reset();
  EXPECT_NO_THROW(TSPIs again(SpiFolders{}));
}

// Decodes through the plug-in-capable load and returns the top-left pixel, or nullopt.
std::optional<Rgb> firstPixel(const TSPIs& spis, const std::string& path) {
  Bitmap b;
  // A failed load gives nullopt, so a test can tell "nothing read it" apart from a wrong colour.
  if (!pluginCapableLoad(path, &spis, b).ok()) return std::nullopt;
  return b.pixel(0, 0);
}

// When some plug-in's filter names the extension, those plug-ins come first, the latest loaded
// first, so red (loaded after blue) wins for '.pic', and '.PI2' shows that case is ignored.
// Without a matching filter, plug-ins are tried in load order, so blue reads '.dat' and the file
// with no extension.
TEST(PluginLoad, PluginsNamingTheExtensionComeFirstTheLastLoadedFirst) {
  PluginFolder data;
  data.addTestPlugin("pic_blue");  // loaded first
  data.addTestPlugin("pic_red");
  data.addTestPlugin("trivial");
  TSPIs spis(only(data.str()));
  spis.SearchPlugins("*.spi");
  const Rgb red{255, 0, 0}, blue{0, 0, 255};
  EXPECT_EQ(firstPixel(spis, data.dir().write("a.pic", "PIC").string()), red);
  EXPECT_EQ(firstPixel(spis, data.dir().write("a.PI2", "PIC").string()), red);
  // No plug-in names ".dat": load order.
  EXPECT_EQ(firstPixel(spis, data.dir().write("a.dat", "PIC").string()), blue);
  EXPECT_EQ(firstPixel(spis, data.dir().write("noext", "PIC").string()), blue);
  // candidatesFor looks only at the name, so the path need not exist. Trivial, whose filter does
  // not name '.pic', still comes last.
  auto order = spis.candidatesFor("/x/y.pic");
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0]->Description(), "red");
  EXPECT_EQ(order[1]->Description(), "blue");
  EXPECT_EQ(order[2]->Description(), "trivial test format");
}

// With MacBinary on, the first 128 bytes are passed over and the trivial file behind them gives
// the pixel 9,8,7. With it off, the file starts with 'M' bytes and no plug-in accepts it.
TEST(PluginLoad, MacBinaryHeaderIsSkippedWhenAllowed) {
  PluginFolder data;
  data.addTestPlugin("trivial");
  TSPIs spis(only(data.str()));
  spis.SearchPlugins("*.spi");
  const std::string path =
      data.dir().write("mac.triv", std::string(128, 'M') + trivialFile(2, 2, 0, 9, 8, 7)).string();
  EXPECT_EQ(firstPixel(spis, path), (Rgb{9, 8, 7}));
  spis.MacBinary = false;
  EXPECT_EQ(firstPixel(spis, path), std::nullopt);
}

// The archive plug-in does not decode pictures, the three-byte file is too short, and the missing
// path and the empty path have no file. Each case gives the same error text, and LoadPicture
// throws EInvalidGraphic instead.
TEST(PluginLoad, UnreadableFilesFailWithTheLoadText) {
  PluginFolder data;
  data.addTestPlugin("trivial");
  data.addTestPlugin("archive");
  TSPIs spis(only(data.str()));
  spis.SearchPlugins("*.spi");
  Bitmap b;
  for (const std::string& path : {data.dir().write("x.arc", "archive bytes").string(),
                                  data.dir().write("short.triv", "TRI").string(),
                                  data.str() + "/missing.triv", std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(pluginCapableLoad(path, &spis, b).error, "Susie Plugins could not decode");
    EXPECT_THROW(spis.LoadPicture(path), EInvalidGraphic);
  }
}

// The liar is asked first (it is loaded after the trivial plug-in and names ".triv") and lies
// as the file's spare byte says; each lie is refused and the trivial plug-in reads the file.
TEST(PluginLoad, APluginThatLiesFailsAndTheNextOneIsAsked) {
  PluginFolder data;
  data.addTestPlugin("trivial");
  data.addTestPlugin("zliar");
  // Both ways of reading the helper's answer are checked, each with its own manager.
  for (bool readMemory : {true, false}) {
  SCOPED_TRACE(readMemory ? "read from the helper" : "through shared memory");
  TSPIs spis(only(data.str()));
  spis.ReadHelperMemory = readMemory;
  spis.SearchPlugins("*.spi");
  // Index 0 is empty because byte 0 means no lie. The loop starts at 1 and writes each index as
  // the file's spare byte.
  const char* lies[] = {"",
                        "huge size, small block",
                        "300 colours",
                        "negative width",
                        "same block twice",
                        "short bits",
                        "error with handles",
                        "over 900 Mpixels",
                        "zero height",
                        "12 bits",
                        "short info block",
                        "RLE",
                        "no bits"};
  for (uint8_t lie = 1; lie < std::size(lies); ++lie) {
    SCOPED_TRACE(lies[lie]);
    const std::string path =
        data.dir()
            .write("lie" + std::to_string(lie) + ".triv", trivialFile(3, 2, lie, 40, 50, 60))
            .string();
    Bitmap b;
    // Every refused answer must fall through to the trivial plug-in, so the result is the real
    // 3-by-2 picture with the written colour in its last pixel.
    ASSERT_TRUE(pluginCapableLoad(path, &spis, b).ok());
    EXPECT_EQ(b.width(), 3);
    EXPECT_EQ(b.pixel(2, 1), (Rgb{40, 50, 60}));
  }
  }
}

// Under the name of one of the program's own plug-ins, in the program folder, the trivial
// plug-in is loaded into the program, where the calls into it must take turns.
TEST(PluginLoad, CallsIntoAPluginThatIsNotThreadSafeAreSerialized) {
  PluginFolder data;
  // Under this name the plug-in is loaded into the program itself and is not thread-safe, which
  // the asserts check before any thread starts.
  const std::string trivial = data.addTestPlugin("trivial", "ifpng.spi");
  TSPIs spis(only(data.str()));
  spis.SearchPlugins("*.spi");
  ASSERT_EQ(spis.count(), 1);
  ASSERT_FALSE(spis.plugin(0).isolated());
  ASSERT_FALSE(spis.plugin(0).threadSafe());
  const std::string path = data.dir().write("t.triv", trivialFile(4, 4, 0, 1, 2, 3)).string();
  std::vector<std::thread> threads;
  std::atomic<int> decoded{0};
  // Four threads each decode five times, so 20 successes means no call failed under contention.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 5; ++i)
        if (firstPixel(spis, path) == Rgb{1, 2, 3}) ++decoded;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(decoded, 20);
  // The manager's handle keeps the module loaded; this one reaches the same counters.
  void* module = dlopen(trivial.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr);
  // The counter must read 1, which the test takes to mean that no two calls were inside the
  // plug-in at once.
  auto mostInside = reinterpret_cast<int32_t (*)()>(dlsym(module, "TrivialMostInside"));
  ASSERT_NE(mostInside, nullptr);
  EXPECT_EQ(mostInside(), 1);
  dlclose(module);
}

// The table holds 7 entries ahead of the plug-ins' own. After those come, in plug-in load order,
// only the extensions of each plug-in's first filter, with '*.arc;*.ar2' split at ';' into two.
TEST(PluginExtensions, FirstFilterOfEveryPluginInLoadOrder) {
  PluginFolder data;
  data.addTestPlugin("archive");
  data.addTestPlugin("pic_red");
  data.addTestPlugin("trivial");
  TSPIs spis(only(data.str()));
  spis.SearchPlugins("*.spi");
  const PhotoExtensions table(&spis);
  const auto& e = table.entries();
  ASSERT_EQ(e.size(), 7u + 5u);
  EXPECT_EQ(std::vector<std::string>(e.begin() + 7, e.end()),
            (std::vector<std::string>{".arc", ".ar2", ".pic", ".pi2", ".triv"}));
  EXPECT_EQ(table.plugins(), &spis);
  EXPECT_TRUE(table.isPhoto("x.arc"));
  // '.zzz' belongs to the archive's second filter, which the table leaves out.
  EXPECT_FALSE(table.isPhoto("x.zzz"));  // the archive's second filter
}

}  // namespace
}  // namespace lumika
