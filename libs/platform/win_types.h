#pragma once
// The handful of Windows constants the editor's logic speaks in. Values are the classic ones,
// so message-box styles and answers read the same as in the program's own descriptions.
#include <cstdint>

namespace win {

// Message-box styles.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;
constexpr unsigned MB_DEFBUTTON2 = 0x100;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Common-dialog flags the programs pass (kept for the record; the Qt dialogs honour the
// ones that mean something here: overwrite prompt, file must exist).
constexpr unsigned OFN_READONLY = 0x1;
constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
constexpr unsigned OFN_HIDEREADONLY = 0x4;
constexpr unsigned OFN_NOCHANGEDIR = 0x8;
constexpr unsigned OFN_ENABLEHOOK = 0x20;
constexpr unsigned OFN_NOREADONLYRETURN = 0x8000;
constexpr unsigned OFN_PATHMUSTEXIST = 0x800;
constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;
constexpr unsigned OFN_SHAREAWARE = 0x4000;
constexpr unsigned OFN_NONETWORKBUTTON = 0x20000;
constexpr unsigned OFN_LONGNAMES = 0x200000;

// Notification codes of standard controls.
constexpr int BN_CLICKED = 0;
constexpr int EN_CHANGE = 0x300;
constexpr int EN_UPDATE = 0x400;
constexpr int EN_KILLFOCUS = 0x200;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_SELENDOK = 9;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;

}  // namespace win
