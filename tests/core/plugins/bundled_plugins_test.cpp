// The bundled plug-ins read real files made by the formats' own tools, through the whole
// loader, and give the pixels that the libraries' own decoders give.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "core/library/photo_extensions.h"
#include "core/plugins/spis.h"
#include "core/viewing/photo_decoder.h"
#include "support/plugin_folder.h"

namespace lumika {
namespace {

bool haveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

bool run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A picture with colour everywhere: smooth ramps and a few hard edges.
QImage sourcePicture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixelColor(
          x, y, QColor(x * 255 / (w - 1), y * 255 / (h - 1), (x / 8 + y / 8) % 2 ? 200 : 40));
  return image;
}

int maxDifference(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 1000;
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width() * 3; ++x)
      most = std::max(most, std::abs(a.row(y)[x] - b.row(y)[x]));
  return most;
}

// RGBA bytes composed over black as the plug-ins do it.
Bitmap overBlack(const QImage& rgba) {
  const QImage im = rgba.convertToFormat(QImage::Format_RGBA8888);
  Bitmap out(im.width(), im.height());
  for (int y = 0; y < im.height(); ++y) {
    const uchar* s = im.constScanLine(y);
    for (int x = 0; x < im.width(); ++x, s += 4) {
      auto over = [&](int c) { return static_cast<uint8_t>((c * s[3] + 127) / 255); };
      out.setPixel(x, y, {over(s[0]), over(s[1]), over(s[2])});
    }
  }
  return out;
}

class BundledPlugins : public ::testing::Test {
 protected:
  void SetUp() override {
    spis_ = std::make_unique<TSPIs>(SpiFolders{"", dir_.str(), test::bundledPluginDir()});
    spis_->SearchPlugins("*.spi");
    source_ = (dir_.path() / "source.png").string();
    ASSERT_TRUE(sourcePicture(67, 41).save(QString::fromStdString(source_), "PNG"));
  }
  std::string file(const std::string& name) const { return (dir_.path() / name).string(); }
  // The photo through the whole loader.
  Bitmap load(const std::string& path) const {
    Bitmap b;
    const DecodeResult r = decodePhoto(path, PhotoExtensions(spis_.get()), b);
    EXPECT_TRUE(r.ok()) << path << ": " << r.error;
    return b;
  }
  static Bitmap readReference(const std::string& path) {
    QImage image(QString::fromStdString(path));
    EXPECT_FALSE(image.isNull()) << path;
    return Bitmap::fromImage(image);
  }

  test::TempDir dir_;
  std::unique_ptr<TSPIs> spis_;
  std::string source_;
};

TEST_F(BundledPlugins, AllSixLoadAndAddTheirExtensions) {
  std::vector<std::string> names;
  for (int i = 0; i < spis_->count(); ++i) {
    names.push_back(std::filesystem::path(spis_->plugin(i).FileName()).filename().string());
    EXPECT_EQ(spis_->plugin(i).kind(), SpiKind::kImport);
    EXPECT_TRUE(spis_->plugin(i).threadSafe());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ifavif.spi", "ifgif.spi", "ifheif.spi", "ifjxl.spi",
                                             "ifpng.spi", "ifwebp.spi"}));
  const PhotoExtensions table(spis_.get());
  for (const char* name : {"a.png", "a.GIF", "a.webp", "a.heic", "a.heif", "a.avif", "a.jxl"})
    EXPECT_TRUE(table.isPhoto(name)) << name;
}

struct Format {
  const char* name;
  const char* tool;       // makes the file from the source picture
  const char* encode;     // {in} source, {out} the photo
  const char* refTool;    // the library's own decoder
  const char* reference;  // {in} the photo, {out} a PNG or PPM the test reads
};

std::string fill(std::string text, const std::string& in, const std::string& out) {
  text.replace(text.find("{in}"), 4, in);
  text.replace(text.find("{out}"), 5, out);
  return text;
}

TEST_F(BundledPlugins, EachFormatGivesTheLibrarysOwnPixels) {
  const Format formats[] = {
      {"png", "convert", "convert {in} {out}", "convert", "convert {in} {out}"},
      {"gif", "convert", "convert {in} -colors 50 {out}", "convert", "convert {in}[0] {out}"},
      {"webp", "cwebp", "cwebp -q 90 {in} -o {out}", "dwebp", "dwebp {in} -ppm -o {out}"},
      {"heic", "convert", "convert {in} -quality 90 {out}", "heif-convert",
       "heif-convert {in} {out}"},
      {"avif", "convert", "convert {in} -quality 90 {out}", "heif-convert",
       "heif-convert {in} {out}"},
      {"jxl", "cjxl", "cjxl {in} {out} -d 1", "djxl", "djxl {in} {out}"},
  };
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    if (!haveTool(f.tool) || !haveTool(f.refTool)) {
      ADD_FAILURE() << "missing " << f.tool << " or " << f.refTool << " (scripts/install-deps.sh)";
      continue;
    }
    const std::string photo = file(std::string("photo.") + f.name);
    const std::string reference = file(std::string("reference-") + f.name +
                                       (f.name == std::string("webp") ? ".ppm" : ".png"));
    ASSERT_TRUE(run(fill(f.encode, source_, photo)));
    ASSERT_TRUE(run(fill(f.reference, photo, reference)));
    EXPECT_EQ(maxDifference(load(photo), readReference(reference)), 0);
  }
}

TEST_F(BundledPlugins, AlphaIsComposedOverBlack) {
  if (!haveTool("convert")) GTEST_FAIL() << "missing convert";
  QImage rgba(40, 30, QImage::Format_RGBA8888);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) rgba.setPixelColor(x, y, QColor(250, 120, x * 6, y * 8));
  const std::string png = file("alpha.png");
  ASSERT_TRUE(rgba.save(QString::fromStdString(png), "PNG"));
  EXPECT_EQ(maxDifference(load(png), overBlack(rgba)), 0);
  // The same through WebP, losslessly.
  const std::string webp = file("alpha.webp");
  ASSERT_TRUE(run("cwebp -lossless -exact " + png + " -o " + webp));
  EXPECT_EQ(maxDifference(load(webp), overBlack(rgba)), 0);
}

TEST_F(BundledPlugins, BrokenFilesFailWithoutHarm) {
  ASSERT_TRUE(run(fill("convert {in} {out}", source_, file("whole.png"))));
  const std::string whole = test::readFile(file("whole.png"));
  for (const char* ext : {"png", "gif", "webp", "heic", "avif", "jxl"}) {
    SCOPED_TRACE(ext);
    // A header the plug-in recognises, then too little or garbage.
    std::string head;
    if (std::string(ext) == "png") head = whole.substr(0, 40);
    if (std::string(ext) == "gif") head = "GIF89a\x40\x00\x40\x00";
    if (std::string(ext) == "webp") head = std::string("RIFF\x40\x00\x00\x00WEBPVP8 ", 16);
    if (std::string(ext) == "heic")
      head = std::string(
          "\0\0\0\x18"
          "ftypheic\0\0\0\0mif1heic",
          24);
    if (std::string(ext) == "avif")
      head = std::string(
          "\0\0\0\x18"
          "ftypavif\0\0\0\0mif1avif",
          24);
    if (std::string(ext) == "jxl") head = "\xFF\x0A\xFF\x07";
    const std::string path =
        dir_.write(std::string("broken.") + ext, head + std::string(100, '\x55')).string();
    Bitmap b;
    EXPECT_EQ(decodePhoto(path, PhotoExtensions(spis_.get()), b).error,
              "Susie Plugins could not decode");
  }
}

}  // namespace
}  // namespace lumika
