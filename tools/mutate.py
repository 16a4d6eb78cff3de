#!/usr/bin/env python3
"""Which plausible one-line faults does the test suite catch, and by which tests?

Copies the tracked files of the working tree into a scratch directory,
configures and builds one tree there (every test, no benchmarks), checks that
the suite is green, then for each fault below: puts it in, rebuilds
incrementally, runs CTest, notes the tests that failed, and takes it out.

    nice -n 19 python3 tools/mutate.py               # every fault
    python3 tools/mutate.py --list                   # the faults, and which are stale
    python3 tools/mutate.py --only 3,17 --keep       # two faults, scratch tree kept
    python3 tools/mutate.py --markdown results.md    # the table as Markdown too

A fault whose old text is no longer found (or found more than once) is
"stale": update its line here when the code moves. A fault that does not
compile is "did not build". The format and packaging checks are left out by
default (--exclude): they read the files, not the program's behaviour.
Standard library only.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
from pathlib import Path

# (file, exact old text, new text, what goes wrong). The old text must occur
# exactly once in its file.
FAULTS = [
    # The rules and their numbers.
    ("solver/Rules.cpp", "return Q(v) - dU(v);", "return dU(v) - Q(v);",
     "R4 operands swapped: ΔU − Q"),
    ("solver/Rules.cpp", "return ((oneAndAHalf * nu(v)) * R) * T(v);",
     "return (oneAndAHalf * nu(v)) * (R * T(v));",
     "R6 regrouped: (1.5 · ν) · (R · T)"),
    ("solver/Rules.cpp", "{56, qMass, {qMolarMass, qGasWork, qDeltaT}", "{56, qMass, {qMolarMass, qGasWork, qDeltaV}",
     "R56 source list names ΔV instead of ΔT"),
    ("solver/Rules.cpp", "{2, qGasWork, {qPressure, qDeltaV}, {}, cp,",
     "{2, qGasWork, {qPressure, qDeltaV}, {}, any,",
     "R2 without its p=coust condition"),
    ("solver/Rules.h", "if (!IsUnknown(values[rule.target])) {", "if (values[rule.target] > 0.0) {",
     "ApplyRule: a negative target counts as unknown"),
    ("solver/Quantities.h", "0x4002, 0x84F5C28F5C28F5C3", "0x4002, 0x84F5C28F5C28F5C4",
     "R one unit in the last place above 8.31"),
    ("solver/Quantities.h", "0x3FB3, 0x857725243E3EB65E", "0x3FB3, 0x857725243E3EB800",
     "k held as a double"),
    ("solver/Quantities.h", "OneThird = TExtended::FromBits(false, 0x3FFD, 0xAAAAAAAAAAAAAAAB)",
     "OneThird = TExtended::FromBits(false, 0x3FFD, 0xAAAAAAAAAAAAA800)",
     "⅓ held as a double"),
    ("commands/Window.h", "constexpr int EditOf(TQuantity q) { return RowOf(q).edit; }",
     "constexpr int EditOf(TQuantity q) { return q == qVolume ? 6 : RowOf(q).edit; }",
     "V read from Edit6 (the field of T)"),
    ("solver/Sweeps.h", "inline constexpr int SweepCount = 4;", "inline constexpr int SweepCount = 5;",
     "five sweeps instead of four"),
    ("commands/SolveCommands.cpp", "{7,  WithoutU({qTemperature}),", "{7,  WithoutU({}),",
     "temperature plan: G13 in its standard place, not last"),
    ("solver/Arithmetic.h", "if (std::isinf(d)) [[unlikely]] {",
     "if (std::fabs(x.value_) > DBL_MAX) [[unlikely]] {",
     "RoundToDouble overflows above DBL_MAX, not from 2^1024 − 2^970"),
    ("solver/Arithmetic.h", "a.value_ == 0.0L ?", "a.value_ != 0.0L ?",
     "x / 0 and 0 / 0 give each other's fault kind"),
    # The commands.
    ("commands/SolveCommands.cpp", "    qConcentration, qMass, qAmount,", "    qMass, qConcentration, qAmount,",
     "read order: Edit1 before Edit8"),
    ("commands/Window.h", "inline constexpr int PressureConstantBox = 18;",
     "inline constexpr int PressureConstantBox = 17;",
     "the p=coust tick read from m=coust"),
    ("commands/SolveCommands.cpp", '"масса равна ",', '"масса равна",',
     "Button1 sentence prefix without its space"),
    ("commands/SolveCommands.cpp", '"энергетическая температура равна",   "ДЖ",',
     '"энергетическая температура равна",   "дж",',
     "Button14 suffix in lower case"),
    ("solver/Rules.cpp", "{}, any, [](V v) { return dU(v) + A(v); }", "{}, any, [](V v) { return dU(v) - A(v); }",
     "heat command: Q = ΔU − A"),
    ("commands/FirstStep.cpp", 'window.SetEditText(pair.edit, "0");',
     'window.SetEditText(pair.checkBox == 19 ? 17 : pair.edit, "0");',
     "first step: CheckBox19 zeroes Edit17 instead of Edit18"),
    ("commands/FirstStep.cpp", 'window.SetEditText(pair.edit, "0");', 'window.SetEditText(pair.edit, "0.0");',
     'first step writes "0.0"'),
    ("commands/Explanation.cpp", "operands.insert(operands.end(), rule.alsoReads.begin(), rule.alsoReads.end());",
     "// operands read beyond the sources left out",
     "explanation: R48's V not among the values used"),
    ("commands/NumberText.cpp", "if (exponent >= 500) {", "if (exponent > 500) {",
     "parser: one more exponent digit accepted at 500"),
    ("commands/NumberText.cpp", "scaled % 2000 >= 999 ? 1 : 0", "scaled % 2000 >= 1000 ? 1 : 0",
     "formatter rounds up from 0.5 instead of 0.4995"),
    ("commands/NumberText.cpp", "    return U'.';", "    return U',';",
     "decimal mark fallback is the comma"),
    # The window.
    ("commands/ErrorText.cpp", "static_cast<unsigned char>(message.back()) > '.'",
     "static_cast<unsigned char>(message.back()) >= '.'",
     "full stop added after a full stop too"),
    ("app/ErrorBox.cpp", "name.mid(first).toLower()", "name.mid(first)",
     "application title not lower-cased"),
    ("app/Unit1.cpp", "        ResetArithmeticMode();", "        // ResetArithmeticMode();",
     "no arithmetic mode reset after a fault"),
    ("commands/Window.h", "X(Edit19, Edit, 256, 416,", "X(Edit19, Edit, 256, 424,",
     "Edit19 8 pixels too low"),
    # Not Edit1 given Edit2's place: that fault survives unseen, since the
    # chain then keeps the creation order, which is the same order.
    ("commands/Window.h", 'X(Edit2, Edit, 352, 8, 41, 21, "", 4)', 'X(Edit2, Edit, 352, 8, 41, 21, "", 3)',
     "Edit2 given Edit1's tab position"),
    ("app/Unit1.cpp", "void TForm1::Button6Click(QObject*) { RunButton(6); }",
     "void TForm1::Button6Click(QObject*) { RunButton(7); }",
     "Button6 runs the temperature command"),
    # The problem reader.
    ("problem/Decimal.cpp", "(!half || ties == TTies::AwayFromZero || odd)", "(!half || ties == TTies::ToEven || odd)",
     "the two ways of rounding a half swapped"),
    ("problem/Decimal.cpp", "text += 'E' + std::to_string(Magnitude());", "text += 'E' + std::to_string(Exponent());",
     "a decimal read as the double of another power of ten"),
    ("problem/Decimal.cpp", "if (magnitude < -3 || magnitude > 4) {", "if (magnitude < -3 || magnitude >= 4) {",
     "answers from 10 000 on written with a power of ten"),
    ("problem/Problem.cpp", "(IsChange(meaning.quantity) ? TDecimal() : OffsetOf(unit))", "OffsetOf(unit)",
     "a change of temperature in °C gets 273 added"),
    ("problem/Problem.cpp", "meaning.squared ? measured * measured : measured", "measured",
     "the speed v taken for v²"),
    ("problem/Problem.cpp", "if (digits.size() <= 3) {", "if (!digits.empty()) {",
     "thousands grouped after four digits too"),
    ("problem/Problem.cpp", "} else if (inSi && given.value < ColdestLikelyKelvin) {",
     "} else if (given.value < ColdestLikelyKelvin) {",
     "a cold temperature in kelvins noted as perhaps °C"),
    ("problem/Problem.cpp", "given.si == (isMolarMass ? molarMass : relativeMass)",
     "given.number == (isMolarMass ? molarMass : relativeMass)",
     "a gas's M compared with the number as written, not in SI"),
    ("problem/Text.cpp", "{U'р', U'p'}, ", "", "Cyrillic р not taken for p"),
    ("problem/Tables.cpp", "return TSymbol{info.quantity, info.unit, base->bareUnit, false};",
     "return TSymbol{info.quantity, info.unit, nullptr, false};",
     "Δt without a unit taken as kelvins with a note, not as °C"),
    # Faults that no test caught before.
    ("commands/SolveCommands.cpp", "    ResetArithmeticMode();\n    if (button == FirstStepButton)",
     "    if (button == FirstStepButton)",
     "a click computes in whatever mode a plug-in left"),
    ("app/Unit1.cpp", "        ReadDecimalMark();\n        RefreshOpenSteps();", "        ReadDecimalMark();",
     "an open steps window keeps the old decimal mark"),
    ("commands/SolveCommands.cpp", "{6,  PlanFromStandard({}, {qAmount}),", "{6,  StandardPlan,",
     "amount plan: G7 in its standard place, not last"),
    ("commands/Explanation.cpp", "    ResetArithmeticMode();", "",
     "steps worked out in whatever mode a plug-in left"),
    # The command line, its JSON and the variants.
    ("problem/Variants.cpp", "const std::uint64_t incomplete = (std::uint64_t{0} - bound) % bound;",
     "const std::uint64_t incomplete = 0;", "a draw folded onto the low numbers: modulo bias"),
    ("problem/Variants.cpp", "TDecimal(false, \"1\", -std::max(first->decimals, last->decimals))",
     "TDecimal(false, \"1\", -first->decimals)", "a range without a step steps by its first end's last place"),
    ("problem/Json.cpp", "if (c < 0x20) {", "if (c < 0x10) {", "control characters from U+0010 written raw in JSON"),
    ("cli/CommandLine.cpp", "problem.Solved() ? AllSolved : SomeNotFound", "problem.Solved() ? AllSolved : InputError",
     "a problem not found ends solve with the status of an input error"),
    ("problem/IntoWindow.cpp", "window.SetChecked(MassConstantBox, problem.IsConstant(qMass));",
     "window.SetChecked(MassConstantBox, problem.IsConstant(qPressure));", "m=coust ticked for p = const"),
    ("problem/Solve.cpp", "if (command.shownQuantity == q) {",
     "if (command.shownQuantity == q && command.button != 2) {", "M asked for solved by the command of Mr"),
    # The school formulas and their solver.
    ("solver/Rules.cpp", "return ((i(v) / two) * p(v)) * dV(v);", "return (i(v) / two) * (p(v) * dV(v));",
     "ΔU = (i / 2) · p · ΔV regrouped"),
    ("solver/Rules.cpp", "{6, qInternalEnergy, {qAmount, qTemperature}, {}, monatomic,",
     "{6, qInternalEnergy, {qAmount, qTemperature}, {}, any,",
     "U = 1.5 · νRT not marked as the monatomic gas's"),
    ("solver/SchoolSolver.cpp", "c = c + cost[q] + (known.values[q] == 0.0 ? OneZero : TCost{});",
     "c = c + cost[q];", "a zero put into a formula costs nothing: ΔU = Q − A over ΔU = −A"),
    ("solver/SchoolSolver.cpp", "return given.IsKnown(zero) && given.values[zero] == 0.0;",
     "return given.values[zero] == 0.0;", "a condition holds where its change is unknown"),
    ("solver/SchoolSolver.cpp", "return !rule.scope.monatomicOnly || !given.IsKnown(qDegreesOfFreedom) ||",
     "return true || !given.IsKnown(qDegreesOfFreedom) ||", "the monatomic gas's formulas for any gas"),
    ("solver/SchoolSolver.cpp", "cost[qDegreesOfFreedom] = OneAssumption;", "cost[qDegreesOfFreedom] = TCost{};",
     "i = 3 assumed at no cost, even where the first law does without"),
    ("problem/Solve.cpp", "return HoldsFor(*firing.rule, given) && !given.IsKnown(firing.rule->target);",
     "return HoldsFor(*firing.rule, given);", "the window's chain may derive what the problem gives as 0"),
    ("problem/Solve.cpp", "known.Set(InfoOf(condition).zero, 0.0);", "",
     "a process named states no condition"),
    ("commands/Explanation.cpp", "                return target.firstState;", "                return target.symbol;",
     "p = (p₂ · V₂) / V₁: the target not written as of the first state"),
    ("commands/Explanation.cpp", "    if (shape != TFormulaShape::Number) {", "    if (true) {",
     "a number alone written twice: A = 0 = 0 Дж"),
    ("problem/SchoolForm.cpp", "        if (condition != TCondition::None) {", "        if (false) {",
     "a step's condition not written"),
    ("problem/Problem.cpp", "    CheckProcess();\n", "", "ΔV = 2 л accepted for an isochoric process"),
]

DEFAULT_EXCLUDE = r"^(format|tidy|rule_model_up_to_date|desktop_entry_valid|metainfo_valid|packaging_metadata|manpage_.*)$"


def log(message):
    print(message, file=sys.stderr, flush=True)


def run(command, cwd, log_file, env=None):
    with open(log_file, "w", encoding="utf-8") as out:
        return subprocess.run(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, env=env).returncode


def copy_tracked(source, target):
    listed = subprocess.run(["git", "-C", str(source), "ls-files", "-z"], check=True, capture_output=True).stdout
    for name in listed.decode().split("\0"):
        if not name:
            continue
        src = source / name
        if not src.exists():  # deleted in the working tree
            continue
        dst = target / name
        # An unchanged file keeps its time, so a scratch tree can be reused;
        # a changed one gets a new time, so the build sees it.
        if dst.exists() and not src.is_symlink() and dst.read_bytes() == src.read_bytes():
            continue
        dst.parent.mkdir(parents=True, exist_ok=True)
        if dst.exists() or dst.is_symlink():
            dst.unlink()
        shutil.copy(src, dst, follow_symlinks=False)


def check_fault(root, fault):
    """None when the fault applies, else why it does not."""
    path = root / fault[0]
    if not path.exists():
        return "file not found"
    count = path.read_text(encoding="utf-8").count(fault[1])
    if count == 0:
        return "old text not found"
    if count > 1:
        return f"old text found {count} times"
    return None


def failed_tests(junit, ctest_log):
    """The failed tests of a CTest JUnit file. A timeout or a crash is noted
    after the name, as CTest's summary in its log gives it."""

    def plain(name):  # without the "  # GetParam() = ..." of a parameterised test
        return re.sub(r"\s+#.*$", "", name)

    reasons = {}
    summary = re.compile(r"^\s*\d+ - (.+) \(([^()]*)\)\s*$")
    for line in ctest_log.read_text(encoding="utf-8", errors="replace").splitlines():
        found = summary.match(line)
        if found and found.group(2) != "Failed":
            reasons[plain(found.group(1))] = found.group(2)
    failed = []
    for case in ET.parse(junit).getroot().iter("testcase"):
        if case.get("status") != "fail" and case.find("failure") is None:
            continue
        name = plain(case.get("name", "?"))
        failed.append(f"{name} ({reasons[name]})" if name in reasons else name)
    return sorted(failed)


