#!/usr/bin/env python3
"""Exact model of the rule base: the 60 formulas, the heat balance, the groups.

Every operation is done exactly and then rounded to the 80-bit extended
format (64-bit significand, ties to even, extended exponent range); the final
result is rounded to double (ties to even, gradual underflow). The rules are
parsed from the rule table below, written as the physics has them, not taken
from the C++ code, so a wrong operand, grouping, source, flag or order there
shows up as a mismatch. The groups are derived from the table: the runs of
rules with one target.

Each rule gets a case with typical values, then cases whose extended result
lies on or within a few units of its last place of a midpoint between two
doubles (where another grouping or operand order changes the stored double
and almost nowhere else), then further cases found among realistic operand
values (deterministic seeds) until every likely mistake gives another double
in some case: plain double arithmetic, constants held as doubles, another
grouping, swapped operands, 1/3 written as a division. Some mistakes never
show (v² / 2 is exact; 1.5 · R rounds to the same extended value as 12.465);
the generated file lists them.

It writes RuleModel.inc beside itself, which RulesTest.cpp includes: the
rule table, the groups, the cases and the worked examples. With --check it
writes nothing and fails when that file is not what it would write:

    python3 solver/tests/rule_model.py [--check]

The rounding is checked against the machine's double arithmetic and the
worked examples below are checked on every run. Standard library only.
"""

import argparse
import difflib
import math
import random
import sys
from pathlib import Path
from fractions import Fraction

# --- Rounding ----------------------------------------------------------------

# A value is a pair (q, e) standing for q · 2^e: every double and every
# extended value is one, and so is every exact product, sum or difference of
# two of them. Integer arithmetic on these pairs is exact and far quicker than
# fractions, which the searches below need.

EXTENDED = (64, -16382, 16383)  # significand bits, least and greatest exponent
DOUBLE = (53, -1022, 1023)
ZERO = (0, 0)


class Overflow(Exception):
    pass


def round_ratio(num, den, scale, fmt):
    """num / den · 2^scale rounded to fmt, ties to even; den > 0.

    Below 2^emin the quantum stays 2^(emin - precision + 1) (gradual
    underflow). A rounded magnitude of 2^(emax + 1) or more overflows. The
    result is canonical: q has at most `precision` bits and the quantum is
    the one of its binade, so equal values are equal pairs.
    """
    precision, emin, emax = fmt
    if num == 0:
        return ZERO
    negative = num < 0
    num = -num if negative else num
    k = num.bit_length() - den.bit_length()  # 2^k <= num/den < 2^(k + 1), or k one too high
    if den != 1 and (num << max(0, -k)) < (den << max(0, k)):
        k -= 1
    quantum = max(k + scale, emin) - (precision - 1)
    shift = quantum - scale  # the result is round(num / den / 2^shift) · 2^quantum
    if shift < 0:
        num <<= -shift
    else:
        den <<= shift
    q, rem = divmod(num, den)
    if 2 * rem > den or (2 * rem == den and q & 1):
        q += 1
    if q.bit_length() > precision:  # rounded up into the next binade
        q >>= 1
        quantum += 1
    if q.bit_length() + quantum > emax + 1:
        raise Overflow
    return (-q if negative else q, quantum)


def dbl(x):
    """x (a pair) rounded to double."""
    return round_ratio(x[0], 1, x[1], DOUBLE)


def decimal(text, fmt):
    """The value of fmt nearest to a decimal (or a Fraction)."""
    x = Fraction(text)
    return round_ratio(x.numerator, x.denominator, 0, fmt)


def from_float(x):
    if x == 0:
        return ZERO
    mantissa, exponent = math.frexp(x)
    return (int(mantissa * (1 << 53)), exponent - 53)


def to_float(x):
    """The double x stands for; x must be one."""
    assert abs(x[0]).bit_length() <= 53 and x[1] >= -1074, x
    return math.ldexp(x[0], x[1])


def to_fraction(x):
    return Fraction(x[0]) * Fraction(2) ** x[1]


def multiply(a, b, fmt):
    return round_ratio(a[0] * b[0], 1, a[1] + b[1], fmt)


def divide(a, b, fmt):
    if b[0] == 0:
        raise ZeroDivisionError
    return round_ratio(a[0] if b[0] > 0 else -a[0], abs(b[0]), a[1] - b[1], fmt)


def add(a, b, fmt, sign=1):
    e = min(a[1], b[1])
    return round_ratio((a[0] << (a[1] - e)) + sign * (b[0] << (b[1] - e)), 1, e, fmt)


