#!/usr/bin/env python3
"""Exact model of the 60 rule formulas and of the arithmetic under them.

Every operation is done on exact rationals and then rounded to the 80-bit
extended format (64-bit significand, ties to even, extended exponent range);
the final result is rounded to double (ties to even, gradual underflow). The
formulas are parsed from the rule table below, written as the physics has
them, not taken from the C++ code, so a wrong operand order or grouping there
shows up as a mismatch.

Each rule gets a case with typical values, then further cases found among
realistic operand values (deterministic seed) until every likely mistake
gives another double in some case: plain double arithmetic, constants held
as doubles, another grouping, swapped operands, 1/3 written as a division.
Some mistakes never show (v² / 2 is exact; 1.5 · R rounds to the same
extended value as 12.465); stderr lists them. It prints the C++ case table
that RulesTest.cpp includes:

    python3 solver/tests/rule_model.py > solver/tests/RuleCases.inc

The worked examples below are checked on every run. Standard library only.
"""

import random
import sys
from fractions import Fraction

# --- Rounding ----------------------------------------------------------------


class Overflow(Exception):
    pass


def pow2(e):
    return Fraction(2) ** e


def round_binary(x, precision, emin, emax):
    """Nearest value with `precision` significand bits, ties to even.

    Below 2^emin the quantum stays 2^(emin - precision + 1) (gradual
    underflow). A rounded magnitude of 2^(emax + 1) or more overflows.
    """
    if x == 0:
        return Fraction(0)
    num, den = abs(x.numerator), x.denominator
    e = num.bit_length() - den.bit_length()  # 2^e <= |x| < 2^(e + 1), or e one too high
    if (num << max(0, -e)) < (den << max(0, e)):
        e -= 1
    quantum = max(e, emin) - (precision - 1)
    if quantum < 0:
        num <<= -quantum
    else:
        den <<= quantum
    q, rem = divmod(num, den)
    if 2 * rem > den or (2 * rem == den and q & 1):
        q += 1
    if q.bit_length() + quantum > emax + 1:
        raise Overflow
    r = Fraction(q) * pow2(quantum)
    return r if x > 0 else -r


def ext(x):
    return round_binary(Fraction(x), 64, -16382, 16383)


def dbl(x):
    return round_binary(Fraction(x), 53, -1022, 1023)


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
CONSTANTS_EXTENDED = {s: ext(Fraction(t)) for s, t in CONSTANT_TEXT.items()}
CONSTANTS_DOUBLE = {s: dbl(Fraction(t)) for s, t in CONSTANT_TEXT.items()}
assert CONSTANTS_EXTENDED["NA"] == Fraction("6.02e23")  # exact in extended
assert CONSTANTS_DOUBLE["NA"] != Fraction("6.02e23")    # but not in double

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
        if pos < len(tokens) and tokens[pos] in "·/−":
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
        self.symbols = []
        collect_symbols(self.tree, self.symbols)
        assert target not in self.symbols


def collect_symbols(node, out):
    if node[0] == "q":
        if node[1] not in out:
            out.append(node[1])
    elif node[0] == "op":
        collect_symbols(node[2], out)
        collect_symbols(node[3], out)


RULES = [Rule(line) for line in RULE_TABLE.strip().splitlines()]
assert [r.id for r in RULES] == list(range(1, 61))
for r in RULES:
    # The sources are exactly the quantities of the formula, except that R48
    # reads V without requiring it.
    expected = set(r.symbols) - ({"V"} if r.id == 48 else set())
    assert set(r.sources) == expected, r.id

# --- Evaluation --------------------------------------------------------------


def evaluate(node, env, rounding, constants):
    kind = node[0]
    if kind == "q":
        return env[node[1]]
    if kind == "c":
        return constants[node[1]]
    a = evaluate(node[2], env, rounding, constants)
    b = evaluate(node[3], env, rounding, constants)
    op = node[1]
    if op == "·":
        return rounding(a * b)
    if op == "/":
        return rounding(a / b)
    return rounding(a - b)


def stored(tree, env):
    """What the rule stores: extended steps, one rounding to double."""
    return dbl(evaluate(tree, env, ext, CONSTANTS_EXTENDED))


def in_double(tree, env):
    """The same formula computed in double throughout."""
    return evaluate(tree, env, dbl, CONSTANTS_DOUBLE)


# --- Likely mistakes, as rewritten trees --------------------------------------

REGROUP = {
    # (a x b) y c  ->  a x' (b y' c), equal in exact arithmetic
    ("left", "·", "·"): ("·", "·"), ("left", "·", "/"): ("·", "/"),
    ("left", "/", "·"): ("/", "/"), ("left", "/", "/"): ("/", "·"),
    # a y (b x c)  ->  (a y' b) x' c
    ("right", "·", "·"): ("·", "·"), ("right", "/", "·"): ("/", "/"),
    ("right", "·", "/"): ("·", "/"), ("right", "/", "/"): ("/", "·"),
}


def show(node):
    if node[0] != "op":
        return node[1]
    def side(n):
        return show(n) if n[0] != "op" else "(" + show(n) + ")"
    return f"{side(node[2])} {node[1]} {side(node[3])}"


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
        return CONSTANTS_EXTENDED[node[1]] != CONSTANTS_DOUBLE[node[1]]
    if node[0] == "op":
        return uses_inexact_constant(node[2]) or uses_inexact_constant(node[3])
    return False


