#include "Problem.h"

#include "ArithmeticFault.h"
#include "NumberText.h"
#include "Text.h"

#include <algorithm>

using ProblemText::Fold;
using ProblemText::IsSpace;
using ProblemText::Key;
using ProblemText::SuperscriptDigit;
using ProblemText::TCase;

namespace {

// Amounts that a problem cannot give below zero.
constexpr std::array<TQuantity, 6> NeverNegative{qAmount, qMass, qParticleMass, qVolume, qVolume2, qConcentration};
// Temperatures, which are above 0 К.
constexpr std::array<TQuantity, 2> Temperatures{qTemperature, qTemperature2};

// A plain temperature below this is more likely °C written without a unit.
constexpr double ColdestLikelyKelvin = 100.0;
// A molar mass above this (kg/mol) is more likely written in g/mol.
constexpr double HeaviestLikelyMolarMass = 1.0;

std::string Quoted(std::string_view text) { return "«" + std::string(text) + "»"; }

// One line of the text, as typed and folded character for character.
struct TLine {
    std::u32string typed;
    std::u32string folded;
    int number;
};

// A stretch of a line, by character positions.
struct TSpan {
    const TLine* line;
    std::size_t begin;
    std::size_t end;

    bool Empty() const noexcept { return begin == end; }
    std::u32string_view Folded() const { return std::u32string_view(line->folded).substr(begin, end - begin); }
    std::string Text() const
    {
        return ProblemText::Encode(std::u32string_view(line->typed).substr(begin, end - begin));
    }
    char32_t operator[](std::size_t at) const { return at < end ? line->folded[at] : U'\0'; }
    char32_t Last() const { return Empty() ? U'\0' : line->folded[end - 1]; }
    TSpan From(std::size_t at) const { return {line, at, end}; }
    TSpan Until(std::size_t at) const { return {line, begin, at}; }
    // The first position of c, or end.
    std::size_t Find(char32_t c) const
    {
        const std::size_t at = Folded().find(c);
        return at == std::u32string_view::npos ? end : begin + at;
    }
    TSpan Trimmed() const
    {
        TSpan t = *this;
        while (!t.Empty() && IsSpace(line->folded[t.begin])) {
            ++t.begin;
        }
        while (!t.Empty() && IsSpace(line->folded[t.end - 1])) {
            --t.end;
        }
        return t;
    }
    // The run of characters up to the next space, from at.
    TSpan Word(std::size_t at) const
    {
        std::size_t stop = at;
        while (stop < end && !IsSpace(line->folded[stop])) {
            ++stop;
        }
        return {line, at, stop};
    }
};

// What is wrong with a part, at a position of its line.
struct TPartFault {
    std::size_t at;
    std::string message;
};

[[noreturn]] void Fail(std::size_t at, std::string message) { throw TPartFault{at, std::move(message)}; }

// ---------------------------------------------------------------------------
// Numbers

bool IsDigit(char32_t c) noexcept { return c >= U'0' && c <= U'9'; }

bool IsTimesSign(char32_t c) noexcept
{
    return c == U'·' || c == U'⋅' || c == U'∙' || c == U'•' || c == U'*' || c == U'×' || c == U'x' || c == U'X';
}

// The number that starts at start cannot be read: its word is quoted.
[[noreturn]] void FailNumber(const TSpan& s, std::size_t start, const char* why)
{
    Fail(start, Quoted(s.Word(start).Text()) + " — " + why);
}

constexpr const char* NotANumber = "не число";
constexpr const char* OutOfRange = "слишком большое или слишком маленькое число";

// Moves past a sign; true for a minus.
bool ReadSign(const TSpan& s, std::size_t& at, char32_t minus, char32_t plus)
{
    const bool down = s[at] == minus;
    if (down || s[at] == plus) {
        ++at;
    }
    return down;
}

// "10^…" or "10" with a superscript power.
bool PowerOfTenAt(const TSpan& s, std::size_t at)
{
    const char32_t after = s[at + 2];
    return s[at] == U'1' && s[at + 1] == U'0' &&
           (after == U'^' || after == U'⁻' || after == U'⁺' || SuperscriptDigit(after) >= 0);
}

// A signed power of ten of one to four digits, plain or superscript.
int ReadExponent(const TSpan& s, std::size_t& at, bool superscript, std::size_t start)
{
    const bool down = superscript ? ReadSign(s, at, U'⁻', U'⁺') : ReadSign(s, at, U'-', U'+');
    const auto digitAt = [&](std::size_t i) {
        return superscript ? SuperscriptDigit(s[i]) : (IsDigit(s[i]) ? static_cast<int>(s[i] - U'0') : -1);
    };
    int exponent = 0;
    std::size_t count = 0;
    for (; digitAt(at) >= 0; ++at, ++count) {
        if (count == 4) {
            FailNumber(s, start, OutOfRange);
        }
        exponent = exponent * 10 + digitAt(at);
    }
    if (count == 0) {
        FailNumber(s, start, NotANumber);
    }
    return down ? -exponent : exponent;
}

// "10^5", "10^-3", "10^(-3)", "10⁵", "10⁻³".
int ReadPowerOfTen(const TSpan& s, std::size_t& at, std::size_t start)
{
    at += 2;
    if (s[at] != U'^') {
        return ReadExponent(s, at, true, start);
    }
    ++at;
    const bool parenthesised = s[at] == U'(';
    at += parenthesised ? 1U : 0U;
    const int exponent = ReadExponent(s, at, false, start);
    if (parenthesised && s[at++] != U')') {
        FailNumber(s, start, NotANumber);
    }
    return exponent;
}

std::size_t ReadDigits(const TSpan& s, std::size_t at, std::string& digits)
{
    for (; IsDigit(s[at]); ++at) {
        digits += static_cast<char>(s[at]);
    }
    return at;
}

// The number at at, or nothing when none starts there; at moves past it.
std::optional<TDecimal> ReadNumber(const TSpan& s, std::size_t& at)
{
    const std::size_t start = at;
    const bool negative = ReadSign(s, at, U'-', U'+');
    if (!IsDigit(s[at])) {
        at = start;
        return std::nullopt;
    }
    std::string digits;
    int exponent = 0;
    if (PowerOfTenAt(s, at)) {
        digits = "1";
        exponent = ReadPowerOfTen(s, at, start);
    } else {
        at = ReadDigits(s, at, digits);
        // Thousands apart: "3 000 000".
        if (digits.size() <= 3) {
            while (s[at] == U' ' && IsDigit(s[at + 1]) && IsDigit(s[at + 2]) && IsDigit(s[at + 3]) &&
                   !IsDigit(s[at + 4])) {
                at = ReadDigits(s, at + 1, digits);
            }
        }
        if ((s[at] == U',' || s[at] == U'.') && IsDigit(s[at + 1])) {
            const std::size_t whole = digits.size();
            at = ReadDigits(s, at + 1, digits);
            exponent -= static_cast<int>(digits.size() - whole);
        }
        // "1,6e-19", but not the e of "eV".
        const std::size_t power = at + 1 + (s[at + 1] == U'-' || s[at + 1] == U'+' ? 1 : 0);
        std::size_t ten = at;
        while (s[ten] == U' ') {
            ++ten;
        }
        if ((s[at] == U'e' || s[at] == U'E') && IsDigit(s[power])) {
            ++at;
            exponent += ReadExponent(s, at, false, start);
        } else if (IsTimesSign(s[ten])) {
            for (++ten; s[ten] == U' ';) {
                ++ten;
            }
            if (!PowerOfTenAt(s, ten)) {
                FailNumber(s, start, NotANumber);
            }
            at = ten;
            exponent += ReadPowerOfTen(s, at, start);
        }
    }
    if (IsDigit(s[at]) || ((s[at] == U',' || s[at] == U'.') && IsDigit(s[at + 1]))) {
        FailNumber(s, start, NotANumber);
    }
    return TDecimal(negative, std::move(digits), exponent);
}

// ---------------------------------------------------------------------------
// The reader

class TReader {
public:
    explicit TReader(int firstLine) : firstLine_(firstLine) {}

