#pragma once

#include <functional>
#include <vector>

#include "core/KVDoc.h"
#include "support/RecordingPrompt.h"
#include "ui/CommandState.h"
#include "ui/UiServices.h"
#include "ui/ViewHost.h"
#include "ui/ViewList.h"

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

private:
    void Record(CKVDoc& doc, const char* kind, int id) {
        calls.push_back({kind, id});
        if (effect) effect(doc, kind, id);
    }
};

// The main window as the panes see it, with the list's commands routed to the list.
class FakeHost : public ViewHost {
public:
    CKVDoc doc;
    RecordingPrompt prompt;
    FakeDialogs dialogs;
    bool withDialogs = true;
    CViewList* list = nullptr;
    int treeBuilds = 0;
    std::vector<int> commands;

    CKVDoc* Document() override { return &doc; }
    UserPrompt& Prompt() override { return prompt; }
    QWidget* Owner() override { return nullptr; }
    RecordDialogs* Dialogs() override { return withDialogs ? &dialogs : nullptr; }
    void RebuildTree() override { ++treeBuilds; }
    void FillList() override {
        if (list) list->Fill(false);
    }
    void RefreshListRow(int id) override {
        if (list) list->RefreshAfterEdit(id);
    }
    void CommandStateChanged() override {}
    void RunCommand(int id) override;
    bool IsEnabled(int id) override;
};

}  // namespace korvane::test
