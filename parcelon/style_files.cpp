/*
 * Resolves message-box style names against two folders and computes the geometry of a style's
 * preview. Listing starts with the program's folder, while path lookup tries the user's first, so
 * a name found in both appears once but opens the user's file. For the preview, typed sizes become
 * a box, the box is fitted into an area, and a GIF's first frame is placed relative to a fitted
 * rectangle.
 */
#include "parcelon/style_files.h"

#include "parcelon/package_writer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace parcelon {

QStringList ListStyleFiles(const QString& folder) {
  QStringList names;
  const QStringList all = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
  for (const QString& name : all)
    if (StyleKindOfName(name) != 0) names << name;
  return names;
}

QString UserStyleFolder() {
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (data.isEmpty() || QDir::isRelativePath(data)) data = QDir::homePath() + QStringLiteral("/.local/share");
  return data + QStringLiteral("/parcelon/msgfiles/");
}

QStringList ListStyles(const QString& programFolder) {
  QStringList names = ListStyleFiles(StyleFolder(programFolder));
  for (const QString& name : ListStyleFiles(UserStyleFolder()))
    if (!names.contains(name)) names << name;
  return names;
}

QString StyleFilePath(const QString& programFolder, const QString& name) {
  const QString own = UserStyleFolder() + name;
  return QFileInfo::exists(own) ? own : StyleFolder(programFolder) + name;
}

QSize PreviewBoxSize(bool defaultSize, const QString& widthText, const QString& heightText) {
  if (defaultSize) return {1000, 1000};
  auto side = [](const QString& text) {
    // toInt clears ok for empty or non-integer text, so "abc" and "49" both give 1000, while " 300
    // " is trimmed and gives 300.
    bool ok = false;
    int v = text.trimmed().toInt(&ok);
    return ok && v >= 50 && v <= 1000 ? v : 1000;
  };
  return {side(widthText), side(heightText)};
}

QRect FitStyleRect(const QRect& area, QSize box) {
  if (box.width() <= 0 || box.height() <= 0) return {};
  const int m = std::min(area.width(), area.height());
  // The smaller side of the area bounds both dimensions: a 1000 × 500 box in a 200 × 120 area
  // scales by 0.12 to 120 × 60, placed 40 right and 30 down.
  const double scale = std::min(double(m) / box.width(), double(m) / box.height());
  const int w = int(std::lround(box.width() * scale));
  const int h = int(std::lround(box.height() * scale));
  return {area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2, w, h};
}

QRect GifFrameRect(const QRect& fitted, QSize screen, const QRect& frame) {
  if (frame.width() <= 0 || frame.height() <= 0) return {};
  const double sx = double(fitted.width()) / frame.width();
  const double sy = double(fitted.height()) / frame.height();
  int left = fitted.left(), top = fitted.top();
  // Only the axis with the larger scale is shifted; equal scales take the vertical branch. With sx
  // = 2, a fitted width of 100 and a screen 60 wide, the shift is int(-9.5) = -9.
  if (sx > sy) left += int((fitted.width() - sx * screen.width() + 1) * 0.5);
  else top += int((fitted.height() - sy * screen.height() + 1) * 0.5);
  return {int(std::lround(left + sx * frame.left())), int(std::lround(top + sy * frame.top())),
          int(std::lround(sx * frame.width())), int(std::lround(sy * frame.height()))};
}

QString FontDescription(const QString& faceName, int pointSize) {
  return QStringLiteral("[%1, %2]").arg(faceName).arg(pointSize);
}

}  // namespace parcelon
