'use strict';
// How a team is found by a search text: by the start of its name or of any word of it, compared under
// the key of names (names.js: case and the four Turkish i letters folded, so "kartal" finds "KARTAL"
// and "İSTANBUL" finds "Istanbul"). A word is a run of letters and digits; spaces, hyphens, dots and
// the like only part words. Each team has one row in team_words per word of its name: the folded name
// from that word on, its words one space apart ("Yeni İstanbul-Spor" gives "yeni istanbul spor",
// "istanbul spor" and "spor"), so every team whose name or a word of it starts with a text is one range
// of that table's primary key.
const { nameKey } = require('./names');

const WORD = /[\p{L}\p{N}\p{M}]+/gu;

// The words of a folded name key (the teams.name_key column), one space apart.
const wordsOfKey = (key) => key.match(WORD) ?? [];

// A search text as the rows of team_words are written: folded, its words one space apart ("" when it
// holds no word).
const searchText = (text) => wordsOfKey(nameKey(text)).join(' ');

// The team_words rows of a team whose name key is `key`: [text, word number], the name's first word 0.
const wordRows = (key) => {
  const words = wordsOfKey(key);
  return words.map((_, i) => [words.slice(i).join(' '), i]);
};

// Fills team_words for every team (schema step 9).
function indexTeamWords(db) {
  const insert = db.prepare('INSERT INTO team_words (text, team_id, word) VALUES (?, ?, ?)');
  for (const team of db.prepare('SELECT id, name_key FROM teams').all()) {
    for (const [text, word] of wordRows(team.name_key)) insert.run(text, team.id, word);
  }
}

module.exports = { searchText, wordRows, indexTeamWords };
