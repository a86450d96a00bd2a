#pragma once

#include <QDialog>

class QComboBox;

namespace korvane {

// "Anpassen": the look of the window, i.e. the widget style and how the toolbar buttons
// show their commands.
class CDlgAnpassen : public QDialog {
    Q_OBJECT
public:
    CDlgAnpassen(const QString& style, Qt::ToolButtonStyle buttons, QWidget* parent = nullptr);

    // The chosen widget style; empty for the platform's own.
    QString Style() const;
    Qt::ToolButtonStyle ButtonStyle() const;

private:
    QComboBox* style_;
    QComboBox* buttons_;
};

}  // namespace korvane
