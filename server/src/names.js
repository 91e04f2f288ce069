'use strict';
// Names that are what they look like: the text a user or team name may hold, and the key under which
// usernames, e-mail addresses and team names are unique and looked up (two texts with the same key name
// the same account or team).
//
// The key: surrounding white space is dropped and the text put in NFC. The four Turkish i letters (İ, I,
// ı and i) are one letter whatever the locale: a Turkish user types "ILKER" for "ılker" and "İlker" for
// "ilker", and either may be typed on a keyboard without them. A combining dot above after one of them
// ("i̇", which is what a non-Turkish lower-casing makes of "İ") adds nothing. Then case is folded by
// upper- and then lower-casing, so that "ß" meets "SS" and "ς" meets "σ". Then NFKC makes the letters
// that only look different one ("ＡＤＭＩＮ" in full width is "admin", "ﬁ" is "fi", a no-break space a
// space), and the folding runs once more for the letters NFKC has made (the script "ℐ" becomes an "I").
//
// The keys are stored (users.username_key, users.email_key, teams.name_key): a change to this folding
// needs a migration step that recomputes them (see db.js).
const TURKISH_I = /[\u0130I\u0131i]\u0307?/g;

const fold = (text) => text.replace(TURKISH_I, 'i').toUpperCase().toLowerCase();

function nameKey(text) {
  return fold(fold(text.trim().normalize('NFC')).normalize('NFKC')).normalize('NFKC');
}

// What a name may not hold: text that is not well-formed (a lone surrogate), control characters (C0
// and C1), line and paragraph separators, bidirectional controls (which turn the text around them), and
// default-ignorable characters (zero-width spaces and joiners, soft hyphens, variation selectors, the
// Hangul fillers: nothing a reader can see, so two names would look the same).
const HIDDEN = /[\p{Cs}\p{Cc}\p{Zl}\p{Zp}\p{Bidi_Control}\p{Default_Ignorable_Code_Point}]/u;

// True when `text` holds nothing but characters a reader can see (and spaces).
const isVisibleText = (text) => !HIDDEN.test(text);

module.exports = { nameKey, isVisibleText };
