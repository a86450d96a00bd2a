/*
 * Turns undo steps into byte records and applies them back to a document. Each record starts with
 * a kind letter. Writer appends fields as variable-length numbers; Reader reads them back, and on
 * short or malformed input drops the rest, so later reads give 0 and Ok() turns false. A step
 * holds its name, the event data when it changed, the three next-id counters, and for sections,
 * groups and shooters either the whole list or deletions, changed records and an optional order.
 * EncodeStep needs a StepIds describing `before`; ApplyRecord checks the whole record before
 * changing the document.
 */
#include "forms/StepRecord.h"

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "core/KVDoc.h"
#include "forms/UndoHistory.h"

namespace korvane {

namespace {

// The first byte of every record, telling its kind.
constexpr char kStep = 'S';
constexpr char kFileBase = 'F';
constexpr char kDocumentBase = 'D';
// The only flag bit a step may carry; any other set bit makes ApplyRecord refuse the record.
constexpr uint8_t kEventChanged = 1;
// How a kind's records are written.
constexpr uint8_t kPartial = 0;
constexpr uint8_t kWhole = 1;

class Writer {
public:
    explicit Writer(char kind) { out_ += kind; }
    // Seven bits go in each byte, lowest first, and the high bit marks that more follow. For
    // example, 300 becomes 0xAC 0x02.
    void Unsigned(uint64_t v) {
        while (v >= 0x80) {
            out_ += static_cast<char>((v & 0x7f) | 0x80);
            v >>= 7;
        }
        out_ += static_cast<char>(v);
    }
    // Zigzag mapping keeps small negatives short: 0, -1, 1 and -2 become 0, 1, 2 and 3.
    void Int(int64_t v) {
        Unsigned((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
    }
    void Byte(uint8_t v) { out_ += static_cast<char>(v); }
    void Text(std::string_view s) {
        Unsigned(s.size());
        out_ += s;
    }
    // The bits as they are, so that -0.0 stays -0.0.
    void Double(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        // Bytes go lowest first whatever the host's byte order, matching Reader's double overload.
        for (int i = 0; i < 8; ++i) out_ += static_cast<char>((bits >> (8 * i)) & 0xff);
    }
    std::string Take() { return std::move(out_); }

    // The record fields.
    void operator()(const int& v) { Int(v); }
    void operator()(const bool& v) { Byte(v ? 1 : 0); }
    void operator()(const double& v) { Double(v); }
    void operator()(const std::string& v) { Text(v); }
    void operator()(const DateTime& d) {
        // Seven numbers come first, then the validity byte, in the order Reader's DateTime
        // overload reads them.
        for (int v : {d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond}) Int(v);
        Byte(d.valid ? 1 : 0);
    }

private:
    std::string out_;
};

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return in_.empty(); }
    uint64_t Unsigned() {
        uint64_t v = 0;
        // At most ten bytes are taken. Input ending early, or a tenth byte that still marks more,
        // fails.
        for (int shift = 0; shift < 64; shift += 7) {
            if (in_.empty()) return Fail();
            const auto c = static_cast<unsigned char>(in_.front());
            in_.remove_prefix(1);
            v |= uint64_t{c & 0x7fu} << shift;
            if (!(c & 0x80)) return v;
        }
        return Fail();
    }
    int64_t Long() {
        const uint64_t u = Unsigned();
        // Undoes the zigzag mapping: 3 gives 1 ^ -1, which is -2.
        return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
    }
    int Int() {
        const int64_t v = Long();
        // A value outside the 32-bit range fails instead of being cut down.
        if (v < INT32_MIN || v > INT32_MAX) return static_cast<int>(Fail());
        return static_cast<int>(v);
    }
    uint8_t Byte() {
        if (in_.empty()) return static_cast<uint8_t>(Fail());
        const auto c = static_cast<uint8_t>(in_.front());
        in_.remove_prefix(1);
        return c;
    }
    std::string Text() {
        const uint64_t n = Unsigned();
        // A length longer than what remains fails and yields an empty text.
        if (n > in_.size()) return Fail(), std::string();
        std::string s(in_.substr(0, n));
        in_.remove_prefix(n);
        return s;
    }
    // A count of items that each take at least one byte.
    size_t Count() {
        const uint64_t n = Unsigned();
        // A count larger than the remaining bytes cannot be real, so it fails before the caller
        // resizes a vector to it.
        return n > in_.size() ? static_cast<size_t>(Fail()) : static_cast<size_t>(n);
    }

