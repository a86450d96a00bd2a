#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace korvane {

class AppPaths;
class CKVDoc;
class UserPrompt;
struct _schuetze;
struct _sektion;
struct _stammdaten;

// A result above this is no result of the course programme; entering one asks first.
inline constexpr int kHoechstesResultat = 100;

// The rules of a shooter's record that both the shooter dialog and the result entry
// follow: where the master data puts a shooter, and what a saved shooter recounts.

// The course the age in the event's year sets: leader or youth; kKursNone between, where
// the course is the user's to choose.
int KursNachAlter(int alter);

// The course a master record's birth date sets in the event year `jahr`. A record
// without a date counts as old enough to lead.
int KursNachStammdaten(int jahr, const _stammdaten& person);

// The section the memberships of a master record give: the first one in the course (for
// leaders and youth also an "Aktiv-A G300m" one) whose club is a section; failing that
// the first membership's club when it is a section; nullptr otherwise.
_sektion* SektionNachMitgliedschaft(CKVDoc& doc, const _stammdaten& person, bool leiterOderJugend);

// Reads the default shooter file when the document holds no master records yet; a
// missing file only means that no master records are found.
void StammdatenBereitstellen(CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths);

// After a shooter was saved: the section's competitors, counting results and result, and
// the group's points; where the shooter was before, too, when he moved.
void NachSchuetzeNeuBerechnen(CKVDoc& doc, int sektion, int alteSektion, int gruppe,
                              int alteGruppe);

// "Name Vorname" as record bytes, the way the lists show a shooter.
std::string VollerName(const _schuetze& s);

// The course's name as the lists show it ("ohne Kurs" for none); a program text.
std::string KursName(int kurs);

// A shooter of the master record with licence `lizenz`, for the file's event year: course,
// sex and the section his memberships give. Null when no section of the file takes him.
std::unique_ptr<_schuetze> SchuetzeAusStammdaten(CKVDoc& doc, const _stammdaten& person,
                                                 int lizenz);

// Adds a new shooter (with his result) to the file and recounts his section and group;
// returns his id.
int SchuetzeAufnehmen(CKVDoc& doc, std::unique_ptr<_schuetze> s);

// Writes a result and low shot to a shooter of the file and recounts his section and
// group; the document is marked modified only when a number changes. False when nothing
// changed.
bool ResultatSetzen(CKVDoc& doc, _schuetze& s, int punkte, int tiefschuss);

// The Tiefschuss field's rule on every change: 0 or less empties it, more than 100
// becomes "100".
std::string TiefschussText(std::string_view text);

}  // namespace korvane
