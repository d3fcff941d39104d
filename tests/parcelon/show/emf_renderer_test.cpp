// Our metafile player against the packager's preview drawing (libemf2svg and Qt SVG) of the
// same files: the shipped styles at their own and at a scaled size, and small pictures made
// by our writer, one record kind each. The bound is a mean difference over every channel of
// every pixel: antialiasing and curve flattening differ a little, a wrong record a lot.
// Where the reference departs from what the metafile says, ours follows the metafile and the
// row's bound allows for it: the reference draws every pen about one pixel wide whatever its
// width and scale, takes a rounded rectangle's corner sizes for radii, and smooths
// stretched bitmaps.
#include "parcelon/show/emf_renderer.h"
#include "parcelon/picture/metafile.h"
#include "parcelon/tools/emf_writer.h"
#include "parcelon/tools/program_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace parcelon;
using parcelon::show::RasterImage;

namespace {

std::span<const uint8_t> Bytes(const QByteArray& b) {
  return {reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())};
}

QImage Reference(const QByteArray& emf, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  EXPECT_TRUE(DrawEnhancedMetafile(p, QRect(QPoint(0, 0), size), emf));
  return image;
}

QImage Ours(const QByteArray& emf, QSize size, show::EmfReport* report = nullptr) {
  RasterImage image(size.width(), size.height());
  const show::EmfReport r = show::RenderEmf(image, image.Rect(), Bytes(emf));
  if (report) *report = r;
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) out.setPixel(x, y, image.Pixel(x, y));
  return out;
}

// Mean absolute difference of all channels, in percent of full scale.
double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qAlpha(p) - qAlpha(q)) + std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  return 100.0 * sum / (4.0 * 255.0 * a.width() * a.height());
}

void Compare(const char* name, const QByteArray& emf, QSize size, double bound) {
  SCOPED_TRACE(name);
  show::EmfReport report;
  const QImage ours = Ours(emf, size, &report);
  const QImage reference = Reference(emf, size);
  EXPECT_TRUE(report.valid);
  EXPECT_EQ(report.skipped, 0);
  const double difference = MeanDifference(ours, reference);
  EXPECT_LT(difference, bound) << size.width() << " x " << size.height();
  if (const char* dir = std::getenv("PARCELON_EMF_DUMP")) {
    ours.save(QString("%1/%2-%3-ours.png").arg(dir, name).arg(size.width()));
    reference.save(QString("%1/%2-%3-reference.png").arg(dir, name).arg(size.width()));
  }
}

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16); }

QByteArray Picture(const std::function<void(CEmfWriter&)>& draw) {
  CEmfWriter emf(100, 80);
  draw(emf);
  return emf.Finish();
}

}  // namespace

TEST(EmfRenderer, ShippedStylesMatchThePreviewDrawing) {
  const std::tuple<const char*, QByteArray, QSize, double> rows[] = {
      // Both have 2-unit pens (drawn thinner by the reference); the scroll's rounded body too.
      {"scroll", MakeScrollStyleEmf(), {200, 140}, 2.5},
      {"scroll", MakeScrollStyleEmf(), {300, 200}, 2.5},
      {"cloud", MakeCloudStyleEmf(), {200, 150}, 2.5},
      {"cloud", MakeCloudStyleEmf(), {500, 260}, 2.5},
  };
  for (const auto& [name, emf, size, bound] : rows) Compare(name, emf, size, bound);
}

