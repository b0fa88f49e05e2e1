// One drawing routine, two devices: the same DeviceContext calls make a PNG
// on the raster surface and a two-page PDF on the PDF printer.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/device/device_context.h"
#include "platform/device/picture.h"
#include "platform/qt/qt_device_context.h"
#include "platform/qt/qt_printers.h"

namespace platform {
namespace {

// Draws a sheet in units of `u` device pixels (one unit is 1/96 inch).
void DrawSheet(DeviceContext& dc, int u, const std::u16string& title) {
  auto s = [u](int v) { return v * u; };
  dc.SelectFont(Font{-s(16), 700, false, false, false, 0, u"Arial"});
  dc.SetTextColor(kBlack);
  dc.SetBackColor(Rgb(255, 255, 200));
  Rect box{s(10), s(10), s(300), s(40)};
  dc.TextOut(s(14), s(16), title, kTextOutOpaque | kTextOutClipped, box);
  dc.FrameRect(box, Brush::Solid(kBlack));

  dc.SelectFont(Font{-s(12), 400, false, false, false, 0, u"Times New Roman"});
  dc.SetBackMode(BackgroundMode::Transparent);
  Rect para{s(10), s(50), s(200), s(150)};
  dc.DrawText(u"A paragraph of words that wraps inside its box.", para,
              kDtWordBreak | kDtCenter | kDtNoPrefix);

  dc.SelectPen(Pen::Solid(u, Rgb(0, 0, 255)));
  dc.MoveTo(s(10), s(160));
  dc.LineTo(s(300), s(160));
  dc.SelectPen(Pen{PenStyle::Dash, 1, kBlack});
  dc.MoveTo(s(10), s(170));
  dc.LineTo(s(300), s(200));

  dc.SetBackMode(BackgroundMode::Opaque);
  dc.SetBackColor(kWhite);
  dc.SelectPen(Pen::Solid(u, kBlack));
  dc.SelectBrush(Brush::Hatched(HatchStyle::DiagonalCross, Rgb(200, 0, 0)));
  dc.Ellipse(Rect{s(10), s(210), s(90), s(260)});
  dc.SelectBrush(Brush::Solid(Rgb(0, 160, 0)));
  dc.RoundRect(Rect{s(100), s(210), s(180), s(260)}, s(8), s(8));
  dc.SelectPen(Pen::NullPen());
  dc.Rectangle(Rect{s(190), s(210), s(260), s(260)});

  auto pic = Picture::Make(4, 4, 0xFF000080);  // ARGB navy
  pic->set_pixel(0, 0, 0xFFFFFF00);
  dc.StretchBlt(Rect{s(270), s(210), s(310), s(250)}, *pic, Rect{0, 0, 4, 4});
}

TEST(SameDrawingTest, DrawsOntoAPngAndAMultiPagePdf) {
  QTemporaryDir dir;
  const QString png = dir.filePath("sheet.png");
  const QString pdf = dir.filePath("sheets.pdf");

  qt::RasterDeviceContext raster(320, 280);
  DrawSheet(raster, 1, u"Raster sheet");
  ASSERT_TRUE(raster.SavePng(png.toStdU16String()));
  const QImage image(png);
  ASSERT_EQ(image.width(), 320);
  EXPECT_EQ(image.pixelColor(150, 160), QColor(0, 0, 255));    // the blue rule
  EXPECT_EQ(image.pixelColor(140, 235), QColor(0, 160, 0));    // the rounded box
  EXPECT_EQ(image.pixelColor(200, 220), QColor(0, 160, 0));    // the null-pen box
  EXPECT_EQ(image.pixelColor(300, 240), QColor(0, 0, 128));    // the picture
  EXPECT_EQ(image.pixelColor(11, 11), QColor(255, 255, 200));  // the title's opaque box
  EXPECT_EQ(image.pixelColor(10, 10), QColor(0, 0, 0));        // its frame

  auto printer = qt::MakePdfPrinter(pdf.toStdU16String());
  auto dc = printer->Dc();
  ASSERT_TRUE(dc);
  const int u = (*dc)->PixelsPerInchX() / 96;
  DrawSheet(**dc, u, u"Paper sheet one");
  ASSERT_TRUE(printer->NewPage());
  DrawSheet(**printer->Dc(), u, u"Paper sheet two");
  ASSERT_TRUE(printer->EndDoc());

  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext missing";
  QProcess info;
  info.start("pdfinfo", {pdf});
  info.waitForFinished(30000);
  const QString pages = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(pages.contains(QRegularExpression("Pages:\\s+2\\b"))) << pages.toStdString();
  QProcess text;
  text.start("pdftotext", {pdf, "-"});
  text.waitForFinished(30000);
  const QString out = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(out.contains("Paper sheet one")) << out.toStdString();
  EXPECT_TRUE(out.contains("Paper sheet two")) << out.toStdString();
  EXPECT_TRUE(out.contains("paragraph")) << out.toStdString();
}

}  // namespace
}  // namespace platform
