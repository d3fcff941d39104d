// The packager's message-box style: import, font and colour, and the three drawings.
#include "libs/common/format_text.h"
#include "libs/dialogs/modal.h"
#include "libs/files/atomic_file.h"
#include "libs/platform/strings.h"
#include "libs/platform/win_types.h"
#include "parcelon/gif_decoder.h"
#include "parcelon/package_writer.h"
#include "parcelon/packager_options.h"
#include "parcelon/parcelon_strings.h"
#include "parcelon/parcelon_templates.h"
#include "parcelon/style_files.h"
#include "parcelon/ui/draw_area.h"
#include "parcelon/ui/packager_dlg.h"
#include "parcelon/ui/style_drawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

#include <algorithm>
#include <cstring>

namespace parcelon {
namespace {

// 64 shifted left by 20 is 67,108,864 bytes, or 64 MiB.
constexpr qint64 kMaxStyleBytes = qint64(64) << 20;

// Copies through a new file put in place at the end, so a failed copy leaves an old style
// file of that name as it was.
bool CopyStyleFile(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxStyleBytes) return false;
  const QByteArray bytes = in.readAll();
  return files::WriteFileAtomically(target, bytes.constData(), size_t(bytes.size())).has_value();
}

// An EMF is accepted by its extension alone, while a GIF must also pass the header check. Zero
// means that the file cannot serve as a style.
uint32_t ImportKind(const QString& path) {
  if (EndsWithNoCase(path, ".emf")) return kKindEmf;
  if (EndsWithNoCase(path, ".gif")) return CheckGifHeader(path) ? kKindGif : 0;
  return 0;
}

}  // namespace

void CPackagerDlg::ImportStyle() {
  dialogs::FileDialogRequest r;
  r.owner = this;
  r.title = platform::LoadString(IDS_IMPORT_TITLE);
  r.filter = platform::LoadString(IDS_FILTER_STYLE);
  r.initialPath = m_sharedFolder;
  r.flags = m_sharedFlags;
  const auto chosen = dialogs::Modal().FileDialog(r);
  if (!chosen) return;
  const QString source = chosen->path;
  if (ImportKind(source) == 0) {
    ShowMessage(common::FormatText(platform::LoadString(IDS_INVALID_STYLE), {source}), win::MB_OK);
    return;
  }
  const QString name = QFileInfo(source).fileName();
  // Into the user's own folder: the program's folder is not the user's to write once the
  // program is installed. A name the list already has (the user's or the program's) is
  // replaced for this user, so it is asked like an existing file.
  const QString target = UserStyleFolder() + name;
  auto* list = Item<QListWidget>(IDC_STYLE_LIST);
  if (QFileInfo::exists(target) || ListStyles(m_programFolder).contains(name)) {
    const QString question = common::FormatText(platform::LoadString(IDS_FILE_EXISTS), {name});
    if (ShowMessage(question, win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) return;
    // The list's own prefix search (case-insensitive, from the top) names the entry to drop.
    for (int row = 1; row < list->count(); ++row) {
      if (list->item(row)->text().startsWith(name, Qt::CaseInsensitive)) {
        {
          QSignalBlocker block(list);
          const bool wasCurrent = list->currentRow() == row;
          delete list->takeItem(row);
          if (wasCurrent) list->setCurrentRow(0);
        }
        OnStyleSelected();  // the chosen index may have moved with the removal
        break;
      }
    }
  }
  if (!QDir().mkpath(UserStyleFolder()) || !CopyStyleFile(source, target)) {
    ShowMessage(common::FormatText(platform::LoadString(IDS_STYLE_COPY_FAILED), {source, target}), win::MB_OK);
    return;
  }
  list->addItem(name);
  list->setCurrentRow(list->count() - 1);  // reports the selection change like a click
}

void CPackagerDlg::ChooseMessageFont() {
  dialogs::FontChoice font;
  font.faceName = QString::fromUtf8(m_font.lfFaceName, int(FaceNameLength(m_font)));
  font.height = m_font.lfHeight;
  font.weight = m_font.lfWeight;
  font.italic = m_font.lfItalic;
  font.underline = m_font.lfUnderline;
  font.strikeOut = m_font.lfStrikeOut;
  font.color = m_textColor;
  font.effects = true;  // the colour list: the message's text colour is chosen here
  font.minPointSize = 8;
  font.maxPointSize = 50;
  // A cancelled dialog changes nothing (the size description stays that of the font kept).
  if (dialogs::Modal().ChooseFont(this, font)) {
    const QByteArray face = font.faceName.toUtf8();
    SetFaceName(m_font, face.constData(), size_t(face.size()));
    m_font.lfHeight = font.height;
    m_font.lfWeight = font.weight;
    m_font.lfItalic = font.italic;
    m_font.lfUnderline = font.underline;
    m_font.lfStrikeOut = font.strikeOut;
    QScreen* s = QGuiApplication::primaryScreen();
    const int dpiY = s ? int(s->logicalDotsPerInchY()) : 96;
    m_pointSize = PointSizeOfHeight(font.height, dpiY);
    if (m_pointSize < 8 || m_pointSize > 50) {  // the dialog offers 8..50 points only
      m_pointSize = std::clamp(m_pointSize, 8, 50);
      m_font.lfHeight = -((m_pointSize * dpiY + 36) / 72);
    }
    m_textColor = font.color;
  }
  RedrawStyleAreas();
}

// Builds the state from the controls on every paint, so a newly typed size needs only an update()
// of the area. The size texts are passed on unparsed, and PreviewBoxSize derives the box from
// them.
void CPackagerDlg::PaintPreview(QPainter& painter, const QRect& rect) {
  StylePreviewState state;
  state.styleChosen = m_styleIndex != 0;
  state.stylePath = StylePath();
  state.boxSize = PreviewBoxSize(IsItemChecked(IDC_DEFAULT_SIZE), GetItemText(IDC_WIDTH), GetItemText(IDC_HEIGHT));
  DrawStylePreview(painter, rect, state, palette());
}

void CPackagerDlg::PaintFontText(QPainter& painter, const QRect& rect) {
  DrawFontDescription(painter, rect, m_styleIndex != 0,
                      QString::fromUtf8(m_font.lfFaceName, int(FaceNameLength(m_font))), m_pointSize, palette());
}

void CPackagerDlg::PaintSwatch(QPainter& painter, const QRect& rect) {
  DrawColourSwatch(painter, rect, m_styleIndex != 0, m_textColor, palette());
}

}  // namespace parcelon
