// The memory read and write dialog.
#include "console/maintenance/DlgMemory.h"

#include <cstdio>

#include "comm/ClsCommunication.h"
#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsFileAccess.h"
#include "console/core/EditMask.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "console/shell/GridCtrlEx.h"
#include "console/shell/GridInputFilter.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/ui/CommonDialogs.h"

BEGIN_MESSAGE_MAP(CDlgMemory, CDlgMaintenanceBase)
  ON_MESSAGE(WM_COMM_MEMORYREAD_ANSWER, &CDlgMemory::OnReadAnswer)
  ON_MESSAGE(WM_COMM_MEMORYWRITE_ANSWER, &CDlgMemory::OnWriteAnswer)
  ON_NOTIFY(GVN_ENDLABELEDIT, CDlgMemory::kGrid, &CDlgMemory::OnGridEndEdit)
  ON_NOTIFY(GVN_TABNEXT, CDlgMemory::kGrid, &CDlgMemory::OnGridTabNext)
  ON_NOTIFY(GVN_TABPREV, CDlgMemory::kGrid, &CDlgMemory::OnGridTabPrev)
END_MESSAGE_MAP()

namespace {

constexpr auto Scaled = CClsAppServices::ScaleLength;  // layout lengths for the display

constexpr int kPlaceReadFailed = 0x3608;
constexpr int kPlaceWriteFailed = 0x360D;
constexpr int kReadNoAnswer = 130;
constexpr int kWriteNoAnswer = 124;
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The field's text as hexadecimal; -1 for an empty text or a character other than 0-9, A-F.
long long HexValue(const std::string& text) {
  if (text.empty() || text.size() > 8) return -1;
  long long value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

std::string Hex2(int byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", byte & 0xFF);
  return text;
}

bool Writable(int kind) { return kind == CClsMemoryMap::kWritable || kind == CClsMemoryMap::kReadWrite; }

}  // namespace

CDlgMemory::CDlgMemory(CWnd* parent)
    : CDlgMaintenanceBase(kTemplateId, parent), m_grid(std::make_unique<CGridCtrlEx>()) {}

CDlgMemory::~CDlgMemory() = default;

BOOL CDlgMemory::OnInitDialog() {
  CDlgMaintenanceBase::OnInitDialog();
  m_commResult = 0;
  m_commPlace = 0;
  CClsMaintenanceHost* host = Host();
  if (host == nullptr || !m_map.Load(host->GetMapPath())) {
    Message(16, 0, AppText(13787), "01013601");
    EndDialog(kMaintFailed);
    return TRUE;
  }
  m_address.SubclassDlgItem(kAddress, this);
  m_size.SubclassDlgItem(kSize, this);
  for (CEditCtrlEx* edit : {&m_address, &m_size}) edit->SetMask(CEditMask::kDigits | CEditMask::kHexLetters);
  m_address.LimitText(6);
  m_size.LimitText(4);
  const int ids[] = {kRead, kWrite, kSave, kClose};
  for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i].SubclassDlgItem(static_cast<UINT>(ids[i]), this);

