#pragma once
// The source photo that a Lumika-format file (".lmk") stands for.
#include <string>

namespace lumika {

// For a path ending in ".lmk" (any case) whose name holds a "_": the photo beside it named
// base + "." + ext, where the name is base + "_" + ext [+ "-" + suffix] + ".lmk"
// (folder/IMG_0001_jpg-002.lmk -> folder/IMG_0001.jpg). Any other path is returned unchanged.
std::string lmkSourcePath(const std::string& path);

// The extension of the last component of a path, dot included, lower-cased (ASCII);
// empty when the name has no ".".
std::string lowerExtension(const std::string& path);

// The position of the last ASCII character ch that begins a character of a file name, npos
// when there is none. A name that is not UTF-8 is read as CP932, where the second byte of a
// character may equal "_".
size_t lastNameChar(const std::string& name, char ch);

}  // namespace lumika