    void operator()(int& v) { v = Int(); }
    void operator()(bool& v) { v = Byte() != 0; }
    void operator()(double& v) {
        // Eight bytes lowest first, the layout Writer::Double writes.
        if (in_.size() < 8) return void(Fail());
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= uint64_t{static_cast<unsigned char>(in_[i])} << (8 * i);
        in_.remove_prefix(8);
        std::memcpy(&v, &bits, sizeof v);
    }
    void operator()(std::string& v) { v = Text(); }
    void operator()(DateTime& d) {
        for (int* v : {&d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second, &d.millisecond})
            *v = Int();
        d.valid = Byte() != 0;
    }

private:
    uint64_t Fail() {
        // The input is emptied, so every later read also fails and returns 0. Callers need to
        // check Ok() only once, after reading.
        ok_ = false;
        in_ = {};
        return 0;
    }
    std::string_view in_;
    bool ok_ = true;
};

// Every field the file keeps, in one order for writing and reading.
template <typename S, typename F>
requires std::is_same_v<std::remove_const_t<S>, _sektion>
void Fields(S& s, F& f) {
    // Moving or adding a call changes the layout for writing and reading alike. The constraint
    // accepts a const record for writing and a mutable one for reading.
    f(s.id), f(s.name), f(s.vereinsnummer), f(s.kursbestand), f(s.wettkampf);
    f(s.zaehlresultate), f(s.leitername), f(s.leiterstrasse), f(s.leiterort);
    f(s.leitertelefon), f(s.leiteremail), f(s.oppoints), f(s.fspoints), f(s.wspoints);
    f(s.resultat), f(s.flags);
}
template <typename G, typename F>
requires std::is_same_v<std::remove_const_t<G>, _gruppe>
void Fields(G& g, F& f) {
    f(g.id), f(g.sektion), f(g.name), f(g.punkte), f(g.hoechstresultat), f(g.zweitresultat);
    f(g.drittresultat), f(g.viertresultat), f(g.vollstaendig), f(g.flags);
}
template <typename S, typename F>
requires std::is_same_v<std::remove_const_t<S>, _schuetze>
void Fields(S& s, F& f) {
    f(s.id), f(s.lizenz), f(s.sektion), f(s.gruppe), f(s.name), f(s.vorname), f(s.birthdate);
    f(s.kurs), f(s.punkte), f(s.tiefschuss), f(s.flags);
}

void WriteEvent(Writer& w, const UndoEventData& e) {
    w.Text(e.verein);
    w.Text(e.datum);
    w.Int(e.jahr);
    w.Text(e.county);
    // kranzkurs is written element by element with no count, so ReadEvent fills the same number of
    // entries.
    for (int k : e.kranzkurs) w.Int(k);
}

UndoEventData ReadEvent(Reader& r) {
    UndoEventData e;
    e.verein = r.Text();
    e.datum = r.Text();
    e.jahr = r.Int();
    e.county = r.Text();
    for (int& k : e.kranzkurs) k = r.Int();
    return e;
}

template <typename Record>
bool UniqueIds(const SharedRecords<Record>& records) {
    std::unordered_set<int> ids;
    ids.reserve(records.size());
    // Stops at the first repeated id.
    for (const auto& r : records)
        if (!ids.insert(r->id).second) return false;
    return true;
}

template <typename Record>
void WriteWhole(Writer& w, const SharedRecords<Record>& records) {
    // The whole list: the mode, the count, then each record's fields.
    w.Byte(kWhole);
    w.Unsigned(records.size());
    for (const auto& r : records) Fields(*r, w);
}

// One kind's change from `a` to `b`; `unique` tells whether the ids of `a` are unique and
// becomes that of `b`.
template <typename Record>
void WriteKind(Writer& w, const SharedRecords<Record>& a, int aNextId,
               const SharedRecords<Record>& b, bool& unique) {
    if (!unique) {
        // Without unique ids in `a`, no id-based diff is possible. The whole of `b` is written
        // instead, and its uniqueness is passed on.
        unique = UniqueIds(b);
        return WriteWhole(w, b);
    }
    // Most steps change records in place or add some behind the others: the records are
    // compared by position, without a look-up.
    bool inPlace = b.size() >= a.size();
    // A position matches when it holds the same shared record or one with the same id. Records
    // behind must be new (ids from aNextId up) and ascending. Example: a with ids 1,2 and aNextId
    // 3 against b with ids 1,2,3,5 qualifies; b with ids 1,2,2 does not.
    for (size_t i = 0; inPlace && i < a.size(); ++i) inPlace = a[i] == b[i] || a[i]->id == b[i]->id;
    for (size_t i = a.size(); inPlace && i < b.size(); ++i)
        inPlace = b[i]->id >= aNextId && (i == a.size() || b[i]->id > b[i - 1]->id);
    if (inPlace) {
        w.Byte(kPartial);
        w.Unsigned(0);  // nothing deleted
        size_t changed = b.size() - a.size();
        // A changed record is recognised by a different pointer, not by its contents, so an equal
        // copy is still written.
        for (size_t i = 0; i < a.size(); ++i) changed += a[i] != b[i];
        w.Unsigned(changed);
        for (size_t i = 0; i < b.size(); ++i)
            if (i >= a.size() || a[i] != b[i]) Fields(*b[i], w);
        w.Byte(0);  // the order follows
        return;
    }

    std::unordered_map<int, const Record*> before;
    before.reserve(a.size());
    for (const auto& r : a) before.emplace(r->id, r.get());
    std::unordered_set<int> after;
    after.reserve(b.size());
    for (const auto& r : b) after.insert(r->id);
    // A repeated id in `b` makes ids ambiguous, so the whole list is written. The next step also
    // writes whole lists unless its own ids are unique again.
    if (after.size() != b.size()) {
        unique = false;
        return WriteWhole(w, b);
    }
    w.Byte(kPartial);
    std::vector<int> deleted;
    for (const auto& r : a)
        if (!after.count(r->id)) deleted.push_back(r->id);
    w.Unsigned(deleted.size());
    for (int id : deleted) w.Int(id);
    std::vector<const Record*> changed;
    for (const auto& r : b) {
        auto it = before.find(r->id);
        // A new id, or a record object that was replaced, counts as changed.
        if (it == before.end() || it->second != r.get()) changed.push_back(r.get());
    }
    w.Unsigned(changed.size());
    for (const Record* r : changed) Fields(*r, w);
    // The order a replay gives: the old records that stay, then the new ones.
    std::vector<int> replayed;
    replayed.reserve(b.size());
    for (const auto& r : a)
        if (after.count(r->id)) replayed.push_back(r->id);
    for (const auto& r : b)
        if (!before.count(r->id)) replayed.push_back(r->id);
    bool sameOrder = true;
    for (size_t i = 0; sameOrder && i < b.size(); ++i) sameOrder = replayed[i] == b[i]->id;
    // The order is written only when it differs from what Rebuilt would produce without one.
    w.Byte(sameOrder ? 0 : 1);
    if (!sameOrder) {
        w.Unsigned(b.size());
        for (const auto& r : b) w.Int(r->id);
    }
}

void WriteStepBody(Writer& w, const std::string& name, const UndoState* before,
                   const UndoState& after, StepIds& ids) {
    w.Text(name);
    // Without `before`, as for a document base, the event is always written.
    const bool eventChanged = !before || !(before->event == after.event);
    w.Byte(eventChanged ? kEventChanged : 0);
    if (eventChanged) WriteEvent(w, after.event);
    w.Int(after.nextSektion);
    w.Int(after.nextGruppe);
    w.Int(after.nextSchuetze);
    // A base writes all three lists whole and records their uniqueness for the steps after it.
    if (!before) {
        ids.unique[0] = UniqueIds(after.sektionen);
        ids.unique[1] = UniqueIds(after.gruppen);
        ids.unique[2] = UniqueIds(after.schuetzen);
        WriteWhole(w, after.sektionen);
        WriteWhole(w, after.gruppen);
        WriteWhole(w, after.schuetzen);
        return;
    }
    WriteKind(w, before->sektionen, before->nextSektion, after.sektionen, ids.unique[0]);
    WriteKind(w, before->gruppen, before->nextGruppe, after.gruppen, ids.unique[1]);
    WriteKind(w, before->schuetzen, before->nextSchuetze, after.schuetzen, ids.unique[2]);
}

// One kind's change as read.
template <typename Record>
struct KindChange {
    bool whole = false;
    std::vector<int> deleted;
    std::vector<Record> records;
    bool ordered = false;
    std::vector<int> order;

