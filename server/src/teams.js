'use strict';
// Teams: creation for coins, the team view, the team list and search, join requests, the owner's
// accept, decline, banish and dismiss, leaving, and the team results of finished matches. Every
// right is checked against the session's user and the database, never against the ids a request
// names: a "teamID" must be the sender's own team, and only its owner manages it.
const { notify, TEXT } = require('./common');
const { toWholeNumber } = require('./guard');
const { nameKey, isVisibleText } = require('./names');
const { quote } = require('./log');
const { requestLimits } = require('./requestlimits');
const { searchText, wordRows } = require('./teamsearch');
const { standingAfter, pushResult, BOTTOM_LEAGUE } = require('./leagues');

const TEAM_SIZE = 30; // members, owner included
const NAME_LENGTH = [3, 24]; // characters, after trimming
const ICON_COUNT = 20; // team icons 0..19
const LIST_ROWS = 50; // teams in a "teamList" answer (the client's list has as many rows)
const WAITING_PER_TEAM = 50; // join requests a team keeps
const REQUESTS_PER_USER = 10; // teams one user may be waiting for at once
const FIND_NAME_LENGTH = 64; // a longer search text names no team

// eslint-disable-next-line no-control-regex
const CONTROL = /[\u0000-\u001f\u007f-\u009f]/;
const RANK = { l: 0, d: 1, w: 2 };

// The id list of the client: every id followed by a comma ("12,345,"); "" for none.
const idList = (ids) => ids.map((id) => `${id},`).join('');

// The refusal code for a team name (already trimmed), or null when it may be used.
function nameProblem(name) {
  const length = [...name].length;
  if (length === 0) return 'teamNameEmpty';
  if (length < NAME_LENGTH[0]) return 'teamNameMin3Character';
  if (length > NAME_LENGTH[1]) return TEXT.teamNameTooLong;
  if (CONTROL.test(name)) return TEXT.teamNameInvalid;
  if (!isVisibleText(name)) return TEXT.teamNameHidden;
  return null;
}

// The icon number of a "teamIcon" (decimal text or number), or null outside 0..19.
function iconNumber(value) {
  const n = toWholeNumber(value);
  return Number.isInteger(n) && n >= 0 && n < ICON_COUNT && Number(value) === n ? n : null;
}

// One team's result in a match from its members' results there: none when its members played on
// both sides; otherwise the best result among them, since a member who left early has a loss
// while his side may still have won.
function teamOutcome(entries) {
  const sides = new Set(entries.map((e) => e.side));
  if (sides.size !== 1) return null;
  const result = entries.reduce((best, e) => (RANK[e.result] > RANK[best] ? e.result : best), 'l');
  return { side: entries[0].side, result };
}

