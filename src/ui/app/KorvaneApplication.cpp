#include "ui/app/KorvaneApplication.h"

#include <QMessageBox>
#include <new>

#include "core/FileErrors.h"
#include "ui/adapters/QtText.h"

namespace korvane {

bool KorvaneApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // What the command had taken is free again once the exception has come up here.
        QMessageBox::critical(activeWindow(), QStringLiteral("Korvane"),
                              QStringFromProgram(OutOfMemoryText()));
        return false;
    }
}

}  // namespace korvane