def check_rounding(log):
    """The rounding above against the machine's double arithmetic.

    Python's floats are IEEE doubles rounded to nearest, so at 53 bits every
    operation must agree with them, gradual underflow and overflow included.
    The extended format goes through the same code with other parameters.
    """
    rng = random.Random("rounding")
    operations = [
        ("·", multiply, lambda a, b: a * b),
        ("/", divide, lambda a, b: a / b),
        ("+", add, lambda a, b: a + b),
        ("−", lambda a, b, fmt: add(a, b, fmt, -1), lambda a, b: a - b),
    ]
    for _ in range(4000):
        a, b = (rng.choice([1, -1]) * math.ldexp(rng.random() + 0.5,
                                                  rng.choice([rng.randint(-1100, 1023), rng.randint(-60, 60)]))
                for _ in range(2))
        if rng.random() < 0.1:  # close operands: cancellation
            b = a * (1 + rng.choice([1, -1]) * math.ldexp(rng.random(), -rng.randint(1, 60)))
        if rng.random() < 0.25:  # short significands: results exactly between two doubles
            scale = rng.randint(-1100, 960)
            a, b = (rng.choice([1, -1]) * math.ldexp(rng.randint(1, 1 << 30), scale + rng.randint(0, 30))
                    for _ in range(2))
        if a == 0 or b == 0:  # operands are known, hence not zero
            continue
        for symbol, model, machine in operations:
            want = machine(a, b)
            try:
                got = to_float(model(from_float(a), from_float(b), DOUBLE))
            except Overflow:
                got = math.copysign(math.inf, want)
            if got != want:  # the sign of a zero is not modelled: a zero is unknown
                log(f"rounding differs from the machine: {a!r} {symbol} {b!r}: {got!r} instead of {want!r}")
                return False
    return True


# --- The rule table ----------------------------------------------------------

# Symbol -> the C++ enumerator of the quantity.
QUANTITIES = {
    "m": "qMass", "M": "qMolarMass", "Mr": "qRelativeMass", "ν": "qAmount",
    "V": "qVolume", "T": "qTemperature", "p": "qPressure", "n": "qConcentration",
    "m0": "qParticleMass", "N": "qMoleculeCount", "ρ": "qDensity",
    "E": "qMeanKineticEnergy", "v²": "qMeanSquareSpeed", "Θ": "qEnergyTemperature",
    "A": "qGasWork", "U": "qInternalEnergy", "ΔT": "qDeltaT", "ΔV": "qDeltaV",
    "ΔU": "qDeltaU", "Q": "qHeat",
}

# Constants: the value the formulas use, and the value a careless double
# implementation would use instead.
CONSTANT_TEXT = {
    "R": "8.31", "k": "1.38e-23", "NA": "6.02e23", "⅓": Fraction(1, 3),
    "⅔": Fraction(2, 3), "1.5": "1.5", "2": "2", "3": "3", "12.465": "12.465",
    "1000": "1000", "0.001": "0.001",
}
CONSTANTS_EXTENDED = {s: decimal(t, EXTENDED) for s, t in CONSTANT_TEXT.items()}
CONSTANTS_DOUBLE = {s: decimal(t, DOUBLE) for s, t in CONSTANT_TEXT.items()}
assert to_fraction(CONSTANTS_EXTENDED["NA"]) == Fraction("6.02e23")  # exact in extended
assert to_fraction(CONSTANTS_DOUBLE["NA"]) != Fraction("6.02e23")    # but not in double

