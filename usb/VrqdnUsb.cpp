// The USB access library: load and unload, open, close and enumeration of the main units.
#include "usb/VrqdnUsb.h"

#include "driver/LmUsbMu.h"
#include "driver/PbxUsbInterface.h"
#include "platform/devio/DevIo.h"
#include "usb/UsbIds.h"
#include "usb/UsbLibrary.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kReservedName = "VRQDNUSB_V11ONLY";

struct SDeviceStrings {
  std::string manufacturer;
  std::string product;
  std::string serial;
};

std::string Field(const BYTE* strings, std::size_t at) {
  const char* p = reinterpret_cast<const char*>(strings + at);
  return std::string(p, strnlen(p, PBXUSB_STRING_SIZE));
}

bool ReadStrings(HANDLE device, SDeviceStrings& out) {
  BYTE input = 1;
  BYTE strings[PBXUSB_STRINGS_SIZE] = {};
  DWORD got = 0;
  if (!DeviceIoControl(device, IOCTL_PBXUSB_GET_STRINGS, &input, 1, strings, sizeof strings, &got, nullptr) ||
      got < PBXUSB_STRINGS_SIZE) {
    return false;
  }
  out.manufacturer = Field(strings, PBXUSB_STRINGS_MANUFACTURER);
  out.product = Field(strings, PBXUSB_STRINGS_PRODUCT);
  out.serial = Field(strings, PBXUSB_STRINGS_SERIAL);
  return true;
}

std::string NameOf(const SDeviceStrings& s) {
  if (s.product.empty()) return std::string();
  return s.serial.empty() ? s.product : s.product + "_" + s.serial;
}

ULONG Dword(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<ULONG>(p[3]) << 24); }

// The device paths of the present members of an interface class.
std::vector<std::string> Members(const GUID& guid) {
  std::vector<std::string> paths;
  HDEVINFO set = SetupDiGetClassDevs(&guid, nullptr, 0, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) return paths;
  for (DWORD i = 0;; ++i) {
    SP_DEVICE_INTERFACE_DATA data;
    if (!SetupDiEnumDeviceInterfaces(set, nullptr, &guid, i, &data)) break;
    SP_DEVICE_INTERFACE_DETAIL_DATA detail;
    DWORD required = 0;
    if (SetupDiGetDeviceInterfaceDetail(set, &data, &detail, sizeof detail, &required, nullptr)) {
      paths.emplace_back(detail.DevicePath);
    }
  }
  SetupDiDestroyDeviceInfoList(set);
  return paths;
}

HANDLE OpenDevice(const std::string& path) {
  return CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0);
}

// HardwareIdKind: a prefix of a known id; for no id, a live holder of the second id makes it 1.
int HardwareIdKind(const std::string& id) {
  const int kind = PrefixHardwareIdKind(id);
  if (kind != 0) return kind;
  CUsbSlotTable& table = UsbLibrary().table;
  SUsbSharedTable* t = table.Shared();
  for (int i = 1; i < kUsbSlots; ++i) {
    if (!t->inUse[i]) continue;
    if (table.FreeIfOwnerDeadLocked(i)) continue;
    if (std::strcmp(t->slots[i].HardwareId, kUsbHardwareIds[1]) == 0) return 1;
  }
  return 0;
}

