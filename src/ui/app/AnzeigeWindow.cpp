#include "ui/app/AnzeigeWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "core/KVDoc.h"

namespace korvane {

namespace {

// Light type on a dark ground reads best on a projector; a changed row stands out in
// amber.
const QColor kGrund(0x10, 0x24, 0x3e);
const QColor kZeileDunkel(0x16, 0x2e, 0x4d);
const QColor kSchrift(0xf4, 0xf6, 0xf8);
const QColor kKopf(0x9f, 0xc3, 0xe8);
const QColor kMarkiert(0xff, 0xd2, 0x4d);

// Rows on a screen: about 20 lines of text on any height, which puts each line at about
// 5 % of the picture (on 1080 lines, text of about 36 pixels: some 7 cm on a picture of
// 2 m, readable from the back of a room of 10 m).
constexpr int kZeilenJeBild = 20;
// The heading band and the column titles take this many rows.
constexpr double kKopfZeilen = 2.6;

QString Utf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

Qt::Alignment AlignOf(ColumnAlign a) {
    switch (a) {
        case ColumnAlign::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case ColumnAlign::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case ColumnAlign::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

CAnzeigeWindow::CAnzeigeWindow(CKVDoc& doc, const Clock& clock, AnzeigeEinstellungen einstellungen,
                               QScreen* screen, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), doc_(doc), form_(clock, std::move(einstellungen)) {
    setObjectName(QStringLiteral("anzeigeWindow"));
    setWindowTitle(QStringLiteral("Ranglisten"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Shown beside the entry window, never in its way: the secretary types on.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::BlankCursor);

    QScreen* own = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen) screen = own;
    fullScreen_ = screen && screen != own;
    if (fullScreen_) {
        setWindowFlag(Qt::FramelessWindowHint);
        // Full screen goes to the window's screen, which is the parent's until told.
        setScreen(screen);
        setGeometry(screen->geometry());
    } else if (screen) {
        const QRect avail = screen->availableGeometry();
        resize(std::min(1280, avail.width() * 3 / 4), std::min(800, avail.height() * 3 / 4));
        move(avail.center() - rect().center());
    }
    form_.Refresh(doc_, true);
    pending_ = false;
    Layout();

    pageTimer_.setObjectName(QStringLiteral("anzeigeSeiten"));
    connect(&pageTimer_, &QTimer::timeout, this, [this] {
        form_.NextPage();
        update();
    });
    pageTimer_.start(std::max(1, form_.Einstellungen().sekunden) * 1000);
    // Changes made in modal dialogs (the fast entry) come without a command of the main
    // window: the document is looked at twice a second as well.
    refreshTimer_.setObjectName(QStringLiteral("anzeigeAktualisieren"));
    connect(&refreshTimer_, &QTimer::timeout, this, [this] { RefreshNow(); });
    refreshTimer_.start(500);

    // Some platforms and window managers activate every new window whatever it asks for:
    // the first activation that the user did not ask for by a click gives the keyboard
    // back to the entry window. That is the main window, not whatever is active now: the
    // settings box that opened the display may still count as active while it closes.
    giveBack_ = mainWindow ? mainWindow->window() : QApplication::activeWindow();
    QTimer::singleShot(1500, this, [this] { giveBack_.clear(); });
    if (fullScreen_)
        showFullScreen();
    else
        show();
}

bool CAnzeigeWindow::event(QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) giveBack_.clear();
    if (event->type() == QEvent::WindowActivate && giveBack_) {
        const QPointer<QWidget> entry = giveBack_;
        giveBack_.clear();
        entry->activateWindow();
    }
    return QWidget::event(event);
}

bool CAnzeigeWindow::RefreshNow() {
    const bool force = pending_;
    pending_ = false;
    if (!form_.Refresh(doc_, force)) {
        // Marks run out without a change.
        update();
        return false;
    }
    update();
    return true;
}

QFont CAnzeigeWindow::RowFont(bool bold) const {
    QFont f = font();
    f.setPixelSize(std::max(10, rowPx_ * 64 / 100));
    f.setBold(bold);
    return f;
}

int CAnzeigeWindow::RowTextHeight() const {
    return QFontMetrics(RowFont()).height();
}

void CAnzeigeWindow::Layout() {
    rowPx_ = std::max(24, height() / kZeilenJeBild);
    const int rows = static_cast<int>((height() - rowPx_ * kKopfZeilen) / rowPx_);
    form_.SetRowsPerPage(std::max(1, rows));
}

void CAnzeigeWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

QFont CAnzeigeWindow::KopfFont(bool bold) const {
    QFont f = RowFont(bold);
    f.setPixelSize(KopfPixel());
    return f;
}

int CAnzeigeWindow::KopfPixel() const {
    // Column headings and the event line: smaller than the rows, so that "Zählresultate"
    // does not take a number's room, and still readable from where the rows are.
    return std::max(10, rowPx_ * 52 / 100);
}

void CAnzeigeWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kGrund);
    const AnzeigeForm::Seite seite = form_.Current();
    const int margin = rowPx_ / 2;
    const int width = this->width() - 2 * margin;

