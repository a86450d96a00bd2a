// Draws the program's icons and splash picture into resources/ (they are committed as
// PNG files; run again only to change them):
//   g++ -std=c++20 -fPIC make-images.cpp -o /tmp/make-images \
//       $(pkg-config --cflags --libs Qt6Gui) && QT_QPA_PLATFORM=offscreen /tmp/make-images .
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

namespace {

// The output folder, set once in main; every name Save gets is relative to it.
QString outDir;

// Draws onto a transparent w × h image with antialiasing and saves it under outDir in the format
// of the file suffix; the painter is ended before the save. QImage::save makes no folders, so
// icons/ and images/ must already exist.
void Save(const QString& name, int w, int h, const std::function<void(QPainter&)>& draw) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    img.save(outDir + QLatin1Char('/') + name);
}

// A 16 × 16 folder: the back with its tab first, then the front over it, slanted for the open one.
// The .5 coordinates put the 1-pixel outlines on pixel centres, which keeps them sharp.
void Folder(QPainter& p, bool open) {
    const QColor edge(150, 110, 20), back(240, 200, 90), front(252, 222, 120);
    p.setPen(QPen(edge, 1));
    p.setBrush(back);
    QPainterPath tab;
    tab.moveTo(1.5, 3.5);
    tab.lineTo(6.5, 3.5);
    tab.lineTo(8, 5);
    tab.lineTo(14.5, 5);
    tab.lineTo(14.5, 13.5);
    tab.lineTo(1.5, 13.5);
    tab.closeSubpath();
    p.drawPath(tab);
    p.setBrush(front);
    if (open) {
        QPolygonF lid{{4, 7.5}, {15.5, 7.5}, {13, 13.5}, {1.5, 13.5}};
        p.drawPolygon(lid);
    } else {
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
}

// A sheet with its top right corner cut from (10, 1.5) to (12.5, 4); the polyline draws the fold
// over it.
void Page(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    QPolygonF page{{3.5, 1.5}, {10, 1.5}, {12.5, 4}, {12.5, 14.5}, {3.5, 14.5}};
    p.drawPolygon(page);
    p.drawPolyline(QPolygonF{{10, 1.5}, {10, 4}, {12.5, 4}});
}

// Five disks from the largest down, each over the last, the radius shrinking by r / 5: r = 78
// gives 78, 62.4, 46.8, 31.2 and 15.6. The pen is r / 40 wide (1.95 at 78).
void Target(QPainter& p, double cx, double cy, double r) {
    const QColor rings[] = {QColor(250, 250, 245), QColor(30, 30, 30), QColor(250, 250, 245),
                            QColor(30, 30, 30), QColor(200, 30, 30)};
    for (int i = 0; i < 5; ++i) {
        const double rr = r * (5 - i) / 5.0;
        p.setPen(QPen(QColor(40, 40, 40), r / 40.0));
        p.setBrush(rings[i]);
        p.drawEllipse(QPointF(cx, cy), rr, rr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // The folder given as first argument, else the current one.
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    Save(QStringLiteral("icons/folder-closed.png"), 16, 16, [](QPainter& p) { Folder(p, false); });
    Save(QStringLiteral("icons/folder-open.png"), 16, 16, [](QPainter& p) { Folder(p, true); });
    Save(QStringLiteral("icons/neu.png"), 16, 16, [](QPainter& p) {
        Page(p);
        p.setPen(QPen(QColor(230, 170, 0), 1.5));
        p.drawLine(QPointF(12, 9), QPointF(12, 15));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
    });
    // An arrow pointing up at x = 11 above the open folder.
    Save(QStringLiteral("icons/oeffnen.png"), 16, 16, [](QPainter& p) {
        Folder(p, true);
        p.setPen(QPen(QColor(20, 120, 40), 1.5));
        p.drawLine(QPointF(11, 1), QPointF(11, 5));
        p.drawLine(QPointF(9, 3), QPointF(11, 1));
        p.drawLine(QPointF(13, 3), QPointF(11, 1));
    });
    Save(QStringLiteral("icons/speichern.png"), 16, 16, [](QPainter& p) {
        p.setPen(QPen(QColor(20, 40, 90), 1));
        p.setBrush(QColor(60, 90, 170));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(200, 205, 215));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
    });
    // Translated to the centre and turned by 45°, so the pencil is drawn upright around the origin
    // and its tip, from y 3 to 6, ends up pointing down to the left.
    Save(QStringLiteral("icons/editieren.png"), 16, 16, [](QPainter& p) {
        Page(p);
        p.translate(8, 8);
        p.rotate(45);
        p.setPen(QPen(QColor(120, 70, 0), 1));
        p.setBrush(QColor(250, 190, 40));
        p.drawRect(QRectF(-1.5, -7, 3, 10));
        p.setBrush(QColor(240, 210, 170));
        p.drawPolygon(QPolygonF{{-1.5, 3}, {1.5, 3}, {0, 6}});
    });
    Save(QStringLiteral("icons/loeschen.png"), 16, 16, [](QPainter& p) {
        p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    });
    Save(QStringLiteral("icons/drucken.png"), 16, 16, [](QPainter& p) {
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(170, 170, 175));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.setPen(QColor(40, 160, 40));
        p.drawPoint(QPointF(12.5, 8.5));
    });
    Save(QStringLiteral("icons/info.png"), 16, 16, [](QPainter& p) {
        p.setPen(QPen(QColor(20, 60, 140), 1));
        p.setBrush(QColor(50, 110, 210));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7, 3.5, 2, 2));
        p.drawRect(QRectF(7, 6.5, 2, 6));
    });
    // Three bars 4 pixels apart (x 2.5, 6.5, 10.5), 3 wide and 6, 11 and 8 high, standing on the
    // base line at 14.5.
    Save(QStringLiteral("icons/statistik.png"), 16, 16, [](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
        const QColor c[] = {QColor(60, 110, 200), QColor(220, 140, 30), QColor(60, 160, 70)};
        const double h[] = {6, 11, 8};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(c[i]);
            p.drawRect(QRectF(2.5 + i * 4, 14.5 - h[i], 3, h[i]));
        }
    });
    // The program icon in five sizes; the radius size / 2 − size / 32 leaves a margin of 0.5 pixel
    // at 16 and 4 at 128.
    for (int size : {16, 32, 48, 64, 128}) {
        Save(QStringLiteral("icons/korvane-%1.png").arg(size), size, size, [size](QPainter& p) {
            Target(p, size / 2.0, size / 2.0, size / 2.0 - size / 32.0);
        });
    }

    // The splash picture: an evening sky over a shooting range with a target; the
    // version text is drawn onto it at run time.
    Save(QStringLiteral("images/splash.png"), 320, 399, [](QPainter& p) {
        // The sky runs from dark blue at the top over lighter blue at 55 % to a pale tone at the
        // bottom edge.
        QLinearGradient sky(0, 0, 0, 399);
        sky.setColorAt(0, QColor(24, 52, 96));
        sky.setColorAt(0.55, QColor(88, 130, 180));
        sky.setColorAt(1, QColor(226, 232, 222));
        p.fillRect(QRect(0, 0, 320, 399), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 110, 60));
        QPainterPath hill;
        hill.moveTo(0, 300);
        hill.cubicTo(90, 270, 220, 320, 320, 285);
        hill.lineTo(320, 399);
        hill.lineTo(0, 399);
        p.drawPath(hill);
        // The field is drawn after the hill and lower, so it covers the hill's lower part in a
        // lighter green.
        p.setBrush(QColor(96, 140, 80));
        QPainterPath field;
        field.moveTo(0, 340);
        field.cubicTo(120, 320, 200, 350, 320, 330);
        field.lineTo(320, 399);
        field.lineTo(0, 399);
        p.drawPath(field);
        // A white glow of radius 120 round the target's centre, fading from alpha 90 to nothing;
        // the pen is still NoPen, so it has no outline.
        QRadialGradient glow(QPointF(160, 150), 120);
        glow.setColorAt(0, QColor(255, 255, 255, 90));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(160, 150), 120, 120);
        Target(p, 160, 150, 78);
        // The cross lines reach 90 pixels from the centre (150 ± 90 and 160 ± 90), beyond the
        // target's radius of 78.
        p.setPen(QPen(QColor(255, 255, 255, 200), 1));
        p.drawLine(QPointF(160, 60), QPointF(160, 240));
        p.drawLine(QPointF(70, 150), QPointF(250, 150));
        // The title box covers y 246 to 290 and the subtitle's 288 to 308 below it.
        QFont title(QStringLiteral("DejaVu Sans"), 30, QFont::Bold);
        p.setFont(title);
        p.setPen(QColor(255, 255, 255));
        p.drawText(QRect(0, 246, 320, 44), Qt::AlignCenter, QStringLiteral("Korvane"));
        QFont sub(QStringLiteral("DejaVu Sans"), 10);
        p.setFont(sub);
        p.setPen(QColor(245, 245, 235));
        p.drawText(QRect(0, 288, 320, 20), Qt::AlignCenter,
                   QStringLiteral("Jungschützen-Wettschiessen"));
    });
    // Everything is saved by now; no event loop is needed.
    return 0;
}
