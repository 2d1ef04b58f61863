// Window, dialog and control style bits, show and position flags, key codes and the control
// notification codes of the window layer, with the numeric values the resource scripts use.
#pragma once

#include "platform/base/MessageIds.h"
#include "platform/base/Types.h"

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000u;
// The top bit of a 32-bit word, which a signed int cannot hold as a positive value; style words
// therefore stay unsigned DWORDs.
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_MINIMIZE = 0x20000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_DISABLED = 0x08000000u;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000u;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;
constexpr DWORD WS_MAXIMIZE = 0x01000000u;
// Two bits, WS_BORDER | WS_DLGFRAME (0x00800000 + 0x00400000). Compare the masked value with the
// whole constant: a window with only WS_BORDER also gives a nonzero result for style & WS_CAPTION.
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_DLGFRAME = 0x00400000u;
constexpr DWORD WS_VSCROLL = 0x00200000u;
constexpr DWORD WS_HSCROLL = 0x00100000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_THICKFRAME = 0x00040000u;
constexpr DWORD WS_GROUP = 0x00020000u;
constexpr DWORD WS_TABSTOP = 0x00010000u;
// Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP. The bit alone does not
// tell which is meant: on a control in a dialog it is grouping or tab order, on a framed top-level
// window a caption button.
constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;
// The sum of WS_CAPTION 0xC00000, WS_SYSMENU 0x80000, WS_THICKFRAME 0x40000, WS_MINIMIZEBOX
// 0x20000 and WS_MAXIMIZEBOX 0x10000.
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000u;
// WS_POPUP | WS_BORDER | WS_SYSMENU. The WS_DLGFRAME bit is absent, so a full WS_CAPTION
// comparison fails until the caller adds the caption.
constexpr DWORD WS_POPUPWINDOW = 0x80880000u;

// Extended styles form a separate word and reuse the values of the plain ones: WS_EX_CONTROLPARENT
// equals WS_TABSTOP, for example. Mixing the two words compiles but sets unrelated styles.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001u;
constexpr DWORD WS_EX_TOPMOST = 0x00000008u;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020u;
constexpr DWORD WS_EX_MDICHILD = 0x00000040u;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080u;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100u;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200u;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400u;
constexpr DWORD WS_EX_RIGHT = 0x00001000u;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000u;  // the dialog keyboard walks into its children
constexpr DWORD WS_EX_STATICEDGE = 0x00020000u;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000u;

// Dialog template styles.
constexpr DWORD DS_ABSALIGN = 0x0001u;
constexpr DWORD DS_SYSMODAL = 0x0002u;
constexpr DWORD DS_3DLOOK = 0x0004u;
constexpr DWORD DS_FIXEDSYS = 0x0008u;
constexpr DWORD DS_NOFAILCREATE = 0x0010u;
constexpr DWORD DS_SETFONT = 0x0040u;
constexpr DWORD DS_MODALFRAME = 0x0080u;
constexpr DWORD DS_SETFOREGROUND = 0x0200u;
constexpr DWORD DS_CONTROL = 0x0400u;
constexpr DWORD DS_CENTER = 0x0800u;
constexpr DWORD DS_CENTERMOUSE = 0x1000u;
constexpr DWORD DS_CONTEXTHELP = 0x2000u;
// Both bits together, 0x40 | 0x08 = 0x48; a template with only DS_SETFONT has a font but does not
// match the full value.
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// Buttons.
constexpr DWORD BS_PUSHBUTTON = 0x0u;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1u;
constexpr DWORD BS_CHECKBOX = 0x2u;
constexpr DWORD BS_AUTOCHECKBOX = 0x3u;
constexpr DWORD BS_RADIOBUTTON = 0x4u;
constexpr DWORD BS_3STATE = 0x5u;
constexpr DWORD BS_AUTO3STATE = 0x6u;
constexpr DWORD BS_GROUPBOX = 0x7u;
constexpr DWORD BS_USERBUTTON = 0x8u;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9u;
constexpr DWORD BS_PUSHBOX = 0xAu;
constexpr DWORD BS_OWNERDRAW = 0xBu;
// The low four bits hold a button kind as a number, not as flags: BS_AUTOCHECKBOX (3) would also
// pass a bit test for BS_CHECKBOX (2). Mask first, then compare: 0x1003 & 0xF = 3 is an auto check
// box with BS_PUSHLIKE set.
constexpr DWORD BS_TYPEMASK = 0xFu;
constexpr DWORD BS_LEFTTEXT = 0x20u;
// Zero, so it cannot be found with a bit test; a text button is one with neither BS_ICON nor
// BS_BITMAP.
constexpr DWORD BS_TEXT = 0x0u;
constexpr DWORD BS_ICON = 0x40u;
constexpr DWORD BS_BITMAP = 0x80u;
constexpr DWORD BS_LEFT = 0x100u;
constexpr DWORD BS_RIGHT = 0x200u;
// Equal to BS_LEFT | BS_RIGHT, just as BS_VCENTER is BS_TOP | BS_BOTTOM. Test for the centred
// value before the single sides, or a centred button is taken for a left-aligned one.
constexpr DWORD BS_CENTER = 0x300u;
constexpr DWORD BS_TOP = 0x400u;
constexpr DWORD BS_BOTTOM = 0x800u;
constexpr DWORD BS_VCENTER = 0xC00u;
constexpr DWORD BS_PUSHLIKE = 0x1000u;
constexpr DWORD BS_MULTILINE = 0x2000u;
constexpr DWORD BS_NOTIFY = 0x4000u;
constexpr DWORD BS_FLAT = 0x8000u;

