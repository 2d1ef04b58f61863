// In-process connected port pair with scriptable modem lines and injected faults.
#include "platform/serial/VirtualPort.h"

#include "platform/base/Clock.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

// Joins two in-memory serial ports through one block of state: what a side writes is appended to
// the other side's inbox. Both sides and the pair hold the block by shared_ptr, and its arrays are
// indexed by side, 0 or 1. Read and WaitEvent sleep in Ready on the one condition variable, so a
// change that should wake them is made under the mutex and followed by notify_all. The pair's
// methods script modem lines, line errors and failures into the same block, which lets one thread
// steer a port that another is blocked in.
struct CVirtualPortPair::Shared {
  std::mutex lock;
  std::condition_variable changed;
  std::deque<unsigned char> inbox[2];  // bytes waiting to be read by side i
  SerialSettings settings[2];
  bool open[2] = {true, true};
  bool dtr[2] = {true, true};
  bool rts[2] = {true, true};
  bool scripted[2] = {false, false};
  DWORD script[2] = {0, 0};
  int failWrites[2] = {0, 0};
  LONG writeError[2] = {ERROR_WRITE_FAULT, ERROR_WRITE_FAULT};
  int failReads[2] = {0, 0};
  LONG readError[2] = {ERROR_READ_FAULT, ERROR_READ_FAULT};
  DWORD lineErrors[2] = {0, 0};
  bool cancelled[2] = {false, false};
  bool hungUp = false;

  // The caller must hold the lock. Without a script the answer comes from the other side's lines:
  // its DTR on and RTS off give 0x20 | 0x80 = 0xA0, so DSR and DCD but no CTS.
  DWORD Status(int side) const {
    if (scripted[side]) return script[side];
    int other = 1 - side;
    DWORD s = 0;
    if (dtr[other]) s |= MS_DSR_ON | MS_RLSD_ON;
    if (rts[other]) s |= MS_CTS_ON;
    return s;
  }
};

namespace {

using Clock = std::chrono::steady_clock;

class VirtualSide : public ISerialPort {
 public:
  VirtualSide(std::shared_ptr<CVirtualPortPair::Shared> shared, int side) : s_(std::move(shared)), side_(side) {}

  bool IsOpen() const override {
    std::lock_guard<std::mutex> guard(s_->lock);
    return s_->open[side_];
  }
  void Close() override {
    std::lock_guard<std::mutex> guard(s_->lock);
    s_->open[side_] = false;
    s_->cancelled[side_] = true;
    s_->changed.notify_all();
  }
  // Also reopens a side after Close and lifts its cancel; a hang-up stays. RTS keeps its state,
  // while DTR follows the settings and so may raise events on the other side.
  LONG Configure(const SerialSettings& settings) override {
    std::lock_guard<std::mutex> guard(s_->lock);
    s_->open[side_] = true;
    s_->cancelled[side_] = false;
    s_->settings[side_] = settings;
    s_->dtr[side_] = settings.dtrOn;
    s_->changed.notify_all();
    return ERROR_SUCCESS;
  }

  LONG Read(void* buffer, DWORD size, DWORD* got, DWORD timeoutMs) override {
    if (got) *got = 0;
    if (!buffer || size == 0) return ERROR_INVALID_PARAMETER;
    std::unique_lock<std::mutex> lock(s_->lock);
    LONG r = Ready(lock, timeoutMs, [&] { return !s_->inbox[side_].empty() || s_->failReads[side_] > 0; });
    if (r != ERROR_SUCCESS) return r;
    // An injected failure goes before waiting bytes and leaves them in the inbox, so the read
    // after the last failure still gets them.
    if (s_->failReads[side_] > 0) {
      --s_->failReads[side_];
      return s_->readError[side_];
    }
    auto& in = s_->inbox[side_];
    DWORD n = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (n < size && !in.empty()) {
      out[n++] = in.front();
      in.pop_front();
    }
    if (got) *got = n;
    return ERROR_SUCCESS;
  }

