#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/KVDoc.h"
#include "forms/UndoHistory.h"
#include "station/StationAccess.h"
#include "station/StationService.h"

namespace korvane::test {

// The document's owner for the station tests: work runs at once on the calling thread,
// each committed entry becomes a step of a real undo history, and the journal is
// durable as soon as it is asked.
class DirectStationHost : public StationDocument {
public:
    explicit DirectStationHost(CKVDoc& doc) : doc_(doc) { history.Reset(doc); }
    bool Post(std::function<void()> work) override {
        if (!open) return false;
        work();
        return true;
    }
    CKVDoc& Document() override { return doc_; }
    std::optional<uint64_t> Commit(const std::string& stepName) override {
        if (!history.Record(doc_, stepName)) return std::nullopt;
        steps.push_back(stepName);
        return ++seq;
    }
    bool WaitDurable(uint64_t) override { return durable; }

    UndoHistory history;
    std::vector<std::string> steps;
    uint64_t seq = 0;
    bool open = true;
    bool durable = true;

private:
    CKVDoc& doc_;
};

// Bytes counted up from a seed: codes and tokens the test can foresee.
class CountingRandom : public RandomSource {
public:
    void Fill(std::span<unsigned char> bytes) override {
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(next++);
    }
    unsigned next = 1;
};

}  // namespace korvane::test
