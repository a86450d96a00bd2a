#pragma once

#include <QDialog>

#include "forms/LivePage.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace korvane {

class FileChooser;
class UserPrompt;

// The settings box of the live page: on or off, the folder (typed or chosen), and how
// often at most the page is written while entering. OK checks the values (LivePage's
// rules) and says what is wrong instead of closing.
class CDlgLiveSeite : public QDialog {
    Q_OBJECT

public:
    CDlgLiveSeite(const LivePageSettings& current, UserPrompt& prompt, FileChooser& chooser,
                  QWidget* owner);

    LivePageSettings Values() const;
    void accept() override;

private:
    void ChooseFolder();

    UserPrompt& prompt_;
    FileChooser& chooser_;
    QCheckBox* on_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QSpinBox* seconds_ = nullptr;
};

}  // namespace korvane
