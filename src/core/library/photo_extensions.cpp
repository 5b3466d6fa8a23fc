/*
 * Fills a table of accepted photo extensions: the default constructor adds the built-in entries,
 * the plug-in constructor then passes each plug-in's first filter through addPluginFilter, and
 * isPhoto looks up a name's cut, lower-cased extension. add keeps entries_ in insertion order and
 * lookup_ for membership, so a repeated pattern shows up twice in entries_ but only once in
 * lookup_.
 */
#include "core/library/photo_extensions.h"

#include "core/library/lmk_path.h"
#include "core/plugins/spis.h"

namespace lumika {

std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

PhotoExtensions::PhotoExtensions() {
  for (const char* ext : {".lmk", ".jpg", ".jpe", ".jpeg", ".bmp", ".tif", ".tiff"}) add(ext);
}

PhotoExtensions::PhotoExtensions(const TSPIs* plugins) : PhotoExtensions() {
  plugins_ = plugins;
  if (!plugins) return;
  for (int i = 0; i < plugins->count(); ++i) {
    const TSPI& plugin = plugins->plugin(i);
    const auto& filters = plugin.Filters();
    if (!filters.empty()) addPluginFilter(filters.front(), plugin.bundled());
  }
}

void PhotoExtensions::add(std::string entry) {
  lookup_.insert(entry);
  entries_.push_back(std::move(entry));
}

void PhotoExtensions::addPluginFilter(std::string_view patterns, bool bundled) {
  size_t start = 0;
  // The "<=" lets the loop visit the pattern after the last ";"; once no ";" is left, start
  // becomes size + 1 and the loop ends.
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string_view::npos) end = patterns.size();
    std::string_view pattern = patterns.substr(start, end - start);
    start = end + 1;

    // An empty pattern (a trailing ";") would turn into an entry that matches every
    // name without an extension.
    if (pattern.size() < 2) continue;
    // The cap counts the seven built-in entries too, so plug-ins can add at most 993.
    if (entries_.size() >= kMaxEntries) return;
    // The leading character (the "*") is dropped and the rest is cut to kKeyLength: "*.JPEG2"
    // becomes ".jpeg".
    std::string entry = asciiLower(pattern.substr(1, kKeyLength));
    if (!bundled) {
      if (entry == ".jpg") pluginJpg_ = true;
      if (entry == ".bmp") pluginBmp_ = true;
      if (entry == ".tif") pluginTif_ = true;
    }
    add(std::move(entry));
  }
}

bool PhotoExtensions::isPhoto(std::string_view name) const {
  std::string ext = lowerExtension(std::string(name));
  if (ext.empty()) return false;
  // The name's extension is cut the same way entries were cut, so ".tiff1" looks up ".tiff".
  if (ext.size() > kKeyLength) ext.resize(kKeyLength);
  return lookup_.count(ext) != 0;
}

}  // namespace lumika
