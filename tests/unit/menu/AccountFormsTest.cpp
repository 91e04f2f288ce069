#include <gtest/gtest.h>

#include "menu/AccountForms.h"

struct SigninCase {
    const char* user;
    const char* password;
    const char* code;  // "" = sent
};

TEST(AccountForms, SigninRulesApplyInOrderWithLengthsInUtf16Units) {
    const SigninCase cases[] = {
        {"", "", "fillEmptyFields"},
        {"", "x", "fillEmptyFields"},  // empty wins over a short password
        {"ali", "", "fillEmptyFields"},
        {"al", "x", "usernameMin3Character"},  // a short name wins over a short password
        {"al", "secret", "usernameMin3Character"},
        {"ali", "pw", "passwordMin3Character"},
        {"ali", "pwd", ""},
        {"a@b", "pwd", ""},
        {"ş\xC3\xBC", "pwd", "usernameMin3Character"},         // "şü": two letters, two units
        {"a\xF0\x9F\x98\x80", "pwd", ""},                      // "a😀": a surrogate pair counts twice
        {"\xF0\x9F\x98\x80", "pwd", "usernameMin3Character"},  // one emoji is two units
        {"e\xCC\x81\xCC\x81", "pwd", ""},                      // combining marks count as units
        {"   ", "   ", ""},                                    // nothing is trimmed
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "pwd", ""},       // right-to-left letters
    };
    for (const auto& c : cases)
        EXPECT_EQ(SigninFormError(c.user, c.password), c.code)
            << "\"" << c.user << "\" / \"" << c.password << "\"";
}

struct SignupCase {
    const char* ns;
    const char* user;
    const char* email;
    const char* password;
    const char* code;
};

TEST(AccountForms, SignupRulesApplyInOrder) {
    const SignupCase cases[] = {
        {"", "", "", "", "fillEmptyFields"},
        {"Ali Veli", "ali", "a@b.c", "", "fillEmptyFields"},
        {"Al", "al", "ab", "pw", "pleaseFillNameSurname"},
        {"Ali", "al", "ab", "pw", "usernameMin3Character"},
        {"Ali", "ali", "ab", "pw", "emailNotCorrect"},
        {"Ali", "ali", "abc", "pw", "passwordMin3Character"},
        {"Ali", "ali", "abc", "pwd", ""},  // three characters each pass, any e-mail form
        {"\xF0\x9F\x98\x80", "ali", "abc", "pwd", "pleaseFillNameSurname"},
        {"A\xF0\x9F\x98\x80", "ali", "abc", "pwd", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SignupFormError(c.ns, c.user, c.email, c.password), c.code)
            << c.ns << " / " << c.user << " / " << c.email << " / " << c.password;
}
