// USB devices of this machine on the kernel stand-in's bus, through libusb-1.0.
#include "platform/usbhost/UsbHost.h"

#include "platform/base/Trace.h"
#include "platform/kernel/UsbBus.h"

#ifdef VRLM_HAVE_LIBUSB
#include <libusb.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

USBD_STATUS StatusOf(libusb_transfer_status s) {
  switch (s) {
    case LIBUSB_TRANSFER_COMPLETED: return USBD_STATUS_SUCCESS;
    case LIBUSB_TRANSFER_CANCELLED: return USBD_STATUS_CANCELED;
    case LIBUSB_TRANSFER_NO_DEVICE: return USBD_STATUS_DEVICE_GONE;
    case LIBUSB_TRANSFER_STALL: return USBD_STATUS_STALL_PID;
    default: return USBD_STATUS_DEV_NOT_RESPONDING;
  }
}

class CLibusbDevice : public IUsbBusDevice {
 public:
  CLibusbDevice(libusb_device_handle* handle, std::uint16_t vid, std::uint16_t pid, std::string instance)
      : handle_(handle), vid_(vid), pid_(pid), instance_(std::move(instance)) {}
  ~CLibusbDevice() override {
    if (claimed_) libusb_release_interface(handle_, 0);
    libusb_close(handle_);
  }

  std::string HardwareId() const override {
    char id[40];
    std::snprintf(id, sizeof id, "USB\\VID_%04X&PID_%04X", vid_, pid_);
    return id;
  }
  std::string InstanceId() const override { return instance_; }

  void Submit(SUsbTransfer* t) override {
    libusb_transfer* x = libusb_alloc_transfer(0);
    if (!x) return Fail(t, USBD_STATUS_INVALID_PARAMETER);
    if (t->endpoint == 0) {
      auto* buffer = static_cast<unsigned char*>(std::calloc(LIBUSB_CONTROL_SETUP_SIZE + t->length, 1));
      if (!buffer) {
        libusb_free_transfer(x);
        return Fail(t, USBD_STATUS_INVALID_PARAMETER);
      }
      std::memcpy(buffer, t->setup, 8);
      libusb_fill_control_transfer(x, handle_, buffer, &CLibusbDevice::OnDone, t, 0);
      x->flags = LIBUSB_TRANSFER_FREE_BUFFER;
    } else {
      // A bulk IN transfer ends when its buffer is full or the device sends a short packet; the
      // main unit sends whole packets and may say nothing more before the host answers, so an IN
      // transfer asks for one packet at a time (a read of several then ends after the first).
      ULONG length = t->length;
      if (t->endpoint & 0x80) length = std::min<ULONG>(length, PacketSize(t->endpoint));
      libusb_fill_bulk_transfer(x, handle_, t->endpoint, t->buffer, static_cast<int>(length), &CLibusbDevice::OnDone,
                                t, 0);
    }
    {
      std::lock_guard<std::mutex> lk(lock_);
      live_[t] = x;
    }
    x->user_data = new SContext{this, t};
    if (libusb_submit_transfer(x) != 0) {
      delete static_cast<SContext*>(x->user_data);
      {
        std::lock_guard<std::mutex> lk(lock_);
        live_.erase(t);
      }
      libusb_free_transfer(x);
      Fail(t, USBD_STATUS_DEVICE_GONE);
    }
  }

  void Cancel(SUsbTransfer* t) override {
    std::lock_guard<std::mutex> lk(lock_);
    auto it = live_.find(t);
    if (it != live_.end()) libusb_cancel_transfer(it->second);
  }

  USBD_STATUS SetConfiguration(BYTE value) override {
    if (value == 0) {
      if (claimed_) libusb_release_interface(handle_, 0);
      claimed_ = false;
      return USBD_STATUS_SUCCESS;
    }
    int current = 0;
    if (libusb_get_configuration(handle_, &current) == 0 && current != value) libusb_set_configuration(handle_, value);
    libusb_set_auto_detach_kernel_driver(handle_, 1);
    if (!claimed_ && libusb_claim_interface(handle_, 0) != 0) return USBD_STATUS_DEV_NOT_RESPONDING;
    claimed_ = true;
    return USBD_STATUS_SUCCESS;
  }
  USBD_STATUS ResetEndpoint(BYTE endpoint) override {
    return libusb_clear_halt(handle_, endpoint) == 0 ? USBD_STATUS_SUCCESS : USBD_STATUS_STALL_PID;
  }
  ULONG PortStatus() override { return USBD_PORT_CONNECTED | USBD_PORT_ENABLED; }
  USBD_STATUS ResetPort() override {
    return libusb_reset_device(handle_) == 0 ? USBD_STATUS_SUCCESS : USBD_STATUS_DEVICE_GONE;
  }

