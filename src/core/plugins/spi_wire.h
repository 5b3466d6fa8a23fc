#pragma once
// The messages between the viewer and its plug-in helper processes: frames of a 32-bit length
// and a payload over a stream socket, an open file (the decoded picture's shared memory) passed
// beside a frame, and the little-endian fields the payloads are made of. Plain POSIX, so that
// the helper program builds from it without the rest of the program.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumika::spi_wire {

// The largest frame either side accepts: plug-in texts and a path, never pixels.
constexpr uint32_t kMaxFrame = 4u << 20;

using Deadline = std::chrono::steady_clock::time_point;

enum class Received { kFrame, kClosed, kTimedOut };

// Sends one frame, with fdToPass beside it when it is not -1. False when the peer is gone.
bool sendFrame(int socket, std::string_view payload, int fdToPass = -1);

// Waits until deadline for one whole frame. A file passed beside it lands in *passedFd (the
// caller closes it); files passed without being asked for are closed. A frame over kMaxFrame
// counts as the peer being gone.
Received receiveFrame(int socket, std::string& payload, int* passedFd, Deadline deadline);

// Builds a payload.
class Writer {
 public:
  Writer& u32(uint32_t v);
  Writer& u64(uint64_t v);
  Writer& bytes(std::string_view b);  // length, then the bytes
  const std::string& payload() const { return out_; }

 private:
  std::string out_;
};

// Reads a payload; every read after the payload ran short gives zero or "" and ok() false.
class Reader {
 public:
  explicit Reader(std::string_view payload) : in_(payload) {}
  uint32_t u32();
  uint64_t u64();
  std::string bytes();
  bool ok() const { return ok_; }
  bool atEnd() const { return ok_ && in_.empty(); }

 private:
  std::string_view in_;
  bool ok_ = true;
};

// What the viewer asks a helper and what it answers. A decoded picture stays in the helper's
// memory, where the viewer reads it (kPicture gives the blocks' addresses and sizes), until
// the viewer sends kRelease or its next request. Where the system does not let the viewer read
// another process's memory, kSendShared asks for the held picture as a sealed memory file
// instead (kSharedPicture, the file beside the answer).
enum Request : uint32_t { kDecode = 1, kSendShared = 2, kRelease = 3 };
enum HelloStatus : uint32_t { kHelloLoaded = 0, kHelloNotLoadable = 1, kHelloNoInfo = 2 };
enum DecodeAnswer : uint32_t {
  kNotSupported = 0,
  kNoPicture = 1,
  kPicture = 2,        // info address, info size, bits address, bits size
  kSharedPicture = 3,  // info size, bits size; the file holds the info block, then the bits
};

// The entry points a helper found, one bit each, in this order.
constexpr const char* kEntryNames[] = {"GetPluginInfo", "ConfigurationDlg", "IsSupported",
                                       "GetPictureInfo", "GetPicture",      "GetPreview",
                                       "GetArchiveInfo", "GetFileInfo",     "GetFile"};
constexpr int kEntryCount = 9;

}  // namespace lumika::spi_wire
