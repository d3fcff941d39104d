#include "parcelon/parcelon_templates.h"

namespace parcelon {

using dialogs::ControlKind;

const dialogs::DialogTemplate& PackagerTemplate() {
  static const dialogs::DialogTemplate t{
      101,
      "Parcelon",
      360,
      250,
      false,
      {
          {1040, ControlKind::Label, "Выберите &GIF файл:", 7, 7, 150, 8},
          {IDC_GIF_EDIT, ControlKind::Edit, nullptr, 7, 17, 172, 12},
          {IDC_GIF_BROWSE, ControlKind::PushButton, "...", 182, 17, 16, 12},
          {1041, ControlKind::Label, "Выберите файл звука:", 7, 33, 150, 8},
          {IDC_SOUND_EDIT, ControlKind::Edit, nullptr, 7, 43, 172, 12},
          {IDC_SOUND_BROWSE, ControlKind::PushButton, "...", 182, 43, 16, 12},
          {1042, ControlKind::Label, "Получаемый файл:", 7, 59, 150, 8},
          {IDC_OUTPUT_EDIT, ControlKind::Edit, nullptr, 7, 69, 172, 12},
          {IDC_OUTPUT_BROWSE, ControlKind::PushButton, "...", 182, 69, 16, 12},
          {IDC_LOOP_FOREVER, ControlKind::AutoRadio, "Бесконечный цикл", 7, 88, 100, 10},
          {IDC_LOOP_COUNT_RADIO, ControlKind::AutoRadio, "Циклить", 7, 102, 48, 10},
          {IDC_LOOP_COUNT, ControlKind::Edit, nullptr, 58, 101, 40, 12},
          {1048, ControlKind::Label, "(0..65535)", 102, 103, 50, 8},
          {IDC_URL_CHECK, ControlKind::CheckBox, "Перейти по &URL", 7, 119, 100, 10},
          {IDC_URL, ControlKind::Edit, nullptr, 7, 131, 191, 12},
          {IDC_CENTRE, ControlKind::CheckBox, "Изображение в центре экрана", 7, 149, 191, 10},
          {1043, ControlKind::Label, "Позиция первого кадра:", 7, 165, 104, 8},
          {IDC_FIRST_POSITION, ControlKind::DropList, nullptr, 112, 163, 86, 12},
          {1044, ControlKind::Label, "Конечный кадр:", 7, 181, 104, 8},
          {IDC_LAST_POSITION, ControlKind::DropList, nullptr, 112, 179, 86, 12},
          {1045, ControlKind::Label, "Размер файла:", 7, 199, 70, 8},
          {IDC_SIZE_LABEL, ControlKind::Label, nullptr, 78, 199, 120, 8},
          {1047, ControlKind::Label, "Стиль диалога:", 207, 7, 100, 8},
          {IDC_STYLE_LIST, ControlKind::ListBox, nullptr, 207, 17, 80, 72},
          {IDC_PREVIEW, ControlKind::Frame, "       Предосмотр", 291, 17, 62, 72},
          {IDC_IMPORT, ControlKind::PushButton, "Импорт стиля", 207, 93, 80, 14},
          {IDC_FONT, ControlKind::PushButton, "Шрифт", 291, 93, 62, 14},
          {IDC_FONT_TEXT, ControlKind::Frame, nullptr, 207, 112, 122, 11},
          {IDC_SWATCH, ControlKind::Frame, nullptr, 333, 112, 20, 11},
          {1046, ControlKind::Label, "Сообщение:", 207, 127, 100, 8},
          {IDC_MESSAGE, ControlKind::MultiLineEdit, nullptr, 207, 137, 146, 38},
          {IDC_DEFAULT_SIZE, ControlKind::AutoRadio, "Размер по умолчанию", 207, 179, 146, 10},
          {IDC_MANUAL_SIZE, ControlKind::AutoRadio, "В ручную", 207, 192, 56, 10},
          {IDC_PIXELS_LABEL, ControlKind::Label, "в пикселях", 266, 193, 87, 8},
          {IDC_WIDTH, ControlKind::Edit, nullptr, 207, 205, 32, 12},
          {IDC_X_LABEL, ControlKind::Label, "X", 242, 207, 8, 8},
          {IDC_HEIGHT, ControlKind::Edit, nullptr, 251, 205, 32, 12},
          {IDC_SIZE_RANGE_LABEL, ControlKind::Label, "(50..1000)", 287, 207, 66, 8},
          {1, ControlKind::DefPushButton, "OK", 173, 229, 58, 14},
          {2, ControlKind::PushButton, "Отмена", 234, 229, 58, 14},
          {IDC_HELP, ControlKind::PushButton, "Помощь", 295, 229, 58, 14},
          // Our own addition, in the room left of the buttons: the player the package starts with.
          {IDC_TARGET_LABEL, ControlKind::Label, "Для системы:", 7, 215, 52, 8},
          {IDC_TARGET_WINDOWS, ControlKind::AutoRadio, "Windows", 60, 214, 50, 10},
          {IDC_TARGET_LINUX, ControlKind::AutoRadio, "Linux", 112, 214, 50, 10},
      }};
  return t;
}

const dialogs::DialogTemplate& ReadyTemplate() {
  static const dialogs::DialogTemplate t{
      113,
      "Анимация",
      200,
      62,
      false,
      {
          {-1, ControlKind::Label, "Ваша анимационная программа готова! Вы можете послать её по e-mail другу!", 10, 8,
           180, 24},
          {1, ControlKind::DefPushButton, "OK", 38, 40, 58, 14},
          {IDC_SHOW, ControlKind::PushButton, "Показать", 104, 40, 58, 14},
      }};
  return t;
}

}  // namespace parcelon
