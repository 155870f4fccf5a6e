#!/usr/bin/env python3
"""The draw lint flags two draws from one generator in one statement and nothing else."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import lint_draws  # noqa: E402

FLAGGED = {
    "index and factor": "c = vec4(kShirts[rng.rangeInt(0, 9)] * rng.rangeReal(0.8f, 1.1f), 1.0f);",
    "two arguments": "f(world().random().value01(), world().random().nextU32());",
    "the generator itself twice": "g(world().random(), world().random());",
    "a method and the generator": "h(world().presentationRandom().value01(), presentationRandom());",
    "through a pointer": "v = p->rng.insideUnitCircle() + p->rng.insideUnitCircle();",
    "across lines": "float x = rng.rangeReal(0, 1)\n    + rng.rangeReal(1, 2);",
    "one arm against the rest": "y = (c ? rng.value01() : 0.0f) + rng.value01();",
}

CLEAN = {
    "one draw a statement": "const float shade = rng.rangeReal(0.8f, 1.1f);\nc = kShirts[rng.rangeInt(0, 9)] * shade;",
    "two generators": "f(world().random().value01(), world().presentationRandom().value01());",
    "two objects": "f(a.rangeInt(0, 2), b.rangeInt(0, 2));",
    "the two arms of ?:": "b = excited ? rng.rangeReal(0.05f, 0.12f) : rng.rangeReal(0.0f, 0.03f);",
    "nested ?:": "b = x ? (y ? rng.value01() : rng.nextU32()) : rng.rangeInt(0, 1);",
    "in comments and strings": 'f(rng.value01()); // and rng.value01()\nlog("rng.value01()");',
    "a loop's three parts": "for (int i = rng.rangeInt(0, 3); i < 9; i += rng.rangeInt(1, 2)) {}",
    "the same name in a scope": "f(a::rng.value01(), b::rng.value01());",
}


class LintDraws(unittest.TestCase):
    def test_flags_two_draws_from_one_generator(self):
        for name, code in FLAGGED.items():
            with self.subTest(name):
                problems = lint_draws.check_text(code, "x.cpp")
                self.assertEqual(len(problems), 1, problems)

    def test_passes_draws_whose_order_is_fixed_or_irrelevant(self):
        for name, code in CLEAN.items():
            with self.subTest(name):
                self.assertEqual(lint_draws.check_text(code, "x.cpp"), [])

    def test_names_the_file_line_and_generator(self):
        problems = lint_draws.check_text("int a;\n\nx = rng.value01() +\n rng.value01();", "game/Thing.cpp")
        self.assertEqual(len(problems), 1)
        self.assertTrue(problems[0].startswith("game/Thing.cpp:4: two draws from rng "), problems[0])


if __name__ == "__main__":
    unittest.main()
