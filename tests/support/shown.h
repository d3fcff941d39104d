#pragma once
// The engine hands failures back as values and the windows show them with ShowMessages; a
// test that checks the box a user sees passes the outcome through the same call.
#include "quillet/base/messages.h"

namespace testsupport {

inline bool Shown(const base::Outcome& outcome) {
  base::ShowMessages(nullptr, outcome);
  return outcome.ok;
}

}  // namespace testsupport