# id | target | sources | p=const | formula. R4 is the first law solved for the
# work of the gas (Q = ΔU + A); R27 turns Mr into kilograms per mole.
RULE_TABLE = """
 1 | ΔT | A, m, M     |   | A / ((m / M) · R)
 2 | A  | p, ΔV       | y | p · ΔV
 3 | A  | m, M, ΔT    | y | ((m / M) · R) · ΔT
 4 | A  | ΔU, Q       |   | Q − ΔU
 5 | U  | N, E        |   | N · E
 6 | U  | ν, T        |   | ((1.5 · ν) · R) · T
 7 | U  | p, V        |   | (1.5 · p) · V
 8 | p  | U, V        |   | U / (1.5 · V)
 9 | p  | n, T        |   | (k · n) · T
10 | p  | m, M, T, V  |   | (((m / M) · R) · T) / V
11 | p  | ρ, v²       |   | (⅓ · ρ) · v²
12 | p  | m0, n, v²   |   | ((⅓ · m0) · n) · v²
13 | p  | n, E        |   | (⅔ · n) · E
14 | p  | Θ, V, N     |   | Θ / (V / N)
15 | V  | U, p        |   | U / (1.5 · p)
16 | V  | m, ρ        |   | m / ρ
17 | V  | Θ, p, N     |   | Θ / (p / N)
18 | V  | m, M, T, p  |   | (((m / M) · R) · T) / p
19 | n  | p, T        |   | p / (k · T)
20 | n  | p, m0, v²   |   | p / ((⅓ · m0) · v²)
21 | n  | ρ, m0       |   | ρ / m0
22 | n  | p, E        |   | p / (⅔ · E)
23 | ν  | U, T        |   | U / (12.465 · T)
24 | ν  | M, m        |   | m / M
25 | ν  | p, V, T     |   | (p · V) / (R · T)
26 | M  | m, A, ΔT    |   | m / (A / (R · ΔT))
27 | M  | Mr          |   | Mr / 1000
28 | M  | m, p, V, T  |   | m / ((p · V) / (R · T))
29 | M  | m, ν        |   | m / ν
30 | M  | m0          |   | NA · m0
31 | M  | m, N        |   | (NA · m) / N
32 | m0 | M           |   | M / NA
33 | m0 | p, n, v²    |   | p / ((⅓ · n) · v²)
34 | m0 | ρ, n        |   | ρ / n
35 | m0 | E, v²       |   | E / (v² / 2)
36 | v² | p, m0, n    |   | p / ((⅓ · m0) · n)
37 | v² | p, ρ        |   | p / (⅓ · ρ)
38 | v² | E, m0       |   | E / (m0 / 2)
39 | Θ  | T           |   | k · T
40 | Θ  | E           |   | ⅔ · E
41 | Θ  | p, V, N     |   | (p · V) / N
42 | N  | U, E        |   | U / E
43 | N  | m, M        |   | (NA · m) / M
44 | N  | p, V, Θ     |   | (p · V) / Θ
45 | T  | U, ν        |   | U / ((1.5 · ν) · R)
46 | T  | E           |   | (⅔ · E) / k
47 | T  | p, n        |   | p / (k · n)
48 | T  | p, m, M     |   | (p · V) / ((m / M) · R)
49 | ρ  | m, V        |   | m / V
50 | ρ  | m0, n       |   | m0 · n
51 | E  | U, N        |   | U / N
52 | E  | m0, v²      |   | (m0 · v²) / 2
53 | E  | p, n        |   | p / (⅔ · n)
54 | E  | Θ           |   | Θ / ⅔
55 | E  | T           |   | (1.5 · k) · T
56 | m  | M, A, ΔT    |   | (A / (R · ΔT)) · M
57 | m  | ν, M        |   | ν · M
58 | m  | N, M        |   | N / (NA / M)
59 | m  | p, V, T, M  |   | ((p · V) / (R · T)) · M
60 | m  | ρ, V        |   | ρ · V
"""


def parse_formula(text):
    """Expression tree of a fully parenthesised formula.

    Nodes: ("q", symbol), ("c", constant), ("op", operator, left, right).
    Each parenthesis level holds one operand or one operation on two
    operands; anything else is a table error.
    """
    tokens = text.replace("(", " ( ").replace(")", " ) ").split()
    pos = 0

    def operand():
        nonlocal pos
        token = tokens[pos]
        pos += 1
        if token == "(":
            node = expression()
            assert tokens[pos] == ")", text
            pos += 1
            return node
        if token in QUANTITIES:
            return ("q", token)
        assert token in CONSTANT_TEXT, (token, text)
        return ("c", token)

    def expression():
        nonlocal pos
        left = operand()
        if pos < len(tokens) and tokens[pos] in "·/−+":
            op = tokens[pos]
            pos += 1
            return ("op", op, left, operand())
        return left

    tree = expression()
    assert pos == len(tokens), text
    return tree


class Rule:
    def __init__(self, line):
        rid, target, sources, cp, formula = (f.strip() for f in line.split("|"))
        self.id = int(rid)
        self.target = target
        self.sources = [s.strip() for s in sources.split(",")]
        self.constant_pressure = cp == "y"
        self.formula = formula
        self.tree = parse_formula(formula)
        # The text shows every operation's operands: written back from the
        # tree it is the same text.
        assert show(self.tree) == formula, formula
        self.symbols = []
        collect_symbols(self.tree, self.symbols)
        # Read by the formula without being required known.
        self.also_reads = [s for s in self.symbols if s not in self.sources]
        assert target not in self.symbols
        assert set(self.sources) <= set(self.symbols), self.id


