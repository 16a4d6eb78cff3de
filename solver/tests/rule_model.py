#!/usr/bin/env python3
"""Exact model of the rule base: the window's formulas, the heat balance, the
groups, and the school formulas beside them.

Every operation is done exactly and then rounded to the 80-bit extended
format (64-bit significand, ties to even, extended exponent range); the final
result is rounded to double (ties to even, gradual underflow). The rules are
parsed from the rule table below, written as the physics has them, not taken
from the C++ code, so a wrong operand, grouping, source, flag or order there
shows up as a mismatch. The groups are derived from the table: the runs of
rules with one target. The formulas write the quantities in the symbols of
the quantity table, which is read from solver/Quantities.h with the
quantities the window shows.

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
rule table, the groups, the cases and the worked examples; and
SchoolRuleModel.inc, which SchoolRulesTest.cpp includes: the school
formulas with their conditions, what the window's rules assume that the
window does not check, and their cases and worked examples. With --check it
writes nothing and fails when either file is not what it would write:

    python3 solver/tests/rule_model.py [--check]

The rounding is checked against the machine's double arithmetic and the
worked examples below are checked on every run. Standard library only.
"""

import argparse
import difflib
import math
import random
import re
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

def read_quantities():
    """Symbol -> the C++ enumerator of each quantity, in the order of
    QuantityTable, and the symbols of those the window shows: the ones
    before FirstSchoolQuantity."""
    header = (Path(__file__).resolve().parent.parent / "Quantities.h").read_text(encoding="utf-8")
    table = header[header.index("QuantityTable = "):]
    rows = re.findall(r'\{(q\w+), "([^"]*)"', table[:table.index("});")])
    first_school = re.search(r"FirstSchoolQuantity = (q\w+);", header).group(1)
    enumerators = [enumerator for enumerator, _ in rows]
    window = [symbol for _, symbol in rows[:enumerators.index(first_school)]]
    return {symbol: enumerator for enumerator, symbol in rows}, window


QUANTITIES, WINDOW_QUANTITIES = read_quantities()
# A formula of two states writes the first one's p, V and T so.
FIRST_STATE = {"p₁": "p", "V₁": "V", "T₁": "T"}


def quantity_symbol(token):
    """The quantity a symbol of a formula stands for, by its table symbol."""
    return FIRST_STATE.get(token, token)


def is_ratio(symbol):
    """A ratio's symbol is a fraction: as an operand it is parenthesised."""
    return "/" in symbol

