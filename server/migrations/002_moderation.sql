-- Moderation: banned players (hidden from every board, their writes
-- refused) and one audit table for every operator action, with its time and
-- who ran it. The older admin log moves into it.
ALTER TABLE players ADD COLUMN banned_at BIGINT NOT NULL DEFAULT 0;
ALTER TABLE players ADD COLUMN ban_reason TEXT NOT NULL DEFAULT '';

CREATE TABLE audit (
  id {{ID}},
  at BIGINT NOT NULL,
  actor TEXT NOT NULL,
  action TEXT NOT NULL,
  player_id BIGINT,
  detail TEXT NOT NULL
);
CREATE INDEX audit_player ON audit (player_id, at);
INSERT INTO audit (at, actor, action, player_id, detail)
  SELECT at, '', action, NULL, detail FROM admin_log ORDER BY id;
DROP TABLE admin_log;