def collect_symbols(node, out):
    if node[0] == "q":
        if node[1] not in out:
            out.append(node[1])
    elif node[0] == "op":
        collect_symbols(node[2], out)
        collect_symbols(node[3], out)


def show(node):
    if node[0] != "op":
        return node[1]

    def side(n):
        return show(n) if n[0] != "op" else "(" + show(n) + ")"
    return f"{side(node[2])} {node[1]} {side(node[3])}"


RULES = [Rule(line) for line in RULE_TABLE.strip().splitlines()]
# A rule keeps its id wherever it stands in the table.
RULE = {r.id: r for r in RULES}
assert len(RULE) == len(RULES) and 0 not in RULE
# Only R48 reads a quantity (V) that it does not require.
assert [(r.id, r.also_reads) for r in RULES if r.also_reads] == [(48, ["V"])]
assert [r.id for r in RULES if r.constant_pressure] == [2, 3]

# The heat command's last step, after its sweeps: the first law gives the
# heat. No group computes Q.
HEAT_BALANCE = Rule(" 0 | Q  | ΔU, A       |   | ΔU + A")


def groups_of(rules):
    """(id, target, first rule id, last rule id): the runs of one target."""
    groups = []
    for rule in rules:
        if groups and groups[-1][1] == rule.target:
            groups[-1][3] = rule.id
        else:
            groups.append([len(groups) + 1, rule.target, rule.id, rule.id])
    assert len({g[1] for g in groups}) == len(groups), "a target in two runs"
    return [tuple(g) for g in groups]


GROUPS = groups_of(RULES)
assert len(GROUPS) == 16
# Mr, ΔV, ΔU and Q are only read.
assert set(QUANTITIES) - {g[1] for g in GROUPS} == {"Mr", "ΔV", "ΔU", "Q"}

# --- Evaluation --------------------------------------------------------------


OPERATIONS = {
    "·": multiply,
    "/": divide,
    "+": add,
    "−": lambda a, b, fmt: add(a, b, fmt, -1),
}


def evaluate(node, env, fmt, constants):
    """The formula's value, each operation rounded to fmt."""
    kind = node[0]
    if kind == "q":
        return env[node[1]]
    if kind == "c":
        return constants[node[1]]
    a = evaluate(node[2], env, fmt, constants)
    b = evaluate(node[3], env, fmt, constants)
    return OPERATIONS[node[1]](a, b, fmt)


def env_of(values):
    return {s: from_float(v) for s, v in values.items()}


def extended(tree, env):
    """The extended result, before it is stored."""
    return evaluate(tree, env, EXTENDED, CONSTANTS_EXTENDED)


def stored(tree, env):
    """What the rule stores: extended steps, one rounding to double."""
    return to_float(dbl(extended(tree, env)))


def in_double(tree, env):
    """The same formula computed in double throughout."""
    return to_float(evaluate(tree, env, DOUBLE, CONSTANTS_DOUBLE))


# --- Likely mistakes, as rewritten trees --------------------------------------

REGROUP = {
    # (a x b) y c  ->  a x' (b y' c), equal in exact arithmetic
    ("left", "·", "·"): ("·", "·"), ("left", "·", "/"): ("·", "/"),
    ("left", "/", "·"): ("/", "/"), ("left", "/", "/"): ("/", "·"),
    # a y (b x c)  ->  (a y' b) x' c
    ("right", "·", "·"): ("·", "·"), ("right", "/", "·"): ("/", "/"),
    ("right", "·", "/"): ("·", "/"), ("right", "/", "/"): ("/", "·"),
}


def local_rewrites(node):
    """(description, replacement) for rewrites at the root of node."""
    if node[0] != "op":
        return
    _, op, left, right = node
    if op in "/−":
        yield "operands swapped", ("op", op, right, left)
    if left[0] == "op" and left[1] in "·/" and op in "·/":
        inner, outer = REGROUP[("left", left[1], op)]
        yield "regrouped", ("op", inner, left[2], ("op", outer, left[3], right))
    if right[0] == "op" and right[1] in "·/" and op in "·/":
        outer, inner = REGROUP[("right", op, right[1])]
        yield "regrouped", ("op", inner, ("op", outer, left, right[2]), right[3])
    third, two_thirds = ("c", "⅓"), ("c", "⅔")
    if op == "·" and left == third:
        yield "⅓ · x as x / 3", ("op", "/", right, ("c", "3"))
    if op == "·" and left == two_thirds:
        yield "⅔ · x as (2 · x) / 3", ("op", "/", ("op", "·", ("c", "2"), right), ("c", "3"))
    if op == "/" and right == two_thirds:
        yield "x / ⅔ as 1.5 · x", ("op", "·", ("c", "1.5"), left)
    if op == "/" and right == ("c", "1000"):
        yield "x / 1000 as x · 0.001", ("op", "·", left, ("c", "0.001"))
    if op == "·" and left == ("c", "12.465"):
        yield "12.465 as 1.5 · R", ("op", "·", ("op", "·", ("c", "1.5"), ("c", "R")), right)


