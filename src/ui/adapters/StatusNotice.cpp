/*
 * Shows a notice in the status bar of the owner's top-level window for kStatusNoticeMs, made of
 * the two UTF-8 texts joined by ": ".
 */
#include "ui/adapters/StatusNotice.h"

#include <QMainWindow>
#include <QStatusBar>

#include "ui/adapters/QtText.h"

namespace korvane {

void ShowWritten(QWidget* owner, const std::string& was, const std::string& path) {
    auto* window = owner ? qobject_cast<QMainWindow*>(owner->window()) : nullptr;
    if (!window) return;
    window->statusBar()->showMessage(
        QStringFromProgram(was) + QStringLiteral(": ") + QStringFromProgram(path), kStatusNoticeMs);
}

}  // namespace korvane