// sessions: the signed-in connections (sessions.js), told of what concerns them; leagues: the rate of
// table reads, which the team list counts against.
function create({ db, log, config, clock, sessions, leagues }) {
  const limits = requestLimits({ db, config, clock });
  const q = {
    user: db.prepare('SELECT id, username, coins, team_id, last_matches FROM users WHERE id = ?'),
    team: db.prepare('SELECT * FROM teams WHERE id = ?'),
    teamByKey: db.prepare('SELECT id FROM teams WHERE name_key = ?'),
    insertWord: db.prepare('INSERT INTO team_words (text, team_id, word) VALUES (?, ?, ?)'),
    // The best team for a search text (teamsearch.js): the whole name, then a name that starts with the
    // text's whole words, then one that starts with the text, then a later word (whole, then its start);
    // among equals the one with the least name left from there, then the first in the team list's order.
    find: db.prepare(`SELECT w.team_id AS id FROM team_words w JOIN teams t ON t.id = w.team_id
        WHERE w.text >= @text AND w.text < @text || char(1114111)
        ORDER BY CASE WHEN w.word = 0 AND w.text = @text THEN 0
                      WHEN w.word = 0 AND substr(w.text, length(@text) + 1, 1) = ' ' THEN 1
                      WHEN w.word = 0 THEN 2
                      WHEN substr(w.text, length(@text) + 1, 1) IN ('', ' ') THEN 3
                      ELSE 4 END,
                 length(w.text), t.league, t.league_points DESC, t.wins DESC, t.id
        LIMIT 1`),
    insertTeam: db.prepare(`INSERT INTO teams (name, name_key, icon, owner_id, league, created_at)
        VALUES (?, ?, ?, ?, ${BOTTOM_LEAGUE}, ?)`),
    charge: db.prepare('UPDATE users SET coins = coins - ? WHERE id = ? AND coins >= ?'),
    join: db.prepare('UPDATE users SET team_id = ?, team_joined_at = ? WHERE id = ? AND team_id = -1'),
    leave: db.prepare('UPDATE users SET team_id = -1 WHERE id = ? AND team_id = ?'),
    leaveAll: db.prepare('UPDATE users SET team_id = -1 WHERE team_id = ?'),
    deleteTeam: db.prepare('DELETE FROM teams WHERE id = ?'),
    setOwner: db.prepare('UPDATE teams SET owner_id = ? WHERE id = ?'),
    members: db.prepare(`SELECT id, username AS n, last_matches AS lm FROM users WHERE team_id = ?
        ORDER BY team_joined_at, id`),
    memberIds: db.prepare('SELECT id FROM users WHERE team_id = ? ORDER BY team_joined_at, id'),
    memberCount: db.prepare('SELECT count(*) AS c FROM users WHERE team_id = ?'),
    waiting: db.prepare(`SELECT r.user_id AS id, u.username AS n FROM team_requests r JOIN users u ON u.id = r.user_id
        WHERE r.team_id = ? ORDER BY r.created_at, r.user_id`),
    waitingIds: db.prepare('SELECT user_id AS id FROM team_requests WHERE team_id = ? ORDER BY created_at, user_id'),
    waitingCount: db.prepare('SELECT count(*) AS c FROM team_requests WHERE team_id = ?'),
    request: db.prepare('SELECT 1 FROM team_requests WHERE team_id = ? AND user_id = ?'),
    requestCount: db.prepare('SELECT count(*) AS c FROM team_requests WHERE user_id = ?'),
    requestedTeams: db.prepare('SELECT team_id AS id FROM team_requests WHERE user_id = ?'),
    insertRequest: db.prepare('INSERT INTO team_requests (team_id, user_id, created_at) VALUES (?, ?, ?)'),
    deleteRequest: db.prepare('DELETE FROM team_requests WHERE team_id = ? AND user_id = ?'),
    deleteRequestsOf: db.prepare('DELETE FROM team_requests WHERE user_id = ?'),
    list: db.prepare(`SELECT id FROM teams ORDER BY league, league_points DESC, wins DESC, id LIMIT ${LIST_ROWS}`),
    result: db.prepare(`UPDATE teams SET wins = wins + ?, losses = losses + ?, draws = draws + ?, goals = goals + ?,
        last_matches = ?, league = ?, league_points = ? WHERE id = ?`),
  };

  // Sends `event` to a user's live connection, if he has one.
  function tell(userId, event, payload) {
    const socket = sessions.sessionOf(userId);
    if (socket?.connected) socket.emit(event, payload);
  }

  const waitingText = (teamId) => idList(q.waitingIds.all(teamId).map((r) => r.id));

  // "teamRequest" with the team's whole join-request list, to its owner, named as such ("to"): an heir
  // learns from it that the team is his now.
  function tellWaiting(team) {
    tell(team.owner_id, 'teamRequest', { waiting: waitingText(team.id), to: team.owner_id });
  }

  // Drops every join request of `userId` (he has a team now); the owners of those teams get their
  // shorter lists. Runs inside the caller's transaction; returns the owners to tell afterwards.
  function dropRequestsOf(userId) {
    const teams = q.requestedTeams.all(userId).map((r) => q.team.get(r.id)).filter(Boolean);
    q.deleteRequestsOf.run(userId);
    return teams;
  }

  // The team summary of the list and the search: key order as the client documents it.
  function summary(team) {
    return {
      id: team.id, i: team.icon, n: team.name,
      m: idList(q.memberIds.all(team.id).map((r) => r.id)),
      w: waitingText(team.id),
      l: team.league,
    };
  }

  // The sender's row and team, or undefined after answering "youAreNotInTeam".
  function ownTeam(socket) {
    const user = q.user.get(socket.data.userId);
    const team = user.team_id === -1 ? undefined : q.team.get(user.team_id);
    if (!team) {
      notify(socket, 'youAreNotInTeam');
      return undefined;
    }
    return { user, team };
  }

  // The sender's team when he owns it and `teamID` (when given) names it; otherwise answered.
  function ownedTeam(socket, event, teamID) {
    const own = ownTeam(socket);
    if (!own) return undefined;
    const { user, team } = own;
    const named = teamID === undefined ? team.id : toWholeNumber(teamID);
    if (team.owner_id !== user.id || named !== team.id) {
      log.warn(`"${event}" from user ${user.id} refused: ${named !== team.id ? `team ${quote(teamID, 20)} is not his` : 'not the owner'}`);
      notify(socket, TEXT.ownerOnly);
      return undefined;
    }
    return team;
  }

  // The coins are read inside the immediate transaction that charges them (two server processes on one
  // database file cannot both spend them); { code } when refused, else { teamId, coins, owners }.
  const createTeam = db.transaction((userId, name, key, icon, now) => {
    const user = q.user.get(userId);
    if (user.team_id !== -1) return { code: 'youAreInTeam' };
    if (q.teamByKey.get(key)) return { code: 'teamNameInUse' };
    if (user.coins < config.teamPrice) return { code: 'notEnoughCoin' };
    const teamId = Number(q.insertTeam.run(name, key, icon, user.id, now).lastInsertRowid);
    for (const [text, word] of wordRows(key)) q.insertWord.run(text, teamId, word);
    q.charge.run(config.teamPrice, user.id, config.teamPrice);
    q.join.run(teamId, now, user.id);
    const owners = dropRequestsOf(user.id);
    return { teamId, coins: q.user.get(user.id).coins, owners };
  });

  function teamCreate(socket, p) {
    const user = q.user.get(socket.data.userId);
    if (user.team_id !== -1) return notify(socket, 'youAreInTeam');
    const name = p.teamName.trim();
    const problem = nameProblem(name);
    if (problem) return notify(socket, problem);
    const icon = iconNumber(p.teamIcon);
    if (icon === null) return notify(socket, 'pleaseSelectTeamIcon');
    const result = createTeam.immediate(user.id, name, nameKey(name), icon, Date.now());
    if (result.code) return notify(socket, result.code);
    for (const team of result.owners) tellWaiting(team);
    log.info(`user ${user.id} created team ${result.teamId} ${quote(name)} for ${config.teamPrice} coins`);
    // "to": the creator owns the team, so his client counts its join requests from now on
    socket.emit('teamCreate', { data: { id: result.teamId, coin: result.coins, tl: BOTTOM_LEAGUE, to: user.id } });
  }

  function teamShow(socket) {
    const own = ownTeam(socket);
    if (!own) return;
    const { team } = own;
    socket.emit('teamShow', {
      data: {
        i: team.icon, n: team.name, l: team.league, o: team.owner_id,
        // the team's total of goals scored in its matches
        tg: team.goals, wi: team.wins, lo: team.losses, dr: team.draws,
        w: q.waiting.all(team.id),
        m: q.members.all(team.id),
      },
    });
  }

  function teamList(socket) {
    // a hundred small queries: it counts as a table read (leagues.js)
    if (!leagues.tableRead(socket, 'teamList')) return;
    socket.emit('teamList', { data: q.list.all().map((r) => summary(q.team.get(r.id))) });
  }

  // The one team that best matches the search text (see q.find), or "teamNotFound".
  function teamFind(socket, p) {
    const name = p.teamName.trim();
    if (name === '') return notify(socket, 'teamNameEmpty');
    if (name.length > FIND_NAME_LENGTH) return notify(socket, 'teamNotFound');
    // a name without a single word ("★★★") is found by the whole of it
    const text = searchText(name);
    const found = text === '' ? q.teamByKey.get(nameKey(name)) : q.find.get({ text });
    if (!found) return notify(socket, 'teamNotFound');
    socket.emit('teamFind', { data: summary(q.team.get(found.id)) });
  }

  function teamJoin(socket, p) {
    const user = q.user.get(socket.data.userId);
    if (user.team_id !== -1) return notify(socket, 'youAreInTeam');
    const team = q.team.get(toWholeNumber(p.teamID));
    if (!team) return notify(socket, 'teamNotFound');
    if (q.memberCount.get(team.id).c >= TEAM_SIZE) return notify(socket, 'teamFull');
    if (q.request.get(team.id, user.id)) return notify(socket, 'alreadySentRequest');
    if (limits.teamDeclinedRecently(team.id, user.id)) return notify(socket, TEXT.declinedWait);
    if (q.requestCount.get(user.id).c >= REQUESTS_PER_USER) return notify(socket, TEXT.tooManyJoinRequests);
    if (q.waitingCount.get(team.id).c >= WAITING_PER_TEAM) return notify(socket, TEXT.teamWaitingFull);
    if (limits.overDailyCap('team', user.id)) return notify(socket, TEXT.requestCap);
    db.transaction(() => {
      q.insertRequest.run(team.id, user.id, Date.now());
      limits.countSent('team', user.id);
    })();
    notify(socket, TEXT.joinRequestSent);
    tellWaiting(team);
  }

  function teamAccept(socket, p) {
    const team = ownedTeam(socket, 'teamAccept', p.teamID);
    if (!team) return;
    const userId = toWholeNumber(p.userID);
    const asking = q.request.get(team.id, userId) ? q.user.get(userId) : undefined;
    if (!asking) return notify(socket, TEXT.requestNotFound);
    if (asking.team_id !== -1) {
      // he joined another team since; his request here is void
      q.deleteRequest.run(team.id, userId);
      return notify(socket, 'userInAnotherTeam');
    }
    if (q.memberCount.get(team.id).c >= TEAM_SIZE) return notify(socket, 'teamFull');
    let owners;
    db.transaction(() => {
      q.join.run(team.id, Date.now(), userId);
      owners = dropRequestsOf(userId);
    })();
    for (const other of owners) if (other.id !== team.id) tellWaiting(other);
    log.info(`user ${userId} joined team ${team.id}`);
    // "tn": the accepted user may have asked several teams; his client names the one that took him
    const answer = { userID: userId, teamID: team.id, tl: team.league, tn: team.name };
    socket.emit('teamAccept', answer);
    tell(userId, 'teamAccept', answer);
  }

  function teamDecline(socket, p) {
    const team = ownedTeam(socket, 'teamDecline', p.teamID);
    if (!team) return;
    const userId = toWholeNumber(p.userID);
    if (q.deleteRequest.run(team.id, userId).changes === 0) return notify(socket, TEXT.requestNotFound);
    limits.teamDeclined(team.id, userId);
    socket.emit('teamDecline', { userID: userId });
    // the declined user's copy names himself, and his client leaves it at that
    tell(userId, 'teamDecline', { userID: userId });
  }

  function teamBanishUser(socket, p) {
    const team = ownedTeam(socket, 'teamBanishUser');
    if (!team) return;
    const userId = toWholeNumber(p.userID);
    if (userId === team.owner_id) return notify(socket, TEXT.ownerCannotBeBanished);
    if (q.leave.run(userId, team.id).changes === 0) return notify(socket, 'userNotFound');
    log.info(`user ${userId} banished from team ${team.id}`);
    socket.emit('teamBanishUser', { id: userId });
    tell(userId, 'teamBanish', { tn: team.name });
  }

  // Deletes a team with its join requests; its members are told (all but `except`).
  function dismiss(team, except) {
    const members = q.memberIds.all(team.id).map((r) => r.id);
    db.transaction(() => {
      q.leaveAll.run(team.id);
      q.deleteTeam.run(team.id);
    })();
    log.info(`team ${team.id} ${quote(team.name)} dismissed`);
    for (const id of members) if (id !== except) tell(id, 'teamDismiss', { waiting: '', tn: team.name });
  }

  function teamDismiss(socket) {
    const team = ownedTeam(socket, 'teamDismiss');
    if (!team) return;
    dismiss(team, team.owner_id);
    socket.emit('teamDismiss', { waiting: '', tn: team.name });
  }

  // A member leaves. An owner hands the team to the member who has been in it longest; an owner
  // alone dismisses it.
  function teamLeave(socket) {
    const own = ownTeam(socket);
    if (!own) return;
    const { user, team } = own;
    if (team.owner_id !== user.id) {
      q.leave.run(user.id, team.id);
      log.info(`user ${user.id} left team ${team.id}`);
    } else {
      const heir = q.memberIds.all(team.id).find((r) => r.id !== user.id);
      if (!heir) {
        dismiss(team, user.id);
      } else {
        db.transaction(() => {
          q.setOwner.run(heir.id, team.id);
          q.leave.run(user.id, team.id);
        })();
        log.info(`owner ${user.id} left team ${team.id}; user ${heir.id} owns it now`);
        tellWaiting({ id: team.id, owner_id: heir.id });
      }
    }
    socket.emit('teamLeave', {});
  }

  // Team results of a finished match, inside the match's transaction: `results` are the players'
  // { userId, side, result }, `goals` the sides' goals. A team counts once per match, in the team
  // its members are in now.
  function recordMatch(results, goals) {
    const byTeam = new Map();
    for (const entry of results) {
      const user = q.user.get(entry.userId);
      if (!user || user.team_id === -1) continue;
      if (!byTeam.has(user.team_id)) byTeam.set(user.team_id, []);
      byTeam.get(user.team_id).push(entry);
    }
    for (const [teamId, entries] of byTeam) {
      const team = q.team.get(teamId);
      const played = team && teamOutcome(entries);
      if (!played) {
        if (team) log.info(`team ${teamId} had players on both sides; no team result`);
        continue;
      }
      const { result, side } = played;
      const standing = standingAfter({ league: team.league, points: team.league_points }, result);
      q.result.run(result === 'w' ? 1 : 0, result === 'l' ? 1 : 0, result === 'd' ? 1 : 0, goals[side],
        pushResult(team.last_matches, result), standing.league, standing.points, teamId);
    }
  }

  const signedIn = { auth: true, myID: true };
  return {
    handlers: {
      teamCreate: [{ fields: { teamName: 'string', teamIcon: 'id', myID: 'id?' }, ...signedIn }, teamCreate],
      teamShow: [{ payload: 'optional', fields: { myID: 'id?' }, ...signedIn }, teamShow],
      teamList: [{ payload: 'optional', fields: { myID: 'id?' }, ...signedIn }, teamList],
      teamFind: [{ fields: { teamName: 'string' }, auth: true }, teamFind],
      teamJoin: [{ fields: { myID: 'id?', teamID: 'id' }, ...signedIn }, teamJoin],
      teamAccept: [{ fields: { teamID: 'id', userID: 'id' }, auth: true }, teamAccept],
      teamDecline: [{ fields: { teamID: 'id', userID: 'id' }, auth: true }, teamDecline],
      teamBanishUser: [{ fields: { userID: 'id' }, auth: true }, teamBanishUser],
      teamDismiss: [{ payload: 'optional', fields: { myID: 'id?' }, ...signedIn }, teamDismiss],
      teamLeave: [{ payload: 'optional', fields: { myID: 'id?' }, ...signedIn }, teamLeave],
    },
    waitingText, recordMatch,
  };
}

module.exports = { name: 'teams', create, nameProblem, iconNumber, teamOutcome, TEAM_SIZE };
