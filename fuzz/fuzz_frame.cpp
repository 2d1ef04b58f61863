// The receive path of the PBX link: bytes as they come from the port, in reads of any size, cut
// into frames and modem texts by a device, then each frame classified and decoded as the
// answer of the step in progress, with the multi-block state carried from frame to frame.
#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

#include "comm/ClsDevice.h"
#include "comm/ClsFrameCodec.h"
#include "comm/CommDefs.h"

using namespace comm;

namespace {

class FrameSink : public IDeviceOwner {
 public:
  void DeviceDeliver(const BYTE* data, std::size_t count, int error) override {
    if (error == 0 && data != nullptr) frames.emplace_back(data, data + count);
  }
  bool DeviceInModemStep() const override { return modemStep; }
  void DeviceLineFailed() override {}
  void DeviceLog(int, const BYTE*, std::size_t, DWORD) override {}
  void DeviceUsbEvent(int, BYTE, DWORD) override {}

  bool modemStep = false;
  std::vector<std::vector<BYTE>> frames;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  FrameSink sink;
  const bool modemLine = in.ConsumeBool();
  CClsDevice device(sink, modemLine);
  CClsFrameCodec codec;
  CClsFrameCodec::SContext ctx;
  ctx.currentStep = in.ConsumeIntegralInRange<int>(kStepNone, kStepAliveDuringTimeout);
  ctx.memoryAddress = in.ConsumeIntegral<DWORD>();
  ctx.memoryLength = in.ConsumeIntegralInRange<int>(0, 255);
  ctx.sentBlock = in.ConsumeIntegral<WORD>();
  const int timerState = in.ConsumeIntegralInRange<int>(kTimerIdle, kTimerSendOnly);
  sink.modemStep = modemLine && IsModemStep(ctx.currentStep);
  if (in.ConsumeBool()) codec.StartMultiBlock();

  while (in.remaining_bytes() > 0) {
    const std::vector<BYTE> chunk = in.ConsumeBytes<BYTE>(in.ConsumeIntegralInRange<std::size_t>(1, 1500));
    device.Reassemble(chunk.data(), chunk.size());
    for (const std::vector<BYTE>& f : sink.frames) {
      codec.PushReceived(f.data(), f.size());
      const std::optional<CommFrame> head = codec.ReceivedHead();
      codec.MsgQueInit(kQueRecvHead);
      if (!head) continue;
      if (IsModemStep(ctx.currentStep)) {
        CClsFrameCodec::DecodeModem(head->data(), head->size(), ctx.currentStep);
        continue;
      }
      const int answered = CClsFrameCodec::Classify(head->data(), head->size(), ctx.currentStep, timerState);
      const CClsFrameCodec::SDecoded d = codec.Decode(head->data(), head->size(), answered, ctx);
      if (d.blockAccepted) {
        ctx.traceCount += d.data.size();
        ctx.lineCount += d.lineEnds.size();
      }
      if (d.reportError) CClsFrameCodec::ReportResult(in.ConsumeBool(), d.errClass, d.errCmd);
    }
    sink.frames.clear();
  }
  return 0;
}
