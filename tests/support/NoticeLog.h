/*
 * Flattens typed notices into strings, so that a test can compare what was published, and in which
 * order, with a plain list. Awake() makes the subscriptions, and each callback appends to the one
 * shared vector, so lines of different notice types stay in order of arrival.
 */
#pragma once

#include <string>
#include <vector>

#include "connection/ClientNotices.h"
#include "engine/App.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Notice.h"
#include "engine/Scene.h"

namespace testsupport {

// Every notice the connection publishes, one line each ("SignedIn byHand daily", "NotificationArrived
// wrongPassword", ...), from a component on an object that survives scene loads.
class NoticeLog final : public engine::Component {
  public:
    // Oldest first; nothing here empties it, so lines add up until the test clears them.
    std::vector<std::string> lines;

    // Creates the log in the persistent scene of `app`.
    static NoticeLog& Attach(engine::App& app) {
        // The reference points to a component owned by its object, so it must not be used once the
        // app is gone.
        return app.scenes().persistent().CreateRoot("NoticeLog").AddComponent<NoticeLog>();
    }

    void Awake() override {
        using engine::Notice;
        Notice<OnlineCountChanged>::Subscribe(*this,
                                              [this](const auto&) { lines.push_back("OnlineCountChanged"); });
        Notice<CoinsAndTicketsChanged>::Subscribe(
            *this, [this](const auto&) { lines.push_back("CoinsAndTicketsChanged"); });
        Notice<OwnRecordChanged>::Subscribe(*this,
                                            [this](const auto&) { lines.push_back("OwnRecordChanged"); });
        // The message follows after one space; an empty msg leaves that space at the end of the
        // line.
        Notice<NotificationArrived>::Subscribe(
            *this, [this](const NotificationArrived& n) { lines.push_back("NotificationArrived " + n.msg); });
        Notice<SignedIn>::Subscribe(*this, [this](const SignedIn& s) {
            // Flags are added in a fixed order and only when set: dailyWaiting alone gives
            // "SignedIn daily", neither gives "SignedIn".
            lines.push_back(std::string("SignedIn") + (s.byHand ? " byHand" : "") +
                            (s.dailyWaiting ? " daily" : ""));
        });
        Notice<SignedUp>::Subscribe(*this, [this](const auto&) { lines.push_back("SignedUp"); });
        Notice<SignedOut>::Subscribe(*this, [this](const auto&) { lines.push_back("SignedOut"); });
        Notice<ConnectionLost>::Subscribe(*this, [this](const auto&) { lines.push_back("ConnectionLost"); });
        Notice<ConnectionRestored>::Subscribe(*this,
                                              [this](const auto&) { lines.push_back("ConnectionRestored"); });
    }
};

}  // namespace testsupport
