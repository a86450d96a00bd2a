#include "files/KrvDirectReader.h"

#include <expat.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "files/KrvMembers.h"
#include "files/SoapParsing.h"

namespace korvane {

namespace {

using Kind = SoapMessage::Kind;
using krv::Key;

// Larger texts go to the general reader, which watches its store of texts outgrowing
// 32-bit offsets; below this size no text comes near that.
constexpr size_t kDirectLimit = size_t{64} << 20;

// The first piece of a file, in which its first '<' is looked for.
constexpr size_t kFirstPiece = size_t{64} << 10;

// Names are short: compared here rather than in a library call.
inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

constexpr uint64_t Bit(Key k) {
    return uint64_t{1} << static_cast<unsigned>(k);
}

// The members a struct of each place is read for, in the order the program writes
// them (looked for in that order first).
constexpr Key kMethodKeys[] = {Key::allgemein, Key::sektionen, Key::gruppen, Key::schuetzen};
constexpr Key kAllgemeinKeys[] = {Key::version,    Key::county,     Key::verein,
                                  Key::datum,      Key::jahr,       Key::kranzkurs1,
                                  Key::kranzkurs2, Key::kranzkurs3, Key::kranzkurs4,
                                  Key::kranzkurs5, Key::kranzkurs6, Key::kranzkursjj};
constexpr Key kSektionKeys[] = {
    Key::id,        Key::name,           Key::vereinsnummer, Key::kursbestand,
    Key::wettkampf, Key::zaehlresultate, Key::oppoints,      Key::fspoints,
    Key::wspoints,  Key::resultat,       Key::leitername,    Key::leiterstrasse,
    Key::leiterort, Key::leitertelefon,  Key::leiteremail,   Key::flags};
constexpr Key kGruppeKeys[] = {
    Key::id,           Key::name, Key::sektion, Key::punkte, Key::hoechstresultat,
    Key::vollstaendig, Key::flags};
constexpr Key kSchuetzeKeys[] = {Key::id,        Key::lizenz,     Key::name,    Key::vorname,
                                 Key::birthdate, Key::kurs,       Key::sektion, Key::gruppe,
                                 Key::punkte,    Key::tiefschuss, Key::flags,   Key::jahrgang,
                                 Key::weiblich};
constexpr std::span<const Key> kItemKeys[] = {kSektionKeys, kGruppeKeys, kSchuetzeKeys};

// The first member of each name in one struct: its kind and its text. The view that
// the member rules read (see KrvMembers.h).
class MemberSet {
public:
    void Clear() {
        present_ = 0;
        texts_.clear();
    }
    // A member starts; its texts are collected at the end of Texts() until it ends.
    // (Texts stay far below 4 GB: the text read is below kDirectLimit.)
    uint32_t Begin(Key k) {
        const auto begin = static_cast<uint32_t>(texts_.size());
        present_ |= Bit(k);
        slots_[Index(k)] = {Kind::None, begin, 0};
        return begin;
    }
    std::string& Texts() { return texts_; }
    void End(Key k, Kind kind, uint32_t begin) {
        slots_[Index(k)] = {kind, begin, static_cast<uint32_t>(texts_.size() - begin)};
    }

    bool Has(Key k) const { return (present_ & Bit(k)) != 0; }
    int Int(Key k) const {
        std::string_view t;
        return Value(k, Kind::Int, t) ? ParseIntText(t) : 0;
    }
    double Double(Key k) const {
        std::string_view t;
        return Value(k, Kind::Double, t) ? soap::ParseDoubleText(t) : 0.0;
    }
    bool Bool(Key k) const {
        std::string_view t;
        return Value(k, Kind::Boolean, t) && (t == "1" || t == "true");
    }
    std::string String(Key k) const {
        std::string_view t;
        Value(k, Kind::String, t);
        std::string value(t.substr(0, 16 * krv::kLongestText));
        if (krv::CutLongText(value)) ++shortened_;
        return value;
    }
    // Texts cut to krv::kLongestText so far.
    size_t Shortened() const { return shortened_; }
    DateTime CalendarDate(Key k) const {
        std::string_view t;
        return Value(k, Kind::DateTime, t) ? ParseSoapDate(t) : DateTime{};
    }

private:
    struct Slot {
        Kind kind;
        uint32_t begin;
        uint32_t length;
    };
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    // The text of a member of that kind; false when there is none.
    bool Value(Key k, Kind kind, std::string_view& text) const {
        if (!Has(k) || slots_[Index(k)].kind != kind) return false;
        const Slot& s = slots_[Index(k)];
        text = std::string_view(texts_).substr(s.begin, s.length);
        return true;
    }