// Finds and opens a device for slot n (caller holds the table lock).
bool FindAndOpen(int n, const std::string& id, bool wanted) {
  SUsbLibrary& lib = UsbLibrary();
  SUsbSharedSlot& shared = lib.table.Shared()->slots[n];
  SUsbLocalSlot& local = lib.local[n];
  for (int kind : InterfaceKindsOf(HardwareIdKind(id))) {
    for (const std::string& path : Members(kUsbInterfaceGuids[kind - 1])) {
      if (path.size() >= kUsbTextSize) continue;  // a path the table cannot hold would open another device
      CopyField(shared.DevicePath, path.c_str());
      HANDLE device = OpenDevice(path);
      if (device == INVALID_HANDLE_VALUE) continue;
      SDeviceStrings s;
      if (!ReadStrings(device, s)) {
        CloseDeviceFile(device);
        continue;
      }
      const std::string name = NameOf(s);
      if (wanted) {
        if (s.product.empty() || name != shared.Name) {
          CloseDeviceFile(device);
          continue;
        }
      } else {
        CopyField(shared.Name, name.c_str());
      }
      CopyField(shared.Manufacturer, s.manufacturer.c_str());
      BYTE pipes[PBXUSB_PIPES_SIZE] = {};
      DWORD got = 0;
      if (!DeviceIoControl(device, IOCTL_PBXUSB_GET_PIPES, nullptr, 0, pipes, sizeof pipes, &got, nullptr) ||
          got < PBXUSB_PIPES_SIZE) {
        CloseDeviceFile(device);
        continue;
      }
      // The pipes are taken by their direction: the first bulk IN and the first bulk OUT record.
      // A pipe file is named by the record's place in the driver's list (the order of the
      // interface's endpoint descriptors), whatever the endpoint numbers are.
      local.InPipeNumber = local.OutPipeNumber = -1;
      const ULONG count = Dword(pipes) < PBXUSB_MAX_PIPES ? Dword(pipes) : PBXUSB_MAX_PIPES;
      for (ULONG j = 0; j < count; ++j) {
        const BYTE* e = pipes + 4 + j * PIPE_ENTRY_SIZE;
        if (Dword(e + PIPE_ENTRY_PIPE_TYPE) != 2) continue;
        const bool in = (e[PIPE_ENTRY_ENDPOINT] & 0x80) != 0;
        int& number = in ? local.InPipeNumber : local.OutPipeNumber;
        if (number >= 0) continue;
        number = static_cast<int>(j);
        const ULONG packet = e[PIPE_ENTRY_PACKET_SIZE] | (e[PIPE_ENTRY_PACKET_SIZE + 1] << 8);
        const ULONG transfer = Dword(e + PIPE_ENTRY_TRANSFER_SIZE);
        (in ? local.InPacketSize : local.OutPacketSize) = packet;
        (in ? local.InTransferSize : local.OutTransferSize) = transfer;
      }
      local.Device = device;
      if (shared.HardwareId[0] == 0) CopyField(shared.HardwareId, kUsbHardwareIds[kind - 1]);
      return true;
    }
  }
  return false;
}

void CloseIfOpen(HANDLE& h) {
  if (h != INVALID_HANDLE_VALUE) CloseDeviceFile(h);
  h = INVALID_HANDLE_VALUE;
}

bool Less(const SDeviceStrings& a, const SDeviceStrings& b) {
  if (a.manufacturer != b.manufacturer) return a.manufacturer < b.manufacturer;
  if (a.product != b.product) return a.product < b.product;
  return a.serial < b.serial;
}

char* NewText(const std::string& s) {
  auto* p = static_cast<char*>(std::calloc(kUsbTextSize, 1));
  if (p) std::strncpy(p, s.c_str(), kUsbTextSize - 1);
  return p;
}

void FreeArrays(int count, char** a, char** b) {
  for (int i = 0; i < count; ++i) {
    if (a) std::free(a[i]);
    if (b) std::free(b[i]);
  }
  std::free(a);
  std::free(b);
}

// Unload of the library in this process (the table is attached at the first call).
std::atomic<bool> g_libraryMade{false};

struct SLoad {
  ~SLoad() {
    if (!g_libraryMade) return;
    SUsbLibrary& lib = UsbLibrary();
    const int pid = static_cast<int>(getpid());
    for (int i = 1; i < kUsbSlots; ++i) {
      SUsbLocalSlot& local = lib.local[i];
      if (local.ReceiveThread.joinable()) {
        UsbRequestStop(local);
        local.ReceiveThread.join();  // the thread frees its slot as it ends
      }
      if (!lib.table.Attached()) continue;
      SUsbSharedTable* t = lib.table.Shared();
      if (InUse(t, i) && t->slots[i].OwnerProcessId == pid) {
        CloseIfOpen(local.InPipe);
        CloseIfOpen(local.OutPipe);
        CloseIfOpen(local.Device);
        const bool locked = lib.table.Lock();
        lib.table.FreeSlotLocked(i);
        if (locked) lib.table.Unlock();
      }
    }
    lib.table.Detach();
    std::lock_guard<std::mutex> lk(lib.resultsLock);
    for (auto& r : lib.results) FreeArrays(r.count, r.manufacturers, r.names);
    lib.results.clear();
  }
};
SLoad g_load;

}  // namespace

