/*
 * Decides from a CommandContext snapshot whether commands are enabled. The list-pane rules need
 * the list in Erfassen mode: editing needs exactly one selected row, deleting at least one, and
 * printing excludes the groups and shooters lists.
 */
#include "forms/CommandState.h"

#include "forms/Commands.h"

namespace korvane {

bool ListCanEdit(const CommandContext& c) {
    return c.listExists && c.recordDialogs && c.listMode == ListMode::Erfassen &&
           c.listSelected == 1;
}

bool ListCanDelete(const CommandContext& c) {
    return c.listExists && c.listMode == ListMode::Erfassen && c.listSelected >= 1;
}

bool ListCanCreate(const CommandContext& c) {
    return c.listExists && c.recordDialogs && c.listMode == ListMode::Erfassen;
}

bool CanPrintShownList(const CommandContext& c) {
    return c.printing && c.hasSections && c.listExists && c.listNode != node::kGruppen &&
           c.listNode != node::kSchuetzen;
}

// Looks up the command's table entry and asks its predicate.
bool IsCommandEnabled(int id, const CommandContext& c) {
    const CommandInfo* info = FindCommand(id);
    return info && info->enabled(c);
}

}  // namespace korvane