# Constants: the value the formulas use, and the value a careless double
# implementation would use instead.
CONSTANT_TEXT = {
    "R": "8.31", "k": "1.38e-23", "NA": "6.02e23", "⅓": Fraction(1, 3),
    "⅔": Fraction(2, 3), "1.5": "1.5", "2": "2", "3": "3", "12.465": "12.465",
    "1000": "1000", "0.001": "0.001", "0": "0", "1": "1",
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

    Nodes: ("q", symbol as written), ("c", constant), ("op", operator, left,
    right), ("neg", operand). Each parenthesis level holds one operand or one
    operation on two operands; anything else is a table error. A minus
    before an operand is unary.
    """
    tokens = text.replace("(", " ( ").replace(")", " ) ").split()
    tokens = [part for token in tokens
              for part in (["−", token[1:]] if token.startswith("−") and len(token) > 1 else [token])]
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
        if token == "−":
            return ("neg", operand())
        if quantity_symbol(token) in QUANTITIES:
            return ("q", token)
        assert token in CONSTANT_TEXT, (token, text)
        return ("c", token)

    def expression():
        nonlocal pos
        left = operand()
        if pos < len(tokens) and tokens[pos] in ("·", "/", "−", "+"):
            op = tokens[pos]
            pos += 1
            return ("op", op, left, operand())
        return left

    tree = expression()
    assert pos == len(tokens), text
    return tree


# The conditions a school formula may hold under, as the table and the
# solutions write them, and their C++ enumerators.
CONDITIONS = {
    "": "TCondition::None", "p = const": "TCondition::ConstantPressure",
    "T = const": "TCondition::ConstantTemperature", "V = const": "TCondition::ConstantVolume",
    "Q = 0": "TCondition::Adiabatic",
}


class Rule:
    def __init__(self, line, school=False):
        """A row of the window's table (its fourth column: p=const) or, with
        school, of the school formulas' (its fourth: the condition)."""
        rid, target, sources, cp, formula = (f.strip() for f in line.split("|"))
        self.id = int(rid)
        self.target = target
        self.sources = [s.strip() for s in sources.split(",") if s.strip()]
        if school:
            assert cp in CONDITIONS, (rid, cp)
            self.condition = cp
        else:
            self.condition = "p = const" if cp == "y" else ""
        self.constant_pressure = self.condition == "p = const"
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
    """The quantities read, by their table symbols, in the order written."""
    if node[0] == "q":
        if quantity_symbol(node[1]) not in out:
            out.append(quantity_symbol(node[1]))
    elif node[0] == "op":
        collect_symbols(node[2], out)
        collect_symbols(node[3], out)
    elif node[0] == "neg":
        collect_symbols(node[1], out)


def show(node):
    def side(n):
        bracketed = n[0] in ("op", "neg") or (n[0] == "q" and is_ratio(n[1]))
        return "(" + show(n) + ")" if bracketed else show(n)
    if node[0] == "neg":
        return "−" + (show(node[1]) if node[1][0] in ("q", "c") and not is_ratio(node[1][1]) else side(node[1]))
    if node[0] != "op":
        return node[1]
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

# What the physics of a window rule assumes that the window's engine does not
# check, for the school formulas' solver, which does. U = 1.5 · νRT holds for
# a monatomic gas alone (i = 3), and so does what follows from it; E is the
# energy of a molecule's motion as a whole, 1.5 · k · T, so U = N · E counts
# no rotation either. A = (m / M) · R · ΔT holds at p = const alone: R3 fires
# only then, R1, R26 and R56 solve it for another quantity without asking.
MONATOMIC_ONLY = [5, 6, 7, 8, 15, 23, 42, 45, 51]
ASSUMES_CONSTANT_PRESSURE = [1, 26, 56]

# The school formulas: id | target | sources | condition | formula, in the
# order the solver prefers them among chains of one length, after the
# window's rules. i is the number of degrees of freedom: 3, 5 or 6. A formula
# of two states writes the first with p₁, V₁ and T₁, which are p, V and T.
SCHOOL_TABLE = """
101 | V     | ν, T, p          |           | ((ν · R) · T) / p
102 | p     | ν, T, V          |           | ((ν · R) · T) / V
103 | T     | p, V, ν          |           | (p · V) / (ν · R)
104 | ρ     | p, v²            |           | p / (⅓ · v²)
105 | U     | i, ν, T          |           | (((i / 2) · ν) · R) · T
106 | U     | i, p, V          |           | ((i / 2) · p) · V
107 | T     | U, i, ν          |           | U / (((i / 2) · ν) · R)
108 | ν     | U, i, T          |           | U / (((i / 2) · R) · T)
109 | p     | U, i, V          |           | U / ((i / 2) · V)
110 | V     | U, i, p          |           | U / ((i / 2) · p)
111 | ΔU    | i, ν, ΔT         |           | (((i / 2) · ν) · R) · ΔT
112 | ΔU    | i, m, M, ΔT      |           | (((i / 2) · (m / M)) · R) · ΔT
113 | ΔU    | i, p, ΔV         | p = const | ((i / 2) · p) · ΔV
114 | ΔT    | ΔU, i, ν         |           | ΔU / (((i / 2) · ν) · R)
115 | ΔT    | ΔU, i, m, M      |           | ΔU / (((i / 2) · (m / M)) · R)
116 | ν     | ΔU, i, ΔT        |           | ΔU / (((i / 2) · R) · ΔT)
117 | A     | ν, ΔT            | p = const | (ν · R) · ΔT
118 | ΔT    | A, ν             | p = const | A / (ν · R)
119 | ν     | A, ΔT            | p = const | A / (R · ΔT)
120 | ΔV    | A, p             | p = const | A / p
121 | p     | A, ΔV            | p = const | A / ΔV
122 | ΔV    | V, ΔT, T         | p = const | (V₁ · ΔT) / T₁
123 | ΔT    | T, ΔV, V         | p = const | (T₁ · ΔV) / V₁
124 | A     | Q, i             | p = const | Q / ((i / 2) + 1)
125 | Q     | i, A             | p = const | ((i / 2) + 1) · A
126 | ΔU    | Q, A             |           | Q − A
127 | Q     | ΔU, A            |           | ΔU + A
128 | A     |                  | V = const | 0
129 | Q     | ΔU               | V = const | ΔU
130 | ΔU    | Q                | V = const | Q
131 | ΔU    |                  | T = const | 0
132 | Q     | A                | T = const | A
133 | A     | Q                | T = const | Q
134 | ΔU    | A                | Q = 0     | −A
135 | A     | ΔU               | Q = 0     | −ΔU
136 | ΔT    | T₂, T            |           | T₂ − T₁
137 | T₂    | T, ΔT            |           | T₁ + ΔT
138 | T     | T₂, ΔT           |           | T₂ − ΔT
139 | ΔV    | V₂, V            |           | V₂ − V₁
140 | V₂    | V, ΔV            |           | V₁ + ΔV
141 | V     | V₂, ΔV           |           | V₂ − ΔV
142 | Δp    | p₂, p            |           | p₂ − p₁
143 | p₂    | p, Δp            |           | p₁ + Δp
144 | p     | p₂, Δp           |           | p₂ − Δp
145 | p₂/p₁ | p₂, p            |           | p₂ / p₁
146 | V₂/V₁ | V₂, V            |           | V₂ / V₁
147 | T₂/T₁ | T₂, T            |           | T₂ / T₁
148 | p₁/p₂ | p, p₂            |           | p₁ / p₂
149 | V₁/V₂ | V, V₂            |           | V₁ / V₂
150 | T₁/T₂ | T, T₂            |           | T₁ / T₂
151 | p₂/p₁ | p₁/p₂            |           | 1 / (p₁/p₂)
152 | V₂/V₁ | V₁/V₂            |           | 1 / (V₁/V₂)
153 | T₂/T₁ | T₁/T₂            |           | 1 / (T₁/T₂)
154 | p₁/p₂ | p₂/p₁            |           | 1 / (p₂/p₁)
155 | V₁/V₂ | V₂/V₁            |           | 1 / (V₂/V₁)
156 | T₁/T₂ | T₂/T₁            |           | 1 / (T₂/T₁)
157 | p₂    | p, p₂/p₁         |           | p₁ · (p₂/p₁)
158 | V₂    | V, V₂/V₁         |           | V₁ · (V₂/V₁)
159 | T₂    | T, T₂/T₁         |           | T₁ · (T₂/T₁)
160 | p     | p₂, p₂/p₁        |           | p₂ / (p₂/p₁)
161 | V     | V₂, V₂/V₁        |           | V₂ / (V₂/V₁)
162 | T     | T₂, T₂/T₁        |           | T₂ / (T₂/T₁)
163 | p     | Δp, p₂/p₁        |           | Δp / ((p₂/p₁) − 1)
164 | V     | ΔV, V₂/V₁        |           | ΔV / ((V₂/V₁) − 1)
165 | T     | ΔT, T₂/T₁        |           | ΔT / ((T₂/T₁) − 1)
166 | p₂    | p, V, V₂         | T = const | (p₁ · V₁) / V₂
167 | V₂    | p, V, p₂         | T = const | (p₁ · V₁) / p₂
168 | p     | p₂, V₂, V        | T = const | (p₂ · V₂) / V₁
169 | V     | p₂, V₂, p        | T = const | (p₂ · V₂) / p₁
170 | p₂/p₁ | V₁/V₂            | T = const | V₁/V₂
171 | V₂/V₁ | p₁/p₂            | T = const | p₁/p₂
172 | p₁/p₂ | V₂/V₁            | T = const | V₂/V₁
173 | V₁/V₂ | p₂/p₁            | T = const | p₂/p₁
174 | V₂    | V, T₂, T         | p = const | (V₁ · T₂) / T₁
175 | T₂    | T, V₂, V         | p = const | (T₁ · V₂) / V₁
176 | V     | V₂, T, T₂        | p = const | (V₂ · T₁) / T₂
177 | T     | T₂, V, V₂        | p = const | (T₂ · V₁) / V₂
178 | V₂/V₁ | T₂/T₁            | p = const | T₂/T₁
179 | T₂/T₁ | V₂/V₁            | p = const | V₂/V₁
180 | V₁/V₂ | T₁/T₂            | p = const | T₁/T₂
181 | T₁/T₂ | V₁/V₂            | p = const | V₁/V₂
182 | p₂    | p, T₂, T         | V = const | (p₁ · T₂) / T₁
183 | T₂    | T, p₂, p         | V = const | (T₁ · p₂) / p₁
184 | p     | p₂, T, T₂        | V = const | (p₂ · T₁) / T₂
185 | T     | T₂, p, p₂        | V = const | (T₂ · p₁) / p₂
186 | p₂/p₁ | T₂/T₁            | V = const | T₂/T₁
187 | T₂/T₁ | p₂/p₁            | V = const | p₂/p₁
188 | p₁/p₂ | T₁/T₂            | V = const | T₁/T₂
189 | T₁/T₂ | p₁/p₂            | V = const | p₁/p₂
190 | p₂    | p, V, T₂, T, V₂  |           | ((p₁ · V₁) · T₂) / (T₁ · V₂)
191 | V₂    | p, V, T₂, T, p₂  |           | ((p₁ · V₁) · T₂) / (T₁ · p₂)
192 | T₂    | p₂, V₂, T, p, V  |           | ((p₂ · V₂) · T₁) / (p₁ · V₁)
193 | p     | p₂, V₂, T, T₂, V |           | ((p₂ · V₂) · T₁) / (T₂ · V₁)
194 | V     | p₂, V₂, T, T₂, p |           | ((p₂ · V₂) · T₁) / (T₂ · p₁)
195 | T     | p, V, T₂, p₂, V₂ |           | ((p₁ · V₁) · T₂) / (p₂ · V₂)
196 | V₂/V₁ | T₂/T₁, p₂/p₁     |           | (T₂/T₁) / (p₂/p₁)
197 | p₂/p₁ | T₂/T₁, V₂/V₁     |           | (T₂/T₁) / (V₂/V₁)
198 | T₂/T₁ | p₂/p₁, V₂/V₁     |           | (p₂/p₁) · (V₂/V₁)
"""

SCHOOL_RULES = [Rule(line, school=True) for line in SCHOOL_TABLE.strip().splitlines()]
SCHOOL_RULE = {r.id: r for r in SCHOOL_RULES}
assert len(SCHOOL_RULE) == len(SCHOOL_RULES) and min(SCHOOL_RULE) == 101
assert not set(SCHOOL_RULE) & set(RULE)
# A school formula requires everything it reads.
assert all(not r.also_reads for r in SCHOOL_RULES)
assert set(MONATOMIC_ONLY + ASSUMES_CONSTANT_PRESSURE) <= set(RULE)
assert not set(MONATOMIC_ONLY) & {r.id for r in RULES if r.constant_pressure}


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
# The window's rules know the window's quantities alone.
assert all(set(r.symbols) | {r.target} <= set(WINDOW_QUANTITIES) for r in RULES)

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
        return env[quantity_symbol(node[1])]
    if kind == "c":
        return constants[node[1]]
    if kind == "neg":  # exact
        a = evaluate(node[1], env, fmt, constants)
        return (-a[0], a[1])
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
    if node[0] == "neg":
        for description, sub in rewrites(node[1]):
            yield description, ("neg", sub)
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
    if node[0] == "neg":
        return uses_inexact_constant(node[1])
    return False


def rounds(node):
    """Whether the formula has an operation that may round: a lone operand,
    a constant or a negation is exact, and no mistake can show in it."""
    return node[0] == "op" or (node[0] == "neg" and rounds(node[1]))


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
    # Known to the school formulas alone.
    "i": ["5", "3", "6"],
    "p₂": ["1.25e5", "2e5", "75000", "3.3e6", "101325"],
    "V₂": ["0.0172", "0.006", "0.025", "1.8", "3.6e-4"],
    "T₂": ["348", "295", "253.15", "400", "900"],
    "Δp": ["4000", "-2500", "1.5e4", "250.5"],
    "p₂/p₁": ["1.25", "1.004", "3", "0.8", "0.61"],
    "V₂/V₁": ["1.6", "1.2", "3", "0.75", "0.4"],
    "T₂/T₁": ["2", "1.05", "0.86", "1.5", "3.7"],
    "p₁/p₂": ["0.8", "1.4", "0.333", "2.5"],
    "V₁/V₂": ["1.4", "0.625", "2.2", "0.9"],
    "T₁/T₂": ["0.5", "1.16", "0.95", "0.27"],
}
# Numbers a formula only ever reads a few values of.
DISCRETE = {"i": [3, 5, 6]}
WITHOUT_TYPICAL = {s for r in RULES + [HEAT_BALANCE] + SCHOOL_RULES for s in r.symbols} - set(TYPICAL)
assert not WITHOUT_TYPICAL, f"formulas read {', '.join(sorted(WITHOUT_TYPICAL))}: give typical values in TYPICAL"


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
    if symbol in DISCRETE:
        return float(rng.choice(DISCRETE[symbol]))
    base = float(rng.choice(TYPICAL[symbol]))
    text = f"{base * (1 + rng.randint(-4000, 4000) / 10000):.5g}"
    value = float(text)
    return value if value != 0 else base