    uint64_t present_ = 0;
    std::array<Slot, static_cast<size_t>(Key::kCount)> slots_{};
    std::string texts_;
    mutable size_t shortened_ = 0;
};

// What an open element stands for.
enum class Role : uint8_t {
    Envelope,
    Body,
    Method,
    Allgemein,
    List,   // the struct of a list
    Array,  // its array of items
    Item,
    Member,  // a member of `allgemein` or of an item
    Other,   // read for nothing
};

// Kept small: one is made for every element.
struct Frame {
    uint64_t seen = 0;         // names of the children so far: the first of each counts
    MemberSet* set = nullptr;  // Member: the struct it belongs to
    uint32_t textBegin = 0;    // Member: where its texts start in its set
    uint32_t children = 0;     // element children so far
    Role role = Role::Other;
    uint8_t list = 0;       // List, Array, Item: which list
    uint8_t cursor = 0;     // where the next member's name is looked for first
    Key key = Key::kCount;  // Member
    Kind declared = Kind::None;
    bool childrenStarted = false;  // a child element or a kept text came
    bool firstChildIsElement = false;

    // The kind the general reader gives the element.
    Kind KindOf() const {
        if (declared != Kind::None) return declared;
        return firstChildIsElement ? Kind::Struct : Kind::String;
    }
    // Known from the first child on.
    bool IsStruct() const { return KindOf() == Kind::Struct; }
};

using ParserPtr = std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)>;

// Follows expat's events through the envelope to the members of the event data and
// of the list items, and keeps the records read until the text has ended well.
class DirectReader {
public:
    DirectReader() : parser_(XML_ParserCreate(nullptr), &XML_ParserFree) {
        if (!parser_) throw std::bad_alloc();
        soap::LimitAmplification(parser_.get());
        soap::SetHandlers(parser_.get(), *this);
        frames_.reserve(16);
    }

    // The first piece of the text; false when the text goes to the general reader.
    bool ParseFirst(std::string_view text) {
        const size_t lt = text.find('<');
        if (lt == std::string_view::npos) return false;
        // The text ends at its first NUL byte: before the first '<' there is nothing.
        if (std::memchr(text.data(), '\0', lt)) return false;
        text.remove_prefix(lt);
        // A NUL byte right after it would make expat take the text as UTF-16. Anywhere
        // else a NUL byte is an error to expat, and that text too goes to the general
        // reader, which cuts it there.
        if (text.size() < 2 || text[1] == '\0') return false;
        for (size_t at = 0; at < text.size(); at += soap::kParseChunk) {
            const size_t n = std::min(soap::kParseChunk, text.size() - at);
            if (!Checked(
                    XML_Parse(parser_.get(), text.data() + at, static_cast<int>(n), XML_FALSE)))
                return false;
        }
        return true;
    }

    // Expat's own buffer for the next `size` bytes, and parsing the `n` put there.
    void* Buffer(size_t size) {
        void* buffer = XML_GetBuffer(parser_.get(), static_cast<int>(size));
        if (!buffer) throw std::bad_alloc();
        return buffer;
    }
    bool ParseBuffer(size_t n) {
        return Checked(XML_ParseBuffer(parser_.get(), static_cast<int>(n), XML_FALSE));
    }