SUsbLibrary& UsbLibrary() {
  static SUsbLibrary* lib = [] {
    LmUsbMuSystemStart();  // the driver's devices are there before the first enumeration
    auto* l = new SUsbLibrary;  // kept to the end: the unload above still uses it
    g_libraryMade = true;
    if (!l->table.Attach()) std::printf("G_thread_arg_mutex=NULL, 0x%x\n", static_cast<unsigned>(errno));
    return l;
  }();
  return *lib;
}

VRQDNUSB_EXPORT int VRQDNUSB_Open(const char* hardwareId, VRQDNUSB_RECEIVE_CALLBACK callback, int* handle, void*,
                                  char* deviceName) {
  if (deviceName && std::strncmp(deviceName, kReservedName, kUsbTextSize) == 0) return 1;
  if (handle) *handle = 0;
  if (!callback || !handle) return 1;
  const std::string id = hardwareId ? std::string(hardwareId, strnlen(hardwareId, kUsbTextSize - 1)) : std::string();
  const int kind = ExactHardwareIdKind(id);
  std::string wanted = deviceName ? std::string(deviceName, strnlen(deviceName, kUsbTextSize - 1)) : std::string();
  if (kind == 0 || kind == 2) wanted.clear();
  if (kind == 3 && wanted.empty()) return 1;

  SUsbLibrary& lib = UsbLibrary();
  if (!lib.table.Lock()) return 4;
  SUsbSharedTable* t = lib.table.Shared();
  auto unlock = [&](int rc) {
    lib.table.Unlock();
    return rc;
  };
  for (int i = 1; i < kUsbSlots; ++i) {
    if (!t->inUse[i] || lib.table.FreeIfOwnerDeadLocked(i)) continue;
    if (wanted.empty() && kind == 2 && std::strcmp(t->slots[i].HardwareId, kUsbHardwareIds[1]) == 0) return unlock(3);
  }
  int n = 0;
  for (int i = 1; i < kUsbSlots && n == 0; ++i) {
    if (!t->inUse[i]) n = i;
  }
  if (n == 0) return unlock(1);
  SUsbLocalSlot& local = lib.local[n];
  if (local.ReceiveThread.joinable()) {
    UsbRequestStop(local);
    local.ReceiveThread.join();
  }
  SUsbSharedSlot& shared = t->slots[n];
  shared.Number = n;
  CopyField(shared.HardwareId, kind ? id.c_str() : "");
  CopyField(shared.Name, wanted.c_str());
  local.StopRequested = 0;
  local.StopEvent.Reset();
  local.CloseWaiting = 0;
  local.Callback = callback;
  local.Result = 0;
  local.OutPipe = INVALID_HANDLE_VALUE;
  local.Ready = 0;
  local.Receiving = 0;
  if (!FindAndOpen(n, id, !wanted.empty())) return unlock(1);

  // Half open: without its OUT pipe the device is of no use, and the slot stays free.
  // Overlapped, so that a write can be bounded in time (a unit that stops taking data).
  local.OutPipe = local.OutPipeNumber >= 0 && local.InPipeNumber >= 0
                      ? CreateFile(UsbPipePath(shared.DevicePath, local.OutPipeNumber).c_str(),
                                   GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, 0)
                      : INVALID_HANDLE_VALUE;
  if (local.OutPipe == INVALID_HANDLE_VALUE) {
    CloseIfOpen(local.Device);
    return unlock(1);
  }
  local.SendIdle.Set();
  local.Ready = 1;
  local.ThreadReady.Reset();
  local.InPipeOpened = 0;
  local.DevicePath = shared.DevicePath;
  local.Name = shared.Name;
  try {
    local.ReceiveThread = std::thread(UsbReceiveThread, n);
  } catch (...) {
    local.Ready = 0;
    CloseIfOpen(local.OutPipe);
    CloseIfOpen(local.Device);
    return unlock(12);
  }
  // Bounded: the thread signals at once after its open of the IN pipe, which is itself bounded.
  if (local.ThreadReady.Wait(kUsbReadyWaitMs) != WAIT_OBJECT_0 || local.InPipeOpened == 0) {
    UsbRequestStop(local);
    local.ReceiveThread.join();
    local.Ready = 0;
    CloseIfOpen(local.OutPipe);
    CloseIfOpen(local.Device);
    return unlock(4);
  }
  shared.OwnerProcessId = static_cast<std::int32_t>(getpid());
  if (deviceName && shared.Name[0]) std::memcpy(deviceName, shared.Name, kUsbTextSize);
  *handle = n;
  SetInUse(t, n, 1);
  ++t->count;
  return unlock(0);
}

