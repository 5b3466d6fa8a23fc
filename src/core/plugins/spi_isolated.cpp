#include "core/plugins/spi_isolated.h"

namespace lumika {

std::unique_ptr<SpiHelperProcess> IsolatedCaller::take(SpiDecodeReply* failure) {
  {
    std::unique_lock<std::mutex> guard(lock_);
    freed_.wait(guard, [this] { return !idle_.empty() || running_ < isolation_.maxHelpers; });
    if (!idle_.empty()) {
      std::unique_ptr<SpiHelperProcess> helper = std::move(idle_.back());
      idle_.pop_back();
      return helper;
    }
    ++running_;
  }
  SpiHello hello;
  SpiCallEnd end = SpiCallEnd::kAnswered;
  std::unique_ptr<SpiHelperProcess> helper = SpiHelperProcess::start(
      isolation_.hostProgram, pluginPath_, isolation_.startLimit, &hello, &end,
      &failure->howItEnded);
  // A plug-in that loaded at the search but no longer does (the file was replaced under the
  // running program) is not started again for this call.
  if (helper && !(hello.loaded && hello.hasInfo)) {
    helper.reset();
    end = SpiCallEnd::kNotStarted;
  }
  if (!helper) {
    failure->end = end;
    std::lock_guard<std::mutex> guard(lock_);
    --running_;
    freed_.notify_one();
  }
  return helper;
}

void IsolatedCaller::giveBack(std::unique_ptr<SpiHelperProcess> helper) {
  std::lock_guard<std::mutex> guard(lock_);
  if (helper)
    idle_.push_back(std::move(helper));
  else
    --running_;
  freed_.notify_one();
}

SpiDecodeReply IsolatedCaller::decode(const std::string& path, const char* header,
                                      bool macBinary) {
  SpiDecodeReply reply;
  std::unique_ptr<SpiHelperProcess> helper = take(&reply);
  if (!helper) return reply;
  reply = helper->decode(path, header, macBinary, isolation_.callLimit,
                         isolation_.readHelperMemory);
  // A helper that died or hung is gone; the next call starts a fresh one.
  if (reply.end != SpiCallEnd::kAnswered) helper.reset();
  giveBack(std::move(helper));
  return reply;
}

void IsolatedCaller::stopIdle() {
  std::vector<std::unique_ptr<SpiHelperProcess>> stopping;
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping.swap(idle_);
    running_ -= static_cast<int>(stopping.size());
  }
  freed_.notify_all();
}

}  // namespace lumika
