#include "Variants.h"

#include "Guide.h"
#include "NumberText.h"
#include "SchoolForm.h"
#include "Text.h"

#include <algorithm>
#include <optional>
#include <set>

using ProblemText::IsSpace;
using ProblemText::Key;
using ProblemText::TCase;

namespace {

// ---------------------------------------------------------------------------
// Exact values of a range

bool IsDigit(char32_t c) noexcept { return c >= U'0' && c <= U'9'; }

// The digits of a decimal's magnitude with zeros for its power of ten down
// to exponent, which is at most its own.
std::string DigitsDownTo(const TDecimal& value, int exponent)
{
    return value.Digits() + std::string(static_cast<std::size_t>(value.Exponent() - exponent), '0');
}

// The value written out in full with the mark, never with a power of ten:
// "35", "1,3", "-0,05".
std::string WrittenOut(const TDecimal& value, char32_t decimalMark)
{
    if (value.IsZero()) {
        return "0";
    }
    const std::string sign = value.Negative() ? "-" : "";
    const std::string& digits = value.Digits();
    if (value.Exponent() >= 0) {
        return sign + DigitsDownTo(value, 0);
    }
    const std::string mark(MarkText(decimalMark).View());
    const auto fraction = static_cast<std::size_t>(-value.Exponent());
    if (digits.size() > fraction) {
        return sign + digits.substr(0, digits.size() - fraction) + mark + digits.substr(digits.size() - fraction);
    }
    return sign + "0" + mark + std::string(fraction - digits.size(), '0') + digits;
}

// ---------------------------------------------------------------------------
// Reading a template

// What is wrong at a position of the line being read.
struct TTemplateFault {
    std::size_t at;
    std::string message;
};

[[noreturn]] void Fail(std::size_t at, std::string message) { throw TTemplateFault{at, std::move(message)}; }

// A number as a range writes its ends and its step: a sign, digits, and
// digits after a "," or "." mark.
struct TPlainNumber {
    TDecimal value;
    int decimals;   // digits after the mark
    char32_t mark;  // 0: none written
    std::size_t begin;
    std::size_t end;
};

// A range: first…last, or first...last.
std::size_t EllipsisLength(std::u32string_view line, std::size_t at)
{
    if (line.substr(at).starts_with(U"…")) {
        return 1;
    }
    return line.substr(at).starts_with(U"...") ? 3 : 0;
}

// How many steps lead across a range's span: both as whole numbers of the
// lower power of ten of the two, in 64 bits.
std::uint64_t StepsAcross(const TDecimal& span, const TDecimal& step, char32_t decimalMark, std::size_t at)
{
    if (span.IsZero()) {
        return 0;
    }
    const int exponent = std::min(span.Exponent(), step.Exponent());
    const std::string spanDigits = DigitsDownTo(span, exponent);
    const std::string stepDigits = DigitsDownTo(step, exponent);
    constexpr std::size_t FitsIn64Bits = 19;
    if (spanDigits.size() > FitsIn64Bits) {
        Fail(at, "в диапазоне слишком много значений");
    }
    if (stepDigits.size() <= spanDigits.size()) {
        const std::uint64_t spanUnits = std::stoull(spanDigits);
        const std::uint64_t stepUnits = std::stoull(stepDigits);
        if (spanUnits % stepUnits == 0) {
            return spanUnits / stepUnits;
        }
    }
    Fail(at, "шаг " + WrittenOut(step, decimalMark) + " не укладывается в диапазон целое число раз");
}

class TTemplateReader {
public:
    explicit TTemplateReader(int firstLine) : firstLine_(firstLine) {}

    void ReadLine(std::size_t index, std::string_view utf8);
    std::variant<TTemplate, std::vector<TProblemError>> Finish();

private:
    // A stretch of the line to leave out, or to replace by a choice.
    struct TCut {
        std::size_t begin;
        std::size_t end;
        std::optional<TChoice> choice;
    };

    void ReadPart(std::size_t begin, std::size_t end);
    std::size_t ReadList(std::size_t open, std::size_t end);
    void ReadRange(std::size_t at, std::size_t end);
    // The range's step clause ", шаг 5" after the range's end, if any.
    std::optional<TPlainNumber> ReadStep(std::size_t after, std::size_t end);
    std::optional<TPlainNumber> ReadNumber(std::size_t at, std::size_t end) const;
    std::size_t SkipSpaces(std::size_t at, std::size_t end) const;
    std::string Typed(std::size_t begin, std::size_t end) const;

