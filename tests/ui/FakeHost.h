/*
 * Stands in for the main window behind ViewHost. It owns a document, a prompt that records its
 * messages and fake record dialogs, and passes fills and row refreshes on to the list a test
 * attaches. Tree rebuilds are only counted.
 */
#pragma once

#include <functional>
#include <vector>

#include "core/KVDoc.h"
#include "forms/CommandState.h"
#include "forms/UiServices.h"
#include "support/FakeDialogs.h"
#include "support/RecordingPrompt.h"
#include "ui/panes/ViewHost.h"
#include "ui/panes/ViewList.h"

namespace korvane::test {

// The main window as the panes see it, with the list's commands routed to the list.
class FakeHost : public ViewHost {
public:
    CKVDoc doc;
    RecordingPrompt prompt;
    FakeDialogs dialogs;
    bool withDialogs = true;
    // Not owned and null until a test sets it; while it is null, FillList, RefreshListRow and the
    // command forwarding do nothing.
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