class Tree:
    def __init__(self, root, jobs, timeout, exclude):
        self.root = root
        self.build = root / "build"
        self.logs = root / "mutation-logs"
        self.logs.mkdir(exist_ok=True)
        self.jobs = jobs
        self.timeout = timeout
        self.exclude = exclude

    def configure(self):
        command = ["cmake", "-S", str(self.root), "-B", str(self.build), "-G", "Unix Makefiles",
                   "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DBUILD_TESTING=ON", "-DFIZIKA_BENCHMARKS=OFF",
                   "-DFIZIKA_WERROR=OFF", "-DFIZIKA_GUI=ON"]
        return run(command, self.root, self.logs / "configure.log") == 0

    def compile(self, tag):
        command = ["cmake", "--build", str(self.build), "-j", str(self.jobs)]
        return run(command, self.root, self.logs / f"{tag}-build.log") == 0

    def test(self, tag):
        """The failed tests, or None when CTest could not run at all."""
        junit = self.logs / f"{tag}-junit.xml"
        if junit.exists():
            junit.unlink()
        command = ["ctest", "--test-dir", str(self.build), "-j", str(self.jobs), "--timeout", str(self.timeout),
                   "--no-tests=error", "--output-junit", str(junit)]
        if self.exclude:
            command += ["-E", self.exclude]
        env = dict(os.environ)
        env.setdefault("QT_QPA_PLATFORM", "offscreen")
        ctest_log = self.logs / f"{tag}-ctest.log"
        run(command, self.root, ctest_log, env)
        if not junit.exists():
            return None
        return failed_tests(junit, ctest_log)