  const RECT r{Scaled(10), Scaled(45), Scaled(660), Scaled(373)};
  m_grid->SetRowCount(1);
  m_grid->SetColumnCount(17);
  m_grid->SetFixedRowCount(1);
  m_grid->SetFixedColumnCount(1);
  m_grid->Create(r, this, kGrid, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
  m_grid->SetEditable(TRUE);
  m_grid->EnableDragAndDrop(FALSE);
  m_grid->SetColumnResize(FALSE);
  m_grid->SetRowResize(FALSE);
  m_grid->SetColumnWidth(0, Scaled(100));
  for (int c = 1; c <= 16; ++c) m_grid->SetColumnWidth(c, Scaled(33));
  m_grid->SetRowHeight(0, Scaled(17));
  m_grid->SetItemText(0, 0, AppText(12964));
  m_grid->SetItemFormat(0, 0, kCentred);
  for (int c = 1; c <= 16; ++c) {
    m_grid->SetItemText(0, c, AppFormat(12965, c - 1));
    m_grid->SetItemFormat(0, c, kCentred);
  }
  ApplyTexts({{0, 12961}, {kAddressLabel, 12962}, {kSizeLabel, 12963}, {kRead, 12967}, {kWrite, 12968},
              {kSave, 12969}, {kClose, 12970}});
  ApplyFont();
  if (DialogFont() != nullptr) m_grid->SetFont(DialogFont());
  EnableButtons(false, false, false);
  SetTabOrder({GetDlgItem(kSave), m_grid.get(), GetDlgItem(kClose)});
  m_grid->Invalidate();
  m_address.SetFocus();
  return FALSE;
}

void CDlgMemory::EnableButtons(bool read, bool write, bool save) {
  for (auto [id, on] : {std::pair{kRead, read}, {kWrite, write}, {kSave, save}})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

void CDlgMemory::EnableReadForFields() {
  std::string address;
  std::string size;
  GetDlgItemText(kAddress, address);
  GetDlgItemText(kSize, size);
  if (CWnd* read = GetDlgItem(kRead)) read->EnableWindow(!address.empty() && !size.empty() && !m_busy ? TRUE : FALSE);
}

BOOL CDlgMemory::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if ((id == kAddress || id == kSize) && code == EN_CHANGE) {
    EnableReadForFields();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    // Enter reaches the default button (Read) also while it is disabled: nothing then.
    if (CWnd* button = GetDlgItem(id); button != nullptr && !button->IsWindowEnabled()) return TRUE;
    switch (id) {
      case kRead: StartRead(); return TRUE;
      case kWrite: StartWrite(); return TRUE;
      case kSave: Save(); return TRUE;
      case kClose: Close(); return TRUE;
      default: break;
    }
  }
  return CDlgMaintenanceBase::OnCommand(wParam, lParam);
}

// Enter in a field reads when both hold a text; on a button it is that button's click.
void CDlgMemory::OnOK() {
  CWnd* focus = CWnd::GetFocus();
  if (focus != nullptr && (focus->m_hWnd == m_address.m_hWnd || focus->m_hWnd == m_size.m_hWnd)) {
    std::string address;
    std::string size;
    GetDlgItemText(kAddress, address);
    GetDlgItemText(kSize, size);
    if (!address.empty() && !size.empty()) StartRead();
  }
}

void CDlgMemory::OnCancel() { Close(); }

void CDlgMemory::Close() {
  if (m_busy) {
    m_closeWanted = true;  // the request under way ends first
    return;
  }
  EndDialog(kMaintFailed);
}

void CDlgMemory::StopRefused(int focus) {
  m_busy = false;
  if (CWnd* w = GetDlgItem(focus)) {
    w->EnableWindow(TRUE);
    w->SetFocus();
  }
}

void CDlgMemory::StartRead() {
  if (m_busy) return;
  m_busy = true;
  EnableButtons(false, false, false);
  m_first = m_last = -1;
  m_kinds.clear();
  m_pending.clear();
  std::string addressText;
  std::string sizeText;
  GetDlgItemText(kAddress, addressText);
  GetDlgItemText(kSize, sizeText);
  const long long size = HexValue(sizeText);
  const long long first = HexValue(addressText);
  const long long last = first + size - 1;
  if (first < 0 || first > CClsMemoryMap::kLastAddress) {
    Message(16, 0, AppText(13782), "0101360F");
    StopRefused(kRead);
    return;
  }
  // A size of 0 reads nothing: it is refused with the end of the range.
  if (size <= 0 || last < 0 || last > CClsMemoryMap::kLastAddress) {
    Message(16, 0, AppText(13782), "01013610");
    StopRefused(kRead);
    return;
  }
  m_first = first;
  m_last = last;
  BuildRows();
  const std::vector<SMemoryChunk> chunks = m_map.PlanRead(first, last, m_kinds);
  m_pending.assign(chunks.begin(), chunks.end());
  if (m_pending.empty()) {
    m_grid->Invalidate();
    Message(16, 0, AppText(12972), "01013611");
    StopRefused(kRead);
    return;
  }
  BeginWaitCursor();
  const bool sent = SendRead();
  EndWaitCursor();
  if (!sent) {
    Host()->GetCommunication().CommWinHandleClear();
    Message(16, 0, AppText(13767), CodeOf("00%02d3603", 0));
    StopRefused(kRead);
  }
}

void CDlgMemory::BuildRows() {
  const int rows = static_cast<int>((m_last - m_first) / 16 + 1);
  m_grid->SetRowCount(rows + 1);
  for (int r = 1; r <= rows; ++r) {
    m_grid->SetRowHeight(r, Scaled(19));
    char header[16];
    std::snprintf(header, sizeof header, "%06X", static_cast<unsigned>(m_first + 16LL * (r - 1)));
    m_grid->SetItemText(r, 0, header);
    for (int c = 1; c <= 16; ++c) {
      m_grid->SetItemText(r, c, "");
      m_grid->SetItemFormat(r, c, kCentred);
      m_grid->SetItemState(r, c, m_grid->GetItemState(r, c) | GVIS_READONLY);
      m_grid->SetItemFgColour(r, c, CLR_DEFAULT);
    }
  }
}

bool CDlgMemory::CellOf(DWORD address, int& row, int& col) const {
  if (m_first < 0 || address < m_first || address > m_last) return false;
  const long long offset = address - m_first;
  row = static_cast<int>(offset / 16 + 1);
  col = static_cast<int>(offset % 16 + 1);
  return true;
}

bool CDlgMemory::SendRead() {
  const SMemoryChunk& chunk = m_pending.front();
  return Host()->GetCommunication().DemandMemoryRead(m_hWnd, chunk.address, chunk.count) != 0;
}

bool CDlgMemory::SendWrite() {
  const SMemoryChunk& chunk = m_pending.front();
  return Host()->GetCommunication().DemandMemoryWrite(m_hWnd, chunk.address, chunk.count, chunk.data.data()) != 0;
}

void CDlgMemory::ShowChunk(const SMemoryChunk& chunk, const BYTE* data) {
  for (int i = 0; i < chunk.count; ++i) {
    const DWORD address = chunk.address + static_cast<DWORD>(i);
    int row = 0;
    int col = 0;
    if (!CellOf(address, row, col)) continue;
    m_grid->SetItemText(row, col, Hex2(data[i]));
    const auto kind = m_kinds.find(address);
    if (kind != m_kinds.end() && Writable(kind->second)) {
      m_grid->SetItemFgColour(row, col, CLR_DEFAULT);
      if (CGridCell* cell = m_grid->GetCell(row, col)) {
        cell->SetMaxLength(2);
        cell->SetInputFilter(kFilterDigits | kFilterHex);
      }
    } else {
      m_grid->SetItemFgColour(row, col, kGrey);
    }
    m_grid->RedrawCell(row, col);
  }
}

LRESULT CDlgMemory::OnReadAnswer(WPARAM, LPARAM) {
  if (!m_busy || m_pending.empty()) return 0;
  CClsCommunication& comm = Host()->GetCommunication();
  BeginWaitCursor();
  int result = 0;
  BYTE data[COMM_MEMORY_DATA_SIZE] = {};
  comm.AnswerMemoryRead(result, data);
  if (result == 0) {
    ShowChunk(m_pending.front(), data);
    m_pending.pop_front();
    if (m_closeWanted) {
      EndWaitCursor();
      comm.CommWinHandleClear();
      EndDialog(kMaintFailed);
      return 0;
    }
    if (!m_pending.empty()) {
      const bool sent = SendRead();
      EndWaitCursor();
      if (!sent) {
        comm.CommWinHandleClear();
        Message(16, 0, AppText(13767), CodeOf("00%02d3605", 0));
        StopRefused(kRead);
      }
      return 0;
    }
    EndWaitCursor();
    comm.CommWinHandleClear();
    EndRead();
    return 0;
  }
  EndWaitCursor();
  comm.CommWinHandleClear();
  m_busy = false;
  if (result == kReadNoAnswer || result == COMM_ERR_COMMUNICATION) {
    EndWithCommFailure(result, kPlaceReadFailed);
  } else {
    Message(16, 0, AppText(12973), CodeOf("00%02d3606", result));
    EndDialog(kMaintFailed);
  }
  return 0;
}

// The range is shown: each cell of a writable address becomes editable.
void CDlgMemory::EndRead() {
  m_busy = false;
  EnableButtons(true, false, true);
  for (long long a = m_first; a <= m_last; ++a) {
    int row = 0;
    int col = 0;
    if (!CellOf(static_cast<DWORD>(a), row, col)) continue;
    const auto kind = m_kinds.find(static_cast<DWORD>(a));
    const bool editable = kind != m_kinds.end() && Writable(kind->second);
    const UINT state = m_grid->GetItemState(row, col);
    m_grid->SetItemState(row, col, editable ? (state & ~GVIS_READONLY) : (state | GVIS_READONLY));
  }
  m_grid->Invalidate();
  if (CWnd* read = GetDlgItem(kRead)) read->SetFocus();
}

void CDlgMemory::OnGridEndEdit(NMHDR* header, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(header);
  if (nm->iRow >= 1 && nm->iColumn >= 1) {
    const std::string text = m_grid->GetItemText(nm->iRow, nm->iColumn);
    if (text.size() == 1) m_grid->SetItemText(nm->iRow, nm->iColumn, "0" + text);
  }
  if (!m_busy) EnableButtons(true, true, false);
  *result = 0;
}

void CDlgMemory::StartWrite() {
  if (m_busy || m_first < 0) return;
  m_busy = true;
  EnableButtons(false, false, false);
  m_pending.clear();
  std::vector<std::string> texts;
  const int rows = m_grid->GetRowCount() - 1;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= 16; ++c) texts.push_back(m_grid->GetItemText(r, c));
  const std::vector<SMemoryChunk> chunks = PlanMemoryWrite(static_cast<DWORD>(m_first), texts, m_kinds);
  m_pending.assign(chunks.begin(), chunks.end());
  if (m_pending.empty()) {
    m_busy = false;
    EnableButtons(true, true, false);
    return;
  }
  BeginWaitCursor();
  const bool sent = SendWrite();
  EndWaitCursor();
  if (!sent) {
    Host()->GetCommunication().CommWinHandleClear();
    Message(16, 0, AppText(13767), CodeOf("00%02d3609", 0));
    m_busy = false;
    EnableButtons(true, true, false);
    if (CWnd* w = GetDlgItem(kWrite)) w->SetFocus();
  }
}

