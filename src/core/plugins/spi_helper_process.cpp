#include "core/plugins/spi_helper_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "core/plugins/spi_wire.h"

extern char** environ;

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
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, childEnd, kHelperSocket);
  std::string program = hostProgram, plugin = pluginPath;
  char* argv[] = {program.data(), plugin.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(childEnd);
  if (spawned != 0) {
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
    kill(pid, SIGKILL);
    *howItEnded = helper->stop();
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
  if (pid_ > 0) stop();
}

std::string SpiHelperProcess::stop() {
  close(socket_);
  socket_ = -1;
  int status = 0;
  // A helper that closed its end is usually on its way out: give it a moment so that its own
  // end (a signal, an exit code) is what gets told, then make sure.
  pid_t reaped = 0;
  for (int i = 0; i < 50 && reaped == 0; ++i) {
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
                                        bool macBinary, Clock::duration limit) {
  SpiDecodeReply reply;
  const Clock::time_point deadline = Clock::now() + limit;
  wire::Writer request;
  request.u32(wire::kDecode).u32(macBinary ? 1 : 0);
  request.bytes(std::string_view(header, kHeaderBufferBytes)).bytes(path);
  std::string payload;
  int fd = -1;
  wire::Received got = wire::Received::kClosed;
  if (wire::sendFrame(socket_, request.payload()))
    got = wire::receiveFrame(socket_, payload, &fd, deadline);
  wire::Reader answer(payload);
  const uint32_t outcome = answer.u32();
  const uint64_t infoSize = answer.u64(), bitsSize = answer.u64();
  if (got != wire::Received::kFrame || !answer.atEnd() || outcome > wire::kPicture ||
      (outcome == wire::kPicture) != (fd >= 0)) {
    if (fd >= 0) close(fd);
    // Stopped before anything else, so that the waiting below sees the helper as it ended.
    reply.end = got == wire::Received::kTimedOut ? SpiCallEnd::kHung : SpiCallEnd::kCrashed;
    if (reply.end == SpiCallEnd::kHung) kill(pid_, SIGKILL);
    reply.howItEnded = stop();
    return reply;
  }
  if (outcome == wire::kPicture) {
    reply.picture = mapPicture(fd, infoSize, bitsSize);
    close(fd);
  }
  return reply;
}

}  // namespace lumika
