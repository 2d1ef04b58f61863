// The main unit's driver on the kernel stand-in against a bare simulated device: start, the open
// rules of the device and pipe files, the control requests and the staging of bulk transfers.
#include "tests/driver/DriverTestSupport.h"

#include "platform/base/Sync.h"

#include <cstring>

using namespace drivertest;

namespace {

struct SCreateCase {
  std::string name;
  bool opens;
};

std::string Text(const BYTE* p) { return std::string(reinterpret_cast<const char*>(p)); }

ULONG Dword(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<ULONG>(p[3]) << 24); }

DWORD Control(HANDLE h, DWORD code, const void* in, DWORD inLength, BYTE* out, DWORD outLength, BOOL& ok) {
  DWORD got = 0;
  ok = DeviceIoControl(h, code, in, inLength, out, outLength, &got, nullptr);
  return got;
}

}  // namespace

TEST(LmUsbMu, PipeFileNamesAndOneOpenAtATime) {
  ASSERT_TRUE(kClockScaled);
  CPlugged unit;
  ASSERT_EQ(unit.PlugIn(), STATUS_SUCCESS);
  ASSERT_FALSE(unit.Path().empty());
  const SCreateCase cases[] = {
      {"\\if0pipe1xyz", true}, {"\\if0pipe0", true}, {"\\if0", false}, {"\\pipe1", false},
      {"\\if1pipe0", false},   {"\\if0pipe2", false}, {"\\ifpipe", false}, {"\\if99999999999pipe0", false},
  };
  for (const SCreateCase& c : cases) {
    HANDLE h = unit.Open(c.name);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << c.name;
    if (h == INVALID_HANDLE_VALUE) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.name;
      continue;
    }
    // Each file admits one open; after the close it opens again.
    EXPECT_EQ(unit.Open(c.name), INVALID_HANDLE_VALUE) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(CloseDeviceFile(h));
    h = unit.Open(c.name);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << c.name;
    CloseDeviceFile(h);
  }
  HANDLE device = unit.Open();
  ASSERT_NE(device, INVALID_HANDLE_VALUE);
  EXPECT_EQ(unit.Open(), INVALID_HANDLE_VALUE);
  CloseDeviceFile(device);
  EXPECT_GE(unit.device->ResetPipeCount(), 2);  // every pipe open resets its pipe
  EXPECT_EQ(DeviceExtensionOf(unit.Fdo())->OpenPipeCount, 0);
}

TEST(LmUsbMu, AStringTimeOutFailsTheStartAndTheDeviceStaysOffLine) {
  SPbxSimUsbConfig config;
  config.silentStringIndex = 2;  // the product string is never answered
  CPlugged unit(config);
  EXPECT_EQ(unit.PlugIn(), STATUS_IO_TIMEOUT);
  EXPECT_TRUE(unit.Path().empty());  // the interface was never enabled
  EXPECT_EQ(unit.device->PendingTransfers(), 0);  // the timed-out read was cancelled
  FILE_OBJECT file;
  EXPECT_EQ(SendDirect(unit.Fdo(), IRP_MJ_CREATE, &file), STATUS_DEVICE_OFF_LINE);
  EXPECT_EQ(SendDirect(unit.Fdo(), IRP_MJ_READ, &file), STATUS_DEVICE_OFF_LINE);
}

