#pragma once

#include <string_view>

// The form checks of the account screens. Lengths are counted in UTF-16 code units; nothing is trimmed.
// Each returns the notification code of the first rule the form breaks, or "" when it may be sent.

// Sign-in: either field empty, then the username or e-mail shorter than 3, then the password shorter than 3.
std::string_view SigninFormError(std::string_view usernameOrEmail, std::string_view password);

// Sign-up: any field empty, then name and surname, username, e-mail and password each shorter than 3, in that
// order. The e-mail's only test is its length.
std::string_view SignupFormError(std::string_view nameSurname, std::string_view username,
                                 std::string_view email, std::string_view password);
