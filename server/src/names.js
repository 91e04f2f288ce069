'use strict';
// The key under which usernames and e-mail addresses are unique and looked up: two texts with
// the same key name the same account.
//
// Surrounding white space is dropped and the text put in NFC. The four Turkish i letters (İ, I, ı
// and i) are one letter whatever the locale: a Turkish user types "ILKER" for "ılker" and
// "İlker" for "ilker", and either may be typed on a keyboard without them. A combining dot
// above after one of them ("i̇", which is what a non-Turkish lower-casing makes of "İ") adds
// nothing. Then case is folded by upper- and then lower-casing, so that "ß" meets "SS" and "ς"
// meets "σ", and the result is put in NFC again.
//
// The keys are stored (users.username_key and users.email_key): a change to this folding needs a
// migration step that recomputes them (see db.js).
const TURKISH_I = /[\u0130I\u0131i]\u0307?/g;

function nameKey(text) {
  return text.trim().normalize('NFC').replace(TURKISH_I, 'i').toUpperCase().toLowerCase().normalize('NFC');
}

module.exports = { nameKey };