    // After the last piece: elements never closed count with what they hold, as in a
    // file cut short. Moves the records into the document when the text loads.
    // With `complete`, a text that stops before its end is declined instead.
    DirectRead Finish(CKVDoc& doc, bool complete = false) {
        if (declined_) return DirectRead::Declined;
        if (complete && !Checked(XML_Parse(parser_.get(), nullptr, 0, XML_TRUE)))
            return DirectRead::Declined;
        stoppedEarly_ = !frames_.empty();
        if (!frames_.empty()) Flush(frames_.back());
        while (!frames_.empty()) {
            Close(frames_.back());
            frames_.pop_back();
        }
        // No method element: no envelope, no body or an empty one.
        if (!haveMethod_) return DirectRead::Declined;
        int version = kKrvVersion;
        if ((present_ & Bit(Key::allgemein)) && !krv::ReadAllgemein(doc, allgemein_, version))
            return DirectRead::Declined;
        doc.ReserveRecords(sektionen_.size(), gruppen_.size(), schuetzen_.size());
        for (auto& s : sektionen_) doc.AppendLoaded(std::move(s));
        for (auto& g : gruppen_) doc.AppendLoaded(std::move(g));
        for (auto& s : schuetzen_) {
            krv::UpdateOldKurs(*s, version);
            doc.AppendLoaded(std::move(s));
        }
        doc.SetNextIds(NextId(0, doc.NextSektionId()), NextId(1, doc.NextGruppeId()),
                       NextId(2, doc.NextSchuetzeId()));
        return DirectRead::Loaded;
    }

    // The handler of soap::SetHandlers.
    void Start(const XML_Char* name, const XML_Char** attrs);
    void End() {
        // Expat may still report the end of an element after the stop.
        if (declined_ || frames_.empty()) return;
        Flush(frames_.back());
        Close(frames_.back());
        frames_.pop_back();
    }
    void Text(const XML_Char* s, size_t n) {
        if (declined_ || frames_.empty()) return;
        Frame& f = frames_.back();
        if (f.role == Role::Member) {
            // Straight into the member's texts, taken back when it is all dropped.
            std::string& texts = f.set->Texts();
            if (!textOpen_) {
                textOpen_ = true;
                textBegin_ = texts.size();
            }
            textAmpersand_ |= soap::AppendRecordText(texts, {s, n});
        } else if (!f.childrenStarted && !textKept_ && !soap::IsDroppableText({s, n})) {
            // Elsewhere all that counts is whether a text came that is kept, and only
            // before the first child.
            textKept_ = true;
        }
    }
    void StopOutOfMemory() {
        outOfMemory_ = true;
        XML_StopParser(parser_.get(), XML_FALSE);
    }

    // After Finish: the document element was still open when the text ended.
    bool StoppedEarly() const { return stoppedEarly_; }
    size_t TextsShortened() const { return allgemein_.Shortened() + item_.Shortened(); }

private:
    bool Checked(XML_Status status) {
        if (outOfMemory_ || XML_GetErrorCode(parser_.get()) == XML_ERROR_NO_MEMORY)
            throw std::bad_alloc();
        return status == XML_STATUS_OK && !declined_;
    }

    void Decline() {
        declined_ = true;
        XML_StopParser(parser_.get(), XML_FALSE);
    }

    // The text since the last tag belongs to the innermost open element. In record
    // form it is dropped exactly when it would be as it came (an LF became CR LF, and
    // every other character that is not dropped stays one that is not).
    void Flush(Frame& f) {
        if (textKept_) {
            f.childrenStarted = true;
            textKept_ = false;
        }
        if (!textOpen_) return;
        textOpen_ = false;
        std::string& texts = f.set->Texts();
        if (soap::IsDroppableText(std::string_view(texts).substr(textBegin_))) {
            texts.resize(textBegin_);
        } else {
            f.childrenStarted = true;
            if (textAmpersand_) soap::UnifyEuro(texts, f.textBegin);
        }
        textAmpersand_ = false;
    }

    // The declared kind; false (and declined) for a multi-reference value.
    bool ReadAttributes(const XML_Char** attrs, Frame& f) {
        soap::DeclaredKind declared;
        for (const XML_Char** a = attrs; *a; a += 2) {
            if (soap::Equals(a[0], "href")) {
                Decline();
                return false;
            }
            if (!soap::Equals(a[0], "id")) declared.Attribute(a[0], a[1]);
        }
        f.declared = declared.Kind();
        return true;
    }

