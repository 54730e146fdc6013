"""The stand-in game server: envelope parsing and signing, sessions, fixtures and handlers."""
