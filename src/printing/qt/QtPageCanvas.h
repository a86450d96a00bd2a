#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <array>
#include <vector>

#include "printing/PageCanvas.h"

class QPainter;
class QPagedPaintDevice;

namespace korvane {

// The page canvas on a QPainter that draws on a printer or a PDF writer. Positions are
// tenths of a millimetre on the device's printable area: y = 0 at its top, and x = 0 set
// so that a page 2100 units wide is centred (6 mm from the left edge of an A4 sheet).
class QtPageCanvas : public PageCanvas {
public:
    // `painter` is active on `device`; the canvas starts on its first page.
    QtPageCanvas(QPainter& painter, QPagedPaintDevice& device);

    FontRole SelectFont(FontRole role) override;
    FontRole SelectedFont() const override { return font_; }
    void Text(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextWidthIn(FontRole role, std::string_view text) override;
    void DrawRule(int y) override;
    void DrawLine(int x1, int y1, int x2, int y2, int width) override;
    void EndPage() override;
    int PrintableBottom() const override { return bottom_; }
    // The printable bottom a canvas on the device would have.
    static int PrintableBottomOf(const QPagedPaintDevice& device);
    // The logical x of the printable area's left edge.
    int LeftEdgeX() const { return originX_; }

    // The font of a role at a character height in device pixels: the print font loaded
    // from its file (PrintFont.h).
    static QFont MakeFont(FontRole role, double pixelsPerUnit);

private:
    void StartPageIfNeeded();
    double DeviceX(int x) const { return (x - originX_) * scale_; }
    double DeviceY(int y) const { return -y * scale_; }

    QPainter& painter_;
    QPagedPaintDevice& device_;
    double scale_;  // device pixels per tenth of a millimetre
    int originX_;   // logical x of the printable area's left edge
    int bottom_;
    std::array<QFont, kFontRoles> fonts_;
    // The fonts' metrics on the device, made once: a job measures every text it fits.
    std::vector<QFontMetricsF> metrics_;
    FontRole font_ = FontRole::Small;
    bool pageEnded_ = false;
};

}  // namespace korvane