    // The key of a child's name (its local part) among `keys` when it is the first
    // child of that name.
    static const Key* FirstOfName(Frame& parent, std::span<const Key> keys, const char* name) {
        // The name the program writes next, without a prefix, first.
        const size_t next = parent.cursor < keys.size() ? parent.cursor : 0;
        if (soap::Equals(name, krv::KeyName(keys[next]))) return Take(parent, keys, next);
        const std::string_view local = soap::LocalPart(name);
        for (size_t at = 0; at < keys.size(); ++at)
            if (SameName(krv::KeyName(keys[at]), local)) return Take(parent, keys, at);
        return nullptr;
    }
    static const Key* Take(Frame& parent, std::span<const Key> keys, size_t at) {
        if (parent.seen & Bit(keys[at])) return nullptr;
        parent.seen |= Bit(keys[at]);
        parent.cursor = static_cast<uint8_t>(at + 1);
        return &keys[at];
    }

    bool StartMember(Frame& parent, std::span<const Key> keys, MemberSet& set, const char* name,
                     const XML_Char** attrs, Frame& child) {
        const Key* key = FirstOfName(parent, keys, name);
        if (!key) return true;
        if (!ReadAttributes(attrs, child)) return false;
        child.role = Role::Member;
        child.key = *key;
        child.set = &set;
        child.textBegin = set.Begin(*key);
        return true;
    }

    void Close(const Frame& f) {
        if (f.role == Role::Member) {
            f.set->End(f.key, f.KindOf(), f.textBegin);
        } else if (f.role == Role::Item && f.IsStruct()) {
            switch (f.list) {
                case 0:
                    Stage(sektionen_, largest_[0],
                          [](_sektion& s, const MemberSet& m) { krv::ReadSektion(s, m); });
                    break;
                case 1:
                    Stage(gruppen_, largest_[1],
                          [](_gruppe& g, const MemberSet& m) { krv::ReadGruppe(g, m); });
                    break;
                default:
                    Stage(schuetzen_, largest_[2],
                          [](_schuetze& s, const MemberSet& m) { krv::ReadSchuetze(s, m); });
                    break;
            }
        }
    }

    template <typename Record, typename Read>
    void Stage(std::vector<std::unique_ptr<Record>>& records, int64_t& largest, Read read) {
        auto record = std::make_unique<Record>();
        read(*record, item_);
        largest = std::max<int64_t>(largest, record->id);
        records.push_back(std::move(record));
    }

    // The next id of a list after the load (as it stands when the file has no list).
    int NextId(size_t list, int current) const {
        return present_ & Bit(krv::kListKeys[list]) ? krv::NextIdAfter(largest_[list]) : current;
    }

