/*
 * Implements PageCanvas on a QPainter, turning logical tenths of a millimetre into device pixels
 * with one scale, where y runs downward as negative values. The constructor builds each role's
 * font and its device metrics once. Every drawing call first opens a pending page, so EndPage only
 * marks the page as done and the next drawing calls newPage.
 */
#include "printing/qt/QtPageCanvas.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <cmath>

#include "printing/qt/PrintFont.h"

namespace korvane {

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QFont QtPageCanvas::MakeFont(FontRole role, double pixelsPerUnit) {
    QFont font(PrintFontFamily());
    // The em size is the character height without internal leading.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(FontHeight(role) * pixelsPerUnit))));
    const bool title =
        role == FontRole::Title || role == FontRole::Subtitle || role == FontRole::Urkunde;
    font.setWeight(title ? QFont::Medium : QFont::Normal);
    font.setItalic(title);
    // With kerning off, a text's width is the sum of its characters' advances and does not depend
    // on neighbouring letters.
    font.setKerning(false);
    return font;
}

int QtPageCanvas::PrintableBottomOf(const QPagedPaintDevice& device) {
    // The printable height in pixels divided by pixels per tenth of a millimetre, negated because
    // y falls down the page: an area 287 mm high gives −2870.
    const double scale = device.logicalDpiY() / 254.0;
    return -static_cast<int>(std::lround(device.height() / scale));
}

QtPageCanvas::QtPageCanvas(QPainter& painter, QPagedPaintDevice& device)
    : painter_(painter), device_(device) {
    scale_ = device.logicalDpiX() / 254.0;
    const int width = static_cast<int>(std::lround(device.width() / scale_));
    // A4 with 5 mm margins has a printable width of 2000, so originX is (2100 − 2000) / 2 − 60 =
    // −10, and x = 0 falls 1 mm inside the printable area.
    originX_ = (2100 - width) / 2 - 60;
    bottom_ = PrintableBottomOf(device);
    for (int role = 0; role < kFontRoles; ++role)
        fonts_[static_cast<size_t>(role)] = MakeFont(static_cast<FontRole>(role), scale_);
    // Metrics are measured on the device and appended in role order, so metrics_[role] matches
    // fonts_[role].
    for (const QFont& font : fonts_) metrics_.emplace_back(font, &device_);
    painter_.setFont(fonts_[static_cast<size_t>(font_)]);
    painter_.setPen(Qt::black);
}

void QtPageCanvas::StartPageIfNeeded() {
    // A page is started by drawing into it, so the job leaves no empty page at its end.
    if (!pageEnded_) return;
    pageEnded_ = false;
    device_.newPage();
}

FontRole QtPageCanvas::SelectFont(FontRole role) {
    const FontRole previous = font_;
    font_ = role;
    painter_.setFont(fonts_[static_cast<size_t>(role)]);
    return previous;
}

void QtPageCanvas::Text(int x, int y, std::string_view text) {
    StartPageIfNeeded();
    // Text positions are the top of the text cell; QPainter draws on the baseline.
    const QFontMetricsF& metrics = metrics_[static_cast<size_t>(font_)];
    painter_.drawText(QPointF(DeviceX(x), DeviceY(y) + metrics.ascent()), ToQString(text));
}

int QtPageCanvas::TextWidth(std::string_view text) {
    return TextWidthIn(font_, text);
}

int QtPageCanvas::TextWidthIn(FontRole role, std::string_view text) {
    const QFontMetricsF& metrics = metrics_[static_cast<size_t>(role)];
    // The advance is in device pixels; dividing by the scale and rounding gives logical units.
    return static_cast<int>(std::lround(metrics.horizontalAdvance(ToQString(text)) / scale_));
}

void QtPageCanvas::DrawRule(int y) {
    StartPageIfNeeded();
    // A full-width bar from 4.0 to 4.3 mm below y.
    const QRectF bar(QPointF(DeviceX(0), DeviceY(y - 40)),
                     QPointF(DeviceX(kPageRight), DeviceY(y - 43)));
    painter_.fillRect(bar, Qt::black);
}

void QtPageCanvas::DrawLine(int x1, int y1, int x2, int y2, int width) {
    StartPageIfNeeded();
    QPen pen(Qt::black);
    pen.setWidthF(width * scale_);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Saving and restoring keeps this pen from replacing the black pen used for text.
    painter_.save();
    painter_.setPen(pen);
    painter_.drawLine(QPointF(DeviceX(x1), DeviceY(y1)), QPointF(DeviceX(x2), DeviceY(y2)));
    painter_.restore();
}

void QtPageCanvas::EndPage() {
    // The first page is open from construction; two EndPage calls in a row leave a blank page
    // between them.
    StartPageIfNeeded();  // an empty page still counts
    pageEnded_ = true;
}

}  // namespace korvane
