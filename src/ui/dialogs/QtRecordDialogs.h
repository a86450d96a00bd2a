#pragma once

#include "forms/UiServices.h"

namespace korvane {

class AppPaths;
class UserPrompt;

// The record dialogs as modal Qt dialogs, each created for one use.
class QtRecordDialogs : public RecordDialogs {
public:
    QtRecordDialogs(UserPrompt& prompt, const AppPaths& paths) : prompt_(prompt), paths_(paths) {}

    void EventDaten(QWidget* owner, CKVDoc& doc) override;
    void Sektion(QWidget* owner, CKVDoc& doc, int sektionId) override;
    void Gruppe(QWidget* owner, CKVDoc& doc, int gruppeId) override;
    void Schuetze(QWidget* owner, CKVDoc& doc, int schuetzeId) override;
    void NeuerSchuetze(QWidget* owner, CKVDoc& doc, int lizenz) override;

private:
    UserPrompt& prompt_;
    const AppPaths& paths_;
};

}  // namespace korvane
