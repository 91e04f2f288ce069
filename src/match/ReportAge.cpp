#include "match/ReportAge.h"

#include "net/Json.h"

void ReportAge::Sent(std::uint64_t texts, double now) {
    if (texts == 0) return;
    if (count_ > 0 && sent_[(next_ + kRemembered - 1) % kRemembered].texts == texts) return;
    sent_[next_] = {texts, now};
    next_ = (next_ + 1) % kRemembered;
    if (count_ < kRemembered) ++count_;
}

void ReportAge::Echoed(std::uint64_t texts, double now) {
    if (texts == 0) return;
    // The newest report with these texts: the server relays each member's newest record.
    for (std::size_t k = 1; k <= count_; ++k) {
        const Report& r = sent_[(next_ + kRemembered - k) % kRemembered];
        if (r.texts != texts) continue;
        if (r.at <= echoedAt_) return;
        echoedAt_ = r.at;
        double sample = now - r.at;
        if (sample < 0.0 || sample > kLongest) return;
        estimate_ = samples_ == 0 ? sample : estimate_ + (sample - estimate_) * kWeight;
        ++samples_;
        return;
    }
}

std::uint64_t ReportAge::TextsOf(const net::Json& record) {
    // FNV-1a over the four texts, each closed by a byte no number text holds.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](unsigned char c) {
        hash ^= c;
        hash *= 1099511628211ull;
    };
    for (const char* key : {"vx", "vy", "px", "py"}) {
        const std::string* text = net::GetString(record, key);
        if (!text) return 0;
        for (char c : *text) mix(static_cast<unsigned char>(c));
        mix('|');
    }
    return hash == 0 ? 1 : hash;
}
