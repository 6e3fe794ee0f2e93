#!/usr/bin/env python3
"""Where rounds end: reads the JSON lines of `ember sim --json` (from files or standard input)
and prints one row per section of the school, in the order the flame meets them: how many
rounds entered it, how many ended there (caught or finished), the median distance of those,
and their fires, explosions and sprinkler soakings (means per round, whole round); then what
happens in the section itself, in every round that entered it: the tiles set alight ("burned"),
the gas tubes that went off and the soakings while the flame was there (means per round entering it,
from the sim's `sectionStats`; "-" for lines written without them).

    build/release/src/ember sim --rounds 200 --seed 1 --json | python3 tools/balance/section_table.py
    python3 tools/balance/section_table.py seed1.jsonl seed2.jsonl

A section is named by its place on the route and its room ("3 Biblioteket"): the same room
comes more than once."""
import fileinput
import json
import statistics
import sys
from collections import Counter


def read_rounds(lines):
    rounds = []
    for line in lines:
        line = line.strip()
        if not line.startswith("{"):
            continue
        r = json.loads(line)
        if "outcome" in r and "sections" in r:
            rounds.append(r)
    return rounds


def route_of(rounds):
    """The longest list of sections seen: the route as far as any round got."""
    route = []
    for r in rounds:
        if len(r["sections"]) > len(route):
            route = r["sections"]
    return route


def table(rounds, route=None):
    """Rows of (section, entered, ended, median distance, fires, explosions, soakings), one per
    section of `route` (by default the route of these rounds)."""
    if route is None:
        route = route_of(rounds)
    rows = []
    for i, name in enumerate(route):
        ended = [r for r in rounds if len(r["sections"]) == i + 1]
        entered = sum(1 for r in rounds if len(r["sections"]) > i)

        def mean(values):
            return statistics.fmean(values) if values else 0.0

        rows.append((f"{i + 1} {name}", entered, len(ended),
                     statistics.median(r["distance"] for r in ended) if ended else None,
                     mean([r["fires"] for r in ended]),
                     mean([r["stats"]["explosions"] for r in ended]),
                     mean([r["stats"]["sprinklerHits"] for r in ended])))
    return rows


EVENT_KEYS = ("tilesBurned", "explosions", "sprinklerHits")


def events(rounds, route=None):
    """Per section of `route`: the mean tiles burned, explosions and soakings in that section,
    over the rounds that entered it and carry per-section figures; None where none do."""
    if route is None:
        route = route_of(rounds)
    rows = []
    for i, _ in enumerate(route):
        stats = [r["sectionStats"][i] for r in rounds if len(r.get("sectionStats", [])) > i]
        rows.append(tuple(statistics.fmean(s[k] for s in stats) for k in EVENT_KEYS)
                    if stats else None)
    return rows


def main():
    rounds = read_rounds(fileinput.input(sys.argv[1:]))
    if not rounds:
        sys.exit("no rounds in the input")
    outcomes = Counter(r["outcome"] for r in rounds)
    print(f"{len(rounds)} rounds: " + ", ".join(f"{n} {o}" for o, n in sorted(outcomes.items())))
    print(f"{'':<47}{'rounds ending here':^30}{'in the section':^24}")
    print(f"{'section':<22}{'entered':>8}{'ended':>7}{'median m':>10}{'fires':>8}"
          f"{'explosions':>12}{'soakings':>10}{'burned':>8}{'blasts':>8}{'soaks':>8}")
    route = route_of(rounds)
    for (name, entered, ended, median, fires, explosions, soakings), inside in zip(
            table(rounds, route), events(rounds, route)):
        if ended:
            line = (f"{name:<22}{entered:>8}{ended:>7}{median:>10.0f}{fires:>8.1f}"
                    f"{explosions:>12.1f}{soakings:>10.1f}")
        else:
            line = f"{name:<22}{entered:>8}{ended:>7}{'-':>10}{'-':>8}{'-':>12}{'-':>10}"
        if inside:
            line += "".join(f"{v:>8.1f}" for v in inside)
        else:
            line += f"{'-':>8}{'-':>8}{'-':>8}"
        print(line)


if __name__ == "__main__":
    main()
