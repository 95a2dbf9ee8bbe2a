-- Where a player's play minutes ("Dakika") were at their first upload, and
-- when: minutes of play since then fit in the time since then.
-- play_minutes_at 0: no upload with minutes yet.
ALTER TABLE players ADD COLUMN play_minutes_base BIGINT NOT NULL DEFAULT 0;
ALTER TABLE players ADD COLUMN play_minutes_at BIGINT NOT NULL DEFAULT 0;
-- A level the operator gave the player with a save correction: uploads up
-- to it are taken however few minutes were played.
ALTER TABLE players ADD COLUMN level_granted BIGINT NOT NULL DEFAULT 0;