def rewrites(node):
    """Every tree that differs from node by one local rewrite."""
    for description, replacement in local_rewrites(node):
        yield f"{description}: {show(replacement)}", replacement
    if node[0] == "op":
        _, op, left, right = node
        for description, sub in rewrites(left):
            yield description, ("op", op, sub, right)
        for description, sub in rewrites(right):
            yield description, ("op", op, left, sub)


def uses_inexact_constant(node):
    if node[0] == "c":
        return to_fraction(CONSTANTS_EXTENDED[node[1]]) != to_fraction(CONSTANTS_DOUBLE[node[1]])
    if node[0] == "op":
        return uses_inexact_constant(node[2]) or uses_inexact_constant(node[3])
    return False


def mistakes(rule):
    """(description, function env -> stored double) for each likely mistake."""
    out = [("plain double arithmetic", lambda env: in_double(rule.tree, env))]
    if uses_inexact_constant(rule.tree):
        out.append(("constants held as doubles",
                    lambda env: to_float(dbl(evaluate(rule.tree, env, EXTENDED, CONSTANTS_DOUBLE)))))
    for description, tree in rewrites(rule.tree):
        out.append((description, lambda env, t=tree: stored(t, env)))
    return out


# --- Operand values ----------------------------------------------------------

# Typical magnitudes of school problems, SI units.
TYPICAL = {
    "m": ["0.029", "0.5", "2.3", "0.016", "1.7", "0.0032", "12.5"],
    "M": ["0.029", "0.032", "0.004", "0.028", "0.044", "0.018", "0.002"],
    "Mr": ["29", "32", "28.97", "44.01", "18.015", "4.0026", "2.016"],
    "ν": ["2.5", "0.7", "1.3", "3.6", "0.25", "12"],
    "V": ["0.0224", "0.05", "1.5", "0.003", "0.83", "2.4e-4"],
    "T": ["273.15", "300", "293.15", "373.15", "310.7", "77.4"],
    "p": ["101325", "1.5e5", "98000", "2.3e5", "760.5", "3.4e6"],
    "n": ["2.7e25", "2.69e25", "3.1e24", "1.2e26", "4.5e23"],
    "m0": ["4.8e-26", "5.3e-26", "2.99e-26", "7.3e-26", "6.64e-27"],
    "N": ["6.02e23", "1.2e24", "3.01e23", "2.5e22", "1.0e25"],
    "ρ": ["1.29", "1.43", "0.178", "1000", "0.09", "13.6"],
    "E": ["6.21e-21", "5.65e-21", "7.7e-21", "1.04e-20"],
    "v²": ["2.5e5", "2.4e5", "1.9e6", "3.6e5", "4.1e5"],
    "Θ": ["4.14e-21", "3.77e-21", "5.1e-21", "4.04e-21"],
    "A": ["600", "831", "249.3", "1250.5", "0.35", "4.2e4"],
    "U": ["3739.5", "1500", "2493", "6232.5", "0.85"],
    "ΔT": ["10", "25.5", "100", "12.3", "0.5"],
    "ΔV": ["0.003", "0.015", "0.2", "0.0045", "1.2e-5"],
    "ΔU": ["500", "1246.5", "2100.7", "820.25", "0.35", "1.5e6"],
    "Q": ["200", "1600", "3000.3", "950.45", "0.015", "2.2e6"],
}


# Cases given by hand. Q − ΔU is exact in extended unless the magnitudes are
# far apart: a large heat and a small change of energy need more than 64 bits,
# and then the double result differs from the extended one.
EXTRA = {
    4: [{"Q": 1449900.0, "ΔU": 0.089301}],
    # The same for the heat balance: the extended sum lands on a midpoint that
    # the exact sum is not on, so double arithmetic rounds the other way.
    0: [{"ΔU": 1593.3, "A": 0.33596}],
}


