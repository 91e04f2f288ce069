'use strict';
// Requests that cannot be used to block a user: a sender whose friend request or team join request
// was declined may not send the same request again for DECLINED_REQUEST_WAIT, so an inbox emptied by
// declining stays empty of him; and a sender has a daily cap of each kind of request. The inbox limits
// themselves (friends.js, teams.js) stay as they are.
const { dayNumber } = require('./common');

const KINDS = { friend: 'friendRequestsPerDay', team: 'teamRequestsPerDay' }; // kind -> its setting

const SQL = {
  friendDeclinedAt: `SELECT answered_at FROM friend_requests WHERE from_id = ? AND to_id = ? AND status = 'declined'`,
  teamDeclinedAt: 'SELECT declined_at FROM team_declines WHERE team_id = ? AND user_id = ?',
  teamDeclined: `INSERT INTO team_declines (team_id, user_id, declined_at) VALUES (?, ?, ?)
      ON CONFLICT (team_id, user_id) DO UPDATE SET declined_at = excluded.declined_at`,
  forgetTeamDeclines: 'DELETE FROM team_declines WHERE declined_at < ?',
  sentToday: 'SELECT count FROM request_counts WHERE user_id = ? AND kind = ? AND day = ?',
  countSent: `INSERT INTO request_counts (user_id, kind, day, count) VALUES (?, ?, ?, 1)
      ON CONFLICT (user_id, kind) DO UPDATE SET count = CASE WHEN day = excluded.day THEN count + 1 ELSE 1 END,
      day = excluded.day`,
};

function requestLimits({ db, config, clock = Date.now }) {
  const q = Object.fromEntries(Object.entries(SQL).map(([name, sql]) => [name, db.prepare(sql)]));
  const waitMs = config.declinedRequestWait * 1000;
  const recent = (at) => at != null && clock() - at < waitMs;
  const today = () => dayNumber(clock(), config.dailyTzOffsetMinutes);

  return {
    // Whether `fromId`'s friend request to `toId` was declined less than the wait ago.
    friendDeclinedRecently: (fromId, toId) => recent(q.friendDeclinedAt.get(fromId, toId)?.answered_at),
    // Whether the team declined `userId`'s join request less than the wait ago.
    teamDeclinedRecently: (teamId, userId) => recent(q.teamDeclinedAt.get(teamId, userId)?.declined_at),
    teamDeclined(teamId, userId) {
      const now = clock();
      q.forgetTeamDeclines.run(now - waitMs);
      q.teamDeclined.run(teamId, userId, now);
    },
    // Whether `userId` has sent his day's cap of requests of `kind` ("friend", "team").
    overDailyCap: (kind, userId) => (q.sentToday.get(userId, kind, today())?.count ?? 0) >= config[KINDS[kind]],
    countSent: (kind, userId) => q.countSent.run(userId, kind, today()),
    now: clock,
  };
}

module.exports = { requestLimits };
