#pragma once
// Message-box styles: the files of the "msgfiles" folders and the geometry of their preview.
// Styles come from two folders: the program's own (shipped with it, read-only once
// installed) and the user's, where "Импорт стиля" puts new ones.
#include <QRect>
#include <QString>
#include <QStringList>

namespace parcelon {

// Names (with extension) of the style files in `folder`, in the order the file system lists
// them; files whose kind is 0 (neither ".emf" nor ".gif") are left out.
QStringList ListStyleFiles(const QString& folder);

// The user's style folder, with a trailing separator: $XDG_DATA_HOME/parcelon/msgfiles/,
// ~/.local/share/parcelon/msgfiles/ when XDG_DATA_HOME is unset or not an absolute path.
QString UserStyleFolder();

// The style list after "(None)": the program's styles, then the user's styles whose names
// the program's folder does not have.
QStringList ListStyles(const QString& programFolder);

// The file of a style name: the user's copy when there is one (an import of a name the
// program ships replaces it for that user), else the program's.
QString StyleFilePath(const QString& programFolder, const QString& name);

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