def candidate(rng, symbol):
    """A decimal near a typical value, with five significant digits."""
    base = float(rng.choice(TYPICAL[symbol]))
    text = f"{base * (1 + rng.randint(-4000, 4000) / 10000):.5g}"
    value = float(text)
    return value if value != 0 else base


def caught_by(rule, checks, env):
    """The stored result for env, and which mistakes give another result."""
    try:
        result = stored(rule.tree, env)
    except Overflow:
        return None, set()
    if result == 0:
        return None, set()
    caught = set()
    for i, (_, wrong) in enumerate(checks):
        try:
            if wrong(env) != result:
                caught.add(i)
        except Overflow:
            caught.add(i)
    return result, caught


def midpoint_offset(x):
    """Where the extended x lies from the midpoint between the two doubles
    around it, in units of its last place (2^-63 of its binade): 0 on the
    midpoint, positive further from zero. A double lies 1024 units away."""
    q, quantum = x
    magnitude = abs(q)
    exponent = magnitude.bit_length() - 1 + quantum
    extra = max(exponent, DOUBLE[1]) - (DOUBLE[0] - 1) - quantum  # bits the double drops
    return (magnitude & ((1 << extra) - 1)) - (1 << (extra - 1))


NEAR = 4                 # units of the last place from a midpoint
MIDPOINT_TRIALS = 16000  # a tie turns up about once in 2048 tries
POOL = 3                 # cases of each kind to choose from

# Rules whose extended result never lies near a midpoint between doubles, and
# why; the search confirms it finds none.
NO_MIDPOINT = {
    27: "Mr / 1000: the bits beyond the double's are those of Mr's significand "
        "mod 125 over 125, which come closest 8 units short of or beyond a midpoint",
    40: "⅔ · E: beyond the double's bits the product repeats 01 or 10 or is zero, "
        "341, 342 or 1024 units from a midpoint",
}
# Rules whose extended result is on a midpoint or well away from one.
NO_NEAR_MIDPOINT = {
    54: "Θ / ⅔ is 1.5 · Θ less a fraction of a unit of its last place, which rounds "
        "back to 1.5 · Θ: on a midpoint, or 512 or 1024 units from one",
}


def midpoint_search(rule):
    """Realistic operands whose extended result lies near a midpoint.

    Returns up to POOL found on a midpoint (where the stored double is the
    even one) and up to POOL found within NEAR units of one.
    """
    rng = random.Random(f"midpoint R{rule.id}")
    ties, near = [], []
    for _ in range(MIDPOINT_TRIALS):
        values = {s: candidate(rng, s) for s in rule.symbols}
        try:
            x = extended(rule.tree, env_of(values))
            if x == ZERO or dbl(x) == ZERO:
                continue
        except Overflow:
            continue
        offset = midpoint_offset(x)
        if offset == 0 and len(ties) < POOL:
            ties.append(values)
        elif offset != 0 and abs(offset) <= NEAR and len(near) < POOL:
            near.append(values)
        if len(ties) == len(near) == POOL:
            break
    return ties, near


def choose_cases(rule):
    """Cases for rule that together tell it from every mistake they can.

    The first case has typical values, the next ones (if any) are given by
    hand. Then come a case on a midpoint between doubles and one near a
    midpoint, each the one of its search that tells apart the most mistakes
    still uncaught; then each mistake
    still uncaught gets a search of its own. Most mistakes move the extended
    result by a unit of its last place or so, which shows in the double only
    near a midpoint, hence the long searches.

    Returns the mistakes, the cases as (kind, values, result, caught), the
    mistakes no case tells apart, and whether a case on a midpoint and one
    near a midpoint were found.
    """
    checks = mistakes(rule)
    cases = []

    def add(kind, values):
        result, caught = caught_by(rule, checks, env_of(values))
        assert result is not None, rule.id
        cases.append((kind, values, result, caught))
        return caught

    add("typical values", {s: float(TYPICAL[s][0]) for s in rule.symbols})
    for values in EXTRA.get(rule.id, []):
        add("given by hand", values)
    uncaught = set(range(len(checks))) - set().union(*(c[3] for c in cases))

    ties, near = midpoint_search(rule)
    assert not ties or rule.id not in NO_MIDPOINT, rule.id
    assert not near or rule.id not in NO_MIDPOINT | NO_NEAR_MIDPOINT, rule.id
    for pool in ties, near:
        if pool:
            best = max(pool, key=lambda v: len(caught_by(rule, checks, env_of(v))[1] & uncaught))
            uncaught -= add("midpoint", best)

    rng = random.Random(rule.id)
    missed = []
    while uncaught:
        target = min(uncaught)
        for _ in range(40000):
            values = {s: candidate(rng, s) for s in rule.symbols}
            env = env_of(values)
            result, caught = caught_by(rule, [checks[target]], env)
            if caught:
                uncaught -= add("search", values)
                break
        else:
            missed.append(checks[target][0])
            uncaught.discard(target)
    return checks, cases, missed, (bool(ties), bool(near))


