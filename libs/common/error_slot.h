#pragma once
// The common library's error slot: deep code records what failed, the command that called
// it shows one summary. One slot per process; the last record wins.
#include <QString>

namespace common {

struct DllErrorInfo {
  QString text;
  int id = 0;
  int flag = 0;
  int module = 0;
  int location = 0;
  int detail = 0;
  bool set = false;
};

void c32SetDLLErrInfo(const QString& text, int id, int flag, int module, int location, int detail);
const DllErrorInfo& c32GetDLLErrInfo();
void c32ClearDLLErrInfo();

}  // namespace common
