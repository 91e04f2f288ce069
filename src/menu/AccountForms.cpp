/*
 * Checks the account forms rule by rule and stops at the first one broken, so the order of the
 * tests decides which code the user sees. The returned views point at string literals and stay
 * valid.
 */
#include "AccountForms.h"

#include "engine/ui/InputField.h"

namespace {
constexpr size_t kMinLength = 3;

// A character outside the basic plane counts as two, so one emoji and one letter reach the
// minimum.
bool Short(std::string_view text) {
    return engine::InputField::Utf16Length(text) < kMinLength;
}
}  // namespace

std::string_view SigninFormError(std::string_view usernameOrEmail, std::string_view password) {
    if (usernameOrEmail.empty() || password.empty()) return "fillEmptyFields";
    if (Short(usernameOrEmail)) return "usernameMin3Character";
    if (Short(password)) return "passwordMin3Character";
    return {};
}

std::string_view SignupFormError(std::string_view nameSurname, std::string_view username,
                                 std::string_view email, std::string_view password) {
    if (nameSurname.empty() || username.empty() || email.empty() || password.empty())
        return "fillEmptyFields";
    if (Short(nameSurname)) return "pleaseFillNameSurname";
    if (Short(username)) return "usernameMin3Character";
    if (Short(email)) return "emailNotCorrect";
    if (Short(password)) return "passwordMin3Character";
    return {};
}
