"""pelkin: fast, object-oriented access to raylib 6.0."""

__version__ = "0.1.0"
