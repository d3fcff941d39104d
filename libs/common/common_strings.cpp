/*
 * Maps each known message number to its English text; for an unknown number it returns false and
 * leaves the caller's string as it was.
 */
#include "libs/common/common_strings.h"

namespace common {

bool c32GetString(int id, QString& text) {
  switch (id) {
    case kStrOutOfMemory: text = QStringLiteral("There is not enough memory to complete this operation."); return true;
    case kStrCannotCreate: text = QStringLiteral("The file could not be created."); return true;
    case kStrCannotRead: text = QStringLiteral("The file could not be read."); return true;
    case kStrCannotWrite: text = QStringLiteral("The file could not be written (the disk may be full)."); return true;
    default: return false;
  }
}

}  // namespace common
