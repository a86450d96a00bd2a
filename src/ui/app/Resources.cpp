#include "ui/app/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside of any namespace.
static void InitKorvaneQrc() {
    Q_INIT_RESOURCE(korvane);
}

namespace korvane {

void EnsureResources() {
    static const bool done = [] {
        InitKorvaneQrc();
        return true;
    }();
    (void)done;
}

}  // namespace korvane
