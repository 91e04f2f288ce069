// The add-friend panel of the friends screen: a user name typed as it is, checked for its form and sent
// as a friend request; the server answers with a notification.
#include "connection/Constants.h"
#include "connection/SocketManager.h"
#include "connection/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "menu/Menu.h"
#include "menu/PressAnimation.h"
#include "net/Json.h"
#include "social/Friends.h"
#include "social/SocialElements.h"

using engine::GameObject;

namespace {
// A letter and an emoji outside the basic plane count as 1 + 2 = 3 units and pass.
constexpr size_t kMinUsernameLength = 3;  // UTF-16 code units, as the account forms count

void Notify(const char* code) {
    if (Menu::Instance) Menu::Instance->ShowNotification(code);
}
}  // namespace

void Friends::AddFriendBtn() {
    if (AnimationRunning()) return;
    GameObject* panel =
        OpenPanel(Constants::FriendAddTemplate(), "FriendAdd", [this](GameObject& p) { WireAddFriend(p); });
    // The handle is replaced only when a panel was really opened; a null result leaves the earlier
    // one.
    if (panel) addFriendPanel_ = panel->handle();
}

void Friends::WireAddFriend(GameObject& panel) {
    // The callbacks hold handles, not references, and test them when they run, since the screen,
    // panel or field may be gone by then.
    auto self = HandleTo(this);
    auto p = panel.handle();
    social::Wire(panel, "CloseAddFriendBtn", [self, p] {
        if (self && p) self->CloseAddFriend(*p);
    });
    GameObject* field = panel.FindDeep("friendUsername");
    auto* input = field ? field->GetComponent<engine::InputField>() : nullptr;
    // The close button is wired before this point, so a panel without its input field can still be
    // closed.
    if (!input) return;
    auto send = [self, p, in = engine::HandleOf(input)] {
        if (self && p && in) self->AddFriend(*in, *p);
    };
    social::Wire(panel, "AddFriendSendBtn", send);
    // Submitting from the field and pressing the send button run the same checks.
    input->onSubmit = send;
}

void Friends::AddFriend(engine::InputField& uName, GameObject& go) {
    if (AnimationRunning() || !UserManager::SignedIn()) return;
    const std::string& name = uName.text();
    // Empty comes before the length test so that it gets its own message. Each refusal leaves the
    // panel open for correction.
    if (name.empty()) return Notify("usernameCannotNull");
    if (uName.Utf16Length() < kMinUsernameLength) return Notify("usernameMin3Character");
    const std::string* own = net::GetString(*UserManager::user, "u");
    // The user's own name is answered locally as not found. The comparison is exact, including
    // letter case.
    if (own && name == *own) return Notify("userNotFound");
    // The request goes out before the panel is destroyed, because the name refers to text held by
    // the panel's field.
    if (SocketManager::Instance) SocketManager::Instance->FriendAdd(name);
    GameObject::Destroy(go);
}

void Friends::CloseAddFriend(GameObject& go) {
    if (AnimationRunning()) return;
    ClosePanel(go);
}