def caught_by(rule, checks, env):
    """The stored result for env, and which mistakes give another result."""
    try:
        result = stored(rule.tree, env)
    except (Overflow, ZeroDivisionError):
        return None, set()
    if result == 0:
        return None, set()
    caught = set()
    for i, (_, wrong) in enumerate(checks):
        try:
            if wrong(env) != result:
                caught.add(i)
        except (Overflow, ZeroDivisionError):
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
        except (Overflow, ZeroDivisionError):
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


# The same for the school formulas: the special cases, a sign, the i of each
# kind of gas, the gas laws with the numbers of published problems.
SCHOOL_WORKED = [
    (128, {}, "0", "V = const: no work"),
    (131, {}, "0", "T = const: no change of U"),
    (134, {"A": -500.0}, "500", "the gas is compressed: work done on it"),
    (135, {"ΔU": -12000.0}, "12000", ""),
    (111, {"i": 3.0, "ν": 2.0, "ΔT": -100.0}, "-2493", "helium cooled by 100 K"),
    (112, {"i": 5.0, "m": 14.0, "M": 0.028, "ΔT": 20.0}, "207750", "nitrogen: i = 5, not 3"),
    (124, {"i": 5.0, "Q": 21000.0}, "6000", "nitrogen heated at p = const: A = 2/7 · Q"),
    (182, {"p": 150000.0, "T₂": 250.0, "T": 300.0}, "125000", ""),
    (174, {"V": 5.0, "T₂": 546.0, "T": 273.0}, "10", "nitrogen from 0 °C to 273 °C at p = const"),
    (196, {"T₂/T₁": 2.0, "p₂/p₁": 1.25}, "1.6", ""),
]


