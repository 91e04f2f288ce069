// Runs under with_session_bus.sh, which names the bus it made in DISCSOCCER_TEST_BUS.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "TestSupport.h"
#include "engine/storage/PasswordMigration.h"
#include "engine/storage/SecretStore.h"

namespace {

using storage_test::LogCapture;
using storage_test::TempDir;

// The mode must match exactly, so one run of the script covers the tests of one mode and the
// others skip. Without the variable nothing matches and all tests here skip.
bool OnTestBus(const char* mode) {
    const char* bus = getenv("DISCSOCCER_TEST_BUS");
    return bus != nullptr && std::strcmp(bus, mode) == 0;
}

// Measures with the steady clock, which changes to the system time do not disturb, and cuts to
// whole milliseconds. The callable's result is dropped, so callers pass their store out through a
// captured reference.
template <typename F>
std::chrono::milliseconds Timed(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// Here the bus itself works but nobody owns the service's name. The connection succeeds and the
// refusal comes from the bus, unlike the case where no bus can be reached.
TEST(SecretServiceAbsent, OpenSecretStoreFallsBackToTheFileWithoutWaiting) {
    if (!OnTestBus("bus")) GTEST_SKIP() << "needs a private session bus (with_session_bus.sh bus)";
    TempDir dir;
    LogCapture log;
    std::unique_ptr<engine::SecretStore> store;
    auto waited = Timed([&] { store = engine::OpenSecretStore(dir.Path()); });
    EXPECT_EQ(store->Kind(), "file");
    // It was told no at once rather than giving up on a silence (that would take the 2 s probe limit,
    // or the D-Bus timeout of 25 s without one).
    EXPECT_EQ(log.Text().find("did not answer"), std::string::npos) << log.Text();
    EXPECT_LT(waited.count(), 5000);
}

TEST(SecretServiceWithoutKeyring, OpenSecretStoreUsesTheFileRatherThanAskingToCreateAKeyring) {
    if (!OnTestBus("keyring-empty"))
        GTEST_SKIP() << "needs gnome-keyring (with_session_bus.sh keyring-empty)";
    TempDir dir;
    LogCapture log;
    std::unique_ptr<engine::SecretStore> store;
    auto waited = Timed([&] { store = engine::OpenSecretStore(dir.Path()); });
    EXPECT_EQ(store->Kind(), "file");
    EXPECT_EQ(log.Text().find("did not answer"), std::string::npos) << log.Text();
    EXPECT_LT(waited.count(), 5000);
}

// A peer that has taken the Secret Service's name and swallows every call without an answer.
GDBusMessage* SwallowCalls(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer) {
    // Only incoming method calls vanish. Replies have to pass, or the peer's own RequestName call
    // below would never get its answer.
    if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
        // A filter owns the message it receives. Returning null means it was consumed, so the
        // reference must be released here; returning the message hands it on.
        g_object_unref(message);
        return nullptr;
    }
    return message;
}

TEST(SecretServiceHanging, OpenSecretStoreGivesUpOnAServiceThatNeverAnswers) {
    if (!OnTestBus("bus")) GTEST_SKIP() << "needs a private session bus (with_session_bus.sh bus)";
    GError* error = nullptr;
    // A connection of its own, not the shared one from g_bus_get_sync, so the filter sees this
    // peer's traffic alone. The flags make it authenticate as a client and send the Hello call a
    // bus expects before anything else.
    GDBusConnection* peer = g_dbus_connection_new_for_address_sync(
        getenv("DBUS_SESSION_BUS_ADDRESS"),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    ASSERT_NE(peer, nullptr) << error->message;
    // Installed before the name is taken, so no call can slip through. GDBus runs filters on its
    // worker thread, so calls are swallowed even while this thread is blocked in OpenSecretStore.
    g_dbus_connection_add_filter(peer, SwallowCalls, nullptr, nullptr);
    GVariant* reply = g_dbus_connection_call_sync(
        peer, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.secrets", 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    ASSERT_NE(reply, nullptr) << error->message;
    guint32 owner = 0;
    g_variant_get(reply, "(u)", &owner);
    g_variant_unref(reply);
    // 1 means the peer is now the primary owner. If another process held the name, the
    // do-not-queue flag would give 3, and the test stops instead of timing a different service.
    ASSERT_EQ(owner, 1u) << "could not take the name org.freedesktop.secrets";

    TempDir dir;
    LogCapture log;
    std::unique_ptr<engine::SecretStore> store;
    auto waited = Timed([&] { store = engine::OpenSecretStore(dir.Path()); });
    EXPECT_EQ(store->Kind(), "file");
    // The probe limit is 2 s. A lower bound of 1900 ms leaves some slack and rules out an
    // immediate refusal; the upper bound of 5000 ms rules out the 25 s D-Bus timeout.
    EXPECT_GE(waited.count(), 1900) << "the silent peer should have been waited for";
    EXPECT_LT(waited.count(), 5000) << "gave up far too late";
    EXPECT_NE(log.Text().find("did not answer"), std::string::npos) << log.Text();

    // The bus frees the name when its owner disconnects, so a later test on the same bus finds it
    // unowned again.
    g_dbus_connection_close_sync(peer, nullptr, nullptr);
    g_object_unref(peer);
}

// Both stores use the same keyring, so only the folder passed to OpenSecretStore can keep their
// entries apart.
TEST(SecretServiceKeyring, KeepsOneSecretPerDataFolderAndNothingOnDisk) {
    if (!OnTestBus("keyring")) GTEST_SKIP() << "needs gnome-keyring (with_session_bus.sh keyring)";
    TempDir first, second;
    LogCapture log;
    auto a = engine::OpenSecretStore(first.Path());
    auto b = engine::OpenSecretStore(second.Path());
    ASSERT_EQ(a->Kind(), "libsecret");
    ASSERT_EQ(b->Kind(), "libsecret");
    EXPECT_EQ(a->Load(), std::nullopt);

    ASSERT_TRUE(a->Save("token-of-the-first-folder"));
    ASSERT_TRUE(b->Save("token-of-the-second-folder"));
    // Saved after b's secret on purpose: the replacement must hit a's entry and leave b's as it
    // was.
    ASSERT_TRUE(a->Save("newer-token-of-the-first-folder"));
    EXPECT_EQ(a->Load(), "newer-token-of-the-first-folder");
    EXPECT_EQ(b->Load(), "token-of-the-second-folder");
    // A store opened again later finds the same secret.
    EXPECT_EQ(engine::OpenSecretStore(first.Path())->Load(), "newer-token-of-the-first-folder");
    EXPECT_TRUE(std::filesystem::is_empty(first.Path()));

    EXPECT_TRUE(a->Erase());
    EXPECT_EQ(a->Load(), std::nullopt);
    EXPECT_EQ(b->Load(), "token-of-the-second-folder");
    EXPECT_EQ(log.Text().find("token-of"), std::string::npos) << log.Text();
}

TEST(SecretServiceKeyring, MigratesAPlainPasswordIntoTheKeyring) {
    if (!OnTestBus("keyring")) GTEST_SKIP() << "needs gnome-keyring (with_session_bus.sh keyring)";
    TempDir dir;
    storage_test::WriteFile(dir / "prefs.json", R"({"username": "ali", "password": "old-plain-token"})");
    auto secrets = engine::OpenSecretStore(dir.Path());
    ASSERT_EQ(secrets->Kind(), "libsecret");
    engine::Prefs prefs(dir / "prefs.json");
    EXPECT_TRUE(engine::MigratePlainPassword(prefs, *secrets));
    EXPECT_EQ(secrets->Load(), "old-plain-token");
    // Read while `prefs` is still open, so the plain password must have left the disk during the
    // migration and not on closing.
    EXPECT_EQ(storage_test::ReadFile(dir / "prefs.json").find("old-plain-token"), std::string::npos);
}

}  // namespace
