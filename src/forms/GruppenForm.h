#pragma once

#include <string>
#include <vector>

#include "forms/ListEntry.h"

namespace korvane {

class CKVDoc;
class UserPrompt;

// The group dialog without its widgets: new groups one after another (id 0), or one
// existing group. Member moves stay in the form until OK stores them.
class GruppenForm {
public:
    struct Outcome {
        bool focusName = false;
        bool close = false;
    };

    CKVDoc& doc;
    const int gruppeId;

    std::vector<ListEntry> sektionen;  // alphabetically
    int sektion = 0;                   // the current section's id
    std::string name;                  // record bytes
    bool jugend = false;
    std::vector<ListEntry> frei;        // "Schützen in keiner Gruppe", alphabetically
    std::vector<ListEntry> mitglieder;  // "Schützen in Gruppe", alphabetically

    GruppenForm(CKVDoc& doc, UserPrompt& prompt, int gruppeId)
        : doc(doc), gruppeId(gruppeId), prompt_(prompt) {}
    bool IsNew() const { return gruppeId == 0; }
    // An existing group stays in its section.
    bool SektionEnabled() const { return IsNew(); }
    // The youth box changes only while the group has no members.
    bool JugendEnabled() const { return mitglieder.empty(); }

    void Open();
    // The user chose another section, or clicked the youth box: the lists are filled
    // anew and unsaved moves are undone.
    void SektionChosen(int sektionId);
    void JugendClicked(bool checked);
    // Double-clicks: into the group (refused with a message when it is full), and back.
    void AddMember(int schuetzeId);
    void RemoveMember(int schuetzeId);
    // New: refuses a name that any group has (without regard to case), else creates the
    // group with its members and empties the name for the next. Edit: stores name,
    // youth flag and members and closes.
    Outcome Ok();

private:
    void Fill();
    // Sets every member's group to `g` and the former members' to 0, then recomputes
    // the group; true when a shooter changed its group.
    bool StoreMembers(int g);

    UserPrompt& prompt_;
};

// A new group's name must be unique among all groups, without regard to case: true
// when a group has `name` already; the message was shown then.
bool RefuseTakenGruppenname(const CKVDoc& doc, const std::string& name, UserPrompt& prompt);

}  // namespace korvane
