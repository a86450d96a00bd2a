#include "network/MasterDataDownload.h"

#include <sys/stat.h>

#include "core/AppPaths.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "masterdata/MasterData.h"
#include "network/DownloadFile.h"
#include "network/NetworkContext.h"
#include "network/UpdateServer.h"

namespace korvane {

namespace {

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

MasterDataFiles DownloadMasterDataFiles(NetworkContext& context) {
    context.DetectProxy();
    std::string folder = context.paths.DataFolder();
    // The folder is made at start; a user may have removed it since. The federation's
    // files hold addresses, phones and birth dates: folder and files are the user's alone.
    MakePrivateFolder(folder);
    std::string host = context.Host();
    std::string vereinePath = folder + kVereineFileName;
    std::string schuetzenPath = folder + kSchuetzenFileName;
    // Both downloads run before any import; each reports its own failure.
    MasterDataFiles loaded;
    loaded.vereine = DownloadFile(context, host + kVereineUrlPath, vereinePath, false);
    loaded.schuetzen = DownloadFile(context, host + kSchuetzenUrlPath, schuetzenPath, false);
    for (const std::string& path : {vereinePath, schuetzenPath})
        if (FileExists(path)) MakePrivateFile(path);
    return loaded;
}

MasterDataUpdateResult UpdateMasterData(NetworkContext& context, CKVDoc& doc,
                                        const std::function<void()>& rebuildViews) {
    MasterDataUpdateResult result;
    const MasterDataFiles loaded = DownloadMasterDataFiles(context);
    const std::string folder = context.paths.DataFolder();
    const std::string vereinePath = folder + kVereineFileName;
    const std::string schuetzenPath = folder + kSchuetzenFileName;
    std::string summary;
    if (loaded.vereine && FileExists(vereinePath)) {
        int count = 0;
        if (ImportVereine(doc, vereinePath, count, context.prompt) == kImportOk) {
            result.vereineImported = true;
            result.sektionenCreated = count;
            if (rebuildViews) rebuildViews();
            summary += Format("%d Sektionen eingelesen und erstellt", count);
        } else {
            context.prompt.Tell("", "Fehler beim Erstellen der Sektionen!", PromptIcon::Error);
        }
    }
    if (loaded.schuetzen && FileExists(schuetzenPath)) {
        if (ImportStammdaten(doc, "", context.prompt, context.paths) == kImportOk) {
            result.stammdatenImported = true;
            if (!summary.empty()) summary += "\r\n";
            summary += "Schützen-Stammdaten eingelesen";
        } else {
            context.prompt.Tell("", "Fehler beim Einlesen der Schützen-Stammdaten!",
                                PromptIcon::Error);
        }
    }
    if (!summary.empty()) context.prompt.Tell("Daten eingelesen", summary, PromptIcon::Information);
    return result;
}

void OfferMasterDataUpdate(NetworkContext& context, CKVDoc& doc,
                           const std::function<void()>& rebuildViews) {
    if (doc.SektionCount() > 0) return;
    if (context.prompt.Ask(
            "Daten aktualisieren?",
            "Möchten Sie die aktuellen Vereins- und Schützendaten herunterladen? Dadurch werden "
            "bereits alle Sektionen erstellt und die Schützendaten können über die "
            "Lizenznummer aufgerufen werden."))
        UpdateMasterData(context, doc, rebuildViews);
}

}  // namespace korvane
