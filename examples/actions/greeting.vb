# A journal the site recorded: it greets the user.
main
say "the greeting journal is replayed"
