'use strict';
// Server settings, read only from environment variables; every setting has a default.
const path = require('node:path');

const DEFAULT_DB_PATH = path.join(__dirname, '..', 'data', 'discsoccer.sqlite');

// name: environment variable, kind: how it is parsed, def: the default (null = unset).
const SETTINGS = [
  { key: 'host', name: 'HOST', kind: 'text', def: '127.0.0.1' },
  { key: 'port', name: 'PORT', kind: 'int', def: 3000, min: 0, max: 65535 },
  { key: 'dbPath', name: 'DB_PATH', kind: 'text', def: DEFAULT_DB_PATH },
  { key: 'logLevel', name: 'LOG_LEVEL', kind: 'choice', def: 'info', choices: ['error', 'warn', 'info', 'debug'] },
  { key: 'pingIntervalMs', name: 'PING_INTERVAL_MS', kind: 'int', def: 25000, min: 1, max: 3600000 },
  { key: 'pingTimeoutMs', name: 'PING_TIMEOUT_MS', kind: 'int', def: 20000, min: 1, max: 3600000 },
  { key: 'maxPayloadBytes', name: 'MAX_PAYLOAD_BYTES', kind: 'int', def: 100000, min: 1024, max: 100000000 },
  { key: 'matchStartWait', name: 'MATCH_START_WAIT', kind: 'number', def: 10, min: 0, max: 3600 },
  { key: 'matchLength', name: 'MATCH_LENGTH', kind: 'number', def: null, min: 1, max: 36000 },
  { key: 'matchCountdown', name: 'MATCH_COUNTDOWN', kind: 'number', def: 3, min: 0, max: 60 },
  { key: 'kickOffWait', name: 'KICK_OFF_WAIT', kind: 'number', def: 10, min: 0, max: 3600 },
  { key: 'matchReadyWait', name: 'MATCH_READY_WAIT', kind: 'number', def: 15, min: 0.1, max: 600 },
  { key: 'relayHz', name: 'RELAY_HZ', kind: 'number', def: 30, min: 0, max: 1000 },
  { key: 'reportRateLimit', name: 'REPORT_RATE_LIMIT', kind: 'int', def: 120, min: 0, max: 1e6 },
  { key: 'eventRateLimit', name: 'EVENT_RATE_LIMIT', kind: 'int', def: 300, min: 0, max: 1e6 },
  { key: 'eventRateLimitPerAddress', name: 'EVENT_RATE_LIMIT_PER_ADDRESS', kind: 'int', def: 6000, min: 0, max: 1e7 },
  { key: 'connectionsPerAddress', name: 'CONNECTIONS_PER_ADDRESS', kind: 'int', def: 200, min: 1, max: 1e6 },
  { key: 'tableReadsPerSecond', name: 'TABLE_READS_PER_SECOND', kind: 'number', def: 5, min: 0.01, max: 1e6 },
  { key: 'tableReadsPerAddress', name: 'TABLE_READS_PER_ADDRESS', kind: 'number', def: 50, min: 0.01, max: 1e7 },
  { key: 'maxOutputBytes', name: 'MAX_OUTPUT_BYTES', kind: 'int', def: 1000000, min: 0, max: 1e9 },
  { key: 'startCoins', name: 'START_COINS', kind: 'int', def: 1000, min: 0, max: 1e9 },
  { key: 'startTickets', name: 'START_TICKETS', kind: 'int', def: 10, min: 0, max: 1e9 },
  { key: 'teamPrice', name: 'TEAM_PRICE', kind: 'int', def: 500, min: 0, max: 1e9 },
  { key: 'signinLimitPerConnection', name: 'SIGNIN_LIMIT_PER_CONNECTION', kind: 'int', def: 10, min: 1, max: 1e6 },
  { key: 'signinLimitPerAddress', name: 'SIGNIN_LIMIT_PER_ADDRESS', kind: 'int', def: 100, min: 1, max: 1e6 },
  { key: 'signinLimitPerAccount', name: 'SIGNIN_LIMIT_PER_ACCOUNT', kind: 'int', def: 5, min: 1, max: 1e6 },
  { key: 'signinLimitWindow', name: 'SIGNIN_LIMIT_WINDOW', kind: 'number', def: 60, min: 0.01, max: 86400 },
  { key: 'signupLimitPerAddress', name: 'SIGNUP_LIMIT_PER_ADDRESS', kind: 'int', def: 100, min: 1, max: 1e6 },
  { key: 'rememberTokenIdleDays', name: 'REMEMBER_TOKEN_IDLE_DAYS', kind: 'number', def: 90, min: 0.0001, max: 36500 },
  { key: 'trustProxy', name: 'TRUST_PROXY', kind: 'flag', def: false },
  { key: 'freeTicketsPerDay', name: 'FREE_TICKETS_PER_DAY', kind: 'int', def: 5, min: 0, max: 1000 },
  { key: 'ticketReward', name: 'TICKET_REWARD', kind: 'int', def: 1, min: 1, max: 1000 },
  { key: 'dailyDoublings', name: 'DAILY_DOUBLINGS', kind: 'int', def: 1, min: 0, max: 1 },
  { key: 'dailyTzOffsetMinutes', name: 'DAILY_TZ_OFFSET_MINUTES', kind: 'int', def: 180, min: -720, max: 840 },
  { key: 'adsGameId', name: 'ADS_GAME_ID', kind: 'text', def: '0000000' },
  { key: 'adsInterstitialSeconds', name: 'ADS_INTERSTITIAL_SECONDS', kind: 'int', def: 6, min: 1, max: 60 },
  { key: 'adsInterstitialSkipAfter', name: 'ADS_INTERSTITIAL_SKIP_AFTER', kind: 'int', def: 3, min: 0, max: 60 },
  { key: 'adsRewardedSeconds', name: 'ADS_REWARDED_SECONDS', kind: 'int', def: 10, min: 1, max: 60 },
  { key: 'declinedRequestWait', name: 'DECLINED_REQUEST_WAIT', kind: 'number', def: 86400, min: 0, max: 365 * 86400 },
  { key: 'friendRequestsPerDay', name: 'FRIEND_REQUESTS_PER_DAY', kind: 'int', def: 50, min: 1, max: 1e6 },
  { key: 'teamRequestsPerDay', name: 'TEAM_REQUESTS_PER_DAY', kind: 'int', def: 20, min: 1, max: 1e6 },
  { key: 'inviteRepeatSeconds', name: 'INVITE_REPEAT_SECONDS', kind: 'number', def: 10, min: 0, max: 3600 },
  { key: 'inviteLifetime', name: 'INVITE_LIFETIME', kind: 'number', def: 300, min: 1, max: 86400 },
  { key: 'inviteJoinWait', name: 'INVITE_JOIN_WAIT', kind: 'number', def: 20, min: 0.01, max: 600 },
];