TEST(LmUsbMu, StringsWithAndWithoutSerialAndTheConfigurationDescriptor) {
  for (const char* serial : {"0001", ""}) {
    SPbxSimUsbConfig config;
    config.serial = serial;
    CPlugged unit(config);
    ASSERT_EQ(unit.PlugIn(), STATUS_SUCCESS);
    HANDLE h = unit.Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    BYTE out[600];
    std::memset(out, 0xEE, sizeof out);
    const BYTE one = 1;
    BOOL ok = FALSE;
    ASSERT_EQ(Control(h, IOCTL_PBXUSB_GET_STRINGS, &one, 1, out, 400, ok), 400u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Text(out), "Orvanta");
    EXPECT_EQ(Text(out + 128), "VR-LMD420");
    EXPECT_EQ(Text(out + 256), serial);
    EXPECT_EQ(out[384], serial[0] ? 3 : 0);
    EXPECT_EQ(out[385], 2);
    EXPECT_EQ(out[386], 1);
    EXPECT_EQ(out[387], 0);
    for (int i = 388; i < 400; ++i) EXPECT_EQ(out[i], 0) << i;
    if (!serial[0]) {
      for (int i = 256; i < 384; ++i) ASSERT_EQ(out[i], 0) << i;
    }
    // Output shorter than the answer: refused with nothing returned.
    EXPECT_EQ(Control(h, IOCTL_PBXUSB_GET_STRINGS, &one, 1, out, 399, ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Any other input gives the configuration descriptor (9 + 9 + 2 * 7 bytes here).
    for (const std::vector<BYTE>& input : {std::vector<BYTE>{}, std::vector<BYTE>{2}, std::vector<BYTE>{1, 1}}) {
      const DWORD got = Control(h, IOCTL_PBXUSB_GET_STRINGS, input.data(), static_cast<DWORD>(input.size()), out,
                                sizeof out, ok);
      EXPECT_TRUE(ok);
      ASSERT_EQ(got, 32u);
      EXPECT_EQ(out[1], 2);
      EXPECT_EQ(out[2], 32);
    }
    EXPECT_EQ(Control(h, IOCTL_PBXUSB_GET_STRINGS, nullptr, 0, out, 31, ok), 0u);
    EXPECT_FALSE(ok);
    CloseDeviceFile(h);
  }
}

TEST(LmUsbMu, BadStringDescriptorsAreEmptyAndLongOnesAreCut) {
  std::vector<BYTE> longText = {255, 3};
  for (int i = 0; i < 126; ++i) longText.insert(longText.end(), {'A', 0});
  longText.push_back('A');  // 255 bytes in all: odd, so no text
  std::vector<BYTE> evenLong(longText.begin(), longText.end() - 1);
  evenLong[0] = 254;  // 126 characters fit; cut to 127 bytes: all 126 stay
  std::vector<BYTE> wide = {6, 3, 'O', 0, 0x20, 0x26};  // "O" and a character without 8-bit form
  const struct {
    std::vector<BYTE> raw;
    std::string product;
  } cases[] = {
      {{1, 3}, ""}, {{0, 3}, ""}, {{5, 3, 'A', 0, 'B'}, ""}, {longText, ""}, {evenLong, std::string(126, 'A')},
      {wide, "O?"}, {{40, 3, 'A', 0}, "A"},  // claims more than the transfer delivered
  };
  for (const auto& c : cases) {
    SPbxSimUsbConfig config;
    config.rawString = c.raw;
    CPlugged unit(config);
    ASSERT_EQ(unit.PlugIn(), STATUS_SUCCESS);
    HANDLE h = unit.Open();
    BYTE out[400] = {};
    const BYTE one = 1;
    BOOL ok = FALSE;
    EXPECT_EQ(Control(h, IOCTL_PBXUSB_GET_STRINGS, &one, 1, out, 400, ok), 400u);
    EXPECT_EQ(Text(out + 128), c.product) << int(c.raw[0]);
    EXPECT_EQ(out[255], 0);
    CloseDeviceFile(h);
  }
}

TEST(LmUsbMu, PipeLayoutWorkingStateResetsAndUnknownRequests) {
  const struct {
    int extraEndpoints;
    int extraInterfaces;
    bool inFirst;
    std::uint32_t maxTransfer;
    BYTE ep0, ep1;
    ULONG transfer;
  } cases[] = {
      {0, 0, false, 0, 0x01, 0x82, 256},
      {0, 0, true, 512, 0x81, 0x02, 512},
      {2, 1, false, 0, 0x01, 0x82, 256},  // interrupt endpoints first, alternate setting beyond the count
  };
  for (const auto& c : cases) {
    SPbxSimUsbConfig config;
    config.extraEndpoints = c.extraEndpoints;
    config.extraInterfaceDescriptors = c.extraInterfaces;
    config.inFirst = c.inFirst;
    config.maxTransferSize = c.maxTransfer;
    CPlugged unit(config);
    ASSERT_EQ(unit.PlugIn(), STATUS_SUCCESS);
    EXPECT_EQ(DeviceExtensionOf(unit.Fdo())->NumberOfInterfaces, 1u);
    EXPECT_EQ(DeviceExtensionOf(unit.Fdo())->MaxTransferIn, c.transfer);
    EXPECT_EQ(DeviceExtensionOf(unit.Fdo())->MaxTransferOut, c.transfer);
    HANDLE h = unit.Open();
    HANDLE pipe = unit.Open("\\if0pipe1");
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    BYTE out[64] = {};
    BOOL ok = FALSE;
    ASSERT_EQ(Control(h, IOCTL_PBXUSB_GET_PIPES, nullptr, 0, out, 52, ok), 52u);
    EXPECT_EQ(Dword(out), 2u);
    const BYTE* e0 = out + 4;
    const BYTE* e1 = out + 28;
    EXPECT_EQ(Dword(e0), 0u);  // open counts as they stand
    EXPECT_EQ(Dword(e1), 1u);
    EXPECT_EQ(e0[6], c.ep0);
    EXPECT_EQ(e1[6], c.ep1);
    EXPECT_EQ(e0[4] | (e0[5] << 8), 64);
    EXPECT_EQ(Dword(e0 + 8), 2u);
    EXPECT_EQ(Dword(e1 + 16), c.transfer);
    EXPECT_EQ(Control(h, IOCTL_PBXUSB_GET_PIPES, nullptr, 0, out, 51, ok), 0u);
    EXPECT_FALSE(ok);

    EXPECT_EQ(Control(h, IOCTL_PBXUSB_IS_WORKING, nullptr, 0, out, 4, ok), 4u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Dword(out), 1u);
    Control(h, IOCTL_PBXUSB_IS_WORKING, nullptr, 0, out, 3, ok);
    EXPECT_FALSE(ok);

    const int resets = unit.device->ResetPipeCount();
    Control(h, IOCTL_PBXUSB_RESET_PIPE, nullptr, 0, out, 0, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    Control(pipe, IOCTL_PBXUSB_RESET_PIPE, nullptr, 0, out, 0, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(unit.device->ResetPipeCount(), resets + 1);
    // A device reset reports success even on a port with nothing connected.
    unit.device->SetPortStatus(0);
    Control(h, IOCTL_PBXUSB_RESET_DEVICE, nullptr, 0, out, 0, ok);
    EXPECT_TRUE(ok);
    unit.device->SetPortStatus(USBD_PORT_CONNECTED);  // connected, not enabled: the port is reset
    Control(h, IOCTL_PBXUSB_RESET_DEVICE, nullptr, 0, out, 0, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(unit.device->ResetPortCount(), 1);
    Control(h, 0x220020, nullptr, 0, out, 0, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
    CloseDeviceFile(pipe);
    CloseDeviceFile(h);
  }
}

TEST(LmUsbMu, BulkTransfersGoInStagesOfTheTransferSize) {
  CPlugged unit;
  ASSERT_EQ(unit.PlugIn(), STATUS_SUCCESS);
  HANDLE out = unit.Open("\\if0pipe0");
  HANDLE in = unit.Open("\\if0pipe1");
  HANDLE device = unit.Open();
  std::vector<BYTE> data(600);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i * 7);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(out, data.data(), 600, &n, nullptr));
  EXPECT_EQ(n, 600u);
  EXPECT_EQ(unit.device->OutBytes(), data);
  std::vector<std::uint32_t> stages;
  for (const auto& t : unit.device->Transfers()) stages.push_back(t.asked);
  EXPECT_EQ(stages, (std::vector<std::uint32_t>{256, 256, 88}));

  // Reads: one stage, a short packet in the only stage, a short packet in a first stage.
  const struct {
    std::size_t chunk;
    DWORD asked;
    DWORD got;
  } reads[] = {{256, 256, 256}, {10, 256, 10}, {100, 600, 100}};
  for (const auto& r : reads) {
    unit.device->QueueIn(std::vector<BYTE>(r.chunk, 0x5A));
    std::vector<BYTE> buffer(r.asked);
    ASSERT_TRUE(ReadFile(in, buffer.data(), r.asked, &n, nullptr));
    EXPECT_EQ(n, r.got) << r.asked;
  }
  // Zero length: done at once, nothing on the bus.
  const std::size_t before = unit.device->Transfers().size();
  EXPECT_TRUE(WriteFile(out, data.data(), 0, &n, nullptr));
  EXPECT_TRUE(ReadFile(in, data.data(), 0, &n, nullptr));
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(unit.device->Transfers().size(), before);
  // The device file itself carries no data.
  EXPECT_FALSE(WriteFile(device, data.data(), 10, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(ReadFile(device, data.data(), 10, &n, nullptr));
  CloseDeviceFile(device);
  CloseDeviceFile(in);
  CloseDeviceFile(out);
}

TEST(LmUsbMu, QueuedReadsCancelAndAFailedStageStartsTheNext) {
  CPlugged unit;
  ASSERT_EQ(unit.PlugIn(), STATUS_SUCCESS);
  HANDLE in = unit.Open("\\if0pipe1", true);
  Event e1(true, false), e2(true, false);
  BYTE b1[64], b2[64];
  OVERLAPPED o1, o2;
  o1.hEvent = e1.Handle();
  o2.hEvent = e2.Handle();
  DWORD n = 0;
  EXPECT_FALSE(ReadFile(in, b1, 64, &n, &o1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
  EXPECT_FALSE(ReadFile(in, b2, 64, &n, &o2));
  EXPECT_EQ(unit.device->PendingTransfers(), 1);  // the second waits in the driver's queue
  // A stage that fails ends its request and starts the next one, which gets the data.
  unit.device->FailNextIn();
  unit.device->QueueIn(std::vector<BYTE>(64, 1));
  EXPECT_FALSE(GetOverlappedResult(in, &o1, &n, TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
  EXPECT_TRUE(GetOverlappedResult(in, &o2, &n, TRUE));
  EXPECT_EQ(n, 64u);

  // Cancel: the read at the bus and the one behind it; the one behind never reaches the bus.
  EXPECT_FALSE(ReadFile(in, b1, 64, &n, &o1));
  EXPECT_FALSE(ReadFile(in, b2, 64, &n, &o2));
  const std::size_t seen = unit.device->Transfers().size();
  EXPECT_TRUE(CancelIo(in));
  EXPECT_FALSE(GetOverlappedResult(in, &o1, &n, TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_OPERATION_ABORTED));
  EXPECT_FALSE(GetOverlappedResult(in, &o2, &n, TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_OPERATION_ABORTED));
  EXPECT_EQ(unit.device->PendingTransfers(), 0);
  EXPECT_EQ(unit.device->Transfers().size(), seen);

  // A stopped device refuses reads; the stop deconfigures it.
  ASSERT_EQ(IoSendPnp(unit.device->Pdo(), IRP_MN_STOP_DEVICE), STATUS_SUCCESS);
  EXPECT_FALSE(ReadFile(in, b1, 64, &n, &o1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
  EXPECT_EQ(DeviceExtensionOf(unit.Fdo())->ConfigurationDescriptor, nullptr);
  CloseDeviceFile(in);
}

TEST(LmUsbMu, UnplugEndsTransfersAndFreesTheStack) {
  const int devices = IoDeviceObjectCount();
  {
    CPlugged unit;
    ASSERT_EQ(unit.PlugIn(), STATUS_SUCCESS);
    HANDLE in = unit.Open("\\if0pipe1", true);
    HANDLE device = unit.Open();
    Event e(true, false);
    OVERLAPPED o;
    o.hEvent = e.Handle();
    BYTE b[64];
    DWORD n = 0;
    EXPECT_FALSE(ReadFile(in, b, 64, &n, &o));
    unit.device->Unplug();
    EXPECT_FALSE(GetOverlappedResult(in, &o, &n, TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    BYTE flag[4];
    BOOL ok = TRUE;
    Control(device, IOCTL_PBXUSB_IS_WORKING, nullptr, 0, flag, 4, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(unit.Path().empty());
    CloseDeviceFile(in);
    CloseDeviceFile(device);
  }
  EXPECT_EQ(IoDeviceObjectCount(), devices);
}
