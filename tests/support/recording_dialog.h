#pragma once
// A host dialog for custom controls that records every (id, code) its children report.
#include "libs/dialogs/ui/dialog_base.h"

#include <utility>
#include <vector>

namespace testcontrols {

class RecordingDialog : public dialogs::CDialogBase {
 public:
  explicit RecordingDialog(const dialogs::DialogTemplate& t) : dialogs::CDialogBase(t) {}
  bool OnCommand(int id, int code) override {
    commands.emplace_back(id, code);
    return true;
  }
  int CountOf(int id, int code) const {
    int n = 0;
    for (const auto& c : commands) n += c.first == id && c.second == code;
    return n;
  }
  std::vector<std::pair<int, int>> commands;
};

}  // namespace testcontrols
