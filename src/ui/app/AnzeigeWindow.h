#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "forms/AnzeigeForm.h"

class QScreen;

namespace korvane {

class CKVDoc;
class Clock;

// "Ranglisten anzeigen": the rankings in large type for a projector or a second monitor.
// Full screen on a screen other than the main window's, a normal window on the same one.
// It is shown without taking the focus from the entry window, follows every change of the
// document within a second, turns its pages by itself and ends with Escape or a
// double-click.
class CAnzeigeWindow : public QWidget {
    Q_OBJECT

public:
    CAnzeigeWindow(CKVDoc& doc, const Clock& clock, AnzeigeEinstellungen einstellungen,
                   QScreen* screen, QWidget* mainWindow);

    // The main window ran a command: the document is looked at again at the next tick.
    void DocumentMayHaveChanged() { pending_ = true; }
    // Looks at the document now and repaints when a list changed; true when it did.
    bool RefreshNow();
    AnzeigeForm& Form() { return form_; }
    // Pixels of a row and the height of its text (the font's ascent and descent).
    int RowHeight() const { return rowPx_; }
    int RowTextHeight() const;
    // Pixel size of the column headings and of the line beneath the list's title.
    int KopfPixel() const;
    // Whether it covers its screen.
    bool FullScreenOnOtherScreen() const { return fullScreen_; }
    // The window that gets the keyboard back when the display is activated unasked; null
    // once it did, after a click or after the first moments.
    QWidget* GiveBackTarget() const { return giveBack_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Layout();
    QFont RowFont(bool bold = false) const;
    QFont KopfFont(bool bold = false) const;

    CKVDoc& doc_;
    AnzeigeForm form_;
    QTimer pageTimer_;
    QTimer refreshTimer_;
    QPointer<QWidget> giveBack_;  // the entry window, until the display was activated once
    bool pending_ = true;
    bool fullScreen_ = false;
    int rowPx_ = 40;
};

}  // namespace korvane