# --- Worked examples ---------------------------------------------------------

# Rule id, operands, the decimal the result should be the nearest double to
# ("0": the target stays unknown), and what the example shows.
WORKED = [
    (2, {"p": 200.0, "ΔV": 3.0}, "600", ""),
    (3, {"m": 1.0, "M": 1.0, "ΔT": 10.0}, "83.1", ""),
    (4, {"ΔU": 500.0, "Q": 200.0}, "-300", "work done on the gas"),
    (4, {"ΔU": 200.0, "Q": 500.0}, "300", ""),
    (4, {"ΔU": 250.5, "Q": 250.5}, "0", ""),
    (8, {"U": 150.0, "V": 1.0}, "100", ""),
    (27, {"Mr": 32.0}, "0.032", ""),
    (27, {"Mr": 29.0}, "0.029", ""),
    (29, {"m": 2.0, "ν": -4.0}, "-0.5", ""),
    (43, {"m": 1e300, "M": 1e300}, "6.02e23", "NA · m is beyond the double range"),
    (48, {"p": 101325.0, "m": 0.029, "M": 0.029, "V": 0.0}, "0", "V unknown: (p · V) is zero"),
    (39, {"T": 1e-310}, "0", "k · T underflows to zero"),
    (39, {"T": 1e-290}, "1.38e-313", "a subnormal result is known"),
]


def check_worked_examples(log):
    ok = True
    for rid, values, text, _ in WORKED:
        rule = RULE[rid]
        env = env_of(values)
        got = stored(rule.tree, env)
        want = to_float(decimal(text, DOUBLE))
        status = "ok" if got == want else "DIFFERS"
        ok &= got == want
        log(f"  R{rid} {values}: {float(got)!r} ({float(got).hex()}), nearest double to "
            f"{text}: {status}")
    try:
        stored(RULE[30].tree, {"m0": from_float(1e300)})
        log("  R30 m0 = 1e300: no overflow: DIFFERS")
        ok = False
    except Overflow:
        log("  R30 m0 = 1e300: overflow: ok")
    return ok


# --- Output ------------------------------------------------------------------


def literal(value):
    return float(value).hex()


def quantities(symbols):
    return "{" + ", ".join(QUANTITIES[s] for s in symbols) + "}"


def rule_row(rule):
    return (f"{{{rule.id}, {QUANTITIES[rule.target]}, {quantities(rule.sources)}, "
            f"{quantities(rule.also_reads)}, {str(rule.constant_pressure).lower()}, "
            f"\"{rule.formula}\"}},")


def operand_list(values):
    return ", ".join(f"{{{QUANTITIES[s]}, {literal(v)} /* {s} = {v!r} */}}" for s, v in values.items())


def worked_row(rid, values, text, note):
    want = to_float(decimal(text, DOUBLE))
    return (f"{{{rid}, {{{operand_list(values)}}}, {literal(want)} /* {text} */}},"
            + (f"  // {note}" if note else ""))


def case_comment(kind, values, rule, checks, caught):
    if kind == "midpoint":
        offset = midpoint_offset(extended(rule.tree, env_of(values)))
        where = ("on a midpoint between doubles" if offset == 0 else
                 f"{abs(offset)} unit(s) of its last place {'beyond' if offset > 0 else 'short of'} "
                 "a midpoint between doubles")
        kind = f"extended result {where}"
    names = "; ".join(checks[i][0] for i in sorted(caught))
    if kind == "search":
        return f"//   tells apart: {names}"
    return f"//   {kind}" + (f"; tells apart: {names}" if names else "")


