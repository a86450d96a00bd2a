#pragma once

// The view host of the window benchmarks: a document and a silent prompt, no window
// around the list.
#include "BenchSupport.h"
#include "core/KVDoc.h"
#include "ui/panes/ViewHost.h"

namespace korvane::bench {

class BenchHost : public ViewHost {
public:
    CKVDoc doc;
    SilentPrompt prompt;
    CKVDoc* Document() override { return &doc; }
    UserPrompt& Prompt() override { return prompt; }
    QWidget* Owner() override { return nullptr; }
    RecordDialogs* Dialogs() override { return nullptr; }
    void RebuildTree() override {}
    void FillList() override {}
    void RefreshListRow(int) override {}
    void CommandStateChanged() override {}
    void RunCommand(int) override {}
    bool IsEnabled(int) override { return false; }
};

}  // namespace korvane::bench