def compact(names, limit):
    """Test names for the table: when there are many, the instances of a
    parameterised test are folded into one line."""
    if len(names) <= limit:
        return names
    groups = {}
    for name in names:
        base, _, case = name.rpartition("/")
        groups.setdefault(base if base else name, []).append(case if base else None)
    shown = []
    for base, cases in groups.items():
        if cases == [None]:
            shown.append(base)
        elif len(cases) == 1:
            shown.append(f"{base}/{cases[0]}")
        else:
            listed = ", ".join(cases[:3]) + (", ..." if len(cases) > 3 else "")
            shown.append(f"{base}/{{{listed}}} ({len(cases)})")
    return shown


def parse_only(text, count):
    chosen = []
    for part in text.split(","):
        part = part.strip()
        if "-" in part:
            first, last = part.split("-", 1)
            chosen.extend(range(int(first), int(last) + 1))
        elif part:
            chosen.append(int(part))
    for number in chosen:
        if not 1 <= number <= count:
            raise SystemExit(f"--only: no fault {number} (1 to {count})")
    return sorted(set(chosen))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", help="run these faults only, e.g. 3,7,10-12")
    parser.add_argument("--keep", action="store_true", help="keep the scratch directory")
    parser.add_argument("--list", action="store_true", help="list the faults and exit")
    parser.add_argument("--markdown", type=Path, help="also write the table to this Markdown file")
    parser.add_argument("--scratch", type=Path,
                        help="scratch directory, reused if it exists and never removed "
                             "(default: a new one in /tmp, removed unless --keep)")
    parser.add_argument("--jobs", type=int, default=2, help="parallel build and test jobs (default 2)")
    parser.add_argument("--timeout", type=int, default=120,
                        help="seconds per test without a timeout of its own (default 120)")
    parser.add_argument("--exclude", default=DEFAULT_EXCLUDE,
                        help=f"CTest -E regex of tests left out (default {DEFAULT_EXCLUDE!r}; '' for none)")
    args = parser.parse_args()

    source = Path(__file__).resolve().parent.parent
    numbers = parse_only(args.only, len(FAULTS)) if args.only else list(range(1, len(FAULTS) + 1))

    if args.list:
        for number in numbers:
            fault = FAULTS[number - 1]
            problem = check_fault(source, fault)
            print(f"{number:3}  {fault[0]:30} {fault[3]}" + (f"  [stale: {problem}]" if problem else ""))
        return 0

    scratch = args.scratch or Path(tempfile.mkdtemp(prefix="fizika-mutate-", dir="/tmp"))
    scratch.mkdir(parents=True, exist_ok=True)
    log(f"scratch tree: {scratch}")
    results = []
    try:
        copy_tracked(source, scratch)
        tree = Tree(scratch, args.jobs, args.timeout, args.exclude)
        started = time.monotonic()
        if not tree.configure():
            raise SystemExit(f"configure failed: see {tree.logs / 'configure.log'}")
        if not tree.compile("baseline"):
            raise SystemExit(f"the unchanged tree does not build: see {tree.logs / 'baseline-build.log'}")
        log(f"baseline built in {time.monotonic() - started:.0f} s")
        started = time.monotonic()
        baseline = tree.test("baseline")
        if baseline is None or baseline:
            raise SystemExit(f"the unchanged tree is not green: {baseline} (see {tree.logs / 'baseline-ctest.log'})")
        log(f"baseline green in {time.monotonic() - started:.0f} s")

        for number in numbers:
            path_name, old, new, description = FAULTS[number - 1]
            tag = f"fault{number:02}"
            problem = check_fault(scratch, FAULTS[number - 1])
            if problem:
                results.append((number, "stale", [problem]))
                log(f"#{number} stale: {problem}")
                continue
            path = scratch / path_name
            original = path.read_text(encoding="utf-8")
            started = time.monotonic()
            try:
                path.write_text(original.replace(old, new, 1), encoding="utf-8")
                if not tree.compile(tag):
                    outcome = ("did not build", [])
                else:
                    failed = tree.test(tag)
                    if failed is None:
                        outcome = ("ctest did not run", [])
                    else:
                        outcome = ("killed" if failed else "survived", failed)
            finally:
                # A new mtime: the next build compiles the restored file again.
                path.write_text(original, encoding="utf-8")
            results.append((number, *outcome))
            log(f"#{number} {outcome[0]} ({len(outcome[1])} failed) in {time.monotonic() - started:.0f} s: "
                f"{description}")
        if args.keep or args.scratch:
            tree.compile("restored")
    finally:
        if args.keep or args.scratch:
            log(f"kept: {scratch}")
        else:
            shutil.rmtree(scratch, ignore_errors=True)

    print_table(results, args.markdown)
    return 0


