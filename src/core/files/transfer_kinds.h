#pragma once
// Which files a transfer takes, and the date folder a file goes into.
#include <ctime>
#include <string>

namespace lumika {

// The lower-cased first four characters of a name's extension, dot included (".jpe" for
// "a.JPEG"); empty when the name has no extension.
std::string extensionKey(const std::string& name);

// A photo (".jpg", ".jpe", ".bmp", ".tif" by extensionKey) or, with movies on, a movie.
bool isTransferKind(const std::string& name, bool movies);
bool isMovieKind(const std::string& name);  // ".mov", ".avi", ".mpg", ".mpe"

// "YY-MMDD" of a local time ("04-0103" for 3 January 2004).
std::string dateFolderName(time_t lastWrite);
// The date folder of a file by its last-write time; "00-0000" when it cannot be read.
std::string dateFolderOf(const std::string& path);

}  // namespace lumika
