#pragma once

#include <functional>

namespace korvane {

class CKVDoc;
struct NetworkContext;

struct MasterDataUpdateResult {
    bool vereineImported = false;
    bool stammdatenImported = false;
    int sektionenCreated = 0;
};

// Which of the two master-data files were downloaded.
struct MasterDataFiles {
    bool vereine = false;
    bool schuetzen = false;
};

// Downloads the club and shooter files into "Daten" (made private to the user), both
// before anything is imported; each failure is reported on its own. Nothing is
// imported.
MasterDataFiles DownloadMasterDataFiles(NetworkContext& context);

// Downloads the club and shooter files into "Daten" and imports them: the clubs of the
// event's district become sections, the shooter file the master records. Shows the
// summary "Daten eingelesen". `rebuildViews` runs after sections were imported,
// before the summary.
MasterDataUpdateResult UpdateMasterData(NetworkContext& context, CKVDoc& doc,
                                        const std::function<void()>& rebuildViews);

// After the event data dialog: offers the download when the competition has no
// section yet; Yes runs UpdateMasterData.
void OfferMasterDataUpdate(NetworkContext& context, CKVDoc& doc,
                           const std::function<void()>& rebuildViews);

}  // namespace korvane
