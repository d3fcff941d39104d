#include "parcelon/parcelon_strings.h"

#include "libs/platform/strings.h"

#include <map>

namespace parcelon {
namespace {

const std::map<int, const char*>& Table() {
  static const std::map<int, const char*> table = {
      {IDS_SELECT_SOUND, "Select sound file"},
      {IDS_SELECT_ANIMATION, "Select animation file"},
      {IDS_CAPTION_ACCESS, "Error accessing the file."},
      {IDS_CAPTION_NOT_EXIST, "File does not exist."},
      {IDS_OVERWRITE_DATA,
       "The executable file you have selected includes a sound file (.mid or .wav), an animation file (.gif) "
       "or some other data. Do you want to overwrite this information?"},
      {IDS_CAPTION_OVERWRITE, "Overwrite the file?"},
      {IDS_FILTER_EXE, "Executable files (*.exe)|*.exe|"},
      {IDS_FILTER_GIF, "Animation files (*.gif)|*.gif|"},
      {IDS_FILTER_SOUND, "Sound files (*.mid;*.wav)|*.mid;*.wav|"},
      {IDS_NO_EXE_NAME, "Please input the executable file name."},
      {IDS_GIF_MISSING, "The GIF file does not exist."},
      {IDS_BAD_SOUND_TYPE, "This is an invalid file type."},
      {IDS_BAD_GIF_TYPE, "This is an invalid GIF type."},
      {IDS_BAD_EXE_TYPE, "This is an invalid executable file type."},
      {IDS_SOUND_MISSING, "The sound file does not exist."},
      {IDS_POSITIONS, "Случайно@Центр@Сева сверху@Слева@Снизу слева@Сверху@Снизу@Сверху справа@Справа@Снизу справа@"},
      {IDS_CAPTION_WARNING, "Warning"},
      {IDS_IMAGE_MISSING, "The image file doesn't exist."},
      {IDS_CAPTION_ERROR, "Error"},
      {IDS_WRITE_FAILED, "Error writing the executable file."},
      {IDS_CHDIR_FAILED, "Cannot change the directory."},
      {IDS_NO_STYLE, "(None)"},
      {IDS_COPY_FAILED, "Copy file error"},
      {IDS_BYTES, " Bytes"},
      {IDS_IMPORT_TITLE, "Import message box style"},
      {IDS_FILTER_STYLE, "Enhanced Meta File (*.emf)|*.emf|Animation Files (*.gif)|*.gif|"},
      {IDS_CAPTION_PARCELON, "Parcelon"},
      {IDS_INVALID_STYLE, "Invalid message file : %s !"},
      {IDS_FILE_EXISTS, "The file %s already exists. Do you want to overwrite it?"},
      {IDS_STYLE_COPY_FAILED, "Failed to copy file.\nSource File : %s\nDestination File : %s"},
      {IDS_INTEGER_RANGE, "Please input an integer between %d and %d !"},
      {IDS_CAPTION_EXPORT, "Export Parcelon"},
      {IDS_OLD_DATA_DAMAGED,
       "The player template carries appended data whose recorded sizes do not fit the file. "
       "Nothing was changed."},
      {IDS_OUTPUT_IS_INPUT, "The output file cannot be one of the files that go into it:\n%s"},
      {IDS_GIF_NOT_PACKABLE, "Анимацию %s нельзя упаковать:\n%s."},
      {IDS_WINDOWS_TEMPLATE_MISSING,
       "The Windows player is missing, so a package for Windows cannot be built:\n%s\n"
       "Build Parcelon with the mingw-w64 cross compiler, or choose Linux."},
      {IDS_LINUX_TEMPLATE_MISSING, "The Linux player is missing, so a package for Linux cannot be built:\n%s"},
  };
  return table;
}

QString Lookup(int id, bool* found) { return ParcelonString(id, found); }

}  // namespace

// An unknown number gives a null QString. `found` tells that case apart from a known text that is
// empty, and may be null when the caller does not care.
QString ParcelonString(int id, bool* found) {
  auto it = Table().find(id);
  if (found) *found = it != Table().end();
  return it == Table().end() ? QString() : QString::fromUtf8(it->second);
}

void InstallParcelonStrings() { platform::SetStringLookup(&Lookup); }

}  // namespace parcelon
