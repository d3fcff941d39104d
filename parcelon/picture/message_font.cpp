#include "parcelon/picture/message_font.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>

namespace parcelon {
namespace {
constexpr int kDefaultPixels = 16;
constexpr int kMaxPixels = 500;
constexpr int kNormalWeight = 400;
}  // namespace

QString FaceNameOf(const LOGFONTA& font) {
  const QString face = QString::fromUtf8(font.lfFaceName, int(FaceNameLength(font)));
  return face.isEmpty() ? QStringLiteral("Arial") : face;
}

QFont FontFromLogFont(const LOGFONTA& logFont) {
  QFont font(FaceNameOf(logFont));
  const int64_t height = logFont.lfHeight;
  const int pixels = int(std::clamp<int64_t>(height == 0 ? kDefaultPixels : std::abs(height), 1, kMaxPixels));
  font.setPixelSize(pixels);
  if (height > 0) {
    // A cell height: shrink the em size until ascent plus descent is that height.
    const int cell = QFontMetrics(font).height();
    if (cell > pixels) font.setPixelSize(std::max(1, pixels * pixels / cell));
  }
  const int weight = logFont.lfWeight == 0 ? kNormalWeight : std::clamp(logFont.lfWeight, 1, 1000);
  font.setWeight(QFont::Weight(weight));
  font.setItalic(logFont.lfItalic != 0);
  font.setUnderline(logFont.lfUnderline != 0);
  font.setStrikeOut(logFont.lfStrikeOut != 0);
  return font;
}

QColor ColorOfColorref(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

}  // namespace parcelon