    // One part of a line, its error noted.
    void ReadPart(const TSpan& part)
    {
        try {
            ReadStatement(part.Trimmed());
        } catch (const TPartFault& fault) {
            errors_.push_back({part.line->number, static_cast<int>(fault.at) + 1, fault.message});
        }
    }

    std::variant<TProblem, std::vector<TProblemError>> Finish();

    void ReadStatement(const TSpan& part);
    void ReadWanted(const TSpan& symbol);
    void ReadGas(const TSpan& name);
    void ReadProcess(const TSpan& name);

private:
    TSymbol SymbolOf(const TSpan& symbol) const;
    void Claim(TQuantity q, const TSpan& symbol);
    void ReadValue(const TSpan& part, const TSpan& symbol, const TSpan& value);
    void ReadConstant(const TSpan& part, const TSpan& symbol);
    void State(TCondition condition);
    void NoteSlips(const TGivenValue& given, const TSymbol& symbol);
    void CheckGas();
    void CheckProcess();

    int firstLine_;
    TProblem problem_;
    std::optional<TWanted> wanted_;
    bool wantedNamed_ = false;  // a part tried to name it, even if it failed
    int gasLine_ = 0;
    std::array<int, QuantityCount> claimedOn_{};  // the line that gave or wanted it
    std::vector<TProblemError> errors_;
};

// The labels a part may begin with, and what follows them.
struct TLabel {
    const char* spelling;
    void (TReader::*read)(const TSpan& rest);
    bool stated;  // «Дано» lists the part as typed
};

constexpr std::array<TLabel, 4> Labels{{
    {"дано", &TReader::ReadStatement, false},
    {"найти", &TReader::ReadWanted, false},
    {"газ", &TReader::ReadGas, true},
    {ProcessWord, &TReader::ReadProcess, true},
}};

void TReader::ReadStatement(const TSpan& part)
{
    if (part.Empty()) {
        return;
    }
    if (const std::size_t colon = part.Find(U':'); colon != part.end) {
        const std::u32string label = Key(part.Until(colon).Text(), TCase::Ignored);
        for (const TLabel& row : Labels) {
            if (label == Key(row.spelling, TCase::Ignored)) {
                (this->*row.read)(part.From(colon + 1).Trimmed());
                if (row.stated) {
                    problem_.statements.push_back(part.Text());
                }
                return;
            }
        }
    }
    if (const std::size_t equals = part.Find(U'='); equals != part.end) {
        ReadValue(part, part.Until(equals).Trimmed(), part.From(equals + 1).Trimmed());
        return;
    }
    // "T - ?"
    const TSpan asked = part.Until(part.end - 1).Trimmed();
    if (part.Last() == U'?' && asked.Last() == U'-') {
        ReadWanted(asked.Until(asked.end - 1).Trimmed());
        return;
    }
    // "изобарный процесс"
    if (const std::optional<TCondition> process = FindProcess(part.Text())) {
        State(*process);
        problem_.statements.push_back(part.Text());
        return;
    }
    Fail(part.begin,
         Quoted(part.Text()) + " — не понимаю: нужно «X = число единица», «X = ?», «Найти: X» или «газ: название»");
}

TSymbol TReader::SymbolOf(const TSpan& symbol) const
{
    std::optional<TSymbol> found = FindSymbol(symbol.Text());
    if (!found) {
        Fail(symbol.begin, Quoted(symbol.Text()) + " — неизвестная величина; можно " + KnownSymbols());
    }
    return *found;
}

void TReader::Claim(TQuantity q, const TSpan& symbol)
{
    if (claimedOn_[q] != 0) {
        Fail(symbol.begin, Quoted(symbol.Text()) + " уже есть в строке " + std::to_string(claimedOn_[q]));
    }
    claimedOn_[q] = symbol.line->number;
}

void TReader::ReadWanted(const TSpan& named)
{
    wantedNamed_ = true;
    // "Найти: T = ?" says it twice; the question is the label's.
    TSpan symbol = named;
    if (symbol.Last() == U'?') {
        symbol = symbol.Until(symbol.end - 1).Trimmed();
        if (symbol.Last() == U'=' || symbol.Last() == U'-') {
            symbol = symbol.Until(symbol.end - 1).Trimmed();
        }
    }
    if (symbol.Empty()) {
        Fail(named.begin, "после «Найти:» нужна величина");
    }
    const TSymbol meaning = SymbolOf(symbol);
    if (wanted_) {
        Fail(symbol.begin, Quoted(symbol.Text()) + ": найти можно одну величину, а в строке " +
                               std::to_string(wanted_->line) + " уже названа " + Quoted(wanted_->symbol));
    }
    Claim(meaning.quantity, symbol);
    wanted_ =
        TWanted{meaning.quantity,
                symbol.line->number,
                static_cast<int>(symbol.begin) + 1,
                symbol.Text(),
                meaning.squared,
                meaning.firstState,
                meaning.bareUnit != nullptr && !IsChange(meaning.quantity) ? FindUnit(meaning.bareUnit) : std::nullopt};
}

void TReader::ReadGas(const TSpan& name)
{
    if (name.Empty()) {
        Fail(name.begin, "после «газ:» нужно название газа; можно " + KnownGases());
    }
    if (gasLine_ != 0) {
        Fail(name.begin, "газ уже назван в строке " + std::to_string(gasLine_));
    }
    if (const TGas* gas = FindGas(name.Text())) {
        problem_.gas = gas;
        problem_.gasKind = gas->kind;
    } else if (const std::optional<TGasKind> kind = FindGasKind(name.Text())) {
        problem_.gasKind = kind;
    } else {
        Fail(name.begin, Quoted(name.Text()) + " — неизвестный газ; можно " + KnownGases());
    }
    gasLine_ = name.line->number;
}

void TReader::ReadProcess(const TSpan& name)
{
    const std::optional<TCondition> process = name.Empty() ? std::nullopt : FindProcess(name.Text());
    if (!process) {
        Fail(name.begin,
             (name.Empty() ? "после «процесс:» нужно его название" : Quoted(name.Text()) + " — неизвестный процесс") +
                 "; можно " + KnownProcesses());
    }
    State(*process);
}

// The condition, and the quantity it holds constant, each once.
void TReader::State(TCondition condition)
{
    if (condition != TCondition::None && !problem_.States(condition)) {
        problem_.conditions.push_back(condition);
    }
    if (const std::optional<TQuantity> held = HeldBy(condition); held && !problem_.IsConstant(*held)) {
        problem_.constants.push_back(*held);
    }
}

void TReader::ReadConstant(const TSpan& part, const TSpan& symbol)
{
    const TSymbol meaning = SymbolOf(symbol);
    const auto held = std::find_if(HeldConstantTable.begin(), HeldConstantTable.end(),
                                   [&](const THeldConstant& row) { return row.quantity == meaning.quantity; });
    if (held == HeldConstantTable.end()) {
        std::vector<std::string> allowed;
        allowed.reserve(HeldConstantTable.size());
        for (const THeldConstant& row : HeldConstantTable) {
            allowed.push_back(std::string(InfoOf(row.quantity).symbol) + " = const");
        }
        Fail(part.begin, Quoted(part.Text()) + " — можно только " + ProblemText::ListWithOr(allowed));
    }
    if (!problem_.IsConstant(meaning.quantity)) {
        problem_.constants.push_back(meaning.quantity);
    }
    State(held->condition);
    problem_.statements.push_back(part.Text());
}

void TReader::ReadValue(const TSpan& part, const TSpan& symbol, const TSpan& value)
{
    if (symbol.Empty()) {
        Fail(part.begin, "перед «=» нужна величина");
    }
    if (value.Empty()) {
        Fail(value.begin, "после «=» нужно число, «?» или «const»");
    }
    if (value.Folded() == U"?") {
        ReadWanted(symbol);
        return;
    }
    if (Key(value.Text(), TCase::Ignored) == U"const") {
        ReadConstant(part, symbol);
        return;
    }

    const TSymbol meaning = SymbolOf(symbol);
    std::size_t at = value.begin;
    const std::optional<TDecimal> number = ReadNumber(value, at);
    if (!number) {
        FailNumber(value, value.begin, NotANumber);
    }
    const TSpan unitText = value.From(at).Trimmed();
    const bool pureNumber = *meaning.measures == '\0';
    TUnitUse unit;
    if (pureNumber) {
        if (!unitText.Empty()) {
            Fail(unitText.begin,
                 Quoted(unitText.Text()) + " — лишняя единица: " + symbol.Text() + " — число без единицы");
        }
    } else if (unitText.Empty()) {
        unit = meaning.bareUnit != nullptr ? *FindUnit(meaning.bareUnit) : TUnitUse{&SiUnitOf(meaning.measures)};
    } else {
        const std::optional<TUnitUse> written = FindUnit(unitText.Text());
        const std::string kind = UnitKindOf(meaning.measures).genitive;
        const std::string allowed = "; можно " + UnitsOfKind(meaning.measures);
        if (!written) {
            Fail(unitText.begin, Quoted(unitText.Text()) + " — не единица " + kind + allowed);
        }
        if (written->unit->measures != std::string_view(meaning.measures)) {
            Fail(unitText.begin, Quoted(unitText.Text()) + " — единица " +
                                     UnitKindOf(written->unit->measures).genitive + ", а не " + kind + allowed);
        }
        unit = *written;
    }

    TDecimal measured = *number;
    if (unit.unit != nullptr) {
        measured = measured * FactorOf(unit) + (IsChange(meaning.quantity) ? TDecimal() : OffsetOf(unit));
    }
    const TDecimal si = meaning.squared ? measured * measured : measured;
    double siValue = 0.0;
    try {
        siValue = si.ToDouble();
    } catch (const ConversionError&) {
        FailNumber(value, value.begin, OutOfRange);
    } catch (const ArithmeticFault&) {
        FailNumber(value, value.begin, OutOfRange);
    }

    Claim(meaning.quantity, symbol);
    problem_.given.push_back({meaning.quantity, symbol.line->number, static_cast<int>(symbol.begin) + 1, part.Text(),
                              symbol.Text(), *number, unit, !unitText.Empty(), measured, meaning.squared, si, siValue,
                              meaning.firstState});
    problem_.statements.push_back(part.Text());
    NoteSlips(problem_.given.back(), meaning);
}

void TReader::NoteSlips(const TGivenValue& given, const TSymbol& symbol)
{
    const auto note = [&](const std::string& remark) {
        problem_.notes.push_back({given.line, Quoted(given.text) + ": " + remark});
    };
    // A 0 is 0 in any unit.
    const bool inSi =
        given.unit.unit != nullptr && !given.unitWritten && symbol.bareUnit == nullptr && !given.si.IsZero();
    if (inSi) {
        note("единица не указана, взято в СИ (" + UnitText(given.unit) + ")");
    }
    const std::string unit = std::string(" ") + InfoOf(given.quantity).unit;
    if (std::find(Temperatures.begin(), Temperatures.end(), given.quantity) != Temperatures.end()) {
        if (given.value <= 0.0) {
            note(std::string(InfoOf(given.quantity).symbol) + " = " + DecimalText(given.si, U',') + unit +
                 ", а температура бывает только выше 0" + unit);
        } else if (inSi && given.value < ColdestLikelyKelvin) {
            note("очень низкая температура; может быть, это °C?");
        }
    }
    if (given.quantity == qMolarMass && given.value > HeaviestLikelyMolarMass) {
        note("больше " + DecimalText(TDecimal::FromDouble(HeaviestLikelyMolarMass), U',') + unit +
             "; может быть, это г/моль?");
    }
    if (given.value < 0.0 &&
        std::find(NeverNegative.begin(), NeverNegative.end(), given.quantity) != NeverNegative.end()) {
        note(std::string(InfoOf(given.quantity).name) + " меньше нуля?");
    }
}

// The gas named gives M and Mr, and its kind i: a value written beside it
// must agree.
void TReader::CheckGas()
{
    const TGivenValue* degrees = problem_.Given(qDegreesOfFreedom);
    if (degrees != nullptr && problem_.gasKind) {
        const TGasKindInfo& kind = InfoOf(*problem_.gasKind);
        if (degrees->si != TDecimal::FromDouble(kind.degreesOfFreedom)) {
            errors_.push_back({degrees->line, degrees->column,
                               Quoted(degrees->text) + " не совпадает с газом «" +
                                   (problem_.gas != nullptr ? problem_.gas->name : kind.name) +
                                   "»: у него i = " + std::to_string(kind.degreesOfFreedom)});
        }
    }
    if (problem_.gas == nullptr) {
        return;
    }
    const TDecimal molarMass = TDecimal::FromText(problem_.gas->molarMass);
    const TDecimal relativeMass = molarMass * TDecimal::FromDouble(GramsPerKilogram);
    for (const TGivenValue& given : problem_.given) {
        const bool isMolarMass = given.quantity == qMolarMass;
        if ((!isMolarMass && given.quantity != qRelativeMass) || given.si == (isMolarMass ? molarMass : relativeMass)) {
            continue;
        }
        const std::string gasValue = isMolarMass ? "M = " + DecimalText(molarMass, U',') + " кг/моль"
                                                 : "Mr = " + DecimalText(relativeMass, U',');
        errors_.push_back(
            {given.line, given.column,
             Quoted(given.text) + " не совпадает с газом «" + problem_.gas->name + "»: у него " + gasValue});
    }
}

// A process holds one change at 0 (or the heat): a value given for it
// must be 0.
void TReader::CheckProcess()
{
    for (const TCondition condition : problem_.conditions) {
        const TGivenValue* given = problem_.Given(InfoOf(condition).zero);
        if (given != nullptr && !given->si.IsZero()) {
            errors_.push_back({given->line, given->column,
                               Quoted(given->text) + " — противоречит условию " + InfoOf(condition).text});
        }
    }
}

std::variant<TProblem, std::vector<TProblemError>> TReader::Finish()
{
    CheckGas();
    CheckProcess();
    if (!wantedNamed_) {
        errors_.push_back({firstLine_, 1, "не сказано, что найти: допишите «Найти: X» или «X = ?»"});
    }
    if (!errors_.empty()) {
        std::stable_sort(errors_.begin(), errors_.end(), [](const TProblemError& a, const TProblemError& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        return errors_;
    }
    problem_.wanted = *wanted_;
    return problem_;
}

// The lines of a text, "\n" apart.
template <typename TVisit>
void ForEachLine(std::string_view text, TVisit visit)
{
    for (std::size_t index = 0;; ++index) {
        const std::size_t end = text.find('\n');
        visit(index, text.substr(0, end));
        if (end == std::string_view::npos) {
            return;
        }
        text.remove_prefix(end + 1);
    }
}

}  // namespace

const TGivenValue* TProblem::Given(TQuantity q) const noexcept
{
    const auto found = std::find_if(given.begin(), given.end(), [q](const TGivenValue& g) { return g.quantity == q; });
    return found == given.end() ? nullptr : &*found;
}

bool TProblem::IsConstant(TQuantity q) const noexcept
{
    return std::find(constants.begin(), constants.end(), q) != constants.end();
}

bool TProblem::States(TCondition condition) const noexcept
{
    return std::find(conditions.begin(), conditions.end(), condition) != conditions.end();
}

std::string WithLineNumber(const TProblemError& error)
{
    return "строка " + std::to_string(error.line) + ": " + error.message;
}

std::variant<TProblem, std::vector<TProblemError>> ReadProblem(std::string_view text, int firstLine)
{
    TReader reader(firstLine);
    ForEachLine(text, [&](std::size_t index, std::string_view utf8) {
        TLine line{ProblemText::Decode(utf8), {}, firstLine + static_cast<int>(index)};
        line.folded.resize(line.typed.size());
        std::transform(line.typed.begin(), line.typed.end(), line.folded.begin(), Fold);
        // A teacher's remark runs from "#" to the end of its line.
        const TSpan all{&line, 0, line.typed.size()};
        const TSpan whole = all.Until(all.Find(U'#'));
        for (std::size_t start = 0;;) {
            const std::size_t semicolon = whole.From(start).Find(U';');
            reader.ReadPart({&line, start, semicolon});
            if (semicolon == whole.end) {
                return;
            }
            start = semicolon + 1;
        }
    });
    return reader.Finish();
}

std::vector<TProblemText> SplitProblems(std::string_view file)
{
    std::vector<TProblemText> problems;
    bool open = false;
    bool read = false;  // the open problem has a line that is more than a remark
    const auto close = [&] {
        if (open && !read) {
            problems.pop_back();  // remarks alone, such as a sheet's heading
        }
        open = false;
    };
    ForEachLine(file, [&](std::size_t index, std::string_view line) {
        std::u32string visible;
        for (const char32_t c : ProblemText::Decode(line)) {
            if (!IsSpace(c)) {
                visible += Fold(c);
            }
        }
        if (visible.empty() || (visible.size() >= 3 && visible.find_first_not_of(U'-') == std::u32string::npos)) {
            close();
            return;
        }
        if (!open) {
            problems.push_back({static_cast<int>(index) + 1, {}});
            open = true;
            read = false;
        } else {
            problems.back().text += '\n';
        }
        read = read || visible[0] != U'#';
        problems.back().text.append(line);
    });
    close();
    return problems;
}