LRESULT CDlgMemory::OnWriteAnswer(WPARAM, LPARAM) {
  if (!m_busy || m_pending.empty()) return 0;
  CClsCommunication& comm = Host()->GetCommunication();
  BeginWaitCursor();
  int result = 0;
  comm.AnswerMemoryWrite(result);
  if (result == 0) {
    m_pending.pop_front();
    if (m_closeWanted) {
      EndWaitCursor();
      comm.CommWinHandleClear();
      EndDialog(kMaintFailed);
      return 0;
    }
    if (!m_pending.empty()) {
      const bool sent = SendWrite();
      EndWaitCursor();
      if (!sent) {
        comm.CommWinHandleClear();
        Message(16, 0, AppText(13767), CodeOf("00%02d360B", 0));
        m_busy = false;
        EnableButtons(true, true, false);
        if (CWnd* w = GetDlgItem(kWrite)) w->SetFocus();
      }
      return 0;
    }
    EndWaitCursor();
    comm.CommWinHandleClear();
    m_busy = false;
    EnableButtons(true, false, true);
    if (CWnd* w = GetDlgItem(kRead)) w->SetFocus();
    return 0;
  }
  EndWaitCursor();
  comm.CommWinHandleClear();
  m_busy = false;
  if (result == kWriteNoAnswer || result == COMM_ERR_COMMUNICATION) {
    EndWithCommFailure(result, kPlaceWriteFailed);
  } else {
    Message(16, 0, AppText(12973), CodeOf("00%02d360C", result));
    EndDialog(kMaintFailed);
  }
  return 0;
}

