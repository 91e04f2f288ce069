#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "net/Socket.h"

namespace engine {
class GameObject;
class InputField;
class Text;
struct Sprite;
}  // namespace engine

// The friends screen (menu screen 4, "Friends"): the accepted friends with their status, a friend's
// profile with the button that ends the friendship, the add-friend panel and the requests panel. It reads
// the two friend lists of the client state and sends the friend requests; the lists change only when the
// server's events arrive, and the list operations (FriendLists.cpp) redraw this screen while it shows.
// Its panels live on the menu canvas and are destroyed by their own close actions.
class Friends : public engine::Component {
  public:
    // The live friends screen, or nullptr; set when created if none is live, cleared when that one dies.
    static Friends* Instance;
    // Friends a user may have; the title counts against it and the server refuses more.
    static constexpr int kFriendLimit = 30;
    // Rows the requests panel creates at most; further requests wait in the list for a later opening.
    static constexpr size_t kRequestRows = 100;

    engine::Handle<engine::GameObject> waitingFriendObj;      // the requests badge; count label first
    engine::Handle<engine::GameObject> waitingFriendListObj;  // the open requests panel, or none
    engine::Handle<engine::GameObject> friendsContent;        // the list's rows, a fixed set from the art
    engine::Handle<engine::Text> title;                       // "ARKADAŞLAR (n/30)"
    engine::Handle<engine::GameObject> userInfoPanel;         // the open profile panel, or none
    const engine::Sprite* winSprite = nullptr;                // result indicators of a profile
    const engine::Sprite* loseSprite = nullptr;
    const engine::Sprite* offlineSprite = nullptr;  // a row's status dot for status 0, 1 and 2
    const engine::Sprite* onlineSprite = nullptr;
    const engine::Sprite* inMatchSprite = nullptr;

    void Awake() override;
    void OnEnable() override;  // draws the badge and the list
    void Update() override;    // Escape: the topmost open panel closes, else the back button
    void OnDestroy() override;

    // The badge: hidden with no request, else the number of requests; nothing while signed out.
    void SetWaitingFriendCount();
    // The title and the rows: row i shows friend i; rows past the list are emptied, hidden and inert.
    void ShowFriends();

    // Profile (FriendProfile.cpp).
    void FriendInfoBtn(std::int32_t id);
    // Fills the open profile panel from a profile record; an answer for another profile is ignored.
    void FriendInfoLoad(const net::Json& jo);
    // The profile's remove button: asks to confirm before the friendship ends.
    void FriendInfoRemoveAskBtn(std::int32_t id, const std::string& name, engine::GameObject& go);
    void FriendInfoRemoveCancelBtn(engine::GameObject& go);
    // The confirmation: sends "friendRemove" and closes the profile; the list changes on the answer.
    void FriendInfoRemoveBtn(std::int32_t id, const std::string& name, engine::GameObject& go);
    void FriendInfoCloseBtn(engine::GameObject& go);

    void BackBtn(engine::GameObject& btn);

    // Add-friend panel (FriendAddPanel.cpp).
    void AddFriendBtn();
    void AddFriend(engine::InputField& uName, engine::GameObject& go);
    void CloseAddFriend(engine::GameObject& go);

    // Requests panel (FriendRequestsPanel.cpp).
    void FriendRequests();
    void FriendReqeustAcceptBtn(std::int32_t id, engine::GameObject& go);
    void FriendRequestDeclineBtn(std::int32_t id, engine::GameObject& go);
    // Switches an open requests panel to its empty state once the waiting list is empty.
    void RefreshWaitingList();
    void CloseWaitingFriend(engine::GameObject& go);

    // Registers the "Friends" component type and the elements it and its panels look up.
    static void Register();

  private:
    void WireScreenButtons();
    engine::GameObject* MenuCanvas();
    // Opens a panel made from `templateName` on the menu canvas; `onOpen` runs once it is open.
    engine::GameObject* OpenPanel(const std::string& templateName, const std::string& name,
                                  std::function<void(engine::GameObject&)> onOpen);
    void ClosePanel(engine::GameObject& panel);
    void WireProfile(engine::GameObject& panel);
    void WireAddFriend(engine::GameObject& panel);
    void FillRequestRows(engine::GameObject& panel);

    engine::Handle<engine::GameObject> addFriendPanel_;  // the open add-friend panel, or none
    std::int32_t userInfoId_ = 0;                        // whose profile the open panel asked for
};
