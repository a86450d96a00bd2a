/*
 * Decides which stations may send entries. StationAccess draws six-digit join codes and
 * 64-hex-digit tokens from a RandomSource. Join accepts a station whose name passes StationName
 * and whose code matches, while counting wrong guesses per address. Check maps a later token back
 * to its station. All shared state sits behind mutex_, but random bytes are drawn before it is
 * taken. NewCode arms a code and a successful Join marks it used, so each code admits one station.
 */
#include "station/StationAccess.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "core/Clock.h"
#include "core/Text.h"

namespace korvane {

void SystemRandom::Fill(std::span<unsigned char> bytes) {
    // getrandom may return fewer bytes than asked, so the loop continues from where it stopped.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Without the kernel's generator there is no token worth handing out.
            throw std::runtime_error(std::string("getrandom: ") + std::strerror(errno));
        }
        done += static_cast<size_t>(n);
    }
}

bool EqualInConstantTime(std::string_view a, std::string_view b) {
    // Only the length leaks through timing; texts of equal length are compared in full.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // ORs the XOR of every byte pair with no early exit, so the result is zero only when all bytes
    // match.
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::optional<std::string> StationName(std::string_view text) {
    const std::string_view name = Trim(text);
    if (name.empty()) return std::nullopt;
    size_t chars = 0;
    size_t i = 0;
    while (i < name.size()) {
        // Each call advances i past one code point, so chars counts characters, not bytes.
        const char32_t cp = NextUtf8(name, i);
        // Refuses C0 controls, DEL and C1 controls (0x80 to 0x9F). Other code points are allowed.
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return std::nullopt;
        ++chars;
    }
    // The limit is in characters, so a name with umlauts may take more than 30 bytes.
    if (chars > StationAccess::kMaxNameChars) return std::nullopt;
    return std::string(name);
}

StationAccess::StationAccess(const Clock& clock, RandomSource& random)
    : clock_(clock), random_(random) {}

std::string StationAccess::RandomDigits() {
    // Uniform over 000000..999999: values in the last incomplete run of a million are
    // drawn again.
    constexpr uint32_t kLimit = 4294000000u;
    // 4294000000 is 4294 whole millions. The 967296 values above it would favour the low
    // remainders, so they are redrawn, which happens with odds of about 0.02 percent.
    uint32_t v = 0;
    do {
        unsigned char b[4];
        random_.Fill(b);
        v = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    } while (v >= kLimit);
    // Pads to six digits. For example, 42 becomes "000042".
    return Format("%06u", v % 1000000u);
}

std::string StationAccess::NewCode() {
    std::string code = RandomDigits();
    std::lock_guard lock(mutex_);
    // Replaces the previous code, so it stops being good at once. codeUsed_ starts true, so no
    // code is good before the first call here.
    code_ = code;
    codeMadeMs_ = clock_.TickMs();
    codeUsed_ = false;
    return code;
}

std::optional<std::string> StationAccess::CurrentCode() const {
    std::lock_guard lock(mutex_);
    if (codeUsed_ || clock_.TickMs() - codeMadeMs_ >= kCodeValidMs) return std::nullopt;
    return code_;
}

uint64_t StationAccess::CodeRemainingMs() const {
    std::lock_guard lock(mutex_);
    const uint64_t age = clock_.TickMs() - codeMadeMs_;
    if (codeUsed_ || age >= kCodeValidMs) return 0;
    // For example, a code made at tick 1000 and read at tick 31000 has an age of 30000 and 90000
    // ms left.
    return kCodeValidMs - age;
}

StationAccess::Joined StationAccess::Join(std::string_view name, std::string_view code,
                                          const std::string& address) {
    Joined result;
    // The name is checked first, so a bad name never counts as a wrong code.
    const std::optional<std::string> stationName = StationName(name);
    if (!stationName) {
        result.error = Format(
            "Bitte einen Namen für diese Station eingeben (höchstens %zu "
            "Zeichen), zum Beispiel \"Tisch 2\".",
            kMaxNameChars);
        return result;
    }
    // The token is drawn before the lock: the generator may block at an early boot.
    std::string token(kTokenBytes * 2, '0');
    {
        unsigned char bytes[kTokenBytes];
        random_.Fill(bytes);
        static constexpr char kHex[] = "0123456789abcdef";
        // Each byte becomes two lowercase hex digits, high nibble first. For example, 0xA7 gives
        // "a7".
        for (size_t i = 0; i < kTokenBytes; ++i) {
            token[2 * i] = kHex[bytes[i] >> 4];
            token[2 * i + 1] = kHex[bytes[i] & 15];
        }
    }
    std::lock_guard lock(mutex_);
    const uint64_t now = clock_.TickMs();
    // Creates the address's counter on its first join.
    Attempts& attempts = attempts_[address];
    // A blocked address is refused before the code is compared, even when its code would be right.
    if (now < attempts.blockedUntil) {
        result.blocked = true;
        result.error =
            "Zu viele falsche Codes von diesem Gerät. Bitte in einer Minute nochmals "
            "versuchen.";
        return result;
    }
    const bool good =
        !codeUsed_ && now - codeMadeMs_ < kCodeValidMs && EqualInConstantTime(Trim(code), code_);
    if (!good) {
        // The fifth wrong code resets the count and starts the block, and that reply already
        // reports blocked.
        if (++attempts.wrong >= kWrongCodesBeforeBlock) {
            attempts.wrong = 0;
            attempts.blockedUntil = now + kBlockMs;
            result.blocked = true;
        }
        // Matching digits that are unused but past their two minutes count as expired. A used code
        // gets the other message.
        const bool expired = !codeUsed_ && EqualInConstantTime(Trim(code), code_);
        result.error = expired ? "Dieser Code ist abgelaufen. Bitte am PC einen neuen Code "
                                 "verlangen."
                               : "Der Code stimmt nicht oder wurde schon gebraucht. Bitte den "
                                 "Code eingeben, den der PC jetzt zeigt.";
        return result;
    }
    // Only connected stations hold their names; a disconnected station's name can be reused. This
    // refusal leaves the code unused.
    for (const Station& s : stations_)
        if (!s.info.getrennt && s.info.name == *stationName) {
            result.error = Format(
                "Eine Station \"%s\" ist schon angemeldet. Bitte einen "
                "anderen Namen wählen.",
                stationName->c_str());
            return result;
        }
    // The code is consumed only once the station is actually added.
    codeUsed_ = true;
    attempts.wrong = 0;
    Station s;
    // Ids start at 1 and are never reused, so 0 can mean refused.
    s.info.id = nextId_++;
    s.info.name = *stationName;
    s.info.address = address;
    s.token = token;
    stations_.push_back(std::move(s));
    result.stationId = stations_.back().info.id;
    result.token = std::move(token);
    return result;
}

StationAccess::Checked StationAccess::Check(std::string_view token) const {
    Checked result;
    std::lock_guard lock(mutex_);
    const Station* found = nullptr;
    // Every token is compared, so that the time taken does not tell which one nearly
    // matched.
    for (const Station& s : stations_)
        if (EqualInConstantTime(token, s.token) && !token.empty()) found = &s;
    if (!found) {
        result.error =
            "Diese Station ist nicht angemeldet. Bitte mit dem Code vom PC "
            "anmelden.";
        return result;
    }
    if (found->info.getrennt) {
        result.error =
            "Diese Station wurde am PC getrennt. Für weitere Eingaben bitte mit einem "
            "neuen Code anmelden.";
        return result;
    }
    result.stationId = found->info.id;
    result.name = found->info.name;
    return result;
}

// The station stays in the list, marked. Check refuses it from then on. An unknown id changes
// nothing.
void StationAccess::Disconnect(int stationId) {
    std::lock_guard lock(mutex_);
    for (Station& s : stations_)
        if (s.info.id == stationId) s.info.getrennt = true;
}

void StationAccess::NoteEntry(int stationId, const std::string& text) {
    std::lock_guard lock(mutex_);
    for (Station& s : stations_)
        if (s.info.id == stationId) s.info.letzterEintrag = text;
}

std::vector<StationInfo> StationAccess::Stations() const {
    std::lock_guard lock(mutex_);
    std::vector<StationInfo> list;
    for (const Station& s : stations_) list.push_back(s.info);
    return list;
}

}  // namespace korvane
