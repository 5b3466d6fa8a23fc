#include "core/plugins/spi_helper_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "core/plugins/spi_spawner.h"
#include "core/plugins/spi_wire.h"

namespace lumika {

namespace wire = spi_wire;

namespace {

constexpr int kHelperSocket = 3;
constexpr size_t kHeaderBufferBytes = kSpiHeaderBytes + 128;

bool readHello(const std::string& payload, SpiHello* hello) {
  wire::Reader r(payload);
  const uint32_t status = r.u32();
  hello->loadError = r.bytes();
  if (status == wire::kHelloNotLoadable || status == wire::kHelloNoInfo) {
    hello->loaded = status == wire::kHelloNoInfo;
    return r.atEnd();
  }
  if (status != wire::kHelloLoaded) return false;
  hello->loaded = hello->hasInfo = true;
  hello->entryPresence = r.u32();
  hello->threadSafe = r.u32() != 0;
  hello->apiVersion = r.bytes();
  hello->description = r.bytes();
  const uint32_t pairs = r.u32();
  for (uint32_t i = 0; i < pairs && r.ok(); ++i) {
    hello->filters.push_back(r.bytes());
    hello->filterDescriptions.push_back(r.bytes());
  }
  return r.atEnd();
}

// The picture in the memory file the helper passed, checked before a pixel is read: sealed
// against change, both blocks inside it, and the bitmap inside its blocks.
std::optional<SpiPicture> mapPicture(int fd, uint64_t infoSize, uint64_t bitsSize) {
  struct stat st;
  const int seals = fcntl(fd, F_GET_SEALS);
  const int needed = F_SEAL_SHRINK | F_SEAL_WRITE;
  if (fstat(fd, &st) != 0 || seals < 0 || (seals & needed) != needed || infoSize == 0 ||
      bitsSize == 0 || infoSize > static_cast<uint64_t>(st.st_size) ||
      bitsSize > static_cast<uint64_t>(st.st_size) - infoSize)
    return std::nullopt;
  const size_t size = static_cast<size_t>(infoSize + bitsSize);
  void* base = mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
  if (base == MAP_FAILED) return std::nullopt;
  std::shared_ptr<const void> mapping(base, [size](const void* p) {
    munmap(const_cast<void*>(p), size);
  });
  const char* bytes = static_cast<const char*>(base);
  std::optional<DibLayout> layout =
      checkDib(bytes, static_cast<size_t>(infoSize), bytes + infoSize, static_cast<size_t>(bitsSize));
  if (!layout) return std::nullopt;
  SpiPicture picture;
  picture.info = mapping;
  picture.bits = std::shared_ptr<const void>(mapping, bytes + infoSize);
  picture.layout = *layout;
  return picture;
}

// A block for a picture's pixels; a large one asks for large pages, so that filling it costs
// a few page faults instead of thousands.
void* allocatePixels(size_t bytes) {
  constexpr size_t kHuge = 2u << 20;
  if (bytes < 4 * kHuge) return std::malloc(bytes);
  void* p = std::aligned_alloc(kHuge, (bytes + kHuge - 1) / kHuge * kHuge);
  if (p) madvise(p, bytes, MADV_HUGEPAGE);
  return p;
}

}  // namespace

std::unique_ptr<SpiHelperProcess> SpiHelperProcess::start(const std::string& hostProgram,
                                                          const std::string& pluginPath,
                                                          Clock::duration limit, SpiHello* hello,
                                                          SpiCallEnd* end,
                                                          std::string* howItEnded) {
  const Clock::time_point deadline = Clock::now() + limit;
  *end = SpiCallEnd::kCrashed;
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
    *howItEnded = "socketpair";
    return nullptr;
  }
  // The helper's end becomes its file 3; taken from above 3 so that the move always happens
  // and clears close-on-exec.
  int childEnd = fcntl(sv[1], F_DUPFD_CLOEXEC, kHelperSocket + 1);
  close(sv[1]);
  if (childEnd < 0) {
    close(sv[0]);
    *howItEnded = "fcntl";
    return nullptr;
  }
  const pid_t pid = spawnSpiHelper(hostProgram, pluginPath, childEnd);
  close(childEnd);
  if (pid < 0) {
    close(sv[0]);
    *end = SpiCallEnd::kNotStarted;
    *howItEnded = "not started";
    return nullptr;
  }
  std::unique_ptr<SpiHelperProcess> helper(new SpiHelperProcess(pid, sv[0]));
  std::string payload;
  const wire::Received got = wire::receiveFrame(helper->socket_, payload, nullptr, deadline);
  if (got == wire::Received::kTimedOut) {
    *end = SpiCallEnd::kHung;
    *howItEnded = helper->stop(true);
    return nullptr;
  }
  if (got != wire::Received::kFrame || !readHello(payload, hello)) {
    *howItEnded = helper->stop();
    return nullptr;
  }
  *end = SpiCallEnd::kAnswered;
  return helper;
}

SpiHelperProcess::~SpiHelperProcess() {
  // Retired: nothing it says any more matters.
  if (pid_ > 0) stop(true);
}

std::string SpiHelperProcess::stop(bool killFirst) {
  close(socket_);
  socket_ = -1;
  int status = 0;
  pid_t reaped = 0;
  if (killFirst) kill(pid_, SIGKILL);
  // A helper that closed its end is usually on its way out: give it a moment so that its own
  // end (a signal, an exit code) is what gets told, then make sure.
  for (int i = 0; i < 50 && reaped == 0 && !killFirst; ++i) {
    reaped = waitpid(pid_, &status, WNOHANG);
    if (reaped == 0) std::this_thread::sleep_for(std::chrono::milliseconds(4));
    if (reaped < 0 && errno == EINTR) reaped = 0;
  }
  if (reaped == 0) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  return "gone";
}

