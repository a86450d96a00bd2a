/*
 * Drives the update check. CheckForUpdates fetches the description through the context's proxy and
 * request runner, notes the time of a successful fetch, and either offers DownloadUpdate or
 * reports that nothing newer exists. AutoCheckForUpdates runs that check only after the settings
 * mode, the offline test, the clock and the 30-day interval allow it. Every message goes through
 * context.prompt after the request has returned.
 */
#include "network/UpdateCheck.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/SettingsKeys.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "network/DownloadFile.h"
#include "network/HttpClient.h"
#include "network/NetworkContext.h"
#include "network/UpdateDescription.h"
#include "network/UpdateServer.h"

namespace korvane {

namespace {

constexpr const char* kConfigurationError = "Fehler beim Uebertragen der Konfigurationsparameter.";
constexpr const char* kDefaultInstallerName = "KRV.exe";

// The installer name comes from the network: only a plain name inside "Updates" is
// taken, never a path that leads elsewhere.
bool IsPlainFileName(const std::string& name) {
    // An empty name passes here, and DownloadUpdate then uses the default installer name.
    if (name == "." || name == "..") return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        // Separators, bytes below 0x20 and DEL are refused, so the name stays one entry inside the
        // folder.
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

}  // namespace

std::string FormatLastUpdateCheck(const DateTime& v) {
    // Only exact midnight writes the date alone; one second past it writes the full time.
    if (v.hour == 0 && v.minute == 0 && v.second == 0)
        return Format("%02i.%02i.%04i", v.day, v.month, v.year);
    return Format("%02i.%02i.%04i %02d:%02d:%02d", v.day, v.month, v.year, v.hour, v.minute,
                  v.second);
}

DateTime ReadLastUpdateCheck(std::string_view text) {
    return ParseDateTimeText(text);
}

bool UpdateCheckDue(const DateTime& lastCheck, const DateTime& now) {
    // Milliseconds are cleared on both sides, so the test works to the second. A check at
    // 10:00:00.700 and a now exactly 30 days later at 10:00:00.200 compare equal and are not yet
    // due; one second later they are.
    DateTime due = AddDays(lastCheck, 30);
    due.millisecond = 0;
    DateTime current = now;
    current.millisecond = 0;
    return due.CompareFields(current) < 0;
}

UpdateCheckResult CheckForUpdates(NetworkContext& context) {
    UpdateCheckResult result;
    // The proxy is detected again before ConfigureClient, so the client gets the current settings.
    context.DetectProxy();
    HttpClient client;
    context.ConfigureClient(client);
    client.SetRedirectLimit(10);
    std::string url = context.Host() + kUpdateDescriptionPath;
    // Failed stays when the work never sets the state, so a request that did not run counts as a
    // failure.
    HttpState state = HttpState::Failed;
    context.RunRequest([&] { state = client.Request(url); });

    if (state == HttpState::NoAnswer) {
        context.prompt.Tell(
            "Verbindungsfehler zum Server",
            "Zeitüberschreitung\r\n\r\nBitte versuchen Sie es zu einem späteren Zeitpunkt wieder.",
            PromptIcon::Information);
        return result;
    }
    if (!IsSuccessful(state, client.StatusCode())) {
        context.prompt.Tell("", HttpFailureText(state, client.StatusCode()), PromptIcon::Error);
        return result;
    }
    // This is set for every successful answer, even when the body then fails to parse; such a body
    // reaches the message that nothing newer exists.
    result.fetched = true;
    std::optional<UpdateDescription> description = ParseUpdateDescription(client.Body());
    result.newer = description && description->hasUpdate && description->version > kProgramBuild;
    // The time is stored only when the clock gives one, so the automatic check keeps asking until
    // a check has been noted.
    if (std::optional<DateTime> now = context.clock.Now())
        settings::kLastUpdateCheck.Write(context.settings, FormatLastUpdateCheck(*now));

    if (result.newer) {
        if (context.prompt.Ask("Neues Update vorhanden",
                               "Es ist eine neuere Softwareversion verfügbar.\r\nMöchten Sie "
                               "das Update herunterladen?"))
            result.downloaded = DownloadUpdate(context, *description);
    } else {
        context.prompt.Tell("Suche nach Updates",
                            "Es ist zur Zeit keine neuere Softwareversion verfügbar.\r\nBitte "
                            "versuchen Sie es später noch einmal.",
                            PromptIcon::Information);
    }
    return result;
}

bool DownloadUpdate(NetworkContext& context, const UpdateDescription& description) {
    std::string folder = context.paths.UpdatesFolder();
    // The folder is made before the description is checked, so it exists even when the download is
    // refused.
    MakeFolders(folder);
    // A missing download address, or a destination that is not a plain name, refuses the download
    // with the configuration message.
    if (description.downloadFile.empty() || !IsPlainFileName(description.destinationFile)) {
        context.prompt.Tell("", kConfigurationError, PromptIcon::Information);
        return false;
    }
    std::string name =
        description.destinationFile.empty() ? kDefaultInstallerName : description.destinationFile;
    std::string destination = folder + name;
    // The earlier installer is replaced only once the new one is complete.
    bool ok = DownloadFile(context, description.downloadFile, destination, true);
    if (ok)
        context.prompt.Tell(
            "",
            Format("Das Update wurde nach\r\n\r\n%s\r\n\r\nheruntergeladen.", destination.c_str()),
            PromptIcon::Information);
    return ok;
}

void AutoCheckForUpdates(NetworkContext& context) {
    if (settings::kUpdateCheckMode.Read(context.settings) == 0) return;
    // An offline test supplied by the context replaces SystemIsOffline.
    bool offline = context.isOffline ? context.isOffline() : SystemIsOffline();
    if (offline) return;
    std::optional<DateTime> now = context.clock.Now();
    // Without a current time there is nothing to compare, so no question is asked.
    if (!now) return;
    DateTime last = ReadLastUpdateCheck(settings::kLastUpdateCheck.Read(context.settings));
    if (!UpdateCheckDue(last, *now)) return;

    PromptMessage question;
    question.heading = "Suche nach Updates";
    question.text =
        "Möchten Sie nun online überprüfen,\r\nob eine neuerer Programmversion verfügbar ist?";
    question.icon = PromptIcon::Question;
    question.buttons = PromptButtons::YesNo;
    question.defaultAnswer = PromptAnswer::Yes;
    question.checkBoxText = "Nicht mehr fragen";
    PromptResult answer = context.prompt.Show(question);
    // Ticking the box switches the automatic check off whatever the answer, and a Yes still runs
    // this one check.
    if (answer.checkBoxChecked) settings::kUpdateCheckMode.Write(context.settings, 0);
    if (answer.answer == PromptAnswer::Yes) CheckForUpdates(context);
}

}  // namespace korvane
