#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/StoredPrefs.h"
#include "connection/UserManager.h"
#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "support/FakeSocket.h"

namespace testsupport {

// Forgets the signed-in user, the preferences and the loaded pictures, as a fresh client has them.
inline void ResetClientState() {
    UserManager::Clear();
    StoredPrefs::Close();
    Constants::ResetPictures();
}

// Makes every connection the SocketManager opens a connected FakeSocket with the id "me"; `made` gets
// each one as it is made.
inline void UseFakeSockets(std::function<void(FakeSocket*)> made) {
    SocketManager::SetSocketFactory([made = std::move(made)] {
        auto socket = std::make_unique<FakeSocket>();
        socket->SetId("me");
        socket->SetConnected(true);
        if (made) made(socket.get());
        return socket;
    });
}

// Registers a "Menu" scene with an empty canvas that creates the connection holder from its template
// the way the menu does (once: the holder survives scene loads).
inline void RegisterMenuWithConnection(engine::App& app) {
    app.scenes().Register("Menu", [](engine::Scene& s) {
        s.CreateRoot("Canvas");
        if (engine::App::Get().scenes().Find("UserManager")) return;
        std::string e;
        auto holder = engine::templates::Build(*engine::App::Get().resources().GetTemplate("UserManager"), e);
        ASSERT_TRUE(holder) << e;
        s.AdoptRoot(std::move(holder));
        Constants::Init();
    });
}

}  // namespace testsupport