 private:
  struct SContext {
    CLibusbDevice* self;
    SUsbTransfer* t;
  };

  // The endpoint's maximum packet size (of the active configuration), looked up once.
  ULONG PacketSize(BYTE endpoint) {
    std::lock_guard<std::mutex> lk(lock_);
    auto it = packetSizes_.find(endpoint);
    if (it != packetSizes_.end()) return it->second;
    const int size = libusb_get_max_packet_size(libusb_get_device(handle_), endpoint);
    const ULONG packet = size > 0 ? static_cast<ULONG>(size) : ~0UL;
    packetSizes_[endpoint] = packet;
    return packet;
  }

  static void Fail(SUsbTransfer* t, USBD_STATUS status) {
    t->actual = 0;
    t->status = status;
    t->done(t);
  }

  static void LIBUSB_CALL OnDone(libusb_transfer* x) {
    auto* c = static_cast<SContext*>(x->user_data);
    SUsbTransfer* t = c->t;
    {
      std::lock_guard<std::mutex> lk(c->self->lock_);
      c->self->live_.erase(t);
    }
    t->status = StatusOf(x->status);
    if (t->endpoint == 0) {
      const std::size_t n = x->actual_length > 0 ? static_cast<std::size_t>(x->actual_length) : 0;
      if (n && t->buffer) std::memcpy(t->buffer, libusb_control_transfer_get_data(x), n < t->length ? n : t->length);
      t->actual = static_cast<ULONG>(n < t->length ? n : t->length);
    } else {
      t->actual = x->actual_length > 0 ? static_cast<ULONG>(x->actual_length) : 0;
    }
    delete c;
    libusb_free_transfer(x);
    t->done(t);
  }

  libusb_device_handle* handle_;
  std::uint16_t vid_;
  std::uint16_t pid_;
  std::string instance_;
  bool claimed_ = false;
  std::mutex lock_;
  std::map<SUsbTransfer*, libusb_transfer*> live_;
  std::map<BYTE, ULONG> packetSizes_;
};

struct SHost {
  std::mutex lock;
  libusb_context* context = nullptr;
  std::thread events;
  std::atomic<bool> stop{false};
  std::vector<PDEVICE_OBJECT> pdos;
};

SHost& Host() {
  static SHost* host = new SHost;
  return *host;
}

}  // namespace

int UsbHostStart(std::uint16_t vendorId, std::uint16_t productId) {
  SHost& h = Host();
  std::lock_guard<std::mutex> lk(h.lock);
  if (!h.context) {
    if (libusb_init(&h.context) != 0) {
      h.context = nullptr;
      return 0;
    }
    h.stop = false;
    h.events = std::thread([&h] {
      while (!h.stop) {
        timeval tv{0, 100000};
        libusb_handle_events_timeout_completed(h.context, &tv, nullptr);
      }
    });
  }
  libusb_device** list = nullptr;
  const ssize_t n = libusb_get_device_list(h.context, &list);
  int plugged = 0;
  for (ssize_t i = 0; i < n; ++i) {
    libusb_device_descriptor d{};
    if (libusb_get_device_descriptor(list[i], &d) != 0 || d.idVendor != vendorId || d.idProduct != productId) continue;
    libusb_device_handle* handle = nullptr;
    if (libusb_open(list[i], &handle) != 0) {
      VRLM_TRACE("usbhost", "device %04X:%04X could not be opened", vendorId, productId);
      continue;
    }
    const std::string instance =
        std::to_string(libusb_get_bus_number(list[i])) + "-" + std::to_string(libusb_get_device_address(list[i]));
    NTSTATUS st = STATUS_UNSUCCESSFUL;
    PDEVICE_OBJECT pdo = UsbBusPlugIn(std::make_shared<CLibusbDevice>(handle, vendorId, productId, instance), &st);
    if (pdo) {
      h.pdos.push_back(pdo);
      ++plugged;
    }
    VRLM_TRACE("usbhost", "device %s started: 0x%08X", instance.c_str(), static_cast<unsigned>(st));
  }
  if (list) libusb_free_device_list(list, 1);
  return plugged;
}

void UsbHostStop() {
  SHost& h = Host();
  std::lock_guard<std::mutex> lk(h.lock);
  for (PDEVICE_OBJECT pdo : h.pdos) UsbBusUnplug(pdo);
  h.pdos.clear();
  if (!h.context) return;
  h.stop = true;
  h.events.join();
  libusb_exit(h.context);
  h.context = nullptr;
}

#else

int UsbHostStart(std::uint16_t, std::uint16_t) { return 0; }
void UsbHostStop() {}

#endif