    ParserPtr parser_;
    std::vector<Frame> frames_;
    // The text since the last tag: in a member, where it starts in the member's texts
    // and whether it brought an ampersand; elsewhere, whether any of it is kept.
    bool textOpen_ = false;
    size_t textBegin_ = 0;
    bool textAmpersand_ = false;
    bool textKept_ = false;
    bool declined_ = false;
    bool outOfMemory_ = false;
    bool headerFirst_ = false;
    bool haveMethod_ = false;
    bool stoppedEarly_ = false;
    uint64_t present_ = 0;  // the method's members met
    MemberSet allgemein_;
    MemberSet item_;
    std::vector<std::unique_ptr<_sektion>> sektionen_;
    std::vector<std::unique_ptr<_gruppe>> gruppen_;
    std::vector<std::unique_ptr<_schuetze>> schuetzen_;
    int64_t largest_[3] = {1, 1, 1};
};

void DirectReader::Start(const XML_Char* name, const XML_Char** attrs) {
    if (declined_) return;
    if (frames_.empty()) {
        if (soap::LocalPart(name) != "Envelope" ||
            soap::NamespaceOfRoot(name, attrs) != soap::kEnvelopeNamespace)
            return Decline();
        frames_.emplace_back().role = Role::Envelope;
        return;
    }
    Flush(frames_.back());
    // Made in place (read for nothing unless decided otherwise below).
    Frame& child = frames_.emplace_back();
    Frame& parent = frames_[frames_.size() - 2];
    if (!parent.childrenStarted) {
        parent.childrenStarted = true;
        parent.firstChildIsElement = true;
    }
    const uint32_t index = parent.children++;
    switch (parent.role) {
        case Role::Envelope: {
            // The body is the first child, or the second after a header.
            const std::string_view local = soap::LocalPart(name);
            if (index == 0 && local == "Header") {
                headerFirst_ = true;
            } else if (index == 0 || (index == 1 && headerFirst_)) {
                if (local != "Body") return Decline();
                child.role = Role::Body;
            }
            break;
        }
        case Role::Body:
            if (index == 0) {
                child.role = Role::Method;
                haveMethod_ = true;
            }
            break;
        case Role::Method:
            if (const Key* key = FirstOfName(parent, kMethodKeys, name)) {
                present_ |= Bit(*key);
                if (!ReadAttributes(attrs, child)) return;
                if (*key == Key::allgemein) {
                    child.role = Role::Allgemein;
                } else {
                    child.role = Role::List;
                    child.list = static_cast<uint8_t>(key - kMethodKeys - 1);
                }
            }
            break;
        case Role::Allgemein:
            if (parent.IsStruct() &&
                !StartMember(parent, kAllgemeinKeys, allgemein_, name, attrs, child))
                return;
            break;
        case Role::List: {
            const Key arrayKey = krv::kListKeys[parent.list];
            if (parent.IsStruct() && soap::LocalPart(name) == krv::KeyName(arrayKey) &&
                !(parent.seen & Bit(arrayKey))) {
                parent.seen |= Bit(arrayKey);
                if (!ReadAttributes(attrs, child)) return;
                if (child.declared == Kind::Array) {
                    child.role = Role::Array;
                    child.list = parent.list;
                }
            }
            break;
        }
        case Role::Array:
            if (!ReadAttributes(attrs, child)) return;
            child.role = Role::Item;
            child.list = parent.list;
            item_.Clear();
            break;
        case Role::Item:
            if (parent.IsStruct() &&
                !StartMember(parent, kItemKeys[parent.list], item_, name, attrs, child))
                return;
            break;
        case Role::Member:
        case Role::Other:
            break;
    }
}

// Reads up to `size` bytes, fewer only at the end of the file; -1 on an error.
ssize_t ReadUpTo(int fd, void* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, static_cast<char*>(buffer) + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// The reader's result, with where the text ended when that was before its document did.
DirectRead Finished(DirectReader& reader, CKVDoc& doc, bool complete, uint64_t end,
                    ReadReport* report) {
    const DirectRead result = reader.Finish(doc, complete);
    if (result == DirectRead::Loaded && report) {
        if (reader.StoppedEarly()) report->stoppedEarlyAt = end;
        report->textsShortened = reader.TextsShortened();
    }
    return result;
}

}  // namespace

DirectRead ReadKrvTextDirect(CKVDoc& doc, std::string_view text, ReadReport* report) {
    if (text.size() >= kDirectLimit) return DirectRead::Declined;
    DirectReader reader;
    if (!reader.ParseFirst(text)) return DirectRead::Declined;
    return Finished(reader, doc, false, text.size(), report);
}

DirectRead ReadKrvFileDirect(CKVDoc& doc, const std::string& path, bool complete,
                             ReadReport* report) {
    // Opened as the general reader opens it: a named pipe must not hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return DirectRead::Declined;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<uint64_t>(st.st_size) >= kDirectLimit)
        return DirectRead::Declined;
    // The length as measured; a file that shrinks meanwhile gives what is left.
    size_t remaining = static_cast<size_t>(st.st_size);
    uint64_t read = 0;

    DirectReader reader;
    // The first piece in a buffer of its own, to find the first '<'; the rest straight
    // into expat's buffer, which it would otherwise be copied into.
    std::vector<char> first(std::min(remaining, kFirstPiece));
    ssize_t n = ReadUpTo(fd, first.data(), first.size());
    if (n <= 0) return DirectRead::Declined;
    remaining -= static_cast<size_t>(n);
    read += static_cast<uint64_t>(n);
    if (!reader.ParseFirst(std::string_view(first.data(), static_cast<size_t>(n))))
        return DirectRead::Declined;
    while (remaining > 0) {
        const size_t want = std::min(remaining, soap::kParseChunk);
        n = ReadUpTo(fd, reader.Buffer(want), want);
        if (n < 0) return DirectRead::Declined;
        if (n == 0) break;
        remaining -= static_cast<size_t>(n);
        read += static_cast<uint64_t>(n);
        if (!reader.ParseBuffer(static_cast<size_t>(n))) return DirectRead::Declined;
    }
    return Finished(reader, doc, complete, read, report);
}

}  // namespace korvane
