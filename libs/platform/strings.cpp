/*
 * Passes string lookups to the installed function; without one, or when it reports no match, the
 * result is empty.
 */
#include "libs/platform/strings.h"

namespace platform {
namespace {
StringLookup g_lookup = nullptr;
}

void SetStringLookup(StringLookup lookup) { g_lookup = lookup; }

QString LoadString(int id, bool* found) {
  bool ok = false;
  QString text = g_lookup ? g_lookup(id, &ok) : QString();
  if (found) *found = ok;
  return ok ? text : QString();
}

}  // namespace platform
