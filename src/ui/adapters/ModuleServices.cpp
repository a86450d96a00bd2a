/*
 * Loads a services library at run time from one of two paths relative to the program's folder and
 * forwards printing, station, statistics, export and help requests to the object that library
 * creates. The first request that needs the library tries each path in turn. It checks that the
 * file is a complete 64-bit ELF image, loads it with dlopen, and asks its factory for an object of
 * the expected interface. A failure is reported through the prompt with the paths tried and the
 * reason. The object made is kept in module_ and reused by later calls.
 */
#include "ui/adapters/ModuleServices.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/AppPaths.h"
#include "core/UserPrompt.h"
#include "ui/adapters/ServicesModule.h"

// The private library folder relative to the program's folder, as the package installs it.
#ifndef KORVANE_SERVICES_MODULE_SUBDIR
#error "KORVANE_SERVICES_MODULE_SUBDIR names the module's folder relative to the program's"
#endif
// The same for the guide's help collection.
#ifndef KORVANE_HELP_SUBDIR
#error "KORVANE_HELP_SUBDIR names the help collection's folder relative to the program's"
#endif

namespace korvane {

namespace {

// Whether the file holds all that its ELF headers describe. A module cut short (a copy
// that stopped) would be mapped beyond its end and end the program with SIGBUS at its
// first use; it is refused before loading, as a missing one is.
bool IsWholeModule(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened counts as not whole.
    if (fd < 0) return false;
    struct stat st {};
    Elf64_Ehdr header{};
    // Requires a regular file, a 64-bit ELF header, and a program header entry size matching
    // Elf64_Phdr so that each entry can be read as one.
    bool whole = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                 pread(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
                 std::equal(header.e_ident, header.e_ident + SELFMAG, ELFMAG) &&
                 header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_phentsize == sizeof(Elf64_Phdr);
    const auto size = static_cast<uint64_t>(st.st_size);
    // The section header table must end within the file; the sum is computed in 64 bits.
    whole = whole && header.e_shoff + uint64_t{header.e_shnum} * header.e_shentsize <= size;
    for (unsigned i = 0; whole && i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        // Only PT_LOAD segments are mapped, so only they must have all their file bytes present.
        whole = pread(fd, &segment, sizeof segment,
                      static_cast<off_t>(header.e_phoff + uint64_t{i} * sizeof segment)) ==
                    static_cast<ssize_t>(sizeof segment) &&
                (segment.p_type != PT_LOAD || segment.p_offset + segment.p_filesz <= size);
    }
    ::close(fd);
    return whole;
}

}  // namespace

ModuleServices::ModuleServices(SettingsStore& settings, UserPrompt& prompt, FileChooser& chooser,
                               const AppPaths& paths)
    : settings_(settings), prompt_(prompt), chooser_(chooser), paths_(paths) {}

// The module stays mapped; only the objects it made go.
ModuleServices::~ModuleServices() = default;

std::vector<std::string> ModuleServices::ModulePaths(const std::string& programFolder) {
    // An empty or relative folder yields no candidates, and Module then reports "not found" with
    // no paths listed.
    if (programFolder.empty() || programFolder.front() != '/') return {};
    std::string folder = programFolder;
    // Adds a trailing slash so the joined paths are well formed.
    if (folder.back() != '/') folder += '/';
    const std::filesystem::path installed =
        std::filesystem::path(folder + KORVANE_SERVICES_MODULE_SUBDIR) / kServicesModuleFile;
    return {folder + kServicesModuleFile, installed.lexically_normal().string()};
}

std::vector<std::string> ModuleServices::HelpCollectionPaths(const std::string& programFolder) {
    if (programFolder.empty() || programFolder.front() != '/') return {};
    std::string folder = programFolder;
    if (folder.back() != '/') folder += '/';
    const std::filesystem::path installed =
        std::filesystem::path(folder + KORVANE_HELP_SUBDIR) / kHelpCollectionFile;
    // The "hilfe" subfolder beside the program comes first, then the installed folder.
    return {folder + "hilfe/" + kHelpCollectionFile, installed.lexically_normal().string()};
}

ServicesModule* ModuleServices::Module(const char* heading, const char* unavailable) {
    // Only a success is cached; after a failure every later call tries again and reports again.
    if (module_) return module_.get();
    std::string tried;
    std::string reason = "Die Datei wurde nicht gefunden.";
    for (const std::string& path : ModulePaths(paths_.ExecutableFolder())) {
        tried += "\r\n" + path;
        // A missing file moves on to the next path, and the reason stays "not found".
        if (access(path.c_str(), F_OK) != 0) continue;
        // An existing but incomplete file ends the search; later paths are not tried.
        if (!IsWholeModule(path)) {
            reason = "Die Datei ist unvollständig oder beschädigt.";
            break;
        }
        // An absolute path: the loader searches no folder for it.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = dlerror();
            // Shows the loader's own message when there is one.
            reason = error ? error : "Die Datei kann nicht geladen werden.";
            break;
        }
        auto create =
            reinterpret_cast<ServicesModuleFactory>(dlsym(handle, kServicesModuleFactory));
        ServicesModule* module =
            create ? create(kServicesModuleInterface, settings_, prompt_, chooser_) : nullptr;
        // A missing factory symbol or a null result from the factory closes the library again and
        // is reported as a version mismatch.
        if (!module) {
            dlclose(handle);
            reason = "Das Modul gehört zu einer anderen Version von Korvane.";
            break;
        }
        // module_ owns the object; the library handle is never closed after a success.
        module_.reset(module);
        return module;
    }
    prompt_.Tell(heading,
                 std::string(unavailable) + ": das Modul dafür kann nicht geladen werden." + tried +
                     "\r\n\r\n" + reason + "\r\n\r\nBitte installieren Sie Korvane neu.",
                 PromptIcon::Error);
    return nullptr;
}

void ModuleServices::PrintRanglisten(QWidget* owner, const CKVDoc& doc) {
    if (ServicesModule* m = Module()) m->Printing().PrintRanglisten(owner, doc);
}

void ModuleServices::PrintShownList(QWidget* owner, const CKVDoc& doc, NodeCode nodeCode) {
    if (ServicesModule* m = Module()) m->Printing().PrintShownList(owner, doc, nodeCode);
}

void ModuleServices::PreviewShownList(QWidget* owner, const CKVDoc& doc, NodeCode nodeCode) {
    if (ServicesModule* m = Module()) m->Printing().PreviewShownList(owner, doc, nodeCode);
}

void ModuleServices::ShowStations(QWidget* owner, StationDocument& host) {
    if (ServicesModule* m = Module()) m->Stations().ShowStations(owner, host);
}

void ModuleServices::StopStations() {
    // Does not load the module: if it was never loaded, there is nothing to stop.
    if (module_) module_->Stations().StopStations();
}

void ModuleServices::PageSetup(QWidget* owner) {
    if (ServicesModule* m = Module()) m->Printing().PageSetup(owner);
}

void ModuleServices::SaveRanglistenPdf(QWidget* owner, const CKVDoc& doc) {
    if (ServicesModule* m = Module()) m->Printing().SaveRanglistenPdf(owner, doc);
}

void ModuleServices::SaveSektionsblaetterPdf(QWidget* owner, const CKVDoc& doc) {
    if (ServicesModule* m = Module()) m->Printing().SaveSektionsblaetterPdf(owner, doc);
}

void ModuleServices::PrintUrkunden(QWidget* owner, const CKVDoc& doc) {
    if (ServicesModule* m = Module()) m->Printing().PrintUrkunden(owner, doc);
}

void ModuleServices::ShowStatistik(QWidget* owner, const CKVDoc& doc) {
    if (ServicesModule* m = Module()) m->Statistics().ShowStatistik(owner, doc);
}

void ModuleServices::ExportRanglisten(QWidget* owner, const CKVDoc& doc) {
    if (ServicesModule* m = Module()) m->Exporting().ExportRanglisten(owner, doc);
}

}  // namespace korvane

namespace korvane {

void ModuleServices::ShowHelp(QWidget* owner, const std::string& page) {
    std::string tried;
    for (const std::string& path : HelpCollectionPaths(paths_.ExecutableFolder())) {
        // Uses the first readable collection. The module is loaded only after a collection is
        // found, with the help heading and text for its failure message.
        if (access(path.c_str(), R_OK) == 0) {
            if (ServicesModule* m = Module("Hilfe", "Die Hilfe ist nicht verfügbar"))
                m->ShowHelp(owner, path, page);
            return;
        }
        // Lists each unreadable path for the message shown when none is found.
        tried += "\r\n" + path;
    }
    prompt_.Tell("Hilfe",
                 "Die Hilfe ist nicht installiert; sie wurde nicht gefunden unter:" + tried +
                     "\r\n\r\nBitte installieren Sie Korvane neu.",
                 PromptIcon::Error);
}

}  // namespace korvane
