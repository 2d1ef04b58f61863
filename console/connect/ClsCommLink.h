// The calls of the communication library that the connection and transfer code makes, as an
// interface: the console hands in CClsCommunicationLink (the real library), tests a fake.
#pragma once

#include <string>
#include <vector>

#include "comm/CommTypes.h"
#include "platform/base/Types.h"

class CClsCommLink {
 public:
  virtual ~CClsCommLink() = default;
  virtual int DemandConnect(HWND wnd, const SConnectInfo& info, int initialiseOnly) = 0;
  virtual int AnswerConnect(int& result, SVersionInfo& info) = 0;
  virtual int DemandDisConnect(HWND wnd, int sendFrame) = 0;
  virtual void CommWinHandleClear() = 0;
  virtual int DemandShowData(HWND wnd, const std::vector<std::string>& lines, int param) = 0;
  virtual int DemandStopShowData() = 0;
  virtual int AnswerShowData(int& result, std::vector<std::string>& lines, long firstLine) = 0;
  virtual int DemandEditData(HWND wnd, const std::vector<std::string>& lines, BYTE param) = 0;
  // The edit that follows the running one (CClsCommunication::DemandEditDataNext).
  virtual int DemandEditDataNext(HWND wnd, const std::vector<std::string>& lines, BYTE param) = 0;
  virtual int AnswerEditData(int& result) = 0;
};