def check_worked_examples(log, examples=WORKED, table=RULE):
    ok = True
    for rid, values, text, _ in examples:
        rule = table[rid]
        env = env_of(values)
        got = stored(rule.tree, env)
        want = to_float(decimal(text, DOUBLE))
        status = "ok" if got == want else "DIFFERS"
        ok &= got == want
        log(f"  R{rid} {values}: {float(got)!r} ({float(got).hex()}), nearest double to "
            f"{text}: {status}")
    if table is not RULE:
        return ok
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
    differing, total, without_midpoint = write_cases(RULES + [HEAT_BALANCE], out, log)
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


def write_cases(rules, out, log):
    """The cases of rules as rows of out; returns how many differ in plain
    double arithmetic, how many there are, and the rules whose search found
    no midpoint where one may exist."""
    differing = 0
    total = 0
    without_midpoint = []
    for rule in rules:
        name = f"R{rule.id}" if rule.id else "heat balance"
        out.append(f"// {name}: {rule.target} = {rule.formula}")
        if not rounds(rule.tree):
            # One case shows that the code computes it; no mistake can show.
            values = {s: float(TYPICAL[s][0]) for s in rule.symbols}
            result = stored(rule.tree, env_of(values))
            out.append("//   exact: no operation that rounds")
            out.append(f"{{{rule.id}, {{{operand_list(values)}}},")
            out.append(f" {literal(result)} /* {result!r} */, {literal(result)}}},")
            total += 1
            log(f"{name:<3} {rule.target} = {rule.formula}: exact")
            continue
        checks, cases, missed, midpoints = choose_cases(rule)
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
    return differing, total, without_midpoint


