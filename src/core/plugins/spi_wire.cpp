/*
 * Sends and receives frames of a 4-byte little-endian length and a payload over a stream socket,
 * and packs and unpacks the fields inside a payload. sendFrame attaches an optional open file as
 * SCM_RIGHTS to its first successful sendmsg. receiveFrame reads the header and then the payload
 * through readFully, which polls against one shared deadline and keeps at most one passed file.
 * Writer appends little-endian fields; Reader consumes them in the same order and latches a
 * failure flag once the payload runs short.
 */
#include "core/plugins/spi_wire.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumika::spi_wire {

namespace {

// Walks every control message and hands the first received file to *keep while it still holds -1;
// every other one, including all of them when keep is null, is closed. Because receiveFrame resets
// *passedFd only once, a file arriving with the payload after one arrived with the header is
// closed.
void closePassed(msghdr& msg, int* keep) {
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    // The count comes from the message length: a cmsg_len of CMSG_LEN(2 * sizeof(int)) gives two
    // files.
    const size_t n = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < n; ++i) {
      int fd;
      // Copied byte by byte so that no alignment of the control data is assumed.
      std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
      if (keep && *keep == -1)
        *keep = fd;
      else
        ::close(fd);
    }
  }
}

// Waits for the socket to become readable; false at the deadline.
bool waitReadable(int socket, Deadline deadline) {
  // The time left is recomputed on every pass, so retries after EINTR never stretch the deadline.
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) return false;
    pollfd p{socket, POLLIN, 0};
    // One millisecond is added so that under a millisecond left (truncated to 0) still waits
    // instead of spinning. For example, 0.4 ms left gives a 1 ms wait. The cap keeps the value
    // within int.
    const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count() + 1, 1 << 30)));
    if (r > 0) return true;
    // Other poll failures report readable, so the recvmsg that follows fails and yields kClosed.
    if (r < 0 && errno != EINTR) return true;  // the read that follows reports it
  }
}

// Reads exactly n bytes; files passed beside them go to *passedFd.
Received readFully(int socket, char* into, size_t n, int* passedFd, Deadline deadline) {
  size_t got = 0;
  while (got < n) {
    if (!waitReadable(socket, deadline)) return Received::kTimedOut;
    // Each pass asks only for the bytes still missing; a stream may deliver a frame in several
    // pieces.
    iovec io{into + got, n - got};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    // poll already said readable, so a spurious wakeup shows as EAGAIN and loops back to wait
    // under the same deadline. Received files get close-on-exec.
    const ssize_t r = ::recvmsg(socket, &msg, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
    if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // Zero bytes means the peer closed the stream.
    if (r <= 0) return Received::kClosed;
    closePassed(msg, passedFd);
    got += static_cast<size_t>(r);
  }
  return Received::kFrame;
}

}  // namespace

bool sendFrame(int socket, std::string_view payload, int fdToPass) {
  // An oversized payload is refused before any byte is sent.
  if (payload.size() > kMaxFrame) return false;
  const uint32_t length = static_cast<uint32_t>(payload.size());
  std::string frame(4 + payload.size(), '\0');
  // For example, a length of 300 is sent as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) frame[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  std::memcpy(frame.data() + 4, payload.data(), payload.size());
  size_t sent = 0;
  bool passFd = fdToPass >= 0;
  while (sent < frame.size()) {
    iovec io{frame.data() + sent, frame.size() - sent};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    if (passFd) {
      std::memset(control, 0, sizeof control);
      msg.msg_control = control;
      msg.msg_controllen = sizeof control;
      cmsghdr* c = CMSG_FIRSTHDR(&msg);
      c->cmsg_level = SOL_SOCKET;
      c->cmsg_type = SCM_RIGHTS;
      c->cmsg_len = CMSG_LEN(sizeof(int));
      std::memcpy(CMSG_DATA(c), &fdToPass, sizeof(int));
    }
    // MSG_NOSIGNAL turns a vanished peer into an error return instead of SIGPIPE.
    const ssize_t r = ::sendmsg(socket, &msg, MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    // Cleared after the first successful send, so a retry after a partial send does not pass the
    // file again.
    passFd = false;
    sent += static_cast<size_t>(r);
  }
  return true;
}

Received receiveFrame(int socket, std::string& payload, int* passedFd, Deadline deadline) {
  if (passedFd) *passedFd = -1;
  unsigned char head[4];
  Received r = readFully(socket, reinterpret_cast<char*>(head), 4, passedFd, deadline);
  if (r != Received::kFrame) return r;
  // The top byte is widened before the 24-bit shift so that it never shifts into int's sign bit.
  const uint32_t length = head[0] | (head[1] << 8) | (head[2] << 16) | (uint32_t{head[3]} << 24);
  if (length > kMaxFrame) return Received::kClosed;
  payload.assign(length, '\0');
  // The payload shares the header's deadline, so the whole frame must arrive in time.
  return readFully(socket, payload.data(), length, passedFd, deadline);
}

Writer& Writer::u32(uint32_t v) {
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return *this;
}

Writer& Writer::u64(uint64_t v) {
  u32(static_cast<uint32_t>(v));
  // Low half first, then high half, matching Reader::u64.
  return u32(static_cast<uint32_t>(v >> 32));
}

Writer& Writer::bytes(std::string_view b) {
  u32(static_cast<uint32_t>(b.size()));
  out_.append(b);
  return *this;
}

uint32_t Reader::u32() {
  // After any short read, ok_ stays false and later reads return 0 without consuming anything.
  if (!ok_ || in_.size() < 4) {
    ok_ = false;
    return 0;
  }
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<unsigned char>(in_[i])} << (8 * i);
  in_.remove_prefix(4);
  return v;
}

uint64_t Reader::u64() {
  // Read in a separate statement so that the low half is certain to be taken first.
  const uint64_t low = u32();
  return low | (uint64_t{u32()} << 32);
}

std::string Reader::bytes() {
  const uint32_t n = u32();
  // When the length itself could not be read, ok_ is already false; a length longer than what
  // remains also fails.
  if (!ok_ || in_.size() < n) {
    ok_ = false;
    return {};
  }
  std::string out(in_.substr(0, n));
  in_.remove_prefix(n);
  return out;
}

}  // namespace lumika::spi_wire
