#pragma once

#include <functional>
#include <vector>

#include "core/KVDoc.h"
#include "forms/UiServices.h"

namespace korvane::test {

// Record dialogs that record their calls and run a scripted change of the document.
class FakeDialogs : public RecordDialogs {
public:
    struct Call {
        const char* kind;
        int id;
    };
    std::vector<Call> calls;
    std::function<void(CKVDoc&, const char* kind, int id)> effect;

    void EventDaten(QWidget*, CKVDoc& doc) override { Record(doc, "event", 0); }
    void Sektion(QWidget*, CKVDoc& doc, int id) override { Record(doc, "sektion", id); }
    void Gruppe(QWidget*, CKVDoc& doc, int id) override { Record(doc, "gruppe", id); }
    void Schuetze(QWidget*, CKVDoc& doc, int id) override { Record(doc, "schuetze", id); }
    // The licence number is recorded as the id.
    void NeuerSchuetze(QWidget*, CKVDoc& doc, int lizenz) override {
        Record(doc, "neuer-schuetze", lizenz);
    }

private:
    void Record(CKVDoc& doc, const char* kind, int id) {
        calls.push_back({kind, id});
        if (effect) effect(doc, kind, id);
    }
};

}  // namespace korvane::test
