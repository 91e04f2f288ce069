#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/Socket.h"

namespace engine {
class GameObject;
}

// Helpers the economy's screens share.
namespace economy {

// A balance of the user record ("co", "ti") as the labels show it: a whole number, "0" when the key is
// missing, not a number or negative (a balance the server got wrong is not shown as a debt).
std::string BalanceText(const net::Json& user, std::string_view key);
// The owned discs of a "bd" text that name one of `cells` discs, each once, in the order of "bd"; junk
// pieces ("x", "-1", "99" beyond the table) are left out with one log line.
std::vector<int> OwnedDiscs(std::string_view bd, int cells);
// The disc number of a decimal text ("4"), or none.
std::optional<int> DiscNumber(std::string_view text);
// Binds the button on `object` to `action` alone (earlier actions removed); false when it has none.
bool Bind(engine::GameObject* object, std::function<void()> action);

}  // namespace economy