  // The time-out is unused because the inbox has no size limit: a write is taken whole or fails
  // with nothing delivered.
  LONG Write(const void* data, DWORD size, DWORD* written, DWORD) override {
    if (written) *written = 0;
    if (!data && size > 0) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(s_->lock);
    LONG r = Usable();
    if (r != ERROR_SUCCESS) return r;
    if (s_->failWrites[side_] > 0) {
      --s_->failWrites[side_];
      return s_->writeError[side_];
    }
    const auto* p = static_cast<const unsigned char*>(data);
    s_->inbox[1 - side_].insert(s_->inbox[1 - side_].end(), p, p + size);
    if (written) *written = size;
    s_->changed.notify_all();
    return ERROR_SUCCESS;
  }

  LONG WaitEvent(DWORD mask, DWORD* events, DWORD timeoutMs) override {
    if (events) *events = 0;
    std::unique_lock<std::mutex> lock(s_->lock);
    // Modem events are differences from the status at entry, so a change made before the call is
    // not reported. If CTS drops, 0xB0 ^ 0xA0 = 0x10 gives EV_CTS. EV_RXCHAR, EV_ERR and EV_BREAK
    // instead report what is still pending.
    const DWORD start = s_->Status(side_);
    DWORD ev = 0;
    auto compute = [&] {
      ev = 0;
      if (!s_->inbox[side_].empty()) ev |= EV_RXCHAR;
      DWORD changed = s_->Status(side_) ^ start;
      if (changed & MS_CTS_ON) ev |= EV_CTS;
      if (changed & MS_DSR_ON) ev |= EV_DSR;
      if (changed & MS_RLSD_ON) ev |= EV_RLSD;
      if (changed & MS_RING_ON) ev |= EV_RING;
      if (s_->lineErrors[side_] & (CE_FRAME | CE_OVERRUN | CE_RXPARITY | CE_RXOVER)) ev |= EV_ERR;
      if (s_->lineErrors[side_] & CE_BREAK) ev |= EV_BREAK;
      ev &= mask;
      return ev != 0;
    };
    LONG r = Ready(lock, timeoutMs, compute);
    if (r != ERROR_SUCCESS) return r;
    if (events) *events = ev;
    return ERROR_SUCCESS;
  }

  LONG GetModemStatus(DWORD* status) override {
    if (!status) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(s_->lock);
    LONG r = Usable();
    *status = r == ERROR_SUCCESS ? s_->Status(side_) : 0;
    return r;
  }
  LONG SetDtr(bool on) override { return SetLine(s_->dtr, on); }
  LONG SetRts(bool on) override { return SetLine(s_->rts, on); }
  LONG ClearErrors(DWORD* errors) override {
    std::lock_guard<std::mutex> guard(s_->lock);
    if (errors) *errors = s_->lineErrors[side_];
    s_->lineErrors[side_] = 0;
    return Usable();
  }
  LONG Purge(DWORD flags) override {
    std::lock_guard<std::mutex> guard(s_->lock);
    // The output flags have no effect, since written bytes already lie in the other side's inbox.
    if (flags & (PURGE_RXCLEAR | PURGE_RXABORT)) s_->inbox[side_].clear();
    return Usable();
  }
  void Cancel() override {
    std::lock_guard<std::mutex> guard(s_->lock);
    s_->cancelled[side_] = true;
    s_->changed.notify_all();
  }
  void ClearCancel() override {
    std::lock_guard<std::mutex> guard(s_->lock);
    s_->cancelled[side_] = false;
  }

