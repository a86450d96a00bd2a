#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "NetworkFixture.h"
#include "core/KVDoc.h"
#include "masterdata/MasterData.h"
#include "network/MasterDataDownload.h"
#include "network/UpdateCheck.h"
#include "network/UpdateDescription.h"
#include "support/KillRounds.h"

namespace korvane {
namespace {

using test::TestServer;

size_t TempFiles(const std::string& folder) {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().find(".krv-tmp-") != std::string::npos) ++n;
    return n;
}

struct Counts {
    int kills = 0, old = 0, neu = 0, damaged = 0;
    size_t mostTemps = 0;
};

class CrashSafeDownload : public test::NetworkFixture {
protected:
    // Two bodies of 1 MB that differ everywhere, sent in pieces so that a download
    // takes a while.
    std::string bodies[2] = {std::string(1 << 20, 'a'), std::string(1 << 20, 'b')};

    static TestServer::Reply Slow(const std::string& body) {
        TestServer::Reply r{TestServer::Ok(body)};
        r.chunk = 64 << 10;
        r.chunkDelayMs = 2;
        return r;
    }

    // Runs `rounds` kills of `download`, which stores bodies[next] at every path of
    // `files`; afterwards each file must hold one whole body. `serve` gets the server
    // of the round.
    Counts KillRounds(int rounds, const std::vector<std::string>& files, const std::string& folder,
                      const std::function<void(TestServer&)>& serve,
                      const std::function<void()>& download) {
        std::vector<int> on(files.size(), 0);
        for (const auto& f : files) Write(f, bodies[0]);
        std::mt19937 rng(1600);
        long windowUs = 0;
        {
            TestServer server;
            server.Add(Slow(bodies[1]));
            serve(server);
            windowUs = test::Measure([&] { test::RunAndKill(download, rng, -1); });
            for (const auto& f : files) EXPECT_EQ(Read(f), bodies[1]) << f;
            for (const auto& f : files) Write(f, bodies[0]);
        }
        Counts c;
        for (int round = 0; round < rounds; ++round) {
            // Every file is either old (what was on disk) or new; the round offers the
            // other body to the one most files hold.
            const int next = 1 - on[0];
            TestServer server;
            server.Add(Slow(bodies[next]));
            serve(server);
            c.kills += test::RunAndKill(
                [&] {
                    for (;;) download();
                },
                rng, windowUs);
            // The window follows the machine's load: longer after a round that kept the
            // old files, shorter after one that got a new one.
            windowUs = Read(files[0]) == bodies[on[0]] ? windowUs * 11 / 10 : windowUs * 9 / 10;
            for (size_t i = 0; i < files.size(); ++i) {
                std::string now = Read(files[i]);
                if (now == bodies[on[i]]) {
                    ++c.old;
                } else if (now == bodies[1 - on[i]]) {
                    ++c.neu;
                    on[i] = 1 - on[i];
                } else {
                    ++c.damaged;
                }
            }
            // Files that disagree are set to agree for the next round.
            for (size_t i = 1; i < files.size(); ++i)
                if (on[i] != on[0]) Write(files[i], bodies[on[i] = on[0]]);
            c.mostTemps = std::max(c.mostTemps, TempFiles(folder));
        }
        std::printf(
            "window at the end %ld us; kills %d, files old %d, new %d, damaged %d; at most %zu "
            "temporary files\n",
            windowUs, c.kills, c.old, c.neu, c.damaged, c.mostTemps);
        // One complete run removes what the killed ones left.
        TestServer server;
        server.Add(Slow(bodies[0]));
        serve(server);
        test::RunAndKill(download, rng, -1);
        EXPECT_EQ(TempFiles(folder), 0u);
        return c;
    }
};

TEST_F(CrashSafeDownload, KilledInstallerDownloadsLeaveTheOldOrTheNewFile) {
    const std::string folder = paths->UpdatesFolder();
    MakeFolders(folder);
    UpdateDescription description;
    description.hasUpdate = true;
    description.destinationFile = "KRV.exe";
    Counts c = KillRounds(
        30, {folder + "KRV.exe"}, folder,
        [&](TestServer& s) { description.downloadFile = s.Url("/KRV-new.exe"); },
        [&] { DownloadUpdate(*context, description); });
    EXPECT_EQ(c.damaged, 0);
    EXPECT_EQ(c.kills, 30);
    EXPECT_GT(c.old, 0);
    EXPECT_GT(c.neu, 0);
    EXPECT_LE(c.mostTemps, 2u);
}

TEST_F(CrashSafeDownload, KilledMasterDataDownloadsLeaveTheOldOrTheNewFiles) {
    const std::string folder = paths->DataFolder();
    MakeFolders(folder);
    CKVDoc doc;
    Counts c = KillRounds(
        30, {folder + kVereineFileName, folder + kSchuetzenFileName}, folder,
        [&](TestServer& s) { context->updateHost = s.HostPort(); },
        [&] { UpdateMasterData(*context, doc, {}); });
    EXPECT_EQ(c.damaged, 0);
    EXPECT_EQ(c.kills, 30);
    EXPECT_GT(c.old, 0);
    EXPECT_GT(c.neu, 0);
    EXPECT_LE(c.mostTemps, 4u);
}

}  // namespace
}  // namespace korvane
