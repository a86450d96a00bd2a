/*
 * Pairs setOverrideCursor with restoreOverrideCursor; Qt stacks overrides, so nested objects
 * unwind in order.
 */
#include "ui/adapters/WaitCursor.h"

#include <QApplication>

namespace korvane {

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace korvane
