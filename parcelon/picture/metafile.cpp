#include "parcelon/picture/metafile.h"

#include <QPainter>
#include <QSvgRenderer>

#include <emf2svg.h>
#include <cstdlib>
#include <cstring>

namespace parcelon {
namespace {

// The header record the converter relies on: type 1, at least the 88 bytes of the classic
// header, the " EMF" signature, and a total size that the bytes really have.
bool LooksLikeMetafile(const QByteArray& emf) {
  auto word = [&](int at) {
    uint32_t v;
    std::memcpy(&v, emf.constData() + at, 4);
    return v;
  };
  return emf.size() >= 88 && word(0) == 1 && word(4) >= 88 && word(4) <= uint32_t(emf.size()) &&
         word(40) == 0x464D4520u && word(48) <= uint32_t(emf.size());
}

}  // namespace

bool DrawEnhancedMetafile(QPainter& painter, const QRect& rect, const QByteArray& emf) {
  if (!LooksLikeMetafile(emf)) return false;
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("svg");
  options.svgDelimiter = true;
  options.emfplus = true;
  options.imgWidth = rect.width();
  options.imgHeight = rect.height();
  QByteArray input = emf;  // the converter takes a writable buffer
  char* svg = nullptr;
  size_t svgLength = 0;
  const int ok = emf2svg(input.data(), size_t(input.size()), &svg, &svgLength, &options);
  QByteArray document = ok && svg ? QByteArray(svg, qsizetype(svgLength)) : QByteArray();
  std::free(svg);
  if (document.isEmpty()) return false;
  QSvgRenderer renderer(document);
  if (!renderer.isValid()) return false;
  renderer.render(&painter, QRectF(rect));
  return true;
}

}  // namespace parcelon
