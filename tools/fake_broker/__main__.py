"""Command line: python3 -m fake_broker [--scenario NAME] [--workdir DIR]

Prints one JSON line with the port, the CA path and the URL, then answers JSON-line
commands read on stdin, one JSON line each (`--help` describes them all)."""
import sys

from .cli import main

sys.exit(main(sys.argv[1:]))
