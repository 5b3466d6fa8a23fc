#pragma once
// The table of accepted photo extensions: the built-in ones, then the patterns of the
// loaded plug-ins. Built once at start and read by every scan.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace lumika {

class TSPIs;

class PhotoExtensions {
 public:
  static constexpr size_t kMaxEntries = 1000;
  static constexpr size_t kKeyLength = 5;  // extensions are compared on their first 5 chars

  // Starts with ".lmk", ".jpg", ".jpe", ".jpeg", ".bmp", ".tif", ".tiff".
  PhotoExtensions();
  // The same, then the patterns of the first filter of every loaded plug-in, in load order
  // and whatever its kind. The plug-ins (null: none) also decode what the built-in decoders
  // leave to them; they must outlive the table.
  explicit PhotoExtensions(const TSPIs* plugins);

  // Adds the patterns of a plug-in's first file-type filter, such as "*.png;*.gif": each
  // loses its first character, is lower-cased and cut to 5 characters. Patterns beyond
  // kMaxEntries entries in all are ignored. A plug-in of the program's own (bundled) adds its
  // patterns but claims no built-in format: it reads what the built-in decoders leave over.
  void addPluginFilter(std::string_view patterns, bool bundled = false);

  // A name is a photo when the first 5 characters of its lower-cased extension (dot
  // included) equal an entry: "a.jpeg2" counts as ".jpeg", "a.jp" is no photo.
  bool isPhoto(std::string_view name) const;

  const std::vector<std::string>& entries() const { return entries_; }

  // A plug-in that is not one of the program's own claims ".jpg", ".bmp" or ".tif" (the
  // loaders then leave that family to the plug-ins).
  bool pluginJpg() const { return pluginJpg_; }
  bool pluginBmp() const { return pluginBmp_; }
  bool pluginTif() const { return pluginTif_; }

  const TSPIs* plugins() const { return plugins_; }

 private:
  void add(std::string entry);

  std::vector<std::string> entries_;
  std::unordered_set<std::string> lookup_;
  bool pluginJpg_ = false;
  bool pluginBmp_ = false;
  bool pluginTif_ = false;
  const TSPIs* plugins_ = nullptr;
};

// ASCII lower-case; other bytes stay as they are.
std::string asciiLower(std::string_view text);

}  // namespace lumika
