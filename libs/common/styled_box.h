#pragma once
// The shared library's styled message box: one box with the main text, an optional second
// line and, on request, the codes that locate the failure.
#include <QString>

class QWidget;

namespace common {

struct ErrorBoxRecord {
  QWidget* owner = nullptr;
  QString caption;
  unsigned style = 0;  // MB_* flags (the high bit marks the record kind and is ignored here)
  QString mainText;
  int reserved = 0;
  int id = 0;  // message number of the main text
  int module = 0;
  int location = 0;
  int detail = 0;
  bool showCodes = false;
  QString secondText;  // empty for none
};

// Shows the record and returns the button pressed, or 0 when it cannot show it (no owner).
int c32ShowMb(const ErrorBoxRecord& record);

}  // namespace common