// The button state keeps the check state (0 to 2) below this bit, so pushed and focus can be
// combined with it: 4 | 1 is a checked button that is held down.
constexpr WPARAM BST_PUSHED = 4;
constexpr WPARAM BST_FOCUS = 8;

// Statics.
constexpr DWORD SS_LEFT = 0x0u;
constexpr DWORD SS_CENTER = 0x1u;
constexpr DWORD SS_RIGHT = 0x2u;
constexpr DWORD SS_ICON = 0x3u;
constexpr DWORD SS_BLACKRECT = 0x4u;
constexpr DWORD SS_GRAYRECT = 0x5u;
constexpr DWORD SS_WHITERECT = 0x6u;
constexpr DWORD SS_BLACKFRAME = 0x7u;
constexpr DWORD SS_GRAYFRAME = 0x8u;
constexpr DWORD SS_WHITEFRAME = 0x9u;
constexpr DWORD SS_SIMPLE = 0xBu;
constexpr DWORD SS_LEFTNOWORDWRAP = 0xCu;
constexpr DWORD SS_OWNERDRAW = 0xDu;
constexpr DWORD SS_BITMAP = 0xEu;
constexpr DWORD SS_ETCHEDHORZ = 0x10u;
constexpr DWORD SS_ETCHEDVERT = 0x11u;
constexpr DWORD SS_ETCHEDFRAME = 0x12u;
// Five bits, one more than for buttons, because the etched kinds start at 0x10. For example 0x212
// & 0x1F = 0x12 is SS_ETCHEDFRAME with SS_CENTERIMAGE; a four-bit mask would give 2, SS_RIGHT.
constexpr DWORD SS_TYPEMASK = 0x1Fu;
constexpr DWORD SS_NOPREFIX = 0x80u;
constexpr DWORD SS_NOTIFY = 0x100u;
constexpr DWORD SS_CENTERIMAGE = 0x200u;
constexpr DWORD SS_RIGHTJUST = 0x400u;
constexpr DWORD SS_REALSIZEIMAGE = 0x800u;
constexpr DWORD SS_SUNKEN = 0x1000u;

// Edits.
constexpr DWORD ES_LEFT = 0x0u;
constexpr DWORD ES_CENTER = 0x1u;
constexpr DWORD ES_RIGHT = 0x2u;
constexpr DWORD ES_MULTILINE = 0x4u;
constexpr DWORD ES_UPPERCASE = 0x8u;
constexpr DWORD ES_LOWERCASE = 0x10u;
constexpr DWORD ES_PASSWORD = 0x20u;
constexpr DWORD ES_AUTOVSCROLL = 0x40u;
constexpr DWORD ES_AUTOHSCROLL = 0x80u;
constexpr DWORD ES_NOHIDESEL = 0x100u;
constexpr DWORD ES_OEMCONVERT = 0x400u;
constexpr DWORD ES_READONLY = 0x800u;
constexpr DWORD ES_WANTRETURN = 0x1000u;
constexpr DWORD ES_NUMBER = 0x2000u;