    int firstLine_;
    std::u32string typed_;
    std::u32string folded_;
    std::vector<TCut> cuts_;  // of the line, in order
    TTemplate template_;
    std::string piece_;  // the text since the last choice
    std::vector<TProblemError> errors_;
};

std::size_t TTemplateReader::SkipSpaces(std::size_t at, std::size_t end) const
{
    while (at < end && IsSpace(folded_[at])) {
        ++at;
    }
    return at;
}

std::string TTemplateReader::Typed(std::size_t begin, std::size_t end) const
{
    return ProblemText::Encode(std::u32string_view(typed_).substr(begin, end - begin));
}

std::optional<TPlainNumber> TTemplateReader::ReadNumber(std::size_t at, std::size_t end) const
{
    std::size_t i = at;
    const bool negative = i < end && folded_[i] == U'-';
    if (negative || (i < end && folded_[i] == U'+')) {
        ++i;
    }
    std::string digits;
    for (; i < end && IsDigit(folded_[i]); ++i) {
        digits += static_cast<char>(folded_[i]);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    int decimals = 0;
    char32_t mark = 0;
    if (i + 1 < end && (folded_[i] == U',' || folded_[i] == U'.') && IsDigit(folded_[i + 1])) {
        mark = folded_[i++];
        for (; i < end && IsDigit(folded_[i]); ++i, ++decimals) {
            digits += static_cast<char>(folded_[i]);
        }
    }
    return TPlainNumber{TDecimal(negative, std::move(digits), -decimals), decimals, mark, at, i};
}

void TTemplateReader::ReadLine(std::size_t index, std::string_view utf8)
{
    typed_ = ProblemText::Decode(utf8);
    if (!typed_.empty() && typed_.back() == U'\r') {
        typed_.pop_back();
    }
    folded_.resize(typed_.size());
    std::transform(typed_.begin(), typed_.end(), folded_.begin(), ProblemText::Fold);
    cuts_.clear();

    // A remark is kept as typed; parts are apart at ";" outside a list.
    const std::size_t remark = std::min(folded_.find(U'#'), folded_.size());
    bool inList = false;
    for (std::size_t begin = 0, at = 0; at <= remark; ++at) {
        if (at < remark && (folded_[at] != U';' || inList)) {
            inList = folded_[at] == U'{' || (inList && folded_[at] != U'}');
            continue;
        }
        try {
            ReadPart(begin, at);
        } catch (const TTemplateFault& fault) {
            errors_.push_back({firstLine_ + static_cast<int>(index), static_cast<int>(fault.at) + 1, fault.message});
        }
        begin = at + 1;
    }

    if (index > 0) {
        piece_ += '\n';
    }
    std::size_t at = 0;
    for (TCut& cut : cuts_) {
        piece_ += Typed(at, cut.begin);
        if (cut.choice) {
            template_.pieces.push_back(std::move(piece_));
            piece_.clear();
            template_.choices.push_back(std::move(*cut.choice));
        }
        at = cut.end;
    }
    piece_ += Typed(at, typed_.size());
}

void TTemplateReader::ReadPart(std::size_t begin, std::size_t end)
{
    const std::size_t equals = std::u32string_view(folded_).substr(begin, end - begin).find(U'=');
    if (equals != std::u32string_view::npos) {
        ReadRange(SkipSpaces(begin + equals + 1, end), end);
    }
    for (std::size_t at = begin; at < end; ++at) {
        const bool inCut =
            std::any_of(cuts_.begin(), cuts_.end(), [at](const TCut& cut) { return at >= cut.begin && at < cut.end; });
        if (inCut) {
            continue;
        }
        if (folded_[at] == U'{') {
            at = ReadList(at, end);
        } else if (folded_[at] == U'}') {
            Fail(at, "«}» без «{»");
        } else if (EllipsisLength(folded_, at) != 0) {
            Fail(at, "диапазон пишется после «=»: «m = 10…50 г»");
        }
    }
    std::sort(cuts_.begin(), cuts_.end(), [](const TCut& a, const TCut& b) { return a.begin < b.begin; });
}

std::size_t TTemplateReader::ReadList(std::size_t open, std::size_t end)
{
    const std::size_t close = std::u32string_view(folded_).substr(0, end).find(U'}', open);
    if (close == std::u32string_view::npos) {
        Fail(open, "«{» без «}»");
    }
    // A comma between two digits is a decimal mark.
    const auto decimalComma = [&](std::size_t at) {
        return at > open + 1 && at + 1 < close && IsDigit(folded_[at - 1]) && IsDigit(folded_[at + 1]);
    };
    TChoice list;
    for (std::size_t begin = open + 1, at = begin; at <= close; ++at) {
        if (at < close && (folded_[at] != U',' || decimalComma(at))) {
            if (folded_[at] == U'{' || EllipsisLength(folded_, at) != 0) {
                Fail(at, "в списке — только значения через запятую: «{азот, кислород}», «{300, 350} К»");
            }
            continue;
        }
        std::size_t first = SkipSpaces(begin, at);
        std::size_t last = at;
        while (last > first && IsSpace(folded_[last - 1])) {
            --last;
        }
        if (first == last) {
            Fail(first, "пустое место в списке");
        }
        list.items.push_back(Typed(first, last));
        begin = at + 1;
    }
    cuts_.push_back({open, close + 1, std::move(list)});
    return close;
}

void TTemplateReader::ReadRange(std::size_t at, std::size_t end)
{
    const std::optional<TPlainNumber> first = ReadNumber(at, end);
    if (!first) {
        return;
    }
    const std::size_t ellipsis = SkipSpaces(first->end, end);
    const std::size_t dots = EllipsisLength(folded_, ellipsis);
    if (dots == 0) {
        return;
    }
    const std::optional<TPlainNumber> last = ReadNumber(SkipSpaces(ellipsis + dots, end), end);
    if (!last) {
        Fail(ellipsis, "после «…» нужно число, конец диапазона");
    }
    const std::optional<TPlainNumber> step = ReadStep(last->end, end);
    if (step && (step->value.Negative() || step->value.IsZero())) {
        Fail(step->begin, "шаг должен быть больше нуля");
    }
    const TDecimal span = last->value + -first->value;
    if (span.Negative()) {
        Fail(at, "начало диапазона больше конца");
    }

    TChoice range;
    range.first = first->value;
    range.step = step ? step->value : TDecimal(false, "1", -std::max(first->decimals, last->decimals));
    for (const char32_t mark : {first->mark, last->mark, step ? step->mark : char32_t{0}}) {
        if (mark != 0) {
            range.decimalMark = mark;
            break;
        }
    }
    range.steps = StepsAcross(span, range.step, range.decimalMark, at);
    cuts_.push_back({at, last->end, std::move(range)});
}

std::optional<TPlainNumber> TTemplateReader::ReadStep(std::size_t after, std::size_t end)
{
    static const std::u32string Word = Key("шаг", TCase::Ignored);
    for (std::size_t comma = after; comma < end; ++comma) {
        if (folded_[comma] != U',') {
            continue;
        }
        const std::size_t word = SkipSpaces(comma + 1, end);
        std::size_t wordEnd = word;
        while (wordEnd < end && !IsSpace(folded_[wordEnd]) && !IsDigit(folded_[wordEnd])) {
            ++wordEnd;
        }
        if (Key(std::u32string_view(typed_).substr(word, wordEnd - word), TCase::Ignored) != Word) {
            continue;
        }
        const std::size_t numberAt = SkipSpaces(wordEnd, end);
        std::optional<TPlainNumber> step = ReadNumber(numberAt, end);
        if (!step) {
            Fail(numberAt, "после «шаг» нужно число");
        }
        // The range's unit may follow the step again: "шаг 5 г".
        const std::size_t rest = SkipSpaces(step->end, end);
        std::size_t unitEnd = comma;
        while (unitEnd > after && IsSpace(folded_[unitEnd - 1])) {
            --unitEnd;
        }
        const std::string unit = Typed(SkipSpaces(after, unitEnd), unitEnd);
        std::size_t restEnd = end;
        while (restEnd > rest && IsSpace(folded_[restEnd - 1])) {
            --restEnd;
        }
        if (rest != restEnd && Typed(rest, restEnd) != unit) {
            Fail(rest, "после шага ничего не нужно, кроме единицы диапазона");
        }
        cuts_.push_back({unitEnd, restEnd, std::nullopt});
        return step;
    }
    return std::nullopt;
}

std::variant<TTemplate, std::vector<TProblemError>> TTemplateReader::Finish()
{
    if (!errors_.empty()) {
        return errors_;
    }
    template_.pieces.push_back(std::move(piece_));
    return std::move(template_);
}

}  // namespace

// ---------------------------------------------------------------------------

std::uint64_t TRandom::Next() noexcept
{
    std::uint64_t z = state_ += 0x9E3779B97F4A7C15U;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9U;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBU;
    return z ^ (z >> 31);
}

std::uint64_t TRandom::Below(std::uint64_t bound) noexcept
{
    // 2^64 mod bound: the draws below it make the incomplete run.
    const std::uint64_t incomplete = (std::uint64_t{0} - bound) % bound;
    for (;;) {
        const std::uint64_t draw = Next();
        if (draw >= incomplete) {
            return draw % bound;
        }
    }
}

std::string TChoice::Alternative(std::uint64_t index) const
{
    if (!items.empty()) {
        return items.at(static_cast<std::size_t>(index));
    }
    return WrittenOut(first + TDecimal(false, std::to_string(index), 0) * step, decimalMark);
}

std::string TTemplate::Text(const std::vector<std::uint64_t>& picks) const
{
    std::string text = pieces.front();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        text += choices[i].Alternative(picks.at(i)) + pieces[i + 1];
    }
    return text;
}

