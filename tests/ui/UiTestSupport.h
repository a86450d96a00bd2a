#pragma once

// What the window's tests share: the record builders, the scripted file chooser and the
// temporary folders. The one QApplication is made by UiTestMain.cpp.
#include <QApplication>

#include "core/KVDoc.h"
#include "support/RecordBuilders.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempFolder.h"