def school_rule_row(rule):
    return (f"{{{rule.id}, {QUANTITIES[rule.target]}, {quantities(rule.sources)}, "
            f"{CONDITIONS[rule.condition]}, \"{rule.condition}\", \"{rule.formula}\"}},")


def generate_school(log):
    """The text of SchoolRuleModel.inc, or None when a check of the model fails."""
    out = [
        "// Generated by rule_model.py from its own tables; do not edit.",
        "// Regenerate: python3 solver/tests/rule_model.py",
        "",
        "// The window's rules whose physics assumes what the window's engine does not",
        "// check: a monatomic gas, or p = const.",
        f"const std::vector<int> ModelMonatomicOnly = {{{', '.join(map(str, MONATOMIC_ONLY))}}};",
        "const std::vector<int> ModelAssumesConstantPressure = "
        f"{{{', '.join(map(str, ASSUMES_CONSTANT_PRESSURE))}}};",
        "",
        "// The school formulas in their order: id, target, sources (in any order), the",
        "// condition, as an enumerator and as solutions write it, and the formula.",
        "const std::vector<TModelSchoolRule> ModelSchoolRules = {",
    ]
    out += [f"    {school_rule_row(rule)}" for rule in SCHOOL_RULES]
    out.append("};")
    out.append("")
    out.append("// Cases: rule id, operands, the stored result of the extended evaluation, and")
    out.append("// what the same formula gives computed in double throughout. The first case of")
    out.append("// each rule has typical values.")
    out.append("const std::vector<TRuleCase> SchoolRuleCases = {")
    differing, total, without_midpoint = write_cases(SCHOOL_RULES, out, log)
    out.append("};")
    log(f"{total} cases of the school formulas, {differing} of them differ in plain double arithmetic")
    log("no midpoint case found where one may exist: " + (", ".join(without_midpoint) or "none"))
    log("Worked examples of the school formulas:")
    if not check_worked_examples(log, SCHOOL_WORKED, SCHOOL_RULE):
        log("a worked example disagrees with the model")
        return None
    out.append("")
    out.append("// Worked examples with round numbers: rule id, operands, and the double nearest")
    out.append("// to the decimal written, which the extended evaluation stores.")
    out.append("const std::vector<TWorkedExample> SchoolWorkedExamples = {")
    out += [f"    {worked_row(*example)}" for example in SCHOOL_WORKED]
    out.append("};")
    if differing == 0:
        log("no case of the school formulas shows the extended evaluation")
        return None
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a generated file is not what would be written")
    args = parser.parse_args()
    log = lambda text: print(text, file=sys.stderr)
    status = 0
    for name, make in (("RuleModel.inc", generate), ("SchoolRuleModel.inc", generate_school)):
        text = make(log)
        if text is None:
            return 1
        path = Path(__file__).resolve().with_name(name)
        if not args.check:
            path.write_text(text, encoding="utf-8")
            continue
        committed = path.read_text(encoding="utf-8") if path.exists() else ""
        if committed == text:
            log(f"{path.name} is up to date")
            continue
        diff = difflib.unified_diff(committed.splitlines(), text.splitlines(),
                                    f"{path.name} (in the tree)", f"{path.name} (model)", lineterm="")
        for line in list(diff)[:60]:
            log(line)
        log(f"{path.name} is out of date: run python3 {Path(__file__).name} and commit the result")
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
