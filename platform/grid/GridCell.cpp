// The grid's text cell.
#include "platform/grid/GridCell.h"

// Implements the parts of the base cell that need more than an inline accessor: copying the
// attributes of another cell, setting a text that may be null, and keeping a private copy of a
// font.
CGridCell::CGridCell() = default;
CGridCell::~CGridCell() = default;

// The editing flag is left out, so the receiving cell does not appear to be in an edit.
void CGridCell::CopyAttributes(const CGridCell& other) {
  m_strText = other.m_strText;
  m_strTip = other.m_strTip;
  m_nFormat = other.m_nFormat;
  m_nState = other.m_nState;
  m_lParam = other.m_lParam;
  m_nImage = other.m_nImage;
  m_crBkClr = other.m_crBkClr;
  m_crFgClr = other.m_crFgClr;
  m_pFont = other.m_pFont ? std::make_unique<LOGFONT>(*other.m_pFont) : nullptr;
  m_nInputFilter = other.m_nInputFilter;
  m_nMaxLength = other.m_nMaxLength;
  m_pGrid = other.m_pGrid;
}

void CGridCell::SetText(LPCSTR szText) { m_strText = szText ? szText : ""; }

void CGridCell::SetFont(const LOGFONT* plf) {
  m_pFont = plf ? std::make_unique<LOGFONT>(*plf) : nullptr;
}