    // The heading band: the list and its page; the event and the missing results beneath.
    const int band = static_cast<int>(rowPx_ * 1.6);
    QFont titel = RowFont(true);
    titel.setPixelSize(rowPx_ * 80 / 100);
    p.setFont(titel);
    p.setPen(kSchrift);
    const QRect titelRect(margin, 0, width, band * 60 / 100);
    p.drawText(titelRect, Qt::AlignLeft | Qt::AlignBottom,
               QFontMetrics(titel).elidedText(Utf8(seite.titel), Qt::ElideRight, width * 3 / 4));
    p.drawText(titelRect, Qt::AlignRight | Qt::AlignBottom, Utf8(seite.seite));
    p.setFont(KopfFont());
    p.setPen(kKopf);
    const QRect unterRect(margin, band * 60 / 100, width, band * 40 / 100);
    p.drawText(unterRect, Qt::AlignLeft | Qt::AlignVCenter, Utf8(form_.Titel()));
    p.drawText(unterRect, Qt::AlignRight | Qt::AlignVCenter, Utf8(form_.Ausstehend()));

    const int pad = rowPx_ / 5;
    const QFont kopf = KopfFont(true);
    const QFont zeile = RowFont();
    const QFontMetrics kopfMetrics(kopf);
    const QFontMetrics zeileMetrics(zeile);
    std::vector<QRect> cols;
    int x = margin;
    for (int w : AnzeigeSpaltenbreiten(
             seite, width, pad,
             [&](const std::string& t) { return kopfMetrics.horizontalAdvance(Utf8(t)); },
             [&](const std::string& t) { return zeileMetrics.horizontalAdvance(Utf8(t)); })) {
        cols.emplace_back(x, 0, w, rowPx_);
        x += w;
    }
    auto drawCells = [&](int y, const std::vector<std::string>& cells, const QFont& f) {
        p.setFont(f);
        const QFontMetrics fm(f);
        for (size_t c = 0; c < cells.size() && c < cols.size(); ++c) {
            const QRect r = cols[c].translated(0, y).adjusted(pad, 0, -pad, 0);
            p.drawText(r, AlignOf(seite.columns[c].align),
                       fm.elidedText(Utf8(cells[c]), Qt::ElideRight, r.width()));
        }
    };

    int y = band + rowPx_ / 5;
    std::vector<std::string> titles;
    for (const ColumnSpec& c : seite.columns) titles.push_back(c.title);
    p.setPen(kKopf);
    drawCells(y, titles, kopf);
    y += rowPx_;
    p.fillRect(margin, y - 2, width, 2, kKopf);

    if (seite.rows.empty() && !seite.titel.empty()) {
        p.setPen(kKopf);
        p.setFont(zeile);
        p.drawText(QRect(margin, y, width, rowPx_), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Noch keine Einträge"));
    }
    bool dunkel = false;
    for (const AnzeigeForm::Zeile& z : seite.rows) {
        if (z.markiert)
            p.fillRect(margin, y, width, rowPx_, kMarkiert);
        else if (dunkel)
            p.fillRect(margin, y, width, rowPx_, kZeileDunkel);
        dunkel = !dunkel;
        p.setPen(z.markiert ? QColor(Qt::black) : kSchrift);
        drawCells(y, z.cells, zeile);
        y += rowPx_;
    }
}

void CAnzeigeWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CAnzeigeWindow::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

}  // namespace korvane