std::variant<TTemplate, std::vector<TProblemError>> ReadTemplate(std::string_view text)
{
    const std::vector<TProblemText> problems = SplitProblems(text);
    if (problems.size() != 1) {
        const int line = problems.empty() ? 1 : problems[1].firstLine;
        return std::vector<TProblemError>{
            {line, 1, problems.empty() ? "в шаблоне нет задачи" : "в шаблоне одна задача, а здесь начата вторая"}};
    }
    TTemplateReader reader(problems[0].firstLine);
    std::string_view rest = problems[0].text;
    for (std::size_t index = 0;; ++index) {
        const std::size_t end = rest.find('\n');
        reader.ReadLine(index, rest.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return reader.Finish();
}

std::vector<TVariant> MakeVariants(const TTemplate& problem, int count, std::uint64_t seed)
{
    if (count <= 0) {
        return {};
    }
    const auto wanted = static_cast<std::uint64_t>(count);
    // How many different texts there are, counted no further than wanted.
    std::uint64_t different = 1;
    for (const TChoice& choice : problem.choices) {
        different = choice.Count() > wanted / different ? wanted : different * choice.Count();
    }
    TRandom random(seed);
    std::set<std::vector<std::uint64_t>> made;
    std::vector<TVariant> variants;
    while (variants.size() < wanted) {
        if (made.size() == different) {
            made.clear();  // every text made once: the next round repeats them
        }
        std::vector<std::uint64_t> picks;
        for (const TChoice& choice : problem.choices) {
            picks.push_back(random.Below(choice.Count()));
        }
        if (!made.insert(picks).second) {
            continue;
        }
        std::string text = problem.Text(picks);
        std::vector<TWorkedProblem> worked = WorkProblems(text);
        if (worked.size() != 1) {
            // Its alternatives made a line blank, "---" or a remark.
            worked = {TWorkedProblem{1, {{1, 1, "вариант не читается как одна задача"}}}};
        }
        variants.push_back({std::move(text), std::move(worked.front())});
    }
    return variants;
}

namespace {

std::vector<TWorkedProblem> WorkedOf(const std::vector<TVariant>& variants)
{
    std::vector<TWorkedProblem> worked;
    worked.reserve(variants.size());
    for (const TVariant& variant : variants) {
        worked.push_back(variant.worked);
    }
    return worked;
}

std::string VariantHeading(std::size_t index) { return "Вариант " + std::to_string(index + 1); }

std::string KeyHeading(std::uint64_t seed) { return "Ответы (зерно " + std::to_string(seed) + ")"; }

}  // namespace

std::string VariantsText(const std::vector<TVariant>& variants, std::uint64_t seed, char32_t decimalMark)
{
    std::string text;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        text += VariantHeading(i) + "\n" + variants[i].text + "\n\n";
    }
    return text + "\f" + KeyHeading(seed) + "\n" +
           AnswerKeyText(WorkedOf(variants), decimalMark, TKeyDigits::WithExact);
}

std::string VariantsHtml(const std::vector<TVariant>& variants, std::uint64_t seed, char32_t decimalMark)
{
    std::string body;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        body += "<article class=\"problem variant\"><h2>" + VariantHeading(i) + "</h2>";
        const std::string_view text = variants[i].text;
        for (std::size_t begin = 0; begin <= text.size();) {
            const std::size_t end = std::min(text.find('\n', begin), text.size());
            body += "<p>" + EscapedHtml(text.substr(begin, end - begin)) + "</p>";
            begin = end + 1;
        }
        body += "</article>\n";
    }
    body += "<section class=\"key\"><h2>" + KeyHeading(seed) + "</h2>\n" +
            AnswerKeyHtml(WorkedOf(variants), decimalMark, TKeyDigits::WithExact) + "</section>\n";
    return HtmlPage("Варианты", body);
}
