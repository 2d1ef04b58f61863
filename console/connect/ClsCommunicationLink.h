// CClsCommLink over the one CClsCommunication object of the console.
#pragma once

#include "comm/ClsCommunication.h"
#include "console/connect/ClsCommLink.h"

class CClsCommunicationLink : public CClsCommLink {
 public:
  explicit CClsCommunicationLink(CClsCommunication& comm) : m_comm(comm) {}
  int DemandConnect(HWND wnd, const SConnectInfo& info, int initialiseOnly) override;
  int AnswerConnect(int& result, SVersionInfo& info) override;
  int DemandDisConnect(HWND wnd, int sendFrame) override;
  void CommWinHandleClear() override;
  int DemandShowData(HWND wnd, const std::vector<std::string>& lines, int param) override;
  int DemandStopShowData() override;
  int AnswerShowData(int& result, std::vector<std::string>& lines, long firstLine) override;
  int DemandEditData(HWND wnd, const std::vector<std::string>& lines, BYTE param) override;
  int DemandEditDataNext(HWND wnd, const std::vector<std::string>& lines, BYTE param) override;
  int AnswerEditData(int& result) override;

 private:
  CClsCommunication& m_comm;
};
