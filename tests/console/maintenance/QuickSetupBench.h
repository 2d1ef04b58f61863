// Quick Setup without the console: application services with the English texts, online (mode 5),
// a real data manager over a scripted transfer (the "PBX" it writes to) and a default system
// data file, the default numbering plans found through a registry of the bench's own, and a
// maintenance host that records each message box and answers it. The offscreen tests of the
// pages and the snap tool's pictures of them stand on it.
#pragma once

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "comm/ClsCommunication.h"
#include "console/core/ClsItemIdList.h"
#include "console/core/ClsPbxIdentity.h"
#include "console/core/ClsRegistry.h"
#include "console/core/ClsSystemData.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/core/FakeAppServices.h"
#include "tests/console/core/FakeDataStoreHost.h"
#include "tests/console/core/FakeDataTransfer.h"
#include "tests/console/core/StoreTestEnv.h"

struct SQuickMessage {
  int icon = 0;
  int buttons = 0;
  int defaultButton = 0;
  std::string text;
  std::string code;
};

class FakeMaintenanceHost : public CClsMaintenanceHost {
 public:
  FakeMaintenanceHost(CClsSystemData& data, CClsCommunication& comm, FakeAppServices& app)
      : m_data(data), m_comm(comm), m_app(app) {
    CClsMaintenanceHost::Set(this);
  }
  ~FakeMaintenanceHost() override {
    if (CClsMaintenanceHost::Get() == this) CClsMaintenanceHost::Set(nullptr);
  }
  CClsCommunication& GetCommunication() override { return m_comm; }
  CClsSystemData& GetDataManager() override { return m_data; }
  const CClsPbxIdentity& GetPbxIdentity() const override { return pbx; }
  int GetMode() const override { return m_app.mode; }
  void SetMode(int mode) override {
    m_app.mode = mode;
    modes.push_back(mode);
  }
  int GetLevel() const override { return 1; }
  int GetModel() const override { return m_app.model; }
  int GetPbxType() const override { return 1; }
  int GetOpenScreenCount() const override { return 0; }
  std::string GetMapPath() const override { return std::string(); }
  std::string GetHiddenSelectStatePath() const override { return std::string(); }
  int ShowMessage(int icon, int buttonSet, int defaultButton, const std::string& text,
                  const std::string& code) override {
    messages.push_back({icon, buttonSet, defaultButton, text, code});
    if (answers.empty()) return buttonSet == 4 ? 6 : 1;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  void ShowHelp(int helpId) override { helps.push_back(helpId); }

  std::vector<std::string> Codes() const {
    std::vector<std::string> codes;
    for (const SQuickMessage& m : messages) codes.push_back(m.code);
    return codes;
  }

  CClsPbxIdentity pbx;
  std::vector<SQuickMessage> messages;
  std::deque<int> answers;  // for the boxes to come, in order (OK, or Yes for a question, when none)
  std::vector<int> modes;
  std::vector<int> helps;

 private:
  CClsSystemData& m_data;
  CClsCommunication& m_comm;
  FakeAppServices& m_app;
};

class QuickSetupBench {
 public:
  // The bench in a folder of its own (removed with it): `res` the console's resource folder.
  QuickSetupBench(const std::string& res, int model)
      : m_dir(), host(data, comm, app) {
    app.mode = 5;
    app.level = 1;
    app.model = model;
    // Layout lengths scale with the display, as the console's window manager scales them.
    app.scaleDpi = static_cast<unsigned>(UiDisplayDpi());
    app.GetTextTable().Load(res + "/English/Language.ini");
    host.pbx.SetModel(model);
    CClsRegistry key;
    if (key.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1) == ERROR_SUCCESS) {
      (void)key.SetString("InstallPath", std::filesystem::absolute(res).string());
      key.Close();
    }
    storeHost.defaultPath = m_dir.File("Default.vzd");
    WriteDefaultFile({});
  }

  // A default system data file of the wizard's default items: plan 1, operator / local access 1,
  // ringing tables D to F and targets of a pattern; `changes` replaces blocks of it.
  void WriteDefaultFile(const std::vector<std::pair<DWORD, std::vector<BYTE>>>& changes) {
    RawDataFile file;
    file.Header(1, 0, "3.000", "3.000", 1).PbxHeader(0, 0xFFFF, "", "");
    std::vector<std::pair<DWORD, std::vector<BYTE>>> items;
    std::vector<BYTE> numbers(100, 0);
    numbers[0] = 1;
    items.push_back({0x10000079u, {1, 0, 0, 0}});
    items.push_back({0x10000009u, numbers});
    for (DWORD id = 0x1000019Bu; id <= 0x100001A0u; ++id) {
      const int size = id <= 0x1000019Du ? 768 : 64;
      items.push_back({id, FakeDataTransfer::Pattern(id, size)});
    }
    for (auto& [id, block] : items)
      for (const auto& [changed, bytes] : changes)
        if (changed == id) block = bytes;
    file.Int(static_cast<INT>(items.size()));
    for (const auto& [id, block] : items) file.Record(id, block);
    file.WriteTo(storeHost.defaultPath);
  }
  std::string Dir() const { return m_dir.path; }

  // The blocks the last data-setting run was given, by item id, and the ids in order.
  std::vector<DWORD> WrittenIds() const { return transfer.sets.empty() ? std::vector<DWORD>() : transfer.sets.back().ids; }
  std::vector<BYTE> Written(DWORD id) const {
    const auto it = transfer.pbx.find(id);
    return it != transfer.pbx.end() ? it->second : std::vector<BYTE>();
  }

 private:
  StoreTestDir m_dir;  // first: the registry lives in it

 public:
  FakeAppServices app;
  FakeDataStoreHost storeHost;
  FakeDataTransfer transfer;
  CClsSystemData data{&storeHost, &transfer};
  CClsCommunication comm;
  FakeMaintenanceHost host;
};
