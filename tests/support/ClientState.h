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

// Puts back the process-wide client state a test may change, as a fresh client has it: nobody signed
// in, no preferences open, no loaded pictures, real sockets. Fixtures call it before they make their App
// and again after destroying it. (What the engine keeps, tweens and routines, belongs to the App.)
inline void ResetClientState() {
    UserManager::Clear();
    StoredPrefs::Close();
    Constants::ResetPictures();
    SocketManager::SetSocketFactory(nullptr);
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