    // Whole lists, deletions and reorders need the list built anew; anything else is patched in
    // place.
    bool Rebuilds() const { return whole || !deleted.empty() || ordered; }
};

template <typename Record>
bool ReadKind(Reader& r, KindChange<Record>& k) {
    const uint8_t mode = r.Byte();
    // An unknown mode, or an order byte above 1, refuses the kind at once. Any short read shows up
    // in the final Ok().
    if (mode != kPartial && mode != kWhole) return false;
    k.whole = mode == kWhole;
    if (!k.whole) {
        k.deleted.resize(r.Count());
        for (int& id : k.deleted) id = r.Int();
    }
    k.records.resize(r.Count());
    for (Record& rec : k.records) Fields(rec, r);
    if (!k.whole) {
        const uint8_t ordered = r.Byte();
        if (ordered > 1) return false;
        k.ordered = ordered == 1;
        if (k.ordered) {
            k.order.resize(r.Count());
            for (int& id : k.order) id = r.Int();
        }
    }
    return r.Ok();
}

template <typename Record>
std::vector<std::unique_ptr<Record>> Copies(const std::vector<std::unique_ptr<Record>>& records) {
    std::vector<std::unique_ptr<Record>> out;
    out.reserve(records.size());
    for (const auto& r : records) out.push_back(std::make_unique<Record>(*r));
    return out;
}

// The kind's records after the change, built anew.
template <typename Record>
std::vector<std::unique_ptr<Record>> Rebuilt(const std::vector<std::unique_ptr<Record>>& current,
                                             KindChange<Record>& k) {
    std::vector<std::unique_ptr<Record>> out;
    // A whole list moves its records out of `k`, leaving those entries moved-from.
    if (k.whole) {
        out.reserve(k.records.size());
        for (Record& r : k.records) out.push_back(std::make_unique<Record>(std::move(r)));
        return out;
    }
    const std::unordered_set<int> deleted(k.deleted.begin(), k.deleted.end());
    out.reserve(current.size() + k.records.size());
    std::unordered_map<int, size_t> at;
    // Current records are copied, not shared, so nothing in the document changes while the new
    // lists are built.
    for (const auto& r : current) {
        if (deleted.count(r->id)) continue;
        at.emplace(r->id, out.size());
        out.push_back(std::make_unique<Record>(*r));
    }
    for (Record& r : k.records) {
        // A record whose id is already present overwrites that copy in its place; an unknown id
        // joins behind.
        if (auto it = at.find(r.id); it != at.end()) {
            *out[it->second] = std::move(r);
        } else {
            at.emplace(r.id, out.size());
            out.push_back(std::make_unique<Record>(std::move(r)));
        }
    }
    if (!k.ordered) return out;
    // The order named first; a record it does not name (only when the step is replayed
    // on a newer state) keeps its place behind.
    std::vector<std::unique_ptr<Record>> ordered;
    ordered.reserve(out.size());
    // The null check skips an id named twice, whose record has already been moved.
    for (int id : k.order)
        if (auto it = at.find(id); it != at.end() && out[it->second])
            ordered.push_back(std::move(out[it->second]));
    for (auto& r : out)
        if (r) ordered.push_back(std::move(r));
    return ordered;
}

// Changes in place: every record of the step takes the place of the record with its id,
// or joins behind.
template <typename Record>
void ApplyInPlace(CKVDoc& doc, const std::vector<std::unique_ptr<Record>>& current,
                  KindChange<Record>& k) {
    // Existing record objects are overwritten where they stand, and only ids not yet in the
    // document are appended. This path cannot remove or move records, which is why rebuilding
    // handles those cases.
    if (k.records.empty()) return;
    std::unordered_map<int, Record*> at;
    at.reserve(current.size());
    for (const auto& r : current) at.emplace(r->id, r.get());
    for (Record& r : k.records) {
        if (auto it = at.find(r.id); it != at.end())
            *it->second = std::move(r);
        else
            doc.AppendLoaded(std::make_unique<Record>(std::move(r)));
    }
}

}  // namespace

// Gives the StepIds that the first EncodeStep after this state needs.
StepIds IdsOf(const UndoState& state) {
    StepIds ids;
    ids.unique[0] = UniqueIds(state.sektionen);
    ids.unique[1] = UniqueIds(state.gruppen);
    ids.unique[2] = UniqueIds(state.schuetzen);
    return ids;
}

std::string EncodeStep(const UndoState& before, const UndoState& after, StepIds& ids) {
    Writer w(kStep);
    // A step uses the same body as a document base, with the step's name and the diff from
    // `before`.
    WriteStepBody(w, after.name, &before, after, ids);
    return w.Take();
}

std::optional<BaseStamp> BaseStampOf(const std::string& path) {
    struct stat st {};
    // Returns no stamp when stat fails, for example for a missing file.
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    // Modification time is folded into nanoseconds: 5 s and 7 ns give 5000000007.
    return BaseStamp{static_cast<uint64_t>(st.st_size),
                     static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                     static_cast<uint64_t>(st.st_ino)};
}

std::string EncodeBase(const std::string& path, const UndoState& state) {
    if (!path.empty()) {
        Writer w(kFileBase);
        w.Text(path);
        // A file stat cannot read is recorded with a default BaseStamp instead of failing.
        const BaseStamp stamp = BaseStampOf(path).value_or(BaseStamp{});
        w.Unsigned(stamp.size);
        w.Int(stamp.mtimeNs);
        w.Unsigned(stamp.inode);
        return w.Take();
    }
    // Without a path the whole state is stored; the StepIds it fills are not kept.
    Writer w(kDocumentBase);
    StepIds ids;
    WriteStepBody(w, {}, nullptr, state, ids);
    return w.Take();
}

StepRecordKind KindOfRecord(std::string_view record) {
    if (record.empty()) return StepRecordKind::Damaged;
    switch (record.front()) {
        case kStep:
            return StepRecordKind::Step;
        case kFileBase:
            return StepRecordKind::FileBase;
        case kDocumentBase:
            return StepRecordKind::DocumentBase;
        default:
            return StepRecordKind::Damaged;
    }
}

bool ReadFileBase(std::string_view record, std::string& path, BaseStamp& stamp) {
    if (KindOfRecord(record) != StepRecordKind::FileBase) return false;
    Reader r(record.substr(1));
    path = r.Text();
    stamp.size = r.Unsigned();
    stamp.mtimeNs = r.Long();
    stamp.inode = r.Unsigned();
    // Any bytes left after the stamp make the record refused.
    return r.Ok() && r.AtEnd();
}

std::string StepName(std::string_view record) {
    const StepRecordKind kind = KindOfRecord(record);
    if (kind != StepRecordKind::Step) return std::string();
    Reader r(record.substr(1));
    std::string name = r.Text();
    // A damaged name yields the empty text.
    return r.Ok() ? name : std::string();
}

bool ApplyRecord(CKVDoc& doc, std::string_view record) {
    const StepRecordKind kind = KindOfRecord(record);
    // A file base carries no records, so it is refused here.
    if (kind != StepRecordKind::Step && kind != StepRecordKind::DocumentBase) return false;
    Reader r(record.substr(1));
    r.Text();  // the name
    const uint8_t flags = r.Byte();
    std::optional<UndoEventData> event;
    if (flags & kEventChanged) event = ReadEvent(r);
    const int nextSektion = r.Int();
    const int nextGruppe = r.Int();
    const int nextSchuetze = r.Int();
    KindChange<_sektion> sektionen;
    KindChange<_gruppe> gruppen;
    KindChange<_schuetze> schuetzen;
    // Everything is read and checked before the document is touched, so a damaged record changes
    // nothing.
    if (!r.Ok() || (flags & ~kEventChanged) || !ReadKind(r, sektionen) || !ReadKind(r, gruppen) ||
        !ReadKind(r, schuetzen) || !r.AtEnd())
        return false;

    if (event) SetEventData(doc, *event);
    // If any kind needs rebuilding, all three lists are replaced together with the counters in one
    // call.
    if (sektionen.Rebuilds() || gruppen.Rebuilds() || schuetzen.Rebuilds()) {
        doc.ReplaceRecords(Rebuilt(doc.Sektionen(), sektionen), Rebuilt(doc.Gruppen(), gruppen),
                           Rebuilt(doc.Schuetzen(), schuetzen), nextSektion, nextGruppe,
                           nextSchuetze);
    } else {
        ApplyInPlace(doc, doc.Sektionen(), sektionen);
        ApplyInPlace(doc, doc.Gruppen(), gruppen);
        ApplyInPlace(doc, doc.Schuetzen(), schuetzen);
        doc.SetNextIds(nextSektion, nextGruppe, nextSchuetze);
    }
    // Every applied record marks the document modified, even one that changed no value.
    doc.SetModified(true);
    return true;
}

}  // namespace korvane
