/*
 * Turns raw values of the user record into what the economy's screens show, and wires their
 * buttons. Each piece of the comma-terminated "bd" goes through DiscNumber, which the "discBuy"
 * handler uses as well. Nothing is kept between calls, and bad input gives "0", no value or a
 * shorter list instead of an exception.
 */
#include "EconomyScreens.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "net/Json.h"

namespace economy {

std::string BalanceText(const net::Json& user, std::string_view key) {
    auto it = user.find(key);
    if (it == user.end() || !it->is_number()) return "0";
    double v = it->get<double>();
    if (!std::isfinite(v) || v < 0.0) return "0";
    // Capped before the cast, because converting a double beyond the range of long long is
    // undefined. The cast cuts fractions: 12.9 shows as "12".
    return std::to_string(static_cast<long long>(std::min(v, static_cast<double>(net::kMaxShownBalance))));
}

std::optional<int> DiscNumber(std::string_view text) {
    int n = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be used up: "4x" stops at the "x" and gives none. "-1" does parse, so
    // callers check the range themselves.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return n;
}

std::vector<int> OwnedDiscs(std::string_view bd, int cells) {
    std::vector<int> owned;
    size_t junk = 0;
    size_t start = 0;
    // With 5 cells, "0,3,9,3," gives {0, 3} and one junk piece. Text after the last comma is not
    // read, so "0,3" gives {0}.
    for (size_t comma = bd.find(','); comma != std::string_view::npos; comma = bd.find(',', start)) {
        auto k = DiscNumber(bd.substr(start, comma - start));
        start = comma + 1;
        if (!k || *k < 0 || *k >= cells) {
            ++junk;
            continue;
        }
        if (std::find(owned.begin(), owned.end(), *k) == owned.end()) owned.push_back(*k);
    }
    if (junk)
        spdlog::warn("economy: {} piece(s) of the owned discs \"{}\" name no disc; they are not shown", junk,
                     bd.substr(0, 200));
    return owned;
}

bool Bind(engine::GameObject* object, std::function<void()> action) {
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) return false;
    button->RemoveAllListeners();
    button->AddListener(std::move(action));
    return true;
}

}  // namespace economy
