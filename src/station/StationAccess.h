#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class Clock;

// Random bytes for join codes and tokens.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Fill(std::span<unsigned char> bytes) = 0;
};

// The kernel's generator (getrandom), the one a token must come from.
class SystemRandom : public RandomSource {
public:
    void Fill(std::span<unsigned char> bytes) override;
};

// Equal texts, compared in a time that does not tell where they first differ.
bool EqualInConstantTime(std::string_view a, std::string_view b);

// A station as the host's list shows it; texts are program texts (UTF-8).
struct StationInfo {
    int id = 0;
    std::string name;
    std::string address;
    std::string letzterEintrag;  // "Muster Hans: 87, 10:32"; empty before the first
    bool getrennt = false;
};

// Who may enter: the join code the host shows, the tokens of the stations that joined
// with it, the addresses that guessed too often, and the list of stations. A code is
// six digits, good for one join and two minutes; a token is 32 random bytes, which the
// station keeps in a cookie and this class only in memory. Five wrong codes from one
// address refuse every join from it for a minute. A station the host disconnects is
// refused at its next request. Safe to call from any thread.
class StationAccess {
public:
    static constexpr uint64_t kCodeValidMs = 2 * 60 * 1000;
    static constexpr int kWrongCodesBeforeBlock = 5;
    static constexpr uint64_t kBlockMs = 60 * 1000;
    static constexpr size_t kMaxNameChars = 30;
    static constexpr size_t kTokenBytes = 32;

    StationAccess(const Clock& clock, RandomSource& random);

    // A new join code; the one before is no longer good.
    std::string NewCode();
    // The code still good for a join (not used, not expired); nullopt without one.
    std::optional<std::string> CurrentCode() const;
    // Milliseconds the current code has left, 0 without one.
    uint64_t CodeRemainingMs() const;

    struct Joined {
        int stationId = 0;
        std::string token;  // empty when refused
        std::string error;  // the station's message when refused
        bool blocked = false;
    };
    // A station named `name` asks to join with `code` from `address`.
    Joined Join(std::string_view name, std::string_view code, const std::string& address);

    struct Checked {
        int stationId = 0;  // 0 when refused
        std::string name;
        std::string error;
    };
    // The station a token belongs to; a missing, unknown or disconnected one is refused.
    Checked Check(std::string_view token) const;

    void Disconnect(int stationId);
    void NoteEntry(int stationId, const std::string& text);
    std::vector<StationInfo> Stations() const;

private:
    struct Station {
        StationInfo info;
        std::string token;
    };
    struct Attempts {
        int wrong = 0;
        uint64_t blockedUntil = 0;
    };
    std::string RandomDigits();

    const Clock& clock_;
    RandomSource& random_;
    mutable std::mutex mutex_;
    std::string code_;
    uint64_t codeMadeMs_ = 0;
    bool codeUsed_ = true;
    std::map<std::string, Attempts> attempts_;
    std::vector<Station> stations_;
    int nextId_ = 1;
};

// The station name a join gives, trimmed; nullopt when it is empty, too long or holds
// control characters.
std::optional<std::string> StationName(std::string_view text);

}  // namespace korvane
