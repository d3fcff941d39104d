#pragma once
// Parcelon's string table: messages, captions and file-dialog filters by number.
// InstallParcelonStrings() makes platform::LoadString answer from it.
#include <QString>

namespace parcelon {

enum StringId {
  IDS_SELECT_SOUND = 1,
  IDS_SELECT_ANIMATION = 5,
  IDS_CAPTION_ACCESS = 8,
  IDS_CAPTION_NOT_EXIST = 12,
  IDS_OVERWRITE_DATA = 13,
  IDS_CAPTION_OVERWRITE = 14,
  IDS_FILTER_EXE = 18,
  IDS_FILTER_GIF = 19,
  IDS_FILTER_SOUND = 20,
  IDS_NO_EXE_NAME = 21,
  IDS_GIF_MISSING = 22,
  IDS_BAD_SOUND_TYPE = 23,
  IDS_BAD_GIF_TYPE = 24,
  IDS_BAD_EXE_TYPE = 25,
  IDS_SOUND_MISSING = 26,
  IDS_POSITIONS = 27,
  IDS_CAPTION_WARNING = 28,
  IDS_IMAGE_MISSING = 29,
  IDS_CAPTION_ERROR = 31,
  IDS_WRITE_FAILED = 32,
  IDS_CHDIR_FAILED = 33,
  IDS_NO_STYLE = 34,
  IDS_COPY_FAILED = 35,
  IDS_BYTES = 36,
  IDS_IMPORT_TITLE = 37,
  IDS_FILTER_STYLE = 38,
  IDS_CAPTION_PARCELON = 39,
  IDS_INVALID_STYLE = 40,
  IDS_FILE_EXISTS = 41,
  IDS_STYLE_COPY_FAILED = 42,
  IDS_INTEGER_RANGE = 43,
  IDS_CAPTION_EXPORT = 44,
  // Our own additions: refusals that protect the user's files.
  IDS_OLD_DATA_DAMAGED = 45,
  IDS_OUTPUT_IS_INPUT = 46,
  IDS_GIF_NOT_PACKABLE = 47,
  IDS_WINDOWS_TEMPLATE_MISSING = 48,
  IDS_LINUX_TEMPLATE_MISSING = 49,
};

void InstallParcelonStrings();
QString ParcelonString(int id, bool* found = nullptr);

}  // namespace parcelon
