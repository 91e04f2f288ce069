#pragma once

#include <string>
#include <string_view>

// What a user is told when the server changes his membership: his join request accepted, his banishment,
// the dismissal of his team. `teamName` is the name the event carries ("tn"), empty when it carries none.
namespace teams {

std::string AcceptedText(std::string_view teamName);
std::string BanishedText(std::string_view teamName);
// `byMe`: the user is the owner who dismissed it.
std::string DismissedText(std::string_view teamName, bool byMe);

}  // namespace teams
