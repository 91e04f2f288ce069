/*
 * Builds the Turkish membership texts, with a separate wording for an empty team name because the
 * noun's ending changes when no name precedes it (TAKIMINA against TAKIMA).
 */
#include "teams/MembershipMessages.h"

namespace teams {

namespace {
// "<name> <suffix>", or `without` for an event that names no team.
std::string Named(std::string_view teamName, std::string_view suffix, std::string_view without) {
    if (teamName.empty()) return std::string(without);
    std::string text(teamName);
    text += ' ';
    text += suffix;
    return text;
}
}  // namespace

std::string AcceptedText(std::string_view teamName) {
    return Named(teamName, "TAKIMINA KABUL EDİLDİN", "TAKIMA KABUL EDİLDİN");
}

std::string BanishedText(std::string_view teamName) {
    return Named(teamName, "TAKIMINDAN ÇIKARILDIN", "TAKIMDAN ÇIKARILDIN");
}

std::string DismissedText(std::string_view teamName, bool byMe) {
    // This wording reads correctly with or without a name, so both arguments are the same.
    if (byMe) return Named(teamName, "TAKIMINI DAĞITTIN", "TAKIMINI DAĞITTIN");
    if (teamName.empty()) return "TAKIMIN SAHİBİ TAKIMI DAĞITTI";
    return "TAKIMIN SAHİBİ " + std::string(teamName) + " TAKIMINI DAĞITTI";
}

}  // namespace teams
