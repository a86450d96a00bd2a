#include "files/KrvReader.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/KVDoc.h"
#include "files/KrvMembers.h"
#include "files/SoapMessage.h"

namespace korvane {

namespace {

using Node = SoapMessage::Node;
using krv::Key;
using krv::KeyName;

// What references may still give, and the texts cut so far. A text of the file is read
// once, unless references repeat it; what all texts of the records come to is held to a
// few times the file's size.
struct TextBudget {
    explicit TextBudget(size_t fileSize) : left(4 * fileSize + (size_t{64} << 10)) {}
    size_t left;
    bool overrun = false;
    size_t shortened = 0;
};

// The members of one struct of the message tree.
struct TreeMembers {
    const SoapMessage& m;
    Node node;
    TextBudget& budget;

    bool Has(Key k) const { return m.HasMember(node, KeyName(k)); }
    int Int(Key k) const { return m.GetInt(node, KeyName(k)); }
    double Double(Key k) const { return m.GetDouble(node, KeyName(k)); }
    bool Bool(Key k) const { return m.GetBool(node, KeyName(k)); }
    std::string String(Key k) const {
        const std::string_view text = m.StringView(node, KeyName(k));
        if (text.size() > budget.left) {
            budget.overrun = true;
            budget.left = 0;
            return {};
        }
        budget.left -= text.size();
        std::string value(text.substr(0, 16 * krv::kLongestText));
        if (krv::CutLongText(value)) ++budget.shortened;
        return value;
    }
    DateTime CalendarDate(Key k) const { return m.GetCalendarDate(node, KeyName(k)); }
};

// Walks the struct items of the list `key` (a struct holding a `count` and an array of
// the same name). Returns the next id for the kind, or 0 when the file has no such
// list.
template <typename Record, typename ReadItem>
int ReadList(CKVDoc& doc, const SoapMessage& m, Node daten, Key key, TextBudget& budget,
             ReadItem readItem) {
    const std::string_view name = KeyName(key);
    if (!m.HasMember(daten, name)) return 0;
    int64_t largest = 1;
    Node array = m.GetArray(m.GetStruct(daten, name), name);
    for (Node item = m.FirstChild(array); item != SoapMessage::kNone && !budget.overrun;
         item = m.NextSibling(item)) {
        if (m.KindOf(item) != SoapMessage::Kind::Struct) continue;
        auto record = std::make_unique<Record>();
        readItem(*record, TreeMembers{m, m.Resolve(item), budget});
        largest = std::max<int64_t>(largest, record->id);
        doc.AppendLoaded(std::move(record));
    }
    return krv::NextIdAfter(largest);
}

}  // namespace

bool ReadKrvDaten(CKVDoc& doc, const SoapMessage& m, ReadReport* report) {
    const Node daten = m.Method();
    int version = kKrvVersion;
    TextBudget budget(m.ParsedSize());

    if (m.HasMember(daten, KeyName(Key::allgemein))) {
        TreeMembers a{m, m.GetStruct(daten, KeyName(Key::allgemein)), budget};
        if (!krv::ReadAllgemein(doc, a, version)) return false;
    }

    // A rough reserve from the size of the message keeps the lists from regrowing.
    size_t elements = m.ElementCount();
    doc.ReserveRecords(std::max<size_t>(100, elements / 400), std::max<size_t>(100, elements / 40),
                       std::max<size_t>(500, elements / 13));

    int nextSektion =
        ReadList<_sektion>(doc, m, daten, Key::sektionen, budget,
                           [](_sektion& s, const TreeMembers& item) { krv::ReadSektion(s, item); });
    int nextGruppe =
        ReadList<_gruppe>(doc, m, daten, Key::gruppen, budget,
                          [](_gruppe& g, const TreeMembers& item) { krv::ReadGruppe(g, item); });
    int nextSchuetze = ReadList<_schuetze>(doc, m, daten, Key::schuetzen, budget,
                                           [&](_schuetze& s, const TreeMembers& item) {
                                               krv::ReadSchuetze(s, item);
                                               krv::UpdateOldKurs(s, version);
                                           });
    if (budget.overrun) return false;
    doc.SetNextIds(nextSektion ? nextSektion : doc.NextSektionId(),
                   nextGruppe ? nextGruppe : doc.NextGruppeId(),
                   nextSchuetze ? nextSchuetze : doc.NextSchuetzeId());
    if (report) report->textsShortened = budget.shortened;
    return true;
}

}  // namespace korvane