std::vector<std::string> CDlgMemory::DumpLines() const {
  std::vector<std::string> lines;
  const int rows = m_first < 0 ? 0 : m_grid->GetRowCount() - 1;
  for (int r = 1; r <= rows; ++r) {
    std::string line;
    for (int c = 0; c <= 16; ++c) {
      const std::string text = m_grid->GetItemText(r, c);
      line += (text.empty() ? std::string("--") : text) + " ";
    }
    lines.push_back(line + "\n");
  }
  return lines;
}

// The dump goes to a new file beside the chosen one, which replaces it only when every line was
// written: a failed save leaves an old file as it was and no new file behind.
void CDlgMemory::Save() {
  const std::string filter = AppText(12971);
  CFileDialog dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), this);
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName();
  CClsFileAccess file;
  if (file.Open(path, kFileCreateText, 0) != kFileOk) {
    Message(16, 0, AppText(10262), "0101360E");
    return;
  }
  for (const std::string& line : DumpLines()) {
    const int written = file.WriteString(line);
    if (written == kFileNotOpen) {
      file.Discard();
      Message(16, 0, AppText(10262), "01013612");
      return;
    }
    if (written != kFileOk) {
      file.Discard();
      Message(16, 0, AppText(10264), "01013613");
      return;
    }
  }
  if (file.Close() != kFileOk) Message(16, 0, AppText(10264), "01013613");
}

void CDlgMemory::OnGridTabNext(NMHDR*, LRESULT* result) {
  if (CWnd* close = GetDlgItem(kClose)) close->SetFocus();
  *result = 1;
}

void CDlgMemory::OnGridTabPrev(NMHDR*, LRESULT* result) {
  for (int id : {kSave, kWrite, kRead, kSize}) {
    CWnd* w = GetDlgItem(id);
    if (w != nullptr && w->IsWindowEnabled()) {
      w->SetFocus();
      break;
    }
  }
  *result = 1;
}
