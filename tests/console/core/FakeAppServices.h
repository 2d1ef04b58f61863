// Test double of the application services: plain fields that a test sets, installed as the one
// instance for its lifetime. Records recent files and dialog registrations.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

class FakeAppServices : public CClsAppServices {
 public:
  FakeAppServices() { CClsAppServices::Set(this); }
  ~FakeAppServices() override {
    if (CClsAppServices::Get() == this) CClsAppServices::Set(nullptr);
  }

  int GetMode() const override { return mode; }
  int GetLevel() const override { return level; }
  int GetInstallMode() const override { return installMode; }
  int GetModel() const override { return model; }
  int GetPbxType() const override { return pbxType; }
  std::string GetProgramPath() const override { return programPath; }
  std::string GetLanguageFolder() const override { return languageFolder; }
  std::string GetCommLogPath() const override { return commLogPath; }
  HWND GetMainWnd() const override { return mainWnd; }
  CClsTextTable& GetTextTable() override {
    if (!table) table = std::make_unique<CClsTextTable>(CClsTextTable::DefaultSystemMetrics());
    return *table;
  }
  int AddRecentFile(const std::string& path) override {
    recentFiles.push_back(path);
    return 1;
  }
  int RegisterDialog(int key, HWND dialog) override {
    if (key != 0) {
      keyedDialogs.emplace(key, dialog);
      return 0;
    }
    anonymousDialogs[++lastSerial] = dialog;
    return lastSerial;
  }
  void UnregisterDialog(int key, int serial) override {
    if (key != 0)
      keyedDialogs.erase(key);
    else
      anonymousDialogs.erase(serial);
  }
  int GetOpenDialogCount() const override {
    return static_cast<int>(keyedDialogs.size() + anonymousDialogs.size());
  }
  // The display scale of the window manager (96: none), as the console's services give it.
  int Scale(int length) const override {
    return scaleDpi == 96 ? length : static_cast<int>((static_cast<long long>(length) * scaleDpi + 48) / 96);
  }
  void SetHelpId(int id) override { helpId = id; }

  unsigned int scaleDpi = 96;
  int mode = 2;
  int level = 1;
  int installMode = 0;
  int model = 0;
  int pbxType = 1;
  std::string programPath = ".";
  std::string languageFolder = ".";
  std::string commLogPath = ".";
  HWND mainWnd = 0;
  std::unique_ptr<CClsTextTable> table;
  std::vector<std::string> recentFiles;
  std::map<int, HWND> keyedDialogs;
  std::map<int, HWND> anonymousDialogs;
  int lastSerial = 0;
  int helpId = 0;
};
