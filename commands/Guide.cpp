#include "Guide.h"

#include "NumberText.h"
#include "Quantities.h"
#include "WindowWords.h"

namespace {

std::string Number(double value, char32_t decimalMark) { return EscapedHtml(FormatNumber(value, decimalMark)); }

// The mark in words where it has a common name.
std::string MarkName(char32_t decimalMark)
{
    if (decimalMark == U',') {
        return "запятая";
    }
    if (decimalMark == U'.') {
        return "точка";
    }
    return "«" + EscapedHtml(MarkText(decimalMark).View()) + "»";
}

// A problem written line by line, as one line: its parts apart at "; ".
std::string OneLine(std::string_view problem)
{
    std::string line(problem);
    for (std::size_t end = line.find('\n'); end != std::string::npos; end = line.find('\n', end)) {
        line.replace(end, 1, "; ");
    }
    return line;
}

}  // namespace

std::string GuideHtml(char32_t decimalMark)
{
    std::string html;
    html += "<h3>Как ввести задачу</h3><ol>";
    html += "<li><b>Отметьте неизвестные.</b> Поставьте галочку в квадратике рядом с каждой величиной, которой нет "
            "в условии, и нажмите кнопку <b>первый шаг</b>: в каждое отмеченное поле запишется 0.</li>";
    html += "<li><b>Впишите данные</b> в остальные поля. Ноль в поле означает «неизвестно», поэтому пустых полей "
            "быть не должно: в каждом поле — число, в неизвестных — 0.</li>";
    html += "<li><b>Переведите всё в СИ</b> ещё до ввода: масса в килограммах, объём в кубических метрах, давление "
            "в паскалях, температура в кельвинах, энергия в джоулях. Единицы в поле не пишутся — только число.</li>";
    html += "<li><b>Десятичный знак</b> — тот, что принят в настройках рабочего стола; сейчас это " +
            MarkName(decimalMark) + ": <b>" + Number(0.029, decimalMark) +
            "</b>. Большие и маленькие числа пишутся с буквой E: " + Number(6.02e23, decimalMark) + " — это " +
            Number(6.02, decimalMark) + "·10²³.</li>";
    html += "<li><b>Нажмите кнопку</b> той величины, которую нужно найти. Ответ появится в строке внизу окна. "
            "Сами поля программа не меняет.</li></ol>";

    html += "<h3>Галочки p=coust и m=coust</h3>";
    html += "<p><b>p=coust</b> означает «давление постоянно». Только при этой галочке программа находит работу "
            "газа по формулам изобарного процесса: A = p·ΔV и A = (m/M)·R·ΔT.</p>";
    html += "<p><b>m=coust</b> ни на что не влияет.</p>";

    html += "<h3>Что значит 0 в ответе</h3>";
    html += "<p><b>0 в ответе значит «не найдено»</b>, а не «равно нулю»: программа не дошла до нужной величины. "
            "Такой ответ выделен цветом. Чего не хватило, подскажут всплывающая подсказка у строки ответа и окно "
            "«Как найдено».</p>";

    html += "<h3>Строка ответа</h3><ul>";
    html += "<li><b>Ctrl+Shift+C</b> — скопировать фразу ответа;</li>";
    html += "<li><b>F1</b> — «Как найдено»: решение по шагам, с числами и единицами. Пока ответа нет, F1 "
            "открывает эту справку;</li>";
    html += "<li>правая кнопка мыши по строке ответа — меню с теми же пунктами и «Справкой».</li></ul>";

    html += "<h3>Задача по условию</h3>";
    html += "<p>Задачу можно и просто написать, как в тетради: каждую величину с новой строки или через «;», с "
            "единицами, и что найти, например <b>" +
            EscapedHtml(OneLine(ProblemExample)) +
            "</b>. Программа понимает единицы с приставками (г, л, кПа, °C, кДж) и названия газов, сама переводит "
            "всё в СИ и пишет решение, как в тетради. Окно «" +
            std::string(ProblemTitle) + "» открывает <b>Ctrl+N</b> или пункт «" + std::string(ProblemMenuText) +
            "» в меню строки ответа.</p>";

    html += "<h3>Постоянные</h3><ul>";
    for (const TConstantInfo& info : ConstantTable) {
        html += "<li>" + std::string(info.name) + " " + info.symbol + " = " +
                Number(RoundToDouble(info.value), decimalMark) + " " + info.unit + "</li>";
    }
    html += "</ul>";

    html += "<p>Закрыть справку — <b>Esc</b>. Подробное руководство с примером: guide.ru.md "
            "(после установки — /usr/share/doc/fizika/guide.ru.md).</p>";
    return html;
}

std::string EscapedHtml(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}