// Combo boxes and list boxes.
constexpr DWORD CBS_SIMPLE = 0x1u;
constexpr DWORD CBS_DROPDOWN = 0x2u;
// The value 3 contains the bits of CBS_SIMPLE and CBS_DROPDOWN, so the kind has to be read as
// style & 3 and compared as a number.
constexpr DWORD CBS_DROPDOWNLIST = 0x3u;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x10u;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x20u;
constexpr DWORD CBS_AUTOHSCROLL = 0x40u;
constexpr DWORD CBS_OEMCONVERT = 0x80u;
constexpr DWORD CBS_SORT = 0x100u;
constexpr DWORD CBS_HASSTRINGS = 0x200u;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x400u;
constexpr DWORD CBS_DISABLENOSCROLL = 0x800u;
constexpr DWORD CBS_UPPERCASE = 0x2000u;
constexpr DWORD CBS_LOWERCASE = 0x4000u;

constexpr DWORD LBS_NOTIFY = 0x1u;
constexpr DWORD LBS_SORT = 0x2u;
constexpr DWORD LBS_NOREDRAW = 0x4u;
constexpr DWORD LBS_MULTIPLESEL = 0x8u;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x10u;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x20u;
constexpr DWORD LBS_HASSTRINGS = 0x40u;
constexpr DWORD LBS_USETABSTOPS = 0x80u;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x100u;
constexpr DWORD LBS_MULTICOLUMN = 0x200u;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x400u;
constexpr DWORD LBS_EXTENDEDSEL = 0x800u;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000u;
constexpr DWORD LBS_NOSEL = 0x4000u;
// Mixes list box and window bits: LBS_NOTIFY | LBS_SORT makes the 3, WS_BORDER | WS_VSCROLL makes
// 0x00A00000. A list box with this style therefore sorts its entries.
constexpr DWORD LBS_STANDARD = 0x00A00003u;

// Scroll bars, up-down, date-time pickers, progress, tabs, trees, animation.
constexpr DWORD SBS_HORZ = 0x0u;
constexpr DWORD SBS_VERT = 0x1u;
constexpr DWORD UDS_WRAP = 0x1u;
constexpr DWORD UDS_SETBUDDYINT = 0x2u;
constexpr DWORD UDS_ALIGNRIGHT = 0x4u;
constexpr DWORD UDS_ALIGNLEFT = 0x8u;
constexpr DWORD UDS_AUTOBUDDY = 0x10u;
constexpr DWORD UDS_ARROWKEYS = 0x20u;
constexpr DWORD UDS_HORZ = 0x40u;
constexpr DWORD UDS_NOTHOUSANDS = 0x80u;
constexpr DWORD DTS_SHORTDATEFORMAT = 0x0u;
constexpr DWORD DTS_UPDOWN = 0x1u;
constexpr DWORD DTS_SHOWNONE = 0x2u;
constexpr DWORD DTS_LONGDATEFORMAT = 0x4u;
// Contains the DTS_UPDOWN bit (8 + 1), so a test for DTS_UPDOWN is true for a time picker as well.
constexpr DWORD DTS_TIMEFORMAT = 0x9u;
constexpr DWORD DTS_APPCANPARSE = 0x10u;
constexpr DWORD DTS_RIGHTALIGN = 0x20u;
constexpr DWORD PBS_SMOOTH = 0x1u;
constexpr DWORD PBS_VERTICAL = 0x4u;
constexpr DWORD TCS_BOTTOM = 0x2u;
constexpr DWORD TCS_BUTTONS = 0x100u;
constexpr DWORD TCS_MULTILINE = 0x200u;
constexpr DWORD TCS_FIXEDWIDTH = 0x400u;
constexpr DWORD TCS_TOOLTIPS = 0x4000u;
constexpr DWORD TCS_FOCUSNEVER = 0x8000u;
constexpr DWORD TVS_HASBUTTONS = 0x1u;
constexpr DWORD TVS_HASLINES = 0x2u;
constexpr DWORD TVS_LINESATROOT = 0x4u;
constexpr DWORD TVS_EDITLABELS = 0x8u;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x10u;
constexpr DWORD TVS_SHOWSELALWAYS = 0x20u;
constexpr DWORD TVS_CHECKBOXES = 0x100u;
constexpr DWORD TVS_TRACKSELECT = 0x200u;
constexpr DWORD TVS_FULLROWSELECT = 0x1000u;
constexpr DWORD ACS_CENTER = 0x1u;
constexpr DWORD ACS_TRANSPARENT = 0x2u;
constexpr DWORD ACS_AUTOPLAY = 0x4u;

