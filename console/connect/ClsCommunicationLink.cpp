// CClsCommLink over the communication library.
#include "console/connect/ClsCommunicationLink.h"

int CClsCommunicationLink::DemandConnect(HWND wnd, const SConnectInfo& info, int initialiseOnly) {
  return m_comm.DemandConnect(wnd, info, initialiseOnly);
}
int CClsCommunicationLink::AnswerConnect(int& result, SVersionInfo& info) {
  return m_comm.AnswerConnect(result, info);
}
int CClsCommunicationLink::DemandDisConnect(HWND wnd, int sendFrame) {
  return m_comm.DemandDisConnect(wnd, sendFrame);
}
void CClsCommunicationLink::CommWinHandleClear() { m_comm.CommWinHandleClear(); }
int CClsCommunicationLink::DemandShowData(HWND wnd, const std::vector<std::string>& lines, int param) {
  return m_comm.DemandShowData(wnd, lines, param);
}
int CClsCommunicationLink::DemandStopShowData() { return m_comm.DemandStopShowData(); }
int CClsCommunicationLink::AnswerShowData(int& result, std::vector<std::string>& lines, long firstLine) {
  return m_comm.AnswerShowData(result, lines, firstLine);
}
int CClsCommunicationLink::DemandEditData(HWND wnd, const std::vector<std::string>& lines, BYTE param) {
  return m_comm.DemandEditData(wnd, lines, param);
}

int CClsCommunicationLink::DemandEditDataNext(HWND wnd, const std::vector<std::string>& lines, BYTE param) {
  return m_comm.DemandEditDataNext(wnd, lines, param);
}
int CClsCommunicationLink::AnswerEditData(int& result) { return m_comm.AnswerEditData(result); }
