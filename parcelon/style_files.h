#pragma once
// Message-box styles: the files of the "msgfiles" folder and the geometry of their preview.
#include <QRect>
#include <QString>
#include <QStringList>

namespace parcelon {

// Names (with extension) of the style files in `folder`, in the order the file system lists
// them; files whose kind is 0 (neither ".emf" nor ".gif") are left out.
QStringList ListStyleFiles(const QString& folder);

// The message box's size for the preview: 1000 × 1000 with the default size, else the typed
// width and height, each one that is not a number in 50..1000 counting as 1000.
QSize PreviewBoxSize(bool defaultSize, const QString& widthText, const QString& heightText);

// The box fitted into `area`: scaled so its larger side fills the area's smaller side,
// rounded to whole pixels and centred (integer halves).
QRect FitStyleRect(const QRect& area, QSize box);

// Where the first frame of a GIF style lands inside the fitted rectangle: scaled by
// fitted/frame size, shifted to centre the logical screen along the axis with room to
// spare, offset by the frame's position.
QRect GifFrameRect(const QRect& fitted, QSize screen, const QRect& frame);

// "[Arial, 14]"
QString FontDescription(const QString& faceName, int pointSize);

}  // namespace parcelon
