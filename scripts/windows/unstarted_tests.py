#!/usr/bin/env python3
"""unstarted_tests.py LAST_TEST_LOG

Reads ctest's Testing/Temporary/LastTest.log and prints, one per line, each
failed test with a first word: "unstarted" when the test program gave no
output at all (Wine failed to start it; Wine's own lines, "wine: ..." and
"NNNN:err:...", do not count as the program's), "failed" when it ran and
failed. Passed tests are not printed.
"""
import re
import sys

WINE_LINE = re.compile(r"^(wine: |[0-9a-f]{4}:(err|fixme|warn|trace):)")


def tests_of(log):
    """Yields (name, output lines, passed) for every test in the log."""
    name, output, in_output = None, [], False
    for line in log.splitlines():
        match = re.match(r"^\d+/\d+ Test: (.*)$", line)
        if match:
            name, output, in_output = match.group(1), [], False
        elif name is not None and line == "Output:":
            in_output = True
        elif in_output and line.startswith("-----") and not output:
            continue
        elif in_output and line == "<end of output>":
            in_output = False
        elif in_output:
            output.append(line)
        elif name is not None and line.startswith("Test ") and line.endswith("."):
            yield name, output, line == "Test Passed."
            name = None


def main():
    with open(sys.argv[1], encoding="utf-8", errors="replace") as log:
        text = log.read()
    for name, output, passed in tests_of(text):
        if passed:
            continue
        own = [line for line in output if line.strip() and not WINE_LINE.match(line)]
        print(("failed " if own else "unstarted ") + name)


if __name__ == "__main__":
    main()
