#pragma once
// A small field showing one entry of the working palette. It works as a toggle: pressing it
// starts the pick mode in which the next index chosen becomes this swatch's index; it tells
// its dialog with notification 1 (pressed) and 0 (released).
#include "libs/imaging/cpalette.h"

#include <QWidget>

class CIndexSwatch : public QWidget {
  Q_OBJECT
 public:
  explicit CIndexSwatch(QWidget* parent = nullptr);

  // count 0 with a palette: the palette's own number of entries.
  void SetPalette(const platform::CPalette* palette, int count);
  void SetIndex(int index) { m_index = index; }
  int GetIndex() const { return m_index; }
  // 0x00BBGGRR of the entry shown, or -1 when there is none.
  int64_t GetColor() const;
  void Show(bool on);
  bool IsShown() const { return m_shown; }
  bool IsPressed() const { return m_pressed; }
  void SetPressed(bool pressed);
  // Keeps the colour: after a palette change the swatch moves to the nearest entry.
  int FollowPalette(const platform::CPalette* palette, int count);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  const platform::CPalette* m_palette = nullptr;  // not owned
  int m_count = 0;
  int m_index = -1;  // -1: none
  bool m_pressed = false;
  bool m_shown = false;
};
