#pragma once

#include "Prefs.h"
#include "SecretStore.h"

namespace engine {

// Moves a plain "password" pref left by an older client into `secrets`, then deletes it from the
// prefs and flushes them. When the secret store refuses it, the pref stays so nothing is lost and the
// next start tries again. True when a password was moved.
bool MigratePlainPassword(Prefs& prefs, SecretStore& secrets);

}  // namespace engine
