#pragma once

#include <string>
#include <string_view>

// The Turkish text shown for a notification code. Codes are compared exactly (case-sensitive); any other
// text is shown as it was given, which is how callers show ready Turkish sentences.
std::string NotificationText(std::string_view msg);
