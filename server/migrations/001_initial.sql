-- Accounts, sessions, statistics, boards, rate limits, the mail outbox and
-- the message-page counters. {{ID}} is the auto-numbered primary key of the
-- storage in use; everything else is the same text for SQLite and PostgreSQL.

CREATE TABLE titles (
  id TEXT PRIMARY KEY,
  edition TEXT NOT NULL UNIQUE,
  page TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL
);
INSERT INTO titles (id, edition, page, name) VALUES
  ('letterrain', 'ENG', 'lr-android', 'Letter Rain'),
  ('harfyagmuru', 'TUR', 'hy-android', 'Harf Yağmuru');

CREATE TABLE boards (
  title TEXT NOT NULL REFERENCES titles(id),
  name TEXT NOT NULL,
  PRIMARY KEY (title, name)
);
INSERT INTO boards (title, name) VALUES
  ('letterrain', 'levels'), ('letterrain', 'coins'), ('letterrain', 'flowers'),
  ('harfyagmuru', 'levels'), ('harfyagmuru', 'coins'), ('harfyagmuru', 'flowers');

CREATE TABLE players (
  id {{ID}},
  title TEXT NOT NULL REFERENCES titles(id),
  email TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  display_name TEXT NOT NULL DEFAULT '',
  contact_email TEXT NOT NULL DEFAULT '',
  created_at BIGINT NOT NULL,
  last_login_at BIGINT NOT NULL DEFAULT 0,
  UNIQUE (title, email)
);
CREATE INDEX players_display_name ON players (display_name);

CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  created_at BIGINT NOT NULL,
  expires_at BIGINT NOT NULL
);
CREATE INDEX sessions_player ON sessions (player_id);

CREATE TABLE statistics (
  player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  value BIGINT NOT NULL,
  updated_at BIGINT NOT NULL,
  PRIMARY KEY (player_id, name)
);

CREATE TABLE scores (
  title TEXT NOT NULL,
  board TEXT NOT NULL,
  player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  value BIGINT NOT NULL,
  achieved_at BIGINT NOT NULL,
  PRIMARY KEY (title, board, player_id),
  FOREIGN KEY (title, board) REFERENCES boards(title, name)
);
CREATE INDEX scores_rank ON scores (title, board, value DESC, achieved_at, player_id);

CREATE TABLE reset_tokens (
  token_hash TEXT PRIMARY KEY,
  player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  expires_at BIGINT NOT NULL,
  used_at BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX reset_tokens_player ON reset_tokens (player_id);

CREATE TABLE throttle (
  key TEXT PRIMARY KEY,
  window_start BIGINT NOT NULL,
  attempts BIGINT NOT NULL,
  blocked_until BIGINT NOT NULL
);

CREATE TABLE outbox (
  id {{ID}},
  to_addr TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  attempts BIGINT NOT NULL DEFAULT 0,
  next_attempt_at BIGINT NOT NULL,
  claimed_until BIGINT NOT NULL DEFAULT 0,
  sent_at BIGINT NOT NULL DEFAULT 0,
  last_error TEXT NOT NULL DEFAULT ''
);
CREATE INDEX outbox_due ON outbox (sent_at, next_attempt_at);

CREATE TABLE page_counters (
  page TEXT PRIMARY KEY,
  last_correction BIGINT NOT NULL
);

CREATE TABLE admin_log (
  id {{ID}},
  at BIGINT NOT NULL,
  action TEXT NOT NULL,
  detail TEXT NOT NULL
);