 private:
  // Needs the lock held. The order matters: Close also sets the cancel flag, and a closed side
  // must answer ERROR_INVALID_HANDLE rather than ERROR_OPERATION_ABORTED.
  LONG Usable() const {
    if (!s_->open[side_]) return ERROR_INVALID_HANDLE;
    if (s_->hungUp) return ERROR_IO_DEVICE;
    if (s_->cancelled[side_]) return ERROR_OPERATION_ABORTED;
    return ERROR_SUCCESS;
  }
  // Waits until pred holds, the side becomes unusable or time runs out. A negative scaled time
  // means no deadline; 0 tests the condition without a real wait. pred runs with the lock held and
  // may run many times.
  template <typename Pred>
  LONG Ready(std::unique_lock<std::mutex>& lock, DWORD timeoutMs, Pred pred) {
    long long us = ScaledMicroseconds(timeoutMs);
    auto deadline = Clock::now() + std::chrono::microseconds(us < 0 ? 0 : us);
    for (;;) {
      LONG r = Usable();
      if (r != ERROR_SUCCESS) return r;
      if (pred()) return ERROR_SUCCESS;
      if (us < 0) {
        s_->changed.wait(lock);
      } else if (s_->changed.wait_until(lock, deadline) == std::cv_status::timeout) {
        // The state may have changed while the lock was being taken back, so it is looked at once
        // more before reporting a time-out.
        r = Usable();
        if (r != ERROR_SUCCESS) return r;
        return pred() ? ERROR_SUCCESS : ERROR_TIMEOUT;
      }
    }
  }
  // Takes the lock itself, so it must not be called with the lock held. The wake-up is for the
  // other side, whose DSR, DCD or CTS follows this line.
  LONG SetLine(bool* line, bool on) {
    std::lock_guard<std::mutex> guard(s_->lock);
    LONG r = Usable();
    if (r == ERROR_SUCCESS) {
      line[side_] = on;
      s_->changed.notify_all();
    }
    return r;
  }

  std::shared_ptr<CVirtualPortPair::Shared> s_;
  int side_;
};

}  // namespace

CVirtualPortPair::CVirtualPortPair() : shared_(std::make_shared<Shared>()) {
  sides_[0] = std::make_unique<VirtualSide>(shared_, 0);
  sides_[1] = std::make_unique<VirtualSide>(shared_, 1);
}

CVirtualPortPair::~CVirtualPortPair() = default;

ISerialPort& CVirtualPortPair::Side(int side) { return *sides_[side == 0 ? 0 : 1]; }

void CVirtualPortPair::SetModemStatus(int side, DWORD msBits) {
  std::lock_guard<std::mutex> guard(shared_->lock);
  shared_->scripted[side & 1] = true;
  shared_->script[side & 1] = msBits;
  shared_->changed.notify_all();
}

void CVirtualPortPair::ClearModemScript(int side) {
  std::lock_guard<std::mutex> guard(shared_->lock);
  shared_->scripted[side & 1] = false;
  shared_->changed.notify_all();
}

// No wake-up is needed here, because Write does not wait; FailNextReads has to wake a blocked
// reader.
void CVirtualPortPair::FailNextWrites(int side, int count, LONG error) {
  std::lock_guard<std::mutex> guard(shared_->lock);
  shared_->failWrites[side & 1] = count;
  shared_->writeError[side & 1] = error;
}

void CVirtualPortPair::FailNextReads(int side, int count, LONG error) {
  std::lock_guard<std::mutex> guard(shared_->lock);
  shared_->failReads[side & 1] = count;
  shared_->readError[side & 1] = error;
  shared_->changed.notify_all();
}

void CVirtualPortPair::InjectLineErrors(int side, DWORD ceBits) {
  std::lock_guard<std::mutex> guard(shared_->lock);
  // Bits add up until ClearErrors takes them.
  shared_->lineErrors[side & 1] |= ceBits;
  shared_->changed.notify_all();
}

void CVirtualPortPair::HangUp() {
  std::lock_guard<std::mutex> guard(shared_->lock);
  shared_->hungUp = true;
  shared_->changed.notify_all();
}

SerialSettings CVirtualPortPair::Settings(int side) const {
  std::lock_guard<std::mutex> guard(shared_->lock);
  return shared_->settings[side & 1];
}

bool CVirtualPortPair::Dtr(int side) const {
  std::lock_guard<std::mutex> guard(shared_->lock);
  return shared_->dtr[side & 1];
}

bool CVirtualPortPair::Rts(int side) const {
  std::lock_guard<std::mutex> guard(shared_->lock);
  return shared_->rts[side & 1];
}
