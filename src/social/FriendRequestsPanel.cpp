// The requests panel of the friends screen: one row per waiting request, made once when the panel opens;
// answering removes the row at once and the waiting list shrinks when the server's answer comes.
#include <spdlog/spdlog.h>

#include <string>

#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"
#include "menu/PressAnimation.h"
#include "net/Json.h"
#include "social/Friends.h"
#include "social/SocialElements.h"

using engine::GameObject;

namespace {
constexpr float kRequestRowPitch = 122.0f;  // a request row's height plus the list's spacing, canvas units

// Null when the panel lacks either the list or its content, so callers must test the result.
GameObject* ListContent(GameObject& panel) {
    GameObject* list = panel.FindDeep("List");
    return list ? list->Find("Content") : nullptr;
}

// The list's content grows with its live rows, so the list scrolls exactly over them.
void FitContent(GameObject& content) {
    size_t rows = 0;
    // A destroyed row can still be among the children, so it is left out of the count: five
    // children with one destroyed give 4 * 122 = 488 units.
    for (const auto& row : content.children())
        if (!row->destroyed()) ++rows;
    content.rect.sizeDelta.y = static_cast<float>(rows) * kRequestRowPitch;
}

void ShowEmptyState(GameObject& panel, bool empty) {
    social::SetShown(panel, "emptyText", empty);
    social::SetShown(panel, "List", !empty);
}

// Having no list at all, as when nobody is signed in, counts as empty too.
bool WaitingListEmpty() {
    const net::Json* waiting = UserManager::waitingFriends.get();
    return !waiting || !waiting->is_array() || waiting->empty();
}
}  // namespace

// Opens the panel, keeps its handle so that RefreshWaitingList can reach it later, and then fills
// in the rows.
void Friends::FriendRequests() {
    if (AnimationRunning() || !UserManager::SignedIn()) return;
    auto self = HandleTo(this);
    GameObject* panel = OpenPanel(Constants::FriendWaitingTemplate(), "FriendWaiting", [self](GameObject& p) {
        social::Wire(p, "CloseWaitingFriendBtn", [self, h = p.handle()] {
            if (self && h) self->CloseWaitingFriend(*h);
        });
    });
    if (!panel) return;
    waitingFriendListObj = panel->handle();
    FillRequestRows(*panel);
}

// Shows either the empty text or the list, then builds rows for the oldest entries first, in the
// order of waitingFriends and up to kRequestRows.
void Friends::FillRequestRows(GameObject& panel) {
    if (WaitingListEmpty()) {
        ShowEmptyState(panel, true);
        return;
    }
    ShowEmptyState(panel, false);
    GameObject* content = ListContent(panel);
    if (!content) {
        spdlog::warn("friends: the requests panel has no list");
        return;
    }
    const net::Json& waiting = *UserManager::waitingFriends;
    spdlog::debug("friends: {} waiting requests {}", waiting.size(), waiting.dump());
    if (waiting.size() > kRequestRows)
        spdlog::info("friends: {} waiting requests; the first {} are shown", waiting.size(), kRequestRows);
    auto self = HandleTo(this);
    for (size_t i = 0; i < waiting.size() && i < kRequestRows; ++i) {
        const net::Json& record = waiting[i];
        std::int32_t id = net::GetInt(record, "id").value_or(0);
        const std::string* name = net::GetString(record, "name");
        GameObject* row = engine::templates::Instantiate(Constants::FriendWaitingUserTemplate(), *content);
        if (!row) return;
        row->SetName(std::to_string(id));
        social::SetText(*row, "nameText", name ? *name : std::string());
        // Each callback carries the request's id and a handle to its own row, so an answer does
        // not depend on the row's position, which changes as other rows go.
        social::Wire(*row, "FriendReqeustAcceptBtn", [self, id, r = row->handle()] {
            if (self && r) self->FriendReqeustAcceptBtn(id, *r);
        });
        social::Wire(*row, "FriendRequestDeclineBtn", [self, id, r = row->handle()] {
            if (self && r) self->FriendRequestDeclineBtn(id, *r);
        });
    }
    FitContent(*content);
}

// Takes the row away without waiting for the server. The record itself stays in waitingFriends
// until the "friendAccepted" event removes it.
void Friends::FriendReqeustAcceptBtn(std::int32_t id, GameObject& go) {
    // Read before Destroy, because the parent is still needed to shrink the content once the row
    // no longer counts.
    GameObject* content = go.parent();
    GameObject::Destroy(go);
    if (content) FitContent(*content);
    if (SocketManager::Instance) SocketManager::Instance->FriendAccept(id);
}

// Works like accepting, but here it is the "friendDeclined" event that takes the record out of
// waitingFriends.
void Friends::FriendRequestDeclineBtn(std::int32_t id, GameObject& go) {
    GameObject* content = go.parent();
    GameObject::Destroy(go);
    if (content) FitContent(*content);
    if (SocketManager::Instance) SocketManager::Instance->FriendDecline(id);
}

// Called by UserManager after the lists change, and acts only when no request is left; it neither
// adds nor removes rows. With two requests, the server's answer to the first changes nothing here,
// and the answer to the second brings up the empty text.
void Friends::RefreshWaitingList() {
    GameObject* panel = waitingFriendListObj.get();
    if (panel && WaitingListEmpty()) ShowEmptyState(*panel, true);
}

void Friends::CloseWaitingFriend(GameObject& go) {
    if (AnimationRunning()) return;
    ClosePanel(go);
}
