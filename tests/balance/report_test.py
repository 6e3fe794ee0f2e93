"""The balancing report's figures over a handful of sim lines."""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools", "balance"))
import report  # noqa: E402
from section_table import events, read_rounds  # noqa: E402


def line(bot, outcome, distance, sections, fires=0, explosions=0, soakings=0, seconds=10.0):
    return json.dumps({"round": 1, "seed": 1, "bot": bot, "outcome": outcome,
                       "distance": distance, "seconds": seconds, "fires": fires, "pickups": 0,
                       "record": distance, "sections": sections, "texts": None,
                       "stats": {"boosts": 0, "explosions": explosions,
                                 "sprinklerHits": soakings, "tilesBurned": 0,
                                 "tilesExtinguished": 0, "chunksBuilt": 0, "fixedSteps": 0,
                                 "frames": 0}})


ROUTE = ["Korridoren", "Klassrum", "Slöjdsalen", "Korridoren"]
LINES = [
    "simulated 1 s of game time",  # stderr mixed in: skipped
    line("random", "caught", 10, ROUTE[:1], fires=2, explosions=1, seconds=5),
    line("steady", "caught", 100, ROUTE[:2], fires=4, explosions=2, soakings=6, seconds=20),
    line("steady", "caught", 120, ROUTE[:2], fires=6, explosions=0, soakings=2, seconds=30),
    line("steady", "finished", 1000, ROUTE, fires=1, seconds=200),
    line("drop", "timeout", 300, ROUTE[:3], seconds=60),
]


class ReportTest(unittest.TestCase):
    def setUp(self):
        self.rounds = read_rounds(LINES)

    def test_bots_come_in_the_usual_order(self):
        self.assertEqual(report.bots_of(self.rounds), ["steady", "drop", "random"])

    def test_figures_per_bot(self):
        f = report.figures(report.by_bot(self.rounds)["steady"])
        self.assertEqual((f["rounds"], f["caught"], f["finished"], f["timeout"]), (3, 2, 1, 0))
        self.assertEqual(f["median distance"], 120)
        self.assertEqual(f["median seconds"], 30)
        self.assertAlmostEqual(f["mean fires"], 11 / 3)
        self.assertAlmostEqual(f["mean soakings"], 8 / 3)

    def test_sections_line_up_over_the_whole_route_for_every_bot(self):
        labels, rows = report.section_rows(self.rounds)
        # The same room twice on the route stays two sections.
        self.assertEqual(labels, ["1 Korridoren", "2 Klassrum", "3 Slöjdsalen", "4 Korridoren"])
        self.assertEqual([row[2] for row in rows["steady"]], [0, 2, 0, 1])
        self.assertEqual([row[2] for row in rows["drop"]], [0, 0, 1, 0])
        self.assertEqual([row[2] for row in rows["random"]], [1, 0, 0, 0])
        # Means over the rounds that ended in the section, not over all the bot's rounds.
        _, _, _, median, fires, explosions, soakings = rows["steady"][1]
        self.assertEqual((median, fires, explosions, soakings), (110, 5, 1, 4))

    def test_writes_the_page_and_its_plots(self):
        try:
            import matplotlib  # noqa: F401
        except ImportError:
            self.skipTest("matplotlib is not installed")
        import tempfile
        with tempfile.TemporaryDirectory() as out:
            report.write_report(self.rounds, out, "scripts/report --rounds 5", "today")
            names = sorted(os.listdir(out))
            self.assertEqual(names, ["distances.png", "ends.png", "explosions.png", "fires.png",
                                     "index.html", "outcomes.png", "soakings.png"])
            with open(os.path.join(out, "index.html"), encoding="utf-8") as f:
                page = f.read()
            self.assertIn("scripts/report --rounds 5", page)
            for name in names:
                if name.endswith(".png"):
                    self.assertIn(f'src="{name}"', page)


def with_sections(text, *per_section):
    """A sim line given the fires, blasts and soakings of each section it entered."""
    r = json.loads(text)
    r["sectionStats"] = [{"tilesBurned": f, "explosions": e, "sprinklerHits": s}
                         for f, e, s in per_section]
    return json.dumps(r)


class SectionEventsTest(unittest.TestCase):
    def test_means_over_the_rounds_that_entered_each_section(self):
        rounds = read_rounds([
            with_sections(line("steady", "caught", 100, ROUTE[:2]), (4, 0, 1), (2, 3, 0)),
            with_sections(line("steady", "finished", 1000, ROUTE),
                          (6, 0, 3), (0, 1, 0), (5, 0, 2), (1, 0, 0)),
        ])
        # The first two sections were entered by both rounds, the last two by one.
        self.assertEqual(events(rounds), [(5, 0, 2), (1, 2, 0), (5, 0, 2), (1, 0, 0)])

    def test_lines_without_figures_per_section_leave_their_sections_blank(self):
        rounds = read_rounds([line("steady", "caught", 100, ROUTE[:2]),
                              with_sections(line("steady", "caught", 10, ROUTE[:1]), (2, 0, 0))])
        self.assertEqual(events(rounds), [(2, 0, 0), None])


if __name__ == "__main__":
    unittest.main()