TEST(EmfRenderer, EachRecordKindMatchesThePreviewDrawing) {
  const std::vector<QPoint> zigzag = {{10, 70}, {30, 10}, {50, 70}, {70, 10}, {90, 70}};
  const std::vector<uint32_t> cells = {0x2060C0, 0xF0D020, 0xC02020, 0x20A040, 0xFFFFFF, 0x000000};  // 3 × 2
  const std::tuple<const char*, QByteArray, double> rows[] = {
      {"rectangle", Picture([](CEmfWriter& e) {
         e.SetPen(Rgb(0, 0, 0), 1);
         e.SetBrush(Rgb(200, 30, 30));
         e.Rectangle({10, 10, 80, 60});
       }),
       1.5},
      {"thick pen", Picture([](CEmfWriter& e) {
         e.SetPen(Rgb(0, 90, 0), 6);
         e.NullBrush();
         e.Rectangle({15, 15, 70, 50});
       }),
       6.0},
      {"round rect", Picture([](CEmfWriter& e) {
         e.SetPen(Rgb(0, 0, 120), 1);
         e.SetBrush(Rgb(250, 220, 120));
         e.RoundRect({5, 5, 90, 70}, 30, 20);
       }),
       5.0},
      {"ellipse", Picture([](CEmfWriter& e) {
         e.NullPen();
         e.SetBrush(Rgb(20, 120, 200));
         e.Ellipse({10, 5, 80, 70});
       }),
       2.0},
      {"polygon", Picture([&](CEmfWriter& e) {
         e.SetPen(Rgb(90, 0, 90), 1);
         e.SetBrush(Rgb(120, 200, 90));
         e.Polygon(zigzag);
       }),
       2.0},
      {"polyline", Picture([&](CEmfWriter& e) {
         e.SetPen(Rgb(200, 0, 0), 3);
         e.Polyline(zigzag);
       }),
       3.5},
      {"bezier", Picture([](CEmfWriter& e) {
         e.SetPen(Rgb(0, 0, 0), 2);
         e.PolyBezier({{5, 70}, {30, -20}, {70, 100}, {95, 10}});
       }),
       2.0},
      {"path fill", Picture([&](CEmfWriter& e) {
         e.SetBrush(Rgb(230, 120, 0));
         e.Path(zigzag, true, CEmfWriter::PathUse::Fill);
       }),
       1.5},
      {"path stroke", Picture([&](CEmfWriter& e) {
         e.SetPen(Rgb(0, 0, 200), 2);
         e.Path(zigzag, false, CEmfWriter::PathUse::Stroke);
       }),
       3.0},
      {"path both", Picture([&](CEmfWriter& e) {
         e.SetPen(Rgb(0, 0, 0), 2);
         e.SetBrush(Rgb(150, 150, 250));
         e.Path(zigzag, true, CEmfWriter::PathUse::StrokeAndFill);
       }),
       3.0},
      {"world transform", Picture([](CEmfWriter& e) {
         e.NullPen();
         e.SetBrush(Rgb(0, 150, 150));
         e.SetWorldTransform(0.8f, 0.3f, -0.3f, 0.8f, 30, 5);
         e.Rectangle({0, 0, 50, 40});
       }),
       2.0},
      {"text", Picture([](CEmfWriter& e) {
         e.Text({8, 20}, QStringLiteral("Привет, Text"), -20, 400, Rgb(0, 0, 160));
       }),
       3.0},
      {"bitmap", Picture([&](CEmfWriter& e) {
         e.StretchBitmap({10, 10, 60, 40}, 3, 2, cells);
       }),
       4.0},
  };
  for (const auto& [name, emf, bound] : rows) {
    Compare(name, emf, {100, 80}, bound);
    Compare(name, emf, {230, 170}, bound);
  }
}

// The reference keeps a world transform past RestoreDC; the metafile's meaning is that the
// saved state comes back, so this is checked on ours alone.
TEST(EmfRenderer, RestoreBringsBackTheSavedTransformAndObjects) {
  const QByteArray restored = Picture([](CEmfWriter& e) {
    e.SetBrush(Rgb(200, 0, 100));
    e.SaveDC();
    e.SetWorldTransform(0.8f, 0.3f, -0.3f, 0.8f, 30, 5);
    e.SetBrush(Rgb(0, 150, 150));
    e.RestoreDC();
    e.Rectangle({60, 50, 90, 75});
  });
  const QByteArray plain = Picture([](CEmfWriter& e) {
    e.SetBrush(Rgb(200, 0, 100));
    e.Rectangle({60, 50, 90, 75});
  });
  EXPECT_EQ(MeanDifference(Ours(restored, {100, 80}), Ours(plain, {100, 80})), 0.0);
  EXPECT_GT(MeanDifference(Ours(restored, {100, 80}), Ours(Picture([](CEmfWriter&) {}), {100, 80})), 1.0);
}

TEST(EmfRenderer, DamagedAndUnknownInputIsReportedNotDrawn) {
  const QByteArray good = MakeScrollStyleEmf();
  QByteArray unknown = good;
  // A record of an unknown kind (type 200, 12 bytes) in front of the end record.
  const QByteArray odd = QByteArray::fromHex("c80000000c00000000000000");
  unknown.insert(unknown.size() - 20, odd);
  QByteArray badSignature = good;
  badSignature[40] = 'X';
  struct Row {
    const char* name;
    QByteArray bytes;
    bool valid, cutShort;
    int skipped;
  };
  const Row rows[] = {
      {"unknown record", unknown, true, false, 1},
      {"cut in a record", good.left(good.size() - 30), true, true, 0},
      {"wrong signature", badSignature, false, false, 0},
      {"not a metafile", QByteArray("hello, this is not a picture at all, not even close to one."), false, false, 0},
      {"empty", QByteArray(), false, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RasterImage image(50, 40);
    const show::EmfReport r = show::RenderEmf(image, image.Rect(), Bytes(row.bytes));
    EXPECT_EQ(r.valid, row.valid);
    EXPECT_EQ(r.cutShort, row.cutShort);
    EXPECT_EQ(r.skipped, row.skipped);
  }
  // The unknown record changes nothing of the picture.
  EXPECT_EQ(MeanDifference(Ours(unknown, {200, 140}), Ours(good, {200, 140})), 0.0);
}