function parseValue(setting, raw) {
  const { name, kind } = setting;
  if (kind === 'text') {
    if (raw === '') throw new Error(`${name} must not be empty`);
    return raw;
  }
  if (kind === 'flag') {
    if (raw !== '0' && raw !== '1') throw new Error(`${name} must be 0 or 1, got "${raw}"`);
    return raw === '1';
  }
  if (kind === 'choice') {
    if (!setting.choices.includes(raw)) throw new Error(`${name} must be one of ${setting.choices.join(', ')}`);
    return raw;
  }
  const value = Number(raw);
  if (raw.trim() === '' || !Number.isFinite(value)) throw new Error(`${name} must be a number, got "${raw}"`);
  if (kind === 'int' && !Number.isInteger(value)) throw new Error(`${name} must be a whole number, got "${raw}"`);
  if (value < setting.min || value > setting.max) {
    throw new Error(`${name} must be between ${setting.min} and ${setting.max}, got ${raw}`);
  }
  return value;
}

// Builds the settings from `env`; `overrides` (by key) win over both, which is how tests configure
// a server in-process. Throws an Error naming the variable when a value is unusable.
function loadConfig(env = process.env, overrides = {}) {
  const config = {};
  for (const setting of SETTINGS) {
    const raw = env[setting.name];
    const unset = raw === undefined || (raw === '' && setting.def === null);
    config[setting.key] = unset ? setting.def : parseValue(setting, raw);
  }
  for (const [key, value] of Object.entries(overrides)) {
    if (!(key in config)) throw new Error(`unknown setting ${key}`);
    config[key] = value;
  }
  return config;
}

module.exports = { loadConfig, SETTINGS, DEFAULT_DB_PATH };