SpiDecodeReply SpiHelperProcess::decode(const std::string& path, const char* header,
                                        bool macBinary, Clock::duration limit, bool readMemory) {
  const Clock::time_point deadline = Clock::now() + limit;
  wire::Writer request;
  request.u32(wire::kDecode).u32(macBinary ? 1 : 0);
  request.bytes(std::string_view(header, kHeaderBufferBytes)).bytes(path);
  std::string payload;
  wire::Received got = wire::Received::kClosed;
  if (wire::sendFrame(socket_, request.payload()))
    got = wire::receiveFrame(socket_, payload, nullptr, deadline);
  wire::Reader answer(payload);
  const uint32_t outcome = answer.u32();
  SpiDecodeReply reply;
  if (got != wire::Received::kFrame || outcome > wire::kPicture) return ended(got);
  if (outcome != wire::kPicture) {
    if (!answer.atEnd()) return ended(wire::Received::kClosed);
    return reply;
  }
  const uint64_t infoAddress = answer.u64(), infoSize = answer.u64();
  const uint64_t bitsAddress = answer.u64(), bitsSize = answer.u64();
  if (!answer.atEnd()) return ended(wire::Received::kClosed);
  bool denied = !readMemory;
  if (readMemory) reply.picture = readPicture(infoAddress, infoSize, bitsAddress, bitsSize, &denied);
  if (denied) return takeShared(deadline);
  // The helper frees the picture; no answer comes.
  wire::sendFrame(socket_, wire::Writer().u32(wire::kRelease).payload());
  return reply;
}

SpiDecodeReply SpiHelperProcess::ended(wire::Received got) {
  SpiDecodeReply reply;
  reply.end = got == wire::Received::kTimedOut ? SpiCallEnd::kHung : SpiCallEnd::kCrashed;
  // A hung helper is stopped at once; one that went is waited for, so that its own end (a
  // signal, an exit code) is what gets told.
  reply.howItEnded = stop(reply.end == SpiCallEnd::kHung);
  return reply;
}

std::optional<SpiPicture> SpiHelperProcess::readPicture(uint64_t infoAddress, uint64_t infoSize,
                                                        uint64_t bitsAddress, uint64_t bitsSize,
                                                        bool* denied) {
  // The BITMAPINFO first, into memory of the program's own, checked there: it says how many
  // bytes of pixels to read (never more than the helper's block holds).
  constexpr uint64_t kMaxInfo = 64 * 1024;
  if (infoSize == 0 || bitsSize == 0) return std::nullopt;
  const size_t infoBytes = static_cast<size_t>(std::min(infoSize, kMaxInfo));
  std::shared_ptr<void> info(std::malloc(infoBytes), std::free);
  if (!info || !readHelperMemory(infoAddress, info.get(), infoBytes, denied)) return std::nullopt;
  std::optional<DibLayout> layout =
      checkDib(info.get(), infoBytes, info.get(), static_cast<size_t>(std::min<uint64_t>(
                                                      bitsSize, SIZE_MAX)));
  if (!layout) return std::nullopt;
  const size_t bitsBytes = layout->stride * static_cast<size_t>(layout->height);
  std::shared_ptr<void> bits(allocatePixels(bitsBytes), std::free);
  if (!bits || !readHelperMemory(bitsAddress, bits.get(), bitsBytes, denied)) return std::nullopt;
  layout = checkDib(info.get(), infoBytes, bits.get(), bitsBytes);
  if (!layout) return std::nullopt;
  SpiPicture picture;
  picture.info = std::move(info);
  picture.bits = std::move(bits);
  picture.layout = *layout;
  return picture;
}

bool SpiHelperProcess::readHelperMemory(uint64_t address, void* into, size_t bytes,
                                        bool* denied) {
  char* to = static_cast<char*>(into);
  while (bytes > 0) {
    iovec local{to, bytes};
    iovec remote{reinterpret_cast<void*>(static_cast<uintptr_t>(address)), bytes};
    const ssize_t n = process_vm_readv(pid_, &local, 1, &remote, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Not allowed here (a hardened system): the picture comes as shared memory instead.
      *denied = n < 0 && (errno == EPERM || errno == ENOSYS || errno == EACCES);
      return false;
    }
    to += n;
    address += static_cast<uint64_t>(n);
    bytes -= static_cast<size_t>(n);
  }
  return true;
}

SpiDecodeReply SpiHelperProcess::takeShared(Clock::time_point deadline) {
  std::string payload;
  int fd = -1;
  wire::Received got = wire::Received::kClosed;
  if (wire::sendFrame(socket_, wire::Writer().u32(wire::kSendShared).payload()))
    got = wire::receiveFrame(socket_, payload, &fd, deadline);
  wire::Reader answer(payload);
  const uint32_t outcome = answer.u32();
  const uint64_t infoSize = answer.u64(), bitsSize = answer.u64();
  SpiDecodeReply reply;
  if (got == wire::Received::kFrame && outcome == wire::kNoPicture) {
    if (fd >= 0) close(fd);
    return reply;
  }
  if (got != wire::Received::kFrame || outcome != wire::kSharedPicture || fd < 0 ||
      !answer.atEnd()) {
    if (fd >= 0) close(fd);
    return ended(got == wire::Received::kTimedOut ? got : wire::Received::kClosed);
  }
  reply.picture = mapPicture(fd, infoSize, bitsSize);
  close(fd);
  return reply;
}

}  // namespace lumika
