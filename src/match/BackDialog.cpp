/*
 * Finds the dialog's objects, gives its two buttons their actions and runs its opening and
 * closing. Bind must come first: until it has found the dialog, Open, Close and Hide return at
 * once and shown() is false.
 */
#include "match/BackDialog.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"

using engine::GameObject;

void BackDialog::Bind(engine::Component& owner, GameObject* screens, std::function<void()> yes,
                      YesButton yesButton, std::function<void()> no) {
    owner_ = owner.HandleTo(&owner);
    GameObject* dialog = screens ? screens->Find("BackDialog") : nullptr;
    if (!dialog) {
        spdlog::warn(
            "match: no \"BackDialog\" below \"Screens\"; there is no way back but the result screens");
        return;
    }
    dialog_ = dialog->handle();
    if (GameObject* b = dialog->Find("Background")) background_ = b->handle();
    if (GameObject* b = dialog->Find("Box")) box_ = b->handle();
    yes_ = std::move(yes);
    no_ = std::move(no);
    yesButton_ = yesButton;
    // "BackNoBtn" is never wired here; it waits for the end of the first opening in either mode.
    if (yesButton_ == YesButton::AtOnce) Wire("BackYesBtn", yes_);
}

void BackDialog::Wire(const char* name, const std::function<void()>& action) {
    GameObject* o = dialog_ ? dialog_->FindDeep(name) : nullptr;
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        spdlog::warn("match: no button \"{}\" in the back dialog", name);
        return;
    }
    button->AddListener(action);
}

bool BackDialog::Idle() {
    return engine::Tween::RunningCount() == 0;
}

bool BackDialog::shown() const {
    return dialog_ && dialog_->activeSelf();
}

void BackDialog::Open() {
    if (!Idle() || !dialog_ || !background_ || !box_) return;
    dialog_->SetActive(true);
    // The dialog belongs to the owner's scene; the owner may still be gone first.
    engine::popup::Open(*dialog_, *background_, *box_, [this, owner = owner_] {
        // The callback holds a raw `this`, so the owner is tested before a member is touched.
        // Listeners add up, and without the flag one press after the second opening would run the
        // action twice.
        if (!owner || wiredOnOpen_) return;
        wiredOnOpen_ = true;
        Wire("BackNoBtn", no_);
        if (yesButton_ == YesButton::OnceOpen) Wire("BackYesBtn", yes_);
    });
}

void BackDialog::Close() {
    if (!Idle() || !shown() || !background_ || !box_) return;
    // Captures the handle instead of `this`, so the end of the animation needs no member of this
    // object.
    engine::popup::Close(*dialog_, *background_, *box_, [dialog = dialog_] {
        if (dialog) dialog->SetActive(false);
    });
}

void BackDialog::Hide() {
    if (!dialog_) return;
    // There is no Idle() test, so the dialog can be cleared while tweens run, as Game does before
    // a result.
    engine::Tween::Kill(*dialog_);
    dialog_->SetActive(false);
}