def generate(log):
    """The text of RuleModel.inc, or None when a check of the model fails."""
    log("Rounding against the machine's doubles:")
    if not check_rounding(log):
        return None
    log("  ok")
    out = [
        "// Generated by rule_model.py from its own rule table; do not edit.",
        "// Regenerate: python3 solver/tests/rule_model.py",
        "",
        "// The rules in the standard order: id, target, sources (in any order), the",
        "// quantities the formula reads besides its sources, whether the rule needs",
        "// p=coust, and the formula.",
        "const std::vector<TModelRule> ModelRules = {",
    ]
    out += [f"    {rule_row(rule)}" for rule in RULES]
    out.append("};")
    out.append("")
    out.append("// The heat command's last step.")
    out.append(f"const TModelRule ModelHeatBalance = {rule_row(HEAT_BALANCE)[:-1]};")
    out.append("")
    out.append("// The groups, the runs of rules with one target: id, target, first and last rule.")
    out.append("const std::vector<TModelGroup> ModelGroups = {")
    out += [f"    {{{g}, {QUANTITIES[t]}, {first}, {last}}}," for g, t, first, last in GROUPS]
    out.append("};")
    out.append("")
    out.append("// Cases: rule id (0 for the heat balance), operands, the stored result of the")
    out.append("// extended evaluation, and what the same formula gives computed in double")
    out.append("// throughout. The first case of each rule has typical values.")
    out.append("const std::vector<TRuleCase> RuleCases = {")
    differing = 0
    total = 0
    without_midpoint = []
    for rule in RULES + [HEAT_BALANCE]:
        checks, cases, missed, midpoints = choose_cases(rule)
        name = f"R{rule.id}" if rule.id else "heat balance"
        out.append(f"// {name}: {rule.target} = {rule.formula}")
        if missed:
            out.append(f"//   no case found against: {'; '.join(missed)}")
        if rule.id in NO_MIDPOINT:
            out.append(f"//   never near a midpoint between doubles: {NO_MIDPOINT[rule.id]}")
        elif rule.id in NO_NEAR_MIDPOINT:
            out.append(f"//   never just off a midpoint between doubles: {NO_NEAR_MIDPOINT[rule.id]}")
        if midpoints != (rule.id not in NO_MIDPOINT, rule.id not in NO_MIDPOINT | NO_NEAR_MIDPOINT):
            without_midpoint.append(name)
            out.append("//   the search found no operands on or near a midpoint that the model "
                       "cannot rule out")
        for kind, values, result, caught in cases:
            plain = in_double(rule.tree, env_of(values))
            differing += plain != result
            total += 1
            out.append(case_comment(kind, values, rule, checks, caught))
            out.append(f"{{{rule.id}, {{{operand_list(values)}}},")
            out.append(f" {literal(result)} /* {result!r} */, {literal(plain)}}},")
        log(f"{name:<3} {rule.target} = {rule.formula}: {len(cases)} case(s)"
            + ("" if not missed else f"; no case found against: {'; '.join(missed)}"))
    out.append("};")
    log(f"{total} cases, {differing} of them differ in plain double arithmetic")
    log("never near a midpoint: " + ", ".join(f"R{i}" for i in NO_MIDPOINT)
        + "; on a midpoint but never just off one: " + ", ".join(f"R{i}" for i in NO_NEAR_MIDPOINT))
    log("no midpoint case found where one may exist: " + (", ".join(without_midpoint) or "none"))
    log("Worked examples:")
    if not check_worked_examples(log):
        log("a worked example disagrees with the model")
        return None
    out.append("")
    out.append("// Worked examples with round numbers: rule id, operands, and the double nearest")
    out.append("// to the decimal written, which the extended evaluation stores (zero: the")
    out.append("// target stays unknown).")
    out.append("const std::vector<TWorkedExample> WorkedExamples = {")
    out += [f"    {worked_row(*example)}" for example in WORKED]
    out.append("};")
    if differing == 0:
        log("no case shows the extended evaluation")
        return None
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when RuleModel.inc is not what would be written")
    args = parser.parse_args()
    log = lambda text: print(text, file=sys.stderr)
    text = generate(log)
    if text is None:
        return 1
    path = Path(__file__).resolve().with_name("RuleModel.inc")
    if not args.check:
        path.write_text(text, encoding="utf-8")
        return 0
    committed = path.read_text(encoding="utf-8") if path.exists() else ""
    if committed == text:
        log(f"{path.name} is up to date")
        return 0
    diff = difflib.unified_diff(committed.splitlines(), text.splitlines(),
                                f"{path.name} (in the tree)", f"{path.name} (model)", lineterm="")
    for line in list(diff)[:60]:
        log(line)
    log(f"{path.name} is out of date: run python3 {Path(__file__).name} and commit the result")
    return 1


if __name__ == "__main__":
    sys.exit(main())
