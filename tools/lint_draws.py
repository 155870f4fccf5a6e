#!/usr/bin/env python3
"""Finds two random draws from one generator in one expression.

    python3 tools/lint_draws.py              # checks engine/, game/ and app/
    python3 tools/lint_draws.py FILE|DIR...  # checks these instead

C++ leaves the order of most operands unspecified, and gcc and clang pick different orders, so
`shirts[rng.rangeInt(0, 9)] * rng.rangeReal(0.8f, 1.1f)` builds one thing with one compiler
and another with the other. Neither compiler warns about it. A draw is a call of rangeInt,
rangeReal, value01, insideUnitCircle or nextU32 on some object (the object is the text before
the call: `rng`, `world().random()`), or any mention of `random()` or `presentationRandom()`,
which hand out the world's two generators. Two draws from the same object within one statement
are reported with file and line, and the exit status is 1; 0 when there are none.

Draws in the two arms of one `?:` are fine (only one arm runs). Draws split by `&&`, `||` or a
braced initialiser are reported all the same, or missed where braces split the statement:
the check is a text scan, not a parser, and a statement per draw is the clear way anyway.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DEFAULT_DIRS = ("engine", "game", "app")
SOURCE_EXTENSIONS = (".cpp", ".h", ".hpp", ".cc")

DRAW_METHOD = re.compile(r"(\.|->)\s*(rangeInt|rangeReal|value01|insideUnitCircle|nextU32)\s*\(")
GENERATOR = re.compile(r"\b(random|presentationRandom)\s*\(\s*\)")


def strip_comments_and_literals(text):
    """The text with comments, string and character literals and preprocessor lines blanked
    out, keeping every newline so that offsets still give the right line."""
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == "#":
            j = i
            while j < n and (text[j] != "\n" or text[j - 1] == "\\"):
                j += 1
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
            continue
        if c == "\n":
            at_line_start = True
        elif not c.isspace():
            at_line_start = False
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delim = text[i + 2:open_paren]
            j = text.find(")" + delim + '"', open_paren)
            j = n if j < 0 else j + len(delim) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else c)
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def receiver_before(code, dot):
    """The object a method is called on: the chain of names, `.`, `->`, `::` and calls that
    ends just before code[dot]."""
    i = dot
    while True:
        while i > 0 and code[i - 1].isspace():
            i -= 1
        if i > 0 and code[i - 1] == ")":
            depth, i = 0, i - 1
            while i >= 0:
                depth += {")": 1, "(": -1}.get(code[i], 0)
                if depth == 0:
                    break
                i -= 1
        while i > 0 and code[i - 1].isspace():
            i -= 1
        while i > 0 and (code[i - 1].isalnum() or code[i - 1] == "_"):
            i -= 1
        j = i
        while j > 0 and code[j - 1].isspace():
            j -= 1
        for link in ("->", "::", "."):
            if code[max(0, j - len(link)):j] == link:
                i = j - len(link)
                break
        else:
            return re.sub(r"\s+", "", code[i:dot])


def ternary_arms(statement):
    """For every offset in statement, the arms of `?:` it sits in, as (which ?:, 0 or 1)."""
    arms = [()] * (len(statement) + 1)
    stack = []  # (depth of the ?, offset of the ?, arm)
    depth = 0
    counter = 0
    i = 0
    while i < len(statement):
        c = statement[i]
        if c in "([":
            depth += 1
        elif c in ")]":
            while stack and stack[-1][0] >= depth:
                stack.pop()
            depth -= 1
        elif c == "," and stack and stack[-1][0] == depth:
            while stack and stack[-1][0] == depth:
                stack.pop()
        elif c == ":" and statement.startswith("::", i):
            arms[i] = arms[i + 1] = tuple((q, a) for _, q, a in stack)
            i += 2
            continue
        elif c == "?":
            counter += 1
            stack.append((depth, counter, 0))
        elif c == ":":
            for k in range(len(stack) - 1, -1, -1):
                if stack[k][0] == depth and stack[k][2] == 0:
                    stack[k] = (depth, stack[k][1], 1)
                    del stack[k + 1:]
                    break
        arms[i] = tuple((q, a) for _, q, a in stack)
        i += 1
    return arms


def exclusive(arms_a, arms_b):
    """Whether two places can never both run: they sit in opposite arms of one `?:`."""
    a = dict(arms_a)
    return any(q in a and a[q] != arm for q, arm in arms_b)


def draws_in(statement):
    """(offset, generator) for every draw in one statement."""
    found = [(m.start(), m.group(1) + "()", m.end()) for m in GENERATOR.finditer(statement)]
    for m in DRAW_METHOD.finditer(statement):
        obj = receiver_before(statement, m.start())
        if GENERATOR.search(obj):
            continue  # counted as the generator it is called on
        found.append((m.start(), obj, m.end()))
    return sorted((at, obj) for at, obj, _ in found)


def check_text(text, name="<text>"):
    """Reports as "name:line: ..." for every statement with two draws from one generator."""
    code = strip_comments_and_literals(text)
    problems = []
    start = 0
    for m in re.finditer(r"[;{}]|$", code):
        statement = code[start:m.start()]
        draws = draws_in(statement)
        if len(draws) > 1:
            arms = ternary_arms(statement)
            reported = set()
            for k, (at, obj) in enumerate(draws):
                for at2, obj2 in draws[k + 1:]:
                    if obj2 == obj and obj not in reported and not exclusive(arms[at], arms[at2]):
                        reported.add(obj)
                        line = code.count("\n", 0, start + at2) + 1
                        problems.append(f"{name}:{line}: two draws from {obj} in one expression, in an order the "
                                        "compiler picks; make each draw a statement of its own")
        start = m.end()
    return problems


def source_files(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, dirs, files in os.walk(path):
            dirs.sort()
            for f in sorted(files):
                if f.endswith(SOURCE_EXTENSIONS):
                    yield os.path.join(folder, f)


def main(argv):
    paths = argv[1:] or [os.path.join(ROOT, d) for d in DEFAULT_DIRS]
    problems = []
    for path in source_files(paths):
        with open(path, encoding="utf-8") as f:
            inside = os.path.abspath(path).startswith(ROOT + os.sep)
            problems += check_text(f.read(), os.path.relpath(path, ROOT) if inside else path)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
