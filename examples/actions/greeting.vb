' A journal the site recorded; the host replays it by its name.
