// Helpers shared by the grid's sources (not part of the grid's interface): text conversion at
// the Qt boundary, colours, fonts and DT_ alignment.
#pragma once

#include <QApplication>
#include <QColor>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <QFont>
#include <QString>
#include <string>

#include "platform/codepage/CodePage.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Wnd.h"

namespace grid_detail {

inline QString ToQ(const std::string& text) {
  const std::u16string wide = CodePageToUtf16(CP_ACP, text);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

inline std::string FromQ(const QString& text) {
  return Utf16ToCodePage(CP_ACP, std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                     static_cast<size_t>(text.size())));
}

inline QColor ToColor(COLORREF clr) { return QColor(GetRValue(clr), GetGValue(clr), GetBValue(clr)); }

inline QFont ToFont(const LOGFONT& lf) {
  CFont font;
  font.CreateFontIndirect(&lf);
  return font.ToQFont();
}

// DT_ flags to Qt alignment and text flags.
inline int ToAlignment(UINT nFormat) {
  int flags = 0;
  if (nFormat & DT_CENTER)
    flags |= Qt::AlignHCenter;
  else if (nFormat & DT_RIGHT)
    flags |= Qt::AlignRight;
  else
    flags |= Qt::AlignLeft;
  if (nFormat & DT_VCENTER)
    flags |= Qt::AlignVCenter;
  else if (nFormat & DT_BOTTOM)
    flags |= Qt::AlignBottom;
  else
    flags |= Qt::AlignTop;
  if ((nFormat & DT_WORDBREAK) && !(nFormat & DT_SINGLELINE)) flags |= Qt::TextWordWrap;
  if (nFormat & DT_SINGLELINE) flags |= Qt::TextSingleLine;
  return flags;
}

inline bool CtrlHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// The keys that end an in-place editor: Esc, Tab and Enter always; Up, Down, Page Up and Page
// Down when moving ends it, and Left and Right too when horizontal.
inline bool EndsInPlaceEdit(UINT key, bool moving, bool horizontal) {
  switch (key) {
    case VK_ESCAPE:
    case VK_TAB:
    case VK_RETURN:
      return true;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      return moving;
    case VK_LEFT:
    case VK_RIGHT:
      return moving && horizontal;
    default:
      return false;
  }
}

// Esc, Tab and Enter come again as characters after their key: the editors drop them.
inline bool IsEndingChar(WPARAM ch) { return ch == 27 || ch == 9 || ch == 13; }

// An in-place editor wants every key, the dialog keys included.
constexpr UINT kInPlaceDlgCode = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;

// Focus loss ends an editor only when the focus really went elsewhere: a combo's own list
// takes the focus for a moment while it is open. The check runs once the event loop is back.
template <class Editor>
void EndWhenFocusLeft(Editor* editor, const std::shared_ptr<bool>& alive) {
  std::weak_ptr<bool> weak = alive;
  QWidget* w = editor->GetWidget();
  if (!w) return;
  QTimer::singleShot(0, w, [editor, weak, w] {
    if (weak.expired()) return;
    QWidget* focus = QApplication::focusWidget();
    if (QApplication::activePopupWidget()) return;
    if (focus && (focus == w || w->isAncestorOf(focus))) return;
    editor->EndEdit();
  });
}

// The messages of the list and date/time editors, one handling for both: an ending key (the
// moving keys, Left and Right included, with Ctrl) sets the last key and ends the edit, after
// cancel() on Esc; the ending keys' characters are dropped; focus loss ends the edit once the
// focus is really elsewhere. Everything goes on to the control (Base) otherwise.
template <class Base, class Editor, class Cancel>
LRESULT PickerWindowProc(Editor* editor, UINT& lastKey, const std::shared_ptr<bool>& alive, UINT message,
                         WPARAM wParam, LPARAM lParam, Cancel cancel) {
  switch (message) {
    case WM_KEYDOWN: {
      const UINT key = static_cast<UINT>(wParam);
      if (EndsInPlaceEdit(key, CtrlHeld(), true)) {
        if (key == VK_ESCAPE) cancel();
        lastKey = key;
        editor->EndEdit();
        return 0;
      }
      break;
    }
    case WM_CHAR:
      if (IsEndingChar(wParam)) return 0;
      break;
    case WM_KILLFOCUS: {
      const LRESULT result = editor->Base::WindowProc(message, wParam, lParam);
      EndWhenFocusLeft(editor, alive);
      return result;
    }
    default:
      break;
  }
  return editor->Base::WindowProc(message, wParam, lParam);
}

}  // namespace grid_detail