def print_table(results, markdown):
    counts = {}
    for _, outcome, _ in results:
        counts[outcome] = counts.get(outcome, 0) + 1
    summary = ", ".join(f"{count} {outcome}" for outcome, count in sorted(counts.items()))

    print(f"{'#':>3}  {'outcome':14} {'fault':62} failing tests")
    for number, outcome, tests in results:
        path_name, _, _, description = FAULTS[number - 1]
        shown = compact(tests, 6)
        print(f"{number:3}  {outcome:14} {(path_name + ': ' + description)[:62]:62} "
              f"{shown[0] if shown else ''}")
        for name in shown[1:]:
            print(f"{'':3}  {'':14} {'':62} {name}")
    print(f"\n{len(results)} faults: {summary}")

    if markdown:
        lines = ["| # | file | fault | outcome | failing tests |", "|---|---|---|---|---|"]
        for number, outcome, tests in results:
            path_name, _, _, description = FAULTS[number - 1]
            cell = "<br>".join(f"`{name}`" for name in compact(tests, 12)) if outcome != "stale" else tests[0]
            lines.append(f"| {number} | `{path_name}` | {description} | {outcome} | {cell} |")
        lines.append("")
        lines.append(f"{len(results)} faults: {summary}")
        markdown.write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    sys.exit(main())
