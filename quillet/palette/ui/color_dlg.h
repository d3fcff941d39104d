#pragma once
// The colour chooser of the palette commands (Replace, the colour swatch, Gradient's ends).
// It runs through the modal seam: the system's colour dialog in the program, scripted answers
// in tests.
#include <cstdint>

class QWidget;

// Chooser flags as callers pass them; the Qt dialog always opens full and starts from the
// initial colour, so they only say what the caller asked for.
constexpr unsigned CC_RGBINIT = 0x1;
constexpr unsigned CC_FULLOPEN = 0x2;

class CColorDlg {
 public:
  CColorDlg(uint32_t initial, unsigned flags, QWidget* owner) : m_color(initial), m_flags(flags), m_owner(owner) {}
  // win::IDOK with the chosen colour, or win::IDCANCEL.
  int DoModal();
  uint32_t GetColor() const { return m_color; }  // 0x00BBGGRR
  unsigned Flags() const { return m_flags; }

 private:
  uint32_t m_color;
  unsigned m_flags;
  QWidget* m_owner;
};
