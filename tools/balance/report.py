#!/usr/bin/env python3
"""A balancing report: reads the JSON lines of `ember sim --json` (files, or standard input) of
any mix of bots and writes OUT/index.html with its plots as PNG files beside it: the distances
per bot, where rounds end (room by room, in route order), the fires, explosions and soakings of
the rounds ending in each section, the outcome shares and a table of figures per bot.

    python3 tools/balance/report.py --out build/report --command "scripts/report" steady-1.jsonl ...

scripts/report plays the rounds and calls this."""
import argparse
import datetime
import fileinput
import html
import os
import statistics
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from section_table import read_rounds, route_of, table  # noqa: E402

OUTCOMES = ("caught", "finished", "timeout")
BOT_ORDER = ("steady", "drop", "random")


def bots_of(rounds):
    """The bots in these rounds, the usual three first."""
    seen = {r["bot"] for r in rounds}
    return [b for b in BOT_ORDER if b in seen] + sorted(seen - set(BOT_ORDER))


def by_bot(rounds):
    return {bot: [r for r in rounds if r["bot"] == bot] for bot in bots_of(rounds)}


def figures(rounds):
    """One bot's row of the table."""
    outcomes = Counter(r["outcome"] for r in rounds)

    def mean(values):
        return statistics.fmean(values) if values else 0.0

    return {
        "rounds": len(rounds),
        **{o: outcomes.get(o, 0) for o in OUTCOMES},
        "median distance": statistics.median(r["distance"] for r in rounds),
        "median seconds": statistics.median(r["seconds"] for r in rounds),
        "mean fires": mean([r["fires"] for r in rounds]),
        "mean explosions": mean([r["stats"]["explosions"] for r in rounds]),
        "mean soakings": mean([r["stats"]["sprinklerHits"] for r in rounds]),
    }


def section_rows(rounds):
    """Per bot, the section table over the route of all the rounds, so the bots' rows line up."""
    route = route_of(rounds)
    labels = [f"{i + 1} {name}" for i, name in enumerate(route)]
    return labels, {bot: table(rs, route) for bot, rs in by_bot(rounds).items()}


def plot_distances(plt, groups, path):
    fig, ax = plt.subplots(figsize=(9, 4.5))
    top = max(r["distance"] for rs in groups.values() for r in rs)
    bins = [top * i / 40 for i in range(41)] if top > 0 else 10
    for bot, rs in groups.items():
        ax.hist([r["distance"] for r in rs], bins=bins, histtype="step", linewidth=1.8, label=bot)
    ax.set_xlabel("distance (m)")
    ax.set_ylabel("rounds")
    ax.set_title("Distance per round")
    ax.legend()
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def grouped_bars(plt, labels, series, ylabel, title, path):
    """Bars per section (x, in route order), one colour per bot."""
    fig, ax = plt.subplots(figsize=(max(9, 0.55 * len(labels) * max(1, len(series)) / 2), 5))
    width = 0.8 / max(1, len(series))
    for k, (bot, values) in enumerate(series.items()):
        xs = [i + (k - (len(series) - 1) / 2) * width for i in range(len(labels))]
        ax.bar(xs, values, width=width, label=bot)
    ax.set_xticks(range(len(labels)))
    ax.set_xticklabels(labels, rotation=45, ha="right")
    ax.set_ylabel(ylabel)
    ax.set_title(title)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def plot_outcomes(plt, groups, path):
    fig, ax = plt.subplots(figsize=(7, 4))
    bots = list(groups)
    left = [0.0] * len(bots)
    colours = {"caught": "#c0392b", "finished": "#27ae60", "timeout": "#7f8c8d"}
    for o in OUTCOMES:
        shares = [100.0 * sum(r["outcome"] == o for r in rs) / len(rs) for rs in groups.values()]
        ax.barh(bots, shares, left=left, color=colours[o], label=o)
        left = [a + b for a, b in zip(left, shares)]
    ax.set_xlim(0, 100)
    ax.set_xlabel("share of rounds (%)")
    ax.set_title("Outcomes per bot")
    ax.invert_yaxis()
    ax.legend(loc="upper center", bbox_to_anchor=(0.5, -0.18), ncol=len(OUTCOMES))
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def figures_table(groups):
    cols = ["rounds", *OUTCOMES, "median distance", "median seconds", "mean fires",
            "mean explosions", "mean soakings"]
    head = "".join(f"<th>{html.escape(c)}</th>" for c in ["bot", *cols])
    body = []
    for bot, rs in groups.items():
        f = figures(rs)
        cells = []
        for c in cols:
            v = f[c]
            cells.append(f"<td>{v}</td>" if isinstance(v, int) else f"<td>{v:.1f}</td>")
        body.append(f"<tr><th>{html.escape(bot)}</th>{''.join(cells)}</tr>")
    return f"<table>\n<tr>{head}</tr>\n" + "\n".join(body) + "\n</table>"


def write_report(rounds, out, command, when):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    # DejaVu has the Swedish letters of the room names.
    plt.rcParams["font.family"] = "DejaVu Sans"
    os.makedirs(out, exist_ok=True)
    groups = by_bot(rounds)
    labels, rows = section_rows(rounds)
    plot_distances(plt, groups, os.path.join(out, "distances.png"))
    grouped_bars(plt, labels, {b: [row[2] for row in rs] for b, rs in rows.items()}, "rounds",
                 "Where rounds end (section, in route order)", os.path.join(out, "ends.png"))
    for name, column, what in (("fires", 4, "fires (tiles burning at the end)"),
                               ("explosions", 5, "explosions"),
                               ("soakings", 6, "sprinkler soakings")):
        grouped_bars(plt, labels, {b: [row[column] for row in rs] for b, rs in rows.items()},
                     f"mean {what}", f"Mean {what} of the rounds ending in each section",
                     os.path.join(out, f"{name}.png"))
    plot_outcomes(plt, groups, os.path.join(out, "outcomes.png"))

    images = [("distances.png", "Distance per round"), ("ends.png", "Where rounds end"),
              ("fires.png", "Fires per section"), ("explosions.png", "Explosions per section"),
              ("soakings.png", "Soakings per section"), ("outcomes.png", "Outcomes per bot")]
    page = [
        "<!DOCTYPE html>", '<html lang="en"><head><meta charset="utf-8">',
        "<title>ember balancing report</title>",
        "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
        "td,th{border:1px solid #ccc;padding:.3em .6em;text-align:right}</style>",
        "</head><body>", "<h1>ember balancing report</h1>",
        f"<p><code>{html.escape(command)}</code> &mdash; {html.escape(when)}, "
        f"{len(rounds)} rounds</p>",
        "<h2>Figures per bot</h2>", figures_table(groups),
    ]
    for src, alt in images:
        page.append(f'<h2>{html.escape(alt)}</h2>\n<p><img src="{src}" alt="{html.escape(alt)}"></p>')
    page.append("</body></html>")
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default="build/report")
    parser.add_argument("--command", default="tools/balance/report.py",
                        help="the command that made the rounds, for the page")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    rounds = read_rounds(fileinput.input(args.files))
    if not rounds:
        sys.exit("no rounds in the input")
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    write_report(rounds, args.out, args.command, when)
    print(os.path.join(args.out, "index.html"))


if __name__ == "__main__":
    main()