VRQDNUSB_EXPORT int VRQDNUSB_Close(int handle) {
  if (handle <= 0 || handle >= kUsbSlots) return 1;
  SUsbLibrary& lib = UsbLibrary();
  SUsbLocalSlot& local = lib.local[handle];
  // The receive thread cannot wait for itself (a callback that closes its own handle).
  if (local.ReceiveThread.joinable() && local.ReceiveThread.get_id() == std::this_thread::get_id()) return 13;
  UsbRequestStop(local);
  if (local.ReceiveThread.joinable()) local.ReceiveThread.join();
  return 0;
}

VRQDNUSB_EXPORT int VRQDNUSB_EnumPBX(const char* hardwareId, int* count, char*** manufacturers, char*** names) {
  if (count) *count = 0;
  const std::string id = hardwareId ? std::string(hardwareId, strnlen(hardwareId, kUsbTextSize - 1)) : std::string();
  const int kind = ExactHardwareIdKind(id);
  if (kind == 0 || !count || !manufacturers || !names) return 1;
  *manufacturers = nullptr;
  *names = nullptr;
  SUsbLibrary& lib = UsbLibrary();
  if (!lib.table.Lock()) return 4;
  SUsbSharedTable* t = lib.table.Shared();
  std::vector<SDeviceStrings> entries;
  auto insert = [&](const SDeviceStrings& e) {
    auto at = entries.begin();
    while (at != entries.end() && Less(*at, e)) ++at;
    entries.insert(at, e);
  };
  for (int i = 1; i < kUsbSlots; ++i) {
    if (!t->inUse[i] || lib.table.FreeIfOwnerDeadLocked(i)) continue;
    if (std::strncmp(t->slots[i].HardwareId, id.c_str(), kUsbTextSize) != 0) continue;
    SDeviceStrings e;
    e.manufacturer = std::string(t->slots[i].Manufacturer, strnlen(t->slots[i].Manufacturer, kUsbTextSize));
    const std::string name(t->slots[i].Name, strnlen(t->slots[i].Name, kUsbTextSize));
    const std::size_t cut = name.find('_');
    e.product = name.substr(0, cut);
    if (cut != std::string::npos) e.serial = name.substr(cut + 1);
    insert(e);
  }
  for (int k : InterfaceKindsOf(HardwareIdKind(id))) {
    for (const std::string& path : Members(kUsbInterfaceGuids[k - 1])) {
      HANDLE device = OpenDevice(path);
      if (device == INVALID_HANDLE_VALUE) continue;  // held: listed from the table
      SDeviceStrings e;
      const bool ok = ReadStrings(device, e);
      CloseDeviceFile(device);
      if (ok) insert(e);
    }
  }
  const int n = static_cast<int>(entries.size());
  if (n > 0) {
    auto** m = static_cast<char**>(std::calloc(static_cast<std::size_t>(n), sizeof(char*)));
    auto** s = static_cast<char**>(std::calloc(static_cast<std::size_t>(n), sizeof(char*)));
    bool ok = m && s;
    for (int i = 0; ok && i < n; ++i) {
      m[i] = NewText(entries[static_cast<std::size_t>(i)].manufacturer);
      s[i] = NewText(NameOf(entries[static_cast<std::size_t>(i)]));
      ok = m[i] && s[i];
    }
    if (!ok) {
      FreeArrays(n, m, s);
      lib.table.Unlock();
      return 1;
    }
    *manufacturers = m;
    *names = s;
    *count = n;
    std::lock_guard<std::mutex> lk(lib.resultsLock);
    lib.results.push_back({n, m, s});
  }
  lib.table.Unlock();
  return 0;
}

VRQDNUSB_EXPORT void VRQDNUSB_EnumPBXClean(int count, char** manufacturers, char** names) {
  if (count == 0 || !manufacturers || !names) return;
  SUsbLibrary& lib = UsbLibrary();
  std::lock_guard<std::mutex> lk(lib.resultsLock);
  // Only arrays this library handed out are freed, each once.
  for (auto it = lib.results.begin(); it != lib.results.end(); ++it) {
    if (it->manufacturers == manufacturers && it->names == names) {
      FreeArrays(it->count, manufacturers, names);
      lib.results.erase(it);
      return;
    }
  }
}

VRQDNUSB_EXPORT void CreateLogDirectory(HWND, HINSTANCE, const char*, int) {}