// Window class styles.
constexpr UINT CS_DBLCLKS = 0x0008u;

// SetWindowPos, RedrawWindow (show commands are in the base layer).
constexpr UINT SWP_NOSIZE = 0x1u;
// The SWP_NO... flags switch parts of the call off: without this one the position arguments take
// effect, even when they are zeros passed as fillers.
constexpr UINT SWP_NOMOVE = 0x2u;
constexpr UINT SWP_NOZORDER = 0x4u;
constexpr UINT SWP_NOREDRAW = 0x8u;
constexpr UINT SWP_NOACTIVATE = 0x10u;
constexpr UINT SWP_FRAMECHANGED = 0x20u;
constexpr UINT SWP_SHOWWINDOW = 0x40u;
constexpr UINT SWP_HIDEWINDOW = 0x80u;
constexpr UINT RDW_INVALIDATE = 0x1u;
constexpr UINT RDW_INTERNALPAINT = 0x2u;
constexpr UINT RDW_ERASE = 0x4u;
constexpr UINT RDW_VALIDATE = 0x8u;
constexpr UINT RDW_ALLCHILDREN = 0x80u;
constexpr UINT RDW_UPDATENOW = 0x100u;
constexpr UINT RDW_ERASENOW = 0x200u;
constexpr UINT RDW_FRAME = 0x400u;

// Scroll bars of a window.
constexpr int SB_HORZ = 0;
// These three are selectors to compare, not bits to combine; SB_HORZ is 0.
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;

// Virtual key codes.
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;

// Mouse key state bits in wParam of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x1;
// These are masks, unlike the key codes above, and the numbers clash: VK_MBUTTON is 4, which as a
// mask would be MK_SHIFT.
constexpr WPARAM MK_RBUTTON = 0x2;
constexpr WPARAM MK_SHIFT = 0x4;
constexpr WPARAM MK_CONTROL = 0x8;
constexpr WPARAM MK_MBUTTON = 0x10;

// The id of labels in the scripts (-1).
constexpr UINT IDC_STATIC = 0xFFFFu;  // -1 in the scripts

// Control notification codes that the base layer does not list.
constexpr UINT BN_DBLCLK = 5;
// Zero, the same number as BN_CLICKED, so a notification code means something only together with
// the control that sent it.
constexpr UINT STN_CLICKED = 0;
constexpr UINT STN_DBLCLK = 1;
// The negative code wraps to a large unsigned value, here 0xFFFFFE6F with a 32-bit UINT. Compare
// it as UINT; widened to a signed 64-bit type it no longer equals -401.
constexpr UINT TVN_SELCHANGING = static_cast<UINT>(-401);
constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);
constexpr UINT TVN_ITEMEXPANDING = static_cast<UINT>(-405);
constexpr UINT TVN_ITEMEXPANDED = static_cast<UINT>(-406);
constexpr UINT TVN_KEYDOWN = static_cast<UINT>(-412);
constexpr UINT TVN_ITEMCHANGED = static_cast<UINT>(-418);  // also sent when a check box flips
constexpr UINT DTN_CLOSEUP = static_cast<UINT>(-753);
constexpr UINT DTN_DROPDOWN = static_cast<UINT>(-754);

// Tree view hit-test results.
constexpr UINT TVHT_NOWHERE = 0x1;
constexpr UINT TVHT_ONITEMICON = 0x2;
constexpr UINT TVHT_ONITEMLABEL = 0x4;
// A combination: icon 0x2 | label 0x4 | state icon 0x40. Hits on the indent, the expand button or
// the space to the right do not count as on the item.
constexpr UINT TVHT_ONITEM = 0x46;
constexpr UINT TVHT_ONITEMINDENT = 0x8;
constexpr UINT TVHT_ONITEMBUTTON = 0x10;
constexpr UINT TVHT_ONITEMRIGHT = 0x20;
constexpr UINT TVHT_ONITEMSTATEICON = 0x40;

// Date-time picker results.
constexpr DWORD GDT_VALID = 0;
// The valid result is zero, so compare with the constant instead of testing for nonzero, which
// would pick GDT_NONE.
constexpr DWORD GDT_NONE = 1;
// Bits that combine: 1 | 2 = 3 says that both limits of the range are set.
constexpr DWORD GDTR_MIN = 1;
constexpr DWORD GDTR_MAX = 2;
