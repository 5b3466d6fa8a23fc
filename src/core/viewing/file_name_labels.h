#pragma once
// The texts of the file name labels above the information bar.
#include <string>

namespace lumika {

struct FileNameLabels {
  std::string name;       // FileNameLbl: the file name without its extension
  std::string extension;  // ExtNameLbl: ".jpg"; "jpg-002.lmk" for a Lumika-format file
  std::string hint;       // both labels' hint: the full file name
  bool operator==(const FileNameLabels&) const = default;
};

// For a plain file: its name without extension and its extension with the dot. For a
// Lumika-format file (".lmk") named base_ext[-suffix].lmk: the source photo's name without
// extension and "ext[-suffix].lmk"; one without "_" in its name is shown as a plain file.
// Texts are UTF-8 (CP932 names are decoded for display).
FileNameLabels SetFileNameLabels(const std::string& path);

}  // namespace lumika