def mistakes(rule):
    """(description, function env -> stored double) for each likely mistake."""
    out = [("plain double arithmetic", lambda env: in_double(rule.tree, env))]
    if uses_inexact_constant(rule.tree):
        out.append(("constants held as doubles",
                    lambda env: dbl(evaluate(rule.tree, env, ext, CONSTANTS_DOUBLE))))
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


def choose_cases(rule):
    """Cases for rule that together tell it from every mistake they can.

    The first case has typical values, the next ones (if any) are given by
    hand; then each mistake still uncaught gets a search of its own. Most
    mistakes move the extended result by an ulp or so, which shows in the
    double only near a rounding boundary, hence the long searches.
    """
    rng = random.Random(rule.id)
    checks = mistakes(rule)
    cases = []
    for values in [{s: float(TYPICAL[s][0]) for s in rule.symbols}] + EXTRA.get(rule.id, []):
        result, caught = caught_by(rule, checks, {s: Fraction(v) for s, v in values.items()})
        assert result is not None, rule.id
        cases.append((values, result, caught))
    uncaught = set(range(len(checks))) - set().union(*(c for _, _, c in cases))
    missed = []
    while uncaught:
        target = min(uncaught)
        for _ in range(40000):
            values = {s: candidate(rng, s) for s in rule.symbols}
            env = {s: Fraction(v) for s, v in values.items()}
            result, caught = caught_by(rule, [checks[target]], env)
            if caught:
                result, caught = caught_by(rule, checks, env)
                cases.append((values, result, caught))
                uncaught -= caught
                break
        else:
            missed.append(checks[target][0])
            uncaught.discard(target)
    return checks, cases, missed


# --- Worked examples ---------------------------------------------------------

# Rule id, operands, the decimal the result should be the nearest double to.
WORKED = [
    (2, {"p": 200.0, "ΔV": 3.0}, "600"),
    (3, {"m": 1.0, "M": 1.0, "ΔT": 10.0}, "83.1"),
    (4, {"ΔU": 500.0, "Q": 200.0}, "-300"),
    (4, {"ΔU": 200.0, "Q": 500.0}, "300"),
    (4, {"ΔU": 250.5, "Q": 250.5}, "0"),
    (8, {"U": 150.0, "V": 1.0}, "100"),
    (27, {"Mr": 32.0}, "0.032"),
    (27, {"Mr": 29.0}, "0.029"),
    (29, {"m": 2.0, "ν": -4.0}, "-0.5"),
    (43, {"m": 1e300, "M": 1e300}, "6.02e23"),
    (48, {"p": 101325.0, "m": 0.029, "M": 0.029, "V": 0.0}, "0"),
    (39, {"T": 1e-310}, "0"),
    (39, {"T": 1e-290}, "1.38e-313"),
]


def check_worked_examples(log):
    ok = True
    for rid, values, decimal in WORKED:
        rule = RULES[rid - 1]
        env = {s: Fraction(v) for s, v in values.items()}
        got = stored(rule.tree, env)
        want = dbl(Fraction(decimal))
        status = "ok" if got == want else "DIFFERS"
        ok &= got == want
        log(f"  R{rid} {values}: {float(got)!r} ({float(got).hex()}), nearest double to "
            f"{decimal}: {status}")
    try:
        stored(RULES[29].tree, {"m0": Fraction(1e300)})
        log("  R30 m0 = 1e300: no overflow: DIFFERS")
        ok = False
    except Overflow:
        log("  R30 m0 = 1e300: overflow: ok")
    return ok


# --- Output ------------------------------------------------------------------


def literal(value):
    return float(value).hex()


def main():
    log = lambda text: print(text, file=sys.stderr)
    out = []
    out.append("// Generated by rule_model.py from its own rule table; do not edit.")
    out.append("// Regenerate: python3 solver/tests/rule_model.py > solver/tests/RuleCases.inc")
    out.append("// Row: rule id, operands, the stored result of the extended evaluation,")
    out.append("// and what the same formula gives computed in double throughout.")
    differing = 0
    total = 0
    for rule in RULES:
        checks, cases, missed = choose_cases(rule)
        out.append(f"// R{rule.id}: {rule.target} = {rule.formula}")
        for values, result, caught in cases:
            env = {s: Fraction(v) for s, v in values.items()}
            plain = in_double(rule.tree, env)
            differing += plain != result
            total += 1
            operands = ", ".join(
                f"{{{QUANTITIES[s]}, {literal(v)} /* {s} = {v!r} */}}" for s, v in values.items())
            names = "; ".join(checks[i][0] for i in sorted(caught)) or "typical values"
            out.append(f"//   tells apart: {names}")
            out.append(f"{{{rule.id}, {{{operands}}},")
            out.append(f" {literal(result)} /* {float(result)!r} */, {literal(plain)}}},")
        log(f"R{rule.id:<2} {rule.target} = {rule.formula}: {len(cases)} case(s)"
            + ("" if not missed else f"; no case found against: {'; '.join(missed)}"))
    log(f"{total} cases, {differing} of them differ in plain double arithmetic")
    log("Worked examples:")
    if not check_worked_examples(log):
        log("a worked example disagrees with the model")
        return 1
    if differing == 0:
        log("no case shows the extended evaluation")
        return 1
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
